#include "paint/project/ProjectLayerWrite.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "FileIO/StreamBytes.h"
#include "FileIO/gCMemFile.h"
#include "foundation/CMemBlock.h"
#include "foundation/MessageIds.h"
#include "imaging/ImNav.h"
#include "imaging/PngParts.h"
#include "paint/canvas/Canvas.h"
#include "paint/detail/Workers.h"
#include "paint/project/ProjectFile.h"

namespace ptgfile {

namespace {

// The deflate stream is handed to the writer in pieces of this size.
constexpr size_t kPieceBytes = size_t(256) << 10;

struct SPiece {
    std::unique_ptr<CMemBlock> block;
    size_t used = 0;
};

// One layer: its pixels, and what the deflating and summing hand over to
// the writer, under the writer's mutex.
struct SLayer {
    uint32_t id = 0;
    std::unique_ptr<CImNav> view;
    const uint32_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    std::string title;
    // The PNG made in parts; else whole, by libpng, into whole.
    bool parts = false;
    std::unique_ptr<gCMemFile> whole;

    std::vector<SPiece> pieces;
    bool deflated = false;
    error deflateError = eNoError;
    bool summed = false;
    uint32_t adler = 0;
    error sumError = eNoError;
};

// The tasks, taken in turn by the threads: each layer's deflating in file
// order, then the sums, then the writing. Every task but the writing runs
// through without waiting, so the writing, taken last, only ever waits for
// tasks a thread is running.
class CLayerWriter {
public:
    CLayerWriter(gCFile& out, const gCPngIO::SWriteOptions& options)
        : m_Out(out), m_Options(options) {}

    error Prepare(CCanvas& canvas) {
        for (int32_t i = 0; i < kLayerCount; ++i) {
            CImage* image = canvas.Layer(i);
            if (!image) {
                continue;
            }
            SLayer& layer = m_Layers[m_nCount++];
            layer.id = eRecLayer0 + uint32_t(i);
            layer.view.reset(new (std::nothrow) CImNav(image));
            if (!layer.view || !layer.view->IsLocked() || !layer.view->GetData()) {
                return eOutOfMemory;
            }
            layer.pixels = reinterpret_cast<const uint32_t*>(layer.view->GetData());
            layer.width = layer.view->GetWidth();
            layer.height = layer.view->GetHeight();
            // The name's text lives in a buffer every string shares: taken
            // here, on the caller's thread.
            layer.title = image->GetResName().Ascii();
            layer.parts = pngparts::Applies(m_Options, layer.width, layer.height);
        }
        return eNoError;
    }

    error Run(int32_t threads) {
        workers::RunParts(
            std::clamp(threads, 1, Tasks()),
            [](void* context, int32_t) {
                CLayerWriter& writer = *static_cast<CLayerWriter*>(context);
                for (int32_t t = writer.m_nNextTask++; t < writer.Tasks();
                     t = writer.m_nNextTask++) {
                    writer.Task(t);
                }
            },
            this);
        return m_WriteResult;
    }

private:
    int32_t Tasks() const { return m_nCount + 2; }

    void Task(int32_t t) {
        if (t < m_nCount) {
            Deflate(m_Layers[t]);
        } else if (t == m_nCount) {
            Sum();
        } else {
            m_WriteResult = Write();
            if (m_WriteResult != eNoError) {
                m_fStop = true;
            }
        }
    }

    void Deflate(SLayer& layer) {
        error e = eNoError;
        if (!layer.parts) {
            layer.whole.reset(new (std::nothrow) gCMemFile());
            e = layer.whole ? gCPngIO::EncodeFrom(layer.pixels, layer.width, layer.height,
                                                  layer.title.c_str(), m_Options, *layer.whole)
                            : eOutOfMemory;
        } else {
            pngparts::CDeflate deflate(layer.pixels, layer.width, layer.height, m_Options);
            e = deflate.Start();
            for (bool ended = false; e == eNoError && !ended;) {
                if (m_fStop) {
                    // The save has failed: the stream stays cut.
                    e = eFileReadWriteError;
                    break;
                }
                SPiece piece;
                piece.block.reset(new (std::nothrow) CMemBlock());
                if (!piece.block || !piece.block->Resize(uint32_t(kPieceBytes), 0)) {
                    e = eOutOfMemory;
                    break;
                }
                e = deflate.Next(piece.block->GetData(), kPieceBytes, piece.used, ended);
                if (e == eNoError) {
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    layer.pieces.push_back(std::move(piece));
                }
                m_Ready.notify_all();
            }
        }
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            layer.deflated = true;
            layer.deflateError = e;
        }
        m_Ready.notify_all();
    }

