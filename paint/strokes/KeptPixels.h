#pragma once
// The four layers' pixels as they were before a provisional stroke end
// painted over them: each 64 x 64 tile a piece is about to change is kept
// the first time, and all of them can be put back, or let go.

#include <cstdint>

#include "foundation/Error.h"
#include "foundation/Geometry.h"
#include "foundation/gCArray.h"
#include "imaging/Pixel.h"

class CKeptPixels {
public:
    static constexpr int32_t kSide = 64;

    // Starts keeping for layers of width x height words a row (none while
    // a layer is missing); whatever was kept before is let go.
    void Start(CPixel* const layers[4], int32_t width, int32_t height);
    // Stops keeping; what is kept stays until put back or let go.
    void Stop() { m_fKeeping = false; }
    bool Keeping() const { return m_fKeeping; }
    // Keeps every tile rect reaches (its right and bottom counted in, so a
    // rect given either way is covered) not kept yet. Without room the
    // tile is not kept, and Failed() says so.
    void Keep(const gCRect& rect);
    bool Failed() const { return m_fFailed; }
    // The bounds of every rect kept since Start, clamped to the layers
    // (right and bottom exclusive): all that the end can have changed.
    // Empty with none.
    const gCRect& Area() const { return m_Area; }

    // Puts every kept tile back into the layers, then lets them go.
    void PutBack() {
        for (int32_t i = 0; i < m_aTiles.GetSize(); ++i) {
            PutBackTile(i);
        }
        LetGo();
    }
    // Lets every kept tile go, leaving the layers as they are.
    void LetGo();

private:
    struct STile {
        int32_t column = 0, row = 0;
        int32_t at = 0; // first word in m_aWords
    };
    gCRect TileRect(const STile& tile) const;
    bool Holds(int32_t column, int32_t row) const;
    void KeepTile(int32_t column, int32_t row);
    void PutBackTile(int32_t i);

    CPixel* m_pLayers[4] = {nullptr, nullptr, nullptr, nullptr};
    int32_t m_nWidth = 0, m_nHeight = 0;
    bool m_fKeeping = false;
    bool m_fFailed = false;
    gCRect m_Area;
    gCArray<STile> m_aTiles;
    gCArray<uint32_t> m_aWords;
};
