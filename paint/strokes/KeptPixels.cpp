/*
 * Saves the pixels of four layers under the area a stroke touches, tile by tile, so that they can
 * be written back. Start binds the four layer buffers and the image size and drops whatever was
 * kept. Keep clips a rectangle, widens m_Area and copies each tile it meets that is not yet held.
 * PutBackTile copies one kept tile back into the layers. All kept words sit in one growing array,
 * and STile::at marks where each tile's run starts; a tile that cannot be stored sets m_fFailed
 * and is skipped.
 */
#include "paint/strokes/KeptPixels.h"

#include <algorithm>
#include <cstring>

#include "paint/strokes/detail/DirtyRect.h"

namespace {

// Room for four tiles more at each growth: a stroke's end reaches a few.
constexpr int32_t kGrowWords = 4 * 4 * CKeptPixels::kSide * CKeptPixels::kSide;

} // namespace

void CKeptPixels::Start(CPixel* const layers[4], int32_t width, int32_t height) {
    LetGo();
    m_fFailed = false;
    // Keeping needs a positive size and all four layers; otherwise Keep does nothing and the start
    // counts as failed.
    bool ready = width > 0 && height > 0;
    for (int32_t i = 0; i < 4; ++i) {
        m_pLayers[i] = layers[i];
        ready = ready && layers[i] != nullptr;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_fKeeping = ready;
    m_fFailed = !ready;
}

void CKeptPixels::LetGo() {
    m_aTiles.RemoveAll();
    m_aWords.RemoveAll();
    m_Area = gCRect();
}

gCRect CKeptPixels::TileRect(const STile& tile) const {
    const int32_t left = tile.column * kSide, top = tile.row * kSide;
    return gCRect(left, top, std::min(left + kSide, m_nWidth), std::min(top + kSide, m_nHeight));
}

bool CKeptPixels::Holds(int32_t column, int32_t row) const {
    for (const STile& tile : m_aTiles) {
        if (tile.column == column && tile.row == row) {
            return true;
        }
    }
    return false;
}

void CKeptPixels::Keep(const gCRect& rect) {
    if (!m_fKeeping) {
        return;
    }
    // The rectangle's right and bottom are inclusive, and its corners may come in either order:
    // left 10 and right 3 on an 8-wide image become columns 3 to 7.
    const int32_t left = std::max(0, std::min(rect.left, rect.right));
    const int32_t right = std::min(m_nWidth - 1, std::max(rect.left, rect.right));
    const int32_t top = std::max(0, std::min(rect.top, rect.bottom));
    const int32_t bottom = std::min(m_nHeight - 1, std::max(rect.top, rect.bottom));
    if (left > right || top > bottom) {
        return;
    }
    // m_Area grows by the clipped rectangle made exclusive, even when its tiles are already held.
    strokedetail::Grow(m_Area, gCRect(left, top, right + 1, bottom + 1));
    for (int32_t row = top / kSide; row <= bottom / kSide; ++row) {
        for (int32_t column = left / kSide; column <= right / kSide; ++column) {
            if (!Holds(column, row)) {
                KeepTile(column, row);
            }
        }
    }
}

void CKeptPixels::KeepTile(int32_t column, int32_t row) {
    STile tile;
    tile.column = column;
    tile.row = row;
    tile.at = m_aWords.GetSize();
    const gCRect r = TileRect(tile);
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    // Each pixel takes four words, one per layer. If either the words or the tile entry cannot be
    // added, the words are cut back so no run is left without a tile.
    if (tile.at > INT32_MAX - 4 * w * h ||
        m_aWords.SetSize(tile.at + 4 * w * h, kGrowWords) != eNoError ||
        m_aTiles.Add(tile) != eNoError) {
        (void)m_aWords.SetSize(tile.at); // never grows
        m_fFailed = true;
        return;
    }
    // The words are stored layer by layer, each layer row by row, w words per row; PutBackTile
    // reads them in the same order.
    uint32_t* to = m_aWords.GetData() + tile.at;
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t y = r.top; y < r.bottom; ++y) {
            const CPixel* from = m_pLayers[i] + size_t(y) * size_t(m_nWidth) + size_t(r.left);
            std::memcpy(to, from, size_t(w) * sizeof(uint32_t));
            to += w;
        }
    }
}

void CKeptPixels::PutBackTile(int32_t i) {
    const STile tile = m_aTiles[i];
    const gCRect r = TileRect(tile);
    const int32_t w = r.right - r.left;
    const uint32_t* from = m_aWords.GetData() + tile.at;
    for (int32_t k = 0; k < 4; ++k) {
        for (int32_t y = r.top; y < r.bottom; ++y) {
            CPixel* to = m_pLayers[k] + size_t(y) * size_t(m_nWidth) + size_t(r.left);
            std::memcpy(static_cast<void*>(to), from, size_t(w) * sizeof(uint32_t));
            from += w;
        }
    }
}
