// Writing a project file: the header lines, the version and the blocks, into
// a whole new file that replaces the previous one only once it is complete.
// With more than one thread the layer blocks are made on the workers
// (ProjectLayerWrite.h); with one, each layer is encoded straight into the
// file. The tracing image is encoded here.

#include <cstdint>
#include <utility>

#include "FileIO/gCFRef.h"
#include "FileIO/gCFile.h"
#include "FileIO/gCFileIO.h"
#include "FileIO/gCMemFile.h"
#include "FileIO/gCPersistencyUtils.h"
#include "foundation/Input.h"
#include "foundation/MessageIds.h"
#include "imaging/PngIO.h"
#include "paint/Backbone.h"
#include "paint/canvas/Canvas.h"
#include "paint/project/ProjectFile.h"
#include "paint/project/ProjectLayerWrite.h"
#include "paint/strokes/PaintTool.h"

namespace {

int32_t Tag(uint32_t id) {
    return int32_t(id);
}

// A block whose payload is an image, encoded straight into the file. 0,
// the encoder's error (5 without memory, 15 when the file refuses a write)
// or the stream's.
error WriteImageBlock(gCFile& file, uint32_t id, CImage& image,
                      const gCPngIO::SWriteOptions& options) {
    return ptgfile::WriteSizedBlock(file, id,
                                    [&] { return gCPngIO(options).WriteImage(file, image); });
}

} // namespace

error CSMKBackbone::SaveProject(CProjectInfo* info) {
    if (!info) {
        return eBadParameter;
    }
    info->m_SaveRefusal = EFileRefusal::eNone;
    // The name and file the painting is saved as, made first. The painting
    // takes them only once its file is written: a save that fails leaves
    // its name and file as they were, so the next save goes where the
    // last good one went (or asks, for a painting that has none).
    gCString name;
    if (name.CopyStringFromBuffer(info->m_Name.GetBuffer(), info->m_Name.GetLength()) != eNoError) {
        return eOutOfMemory;
    }
    if (!info->m_File.IsValid()) {
        return eBadParameter; // the interface has chosen no file
    }
    gCFRef file(info->m_File);
    if (!file.IsValid()) {
        return eOutOfMemory; // the copy could not be made
    }

    // The file is valid: no dialog is shown here.
    gCFile out;
    const error opened = gCFileIO::InitSaveFile(out, file, nullptr, eAccessWholeNew);
    if (CTabletSource* tablet = TabletServices()) {
        (void)tablet->SetupServices(1); // re-arming answers 0
    }
    if (opened != eNoError) {
        info->m_SaveRefusal = out.Refusal();
        return opened;
    }
    // The file holds the name it is saved as; the painting's own comes back
    // unless the save goes through.
    std::swap(m_ProjectInfo.m_Name, name);
    struct SNameBack {
        gCString& kept;
        gCString& other;
        bool saved = false;
        ~SNameBack() {
            if (!saved) {
                std::swap(kept, other);
            }
        }
    } nameBack{m_ProjectInfo.m_Name, name};
    error e = WriteProject(out);
    if (e != eNoError) {
        // Whatever stopped it (a write, the encoder, memory), the previous
        // file stays as it was.
        out.Discard();
    } else {
        // In place only now: the rename is the close's last step.
        e = out.Close();
    }
    if (e != eNoError) {
        info->m_SaveRefusal = out.Refusal();
        return e;
    }
    nameBack.saved = true;
    std::swap(m_ProjectInfo.m_File, file);
    return eNoError;
}

error CSMKBackbone::WriteProject(gCFile& out) {
    gCString header;
    if (const error e = header.CopyString(ptgfile::kHeaderText); e != eNoError) {
        return e;
    }
    if (const error e = out.WriteString(header, 1); e != eNoError) {
        return e;
    }
    if (const error e = out.WriteString(ptgfile::ApplicationName(), 1); e != eNoError) {
        return e;
    }
    if (const error e = out.WriteUint32(ptgfile::kVersion); e != eNoError) {
        return e;
    }

    {
        gCMemFile payload;
        error e = payload.WriteString(m_ProjectInfo.m_Name, 0);
        if (e == eNoError) {
            e = payload.WriteUint32(uint32_t(m_ProjectInfo.m_nWidth));
        }
        if (e == eNoError) {
            e = payload.WriteUint32(uint32_t(m_ProjectInfo.m_nHeight));
        }
        if (e == eNoError) {
            e = gCPersistencyUtils::WritePersistencyBlock(
                &out, Tag(eRecProject),
                reinterpret_cast<const char*>(payload.GetMemBlock()->GetData()),
                int32_t(payload.GetSize()));
        }
        if (e != eNoError) {
            return e;
        }
    }
    if (const error e = gCPersistencyUtils::WritePersistencyData(&out, Tag(eRecColour),
                                                                 uint32_t(m_CurrentColour));
        e != eNoError) {
        return e;
    }
    if (CPaintTool* tool = m_pCurrentTool) {
        for (const auto& [id, value] :
             {std::pair{eRecToolType, tool->Type()}, std::pair{eRecToolSize, tool->ToolSize()},
              std::pair{eRecStrokeNum, tool->StrokeNum()}}) {
            if (const error e = gCPersistencyUtils::WritePersistencyData(&out, Tag(id), value);
                e != eNoError) {
                return e;
            }
        }
    }
    CCanvas* canvas = m_pCanvas.get();
    if (!canvas) {
        return eNoError;
    }
    if (const error e = gCPersistencyUtils::WritePersistencyData(&out, Tag(eRecCanvasSetting),
                                                                 canvas->PaperColour());
        e != eNoError) {
        return e;
    }
    for (const auto& [id, value] : {std::pair{eRecLight1, canvas->GrainRelief()},
                                    std::pair{eRecLight2, canvas->PaperHighlight()},
                                    std::pair{eRecLight3, canvas->PaperEnvironment()}}) {
        if (const error e = gCPersistencyUtils::WritePersistencyData(&out, Tag(id), value);
            e != eNoError) {
            return e;
        }
    }
    int32_t layerCount = 0;
    for (int32_t i = 0; i < ptgfile::kLayerCount; ++i) {
        layerCount += canvas->Layer(i) ? 1 : 0;
    }
    const gCPngIO::SWriteOptions layerOptions = ptgfile::LayerWriteOptions();
    if (ptgfile::EncodeThreads(layerCount) <= 1) {
        // One thread: each layer straight into the file, no copy in memory.
        for (int32_t i = 0; i < ptgfile::kLayerCount; ++i) {
            if (CImage* layer = canvas->Layer(i)) {
                if (const error e =
                        WriteImageBlock(out, eRecLayer0 + uint32_t(i), *layer, layerOptions);
                    e != eNoError) {
                    return e;
                }
            }
        }
    } else if (const error e = ptgfile::WriteLayerBlocks(out, *canvas, layerOptions,
                                                         ptgfile::EncodeThreads(layerCount));
               e != eNoError) {
        return e;
    }
    for (const auto& [id, value] : {std::pair{eRecTracingMode, canvas->TracingDisplay()},
                                    std::pair{eRecTracingSetting2, canvas->TracingColourPick()},
                                    std::pair{eRecTracingSetting3, canvas->TracingFitMode()}}) {
        if (const error e = gCPersistencyUtils::WritePersistencyData(&out, Tag(id), value);
            e != eNoError) {
            return e;
        }
    }
    if (CImage* tracing = canvas->TracingImage()) {
        return WriteImageBlock(out, eRecTracingImage, *tracing, gCPngIO::SWriteOptions());
    }
    return eNoError;
}
