#pragma once
// The watercolour: it names itself and paints nothing. A stroke with it
// still runs the stroke engine, so its stroke number grows.

#include "paint/strokes/PaintTool.h"

class CWatercolour : public CPaintTool {
public:
    // Tool eToolWatercolour: only the name; everything else keeps the base's values.
    error SetupTool() override;
    // Every id is ignored.
    int32_t ProcessLocalData(uint32_t, const void*, int64_t, int32_t) override { return 0; }
};
