#include "paint/project/ProjectLayerWrite.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>

#include "FileIO/StreamBytes.h"
#include "FileIO/gCMemFile.h"
#include "foundation/CMemBlock.h"
#include "foundation/MessageIds.h"
#include "imaging/ImNav.h"
#include "imaging/PngParts.h"
#include "paint/canvas/Canvas.h"
#include "paint/detail/Workers.h"
#include "paint/project/ProjectFile.h"
#include "paint/project/SpillFile.h"

namespace ptgfile {

namespace {

constexpr size_t kPieceBytes = kLayerPieceBytes;
constexpr int32_t kWaiting = kLayerPiecesWaiting;

SHeldBack s_LastHeldBack;

// One layer: its pixels, and what the deflating and summing hand over to
// the writer, under the writer's mutex. Its pieces are made before the
// tasks start; what a worker still allocates (zlib's and libpng's state,
// a band of rows) comes as null when memory runs out, never as an
// exception.
struct SLayer {
    uint32_t id = 0;
    std::unique_ptr<CImNav> view;
    const uint32_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    CMemBlockT<char> title;
    // The PNG made in parts; else whole, by libpng, into whole.
    bool parts = false;
    std::unique_ptr<gCMemFile> whole;

    // kWaiting + 1 pieces: the one the deflating fills and a ring of the
    // others, which hold the pieces waiting from head on, in stream order.
    CMemBlock pieces;
    int32_t filling = kWaiting;
    int32_t ring[kWaiting] = {};
    size_t used[kWaiting + 1] = {};
    int32_t head = 0, waiting = 0;
    // The pieces after those that waited in the ring, once it was full:
    // bytes up to spilled are in the spill (a file beside the one saved,
    // else memory), the writer has read them up to read. Once the writer
    // has read them all, pieces wait in the ring again.
    CSpillFile spill;
    bool spilling = false;
    int64_t spilled = 0, read = 0;
    // The writer has come to this layer: its deflating waits for room.
    bool writing = false;
    bool deflated = false;
    error deflateError = eNoError;
    bool summed = false;
    uint32_t adler = 0;
    error sumError = eNoError;

    uint8_t* Piece(int32_t i) { return pieces.GetData() + size_t(i) * kPieceBytes; }
};

// The tasks, taken in turn by the threads: each layer's deflating in file
// order, then the sums, then the writing. Every task but the writing runs
// through without waiting, so the writing, taken last, only ever waits for
// tasks a thread is running; the one exception, a deflating that waits for
// room, waits for the writing, which is then writing its layer.
class CLayerWriter {
public:
    CLayerWriter(gCFile& out, const gCPngIO::SWriteOptions& options)
        : m_Out(out), m_Options(options) {}

    error Prepare(CCanvas& canvas) {
        // The spill files go beside the file saved, on the disk it is
        // written to.
        try {
            m_SpillFolder = m_Out.Folder();
        } catch (const std::bad_alloc&) {
            return eOutOfMemory;
        }
        bool parts = false;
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
            const char* title = image->GetResName().Ascii();
            const size_t titleBytes = std::strlen(title) + 1;
            if (!layer.title.Resize(uint32_t(titleBytes), 0)) {
                return eOutOfMemory;
            }
            std::memcpy(layer.title.GetData(), title, titleBytes);
            layer.parts = pngparts::Applies(m_Options, layer.width, layer.height);
            if (layer.parts) {
                if (!layer.pieces.Resize(uint32_t((kWaiting + 1) * kPieceBytes), 0)) {
                    return eOutOfMemory;
                }
                for (int32_t k = 0; k < kWaiting; ++k) {
                    layer.ring[k] = k;
                }
                parts = true;
            }
        }
        if (parts && !m_ReadBack.Resize(uint32_t(kPieceBytes), 0)) {
            return eOutOfMemory;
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
        s_LastHeldBack = SHeldBack();
        s_LastHeldBack.mostPiecesWaiting = m_nMostWaiting;
        for (int32_t i = 0; i < m_nCount; ++i) {
            s_LastHeldBack.bytesSpilled += m_Layers[i].spilled;
            s_LastHeldBack.bytesSpilledInMemory += m_Layers[i].spill.BytesInMemory();
        }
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
                {
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    m_fStop = true;
                }
                m_Room.notify_all();
            }
        }
    }

