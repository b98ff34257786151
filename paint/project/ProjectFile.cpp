#include "paint/project/ProjectFile.h"

#include <algorithm>
#include <cmath>

#include "FileIO/gCStringTable.h"
#include "foundation/AppServices.h"
#include "foundation/MessageIds.h"
#include "paint/detail/Workers.h"

namespace ptgfile {

namespace {

struct SName {
    uint32_t id;
    const char* name;
};

constexpr SName kNames[] = {
    {eRecProject, "eRecProject"},
    {eRecColour, "eRecColour"},
    {eRecToolType, "eRecToolType"},
    {eRecToolSize, "eRecToolSize"},
    {eRecStrokeNum, "eRecStrokeNum"},
    {eRecCanvasSetting, "eRecCanvasSetting"},
    {eRecLight1, "eRecLight1"},
    {eRecLight2, "eRecLight2"},
    {eRecLight3, "eRecLight3"},
    {eRecLayer0, "eRecLayer0"},
    {eRecLayer1, "eRecLayer1"},
    {eRecLayer2, "eRecLayer2"},
    {eRecLayer3, "eRecLayer3"},
    {eRecTracingMode, "eRecTracingMode"},
    {eRecTracingSetting2, "eRecTracingSetting2"},
    {eRecTracingImage, "eRecTracingImage"},
    {eRecTracingSetting3, "eRecTracingSetting3"},
};

} // namespace

const char* BlockName(uint32_t id) {
    for (const SName& n : kNames) {
        if (n.id == id) {
            return n.name;
        }
    }
    return nullptr;
}

bool IsFourByteBlock(uint32_t id) {
    return IsKnownBlock(id) && id != eRecProject && id != eRecTracingImage && LayerIndex(id) < 0;
}

int32_t LayerIndex(uint32_t id) {
    return id >= eRecLayer0 && id <= eRecLayer3 ? int32_t(id - eRecLayer0) : -1;
}

bool IsKnownBlock(uint32_t id) {
    return id >= eRecProject && id <= eRecTracingSetting3;
}

gCString ApplicationName() {
    CAppServices* app = CAppServices::Get();
    gCStringTable* table = app ? app->GetStringTable() : nullptr;
    gCString name;
    if (table) {
        name = table->GetString(kAppNameText, 0);
    }
    if (name.GetLength() == 0) {
        // Without memory the line stays empty, and the save fails on the
        // header's comparison when read back rather than here.
        (void)name.CopyString(kAppName);
    }
    return name;
}

gCPngIO::SWriteOptions LayerWriteOptions() {
    gCPngIO::SWriteOptions options;
    // Paint lies in strokes that run on from row to row: the difference to
    // the pixel above takes most words to zero, and one filter for every
    // row spares libpng its search of five. Measured on paint-like 4000 x
    // 3000 layers, zlib's fastest level then packs them smaller than the
    // default writer's level with its filter search does at a quarter of
    // its time, and the rows undo cheapest when read.
    options.filters = gCPngIO::kFilterUp;
    options.level = 1;
    options.strategy = gCPngIO::kStrategyDefault;
    return options;
}

namespace {
int32_t s_nForcedDecodeThreads = 0;
int32_t s_nForcedEncodeThreads = 0;

int32_t Forced(int32_t n) {
    return n < 0 ? 0 : std::min(n, workers::kMaxThreads);
}

int32_t Threads(int32_t forced, int32_t layers) {
    return forced > 0 ? forced : std::max(1, std::min(layers, workers::Available()));
}
} // namespace

void ForceDecodeThreads(int32_t n) {
    s_nForcedDecodeThreads = Forced(n);
}

int32_t DecodeThreads(int32_t layers) {
    return Threads(s_nForcedDecodeThreads, layers);
}

void ForceEncodeThreads(int32_t n) {
    s_nForcedEncodeThreads = Forced(n);
}

int32_t EncodeThreads(int32_t layers) {
    // Beside one a layer, one for the checksums and one writing.
    return Threads(s_nForcedEncodeThreads, layers > 0 ? layers + 2 : 0);
}

float LightFromFile(float value, float fallback) {
    if (std::isnan(value)) {
        return fallback;
    }
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

} // namespace ptgfile