    void Sum() {
        for (int32_t i = 0; i < m_nCount; ++i) {
            SLayer& layer = m_Layers[i];
            uint32_t adler = 0;
            const error e =
                !layer.parts ? eNoError
                : m_fStop    ? eFileReadWriteError
                          : pngparts::FilteredAdler(layer.pixels, layer.width, layer.height, adler);
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                layer.summed = true;
                layer.adler = adler;
                layer.sumError = e;
            }
            m_Ready.notify_all();
        }
    }

    error Write() {
        for (int32_t i = 0; i < m_nCount; ++i) {
            if (const error e = WriteBlock(m_Layers[i]); e != eNoError) {
                return e;
            }
        }
        return eNoError;
    }

    error WriteBlock(SLayer& layer) {
        return WriteSizedBlock(m_Out, layer.id,
                               [&] { return layer.parts ? WriteParts(layer) : WriteWhole(layer); });
    }

    error WriteWhole(SLayer& layer) {
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Ready.wait(lock, [&] { return layer.deflated; });
            if (layer.deflateError != eNoError) {
                return layer.deflateError;
            }
        }
        const error e = streambytes::Write(m_Out, layer.whole->GetMemBlock()->GetData(),
                                           size_t(layer.whole->GetSize()));
        layer.whole.reset();
        return e;
    }

    error WriteParts(SLayer& layer) {
        if (const error e = pngparts::WriteHead(layer.width, layer.height, layer.title.c_str(),
                                                m_Options, m_Out);
            e != eNoError) {
            return e;
        }
        pngparts::CChunks chunks(m_Out, m_Options);
        if (const error e = chunks.Start(); e != eNoError) {
            return e;
        }
        std::vector<SPiece> taken;
        for (bool last = false; !last;) {
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Ready.wait(lock, [&] { return layer.deflated || !layer.pieces.empty(); });
                if (layer.deflateError != eNoError) {
                    return layer.deflateError;
                }
                // Once deflated, every piece is among those taken now.
                last = layer.deflated;
                taken.swap(layer.pieces);
            }
            for (SPiece& piece : taken) {
                if (const error e = chunks.Put(piece.block->GetData(), piece.used); e != eNoError) {
                    return e;
                }
            }
            taken.clear();
        }
        uint32_t adler = 0;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Ready.wait(lock, [&] { return layer.summed; });
            if (layer.sumError != eNoError) {
                return layer.sumError;
            }
            adler = layer.adler;
        }
        return chunks.Finish(adler);
    }

    gCFile& m_Out;
    const gCPngIO::SWriteOptions m_Options;
    SLayer m_Layers[kLayerCount];
    int32_t m_nCount = 0;
    std::atomic<int32_t> m_nNextTask{0};
    std::atomic<bool> m_fStop{false};
    std::mutex m_Mutex;
    std::condition_variable m_Ready;
    // Set by the writing task; read once every task is done.
    error m_WriteResult = eNoError;
};

} // namespace

error WriteSizedBlock(gCFile& out, uint32_t id, const std::function<error()>& write) {
    if (const error e = out.WriteInt32(int32_t(id)); e != eNoError) {
        return e;
    }
    const int64_t lengthAt = out.GetFilePos();
    if (lengthAt < 0) {
        return eFileReadWriteError;
    }
    if (const error e = out.WriteInt64(0); e != eNoError) {
        return e;
    }
    if (const error e = write(); e != eNoError) {
        return e;
    }
    const int64_t end = out.GetFilePos();
    if (end < 0) {
        return eFileReadWriteError;
    }
    if (const error e = out.SetFilePos(lengthAt); e != eNoError) {
        return e;
    }
    if (const error e = out.WriteInt64(end - lengthAt - 8); e != eNoError) {
        return e;
    }
    return out.SetFilePos(end);
}

error WriteLayerBlocks(gCFile& out, CCanvas& canvas, const gCPngIO::SWriteOptions& options,
                       int32_t threads) {
    CLayerWriter writer(out, options);
    if (const error e = writer.Prepare(canvas); e != eNoError) {
        return e;
    }
    return writer.Run(threads);
}

} // namespace ptgfile