    void Deflate(SLayer& layer) {
        error e = eNoError;
        if (!layer.parts) {
            layer.whole.reset(new (std::nothrow) gCMemFile());
            e = layer.whole ? gCPngIO::EncodeFrom(layer.pixels, layer.width, layer.height,
                                                  layer.title.GetData(), m_Options, *layer.whole)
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
                size_t used = 0;
                e = deflate.Next(layer.Piece(layer.filling), kPieceBytes, used, ended);
                if (e == eNoError && used > 0) {
                    e = Hand(layer, used);
                }
            }
        }
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            layer.deflated = true;
            layer.deflateError = e;
        }
        m_Ready.notify_all();
    }

    // The piece just filled to the writer: into the ring when it has room
    // and nothing of the layer waits in its file, else into the file, or,
    // when the writer is on this layer, once it has made room.
    error Hand(SLayer& layer, size_t used) {
        int64_t at = 0;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            for (;;) {
                if (m_fStop) {
                    return eFileReadWriteError;
                }
                if (layer.spilling && layer.read == layer.spilled) {
                    layer.spilling = false; // the writer has read it all
                }
                if (!layer.spilling && layer.waiting < kWaiting) {
                    int32_t& slot = layer.ring[(layer.head + layer.waiting) % kWaiting];
                    std::swap(slot, layer.filling);
                    layer.used[slot] = used;
                    ++layer.waiting;
                    m_nMostWaiting = std::max(m_nMostWaiting, ++m_nWaiting);
                    lock.unlock();
                    m_Ready.notify_all();
                    return eNoError;
                }
                if (!layer.writing) {
                    break;
                }
                m_Room.wait(lock);
            }
            layer.spilling = true;
            at = layer.spilled;
        }
        if (!layer.spill.IsOpen()) {
            layer.spill.Open(m_SpillFolder);
        }
        const error e = layer.spill.WriteAt(at, layer.Piece(layer.filling), used);
        if (e == eNoError) {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                layer.spilled = at + int64_t(used);
            }
            m_Ready.notify_all();
        }
        return e;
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
        if (const error e = pngparts::WriteHead(layer.width, layer.height, layer.title.GetData(),
                                                m_Options, m_Out);
            e != eNoError) {
            return e;
        }
        pngparts::CChunks chunks(m_Out, m_Options);
        if (const error e = chunks.Start(); e != eNoError) {
            return e;
        }
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            layer.writing = true;
        }
        m_Room.notify_all();
        for (;;) {
            // The pieces in memory come before those in the file.
            const uint8_t* data = nullptr;
            size_t n = 0;
            int64_t at = -1;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Ready.wait(lock, [&] {
                    return layer.deflated || layer.waiting > 0 || layer.read < layer.spilled;
                });
                if (layer.deflateError != eNoError) {
                    return layer.deflateError;
                }
                if (layer.waiting > 0) {
                    const int32_t piece = layer.ring[layer.head];
                    data = layer.Piece(piece);
                    n = layer.used[piece];
                } else if (layer.read < layer.spilled) {
                    at = layer.read;
                    n = size_t(std::min<int64_t>(int64_t(kPieceBytes), layer.spilled - at));
                } else {
                    break; // deflated, and every piece written
                }
            }
            if (at >= 0) {
                if (const error e = layer.spill.ReadAt(at, m_ReadBack.GetData(), n);
                    e != eNoError) {
                    return e;
                }
                data = m_ReadBack.GetData();
            }
            if (const error e = chunks.Put(data, n); e != eNoError) {
                return e;
            }
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                if (at >= 0) {
                    layer.read = at + int64_t(n);
                } else {
                    layer.head = (layer.head + 1) % kWaiting;
                    --layer.waiting;
                    --m_nWaiting;
                }
            }
            m_Room.notify_all();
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
    // Where the spill files are made: the folder of the file saved.
    std::string m_SpillFolder;
    SLayer m_Layers[kLayerCount];
    int32_t m_nCount = 0;
    // The writer's piece for what it reads back from a spill file.
    CMemBlock m_ReadBack;
    std::atomic<int32_t> m_nNextTask{0};
    // Set under the mutex, read also without it.
    std::atomic<bool> m_fStop{false};
    std::mutex m_Mutex;
    // A piece, a sum or a layer's end for the writer; room in a ring.
    std::condition_variable m_Ready;
    std::condition_variable m_Room;
    // Pieces waiting in memory, all layers together, and the most at once.
    int32_t m_nWaiting = 0;
    int32_t m_nMostWaiting = 0;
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

SHeldBack LastHeldBack() {
    return s_LastHeldBack;
}

} // namespace ptgfile
