#pragma once
// The columns of a canvas display draw, gathered once a draw for the row
// loops (DisplayRows.h). Kept out of that header, which the instruction-set
// files include: nothing of it is compiled with their flags.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "paint/canvas/detail/DisplayRows.h"

namespace display {

// The columns of a draw: each one's left tap and the weights of its level,
// gathered column by column.
struct SColumns {
    std::vector<int32_t> i0;
    std::vector<uint32_t> dRB, dGA, sRB, sGA;
    bool halves = true; // every level 0 or 128

    SColumns() = default;
    // Room for n columns.
    explicit SColumns(int32_t n) {
        for (auto* v : {&dRB, &dGA, &sRB, &sGA}) {
            v->reserve(size_t(n));
        }
        i0.reserve(size_t(n));
    }
    void Add(int32_t i, uint32_t level) {
        const SWeights w = WeightsOf(level);
        i0.push_back(i);
        dRB.push_back(w.dRB);
        dGA.push_back(w.dGA);
        sRB.push_back(w.sRB);
        sGA.push_back(w.sGA);
        halves = halves && (level == 0 || level == 128);
    }
    int32_t Count() const { return int32_t(i0.size()); }
    SColumnWeights Weights() const {
        return {dRB.data(), dGA.data(), sRB.data(), sGA.data(), halves};
    }
};

} // namespace display
