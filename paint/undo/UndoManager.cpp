/*
 * Keeps the undo history of the four paint layers in one byte ring. StartProtect opens a record
 * with a header, ProtectArea saves each 16 × 16 tile a stroke touches once through
 * ProtectStrokeBlock, and EndProtect writes the trailer and clears the tile map. Reserve places
 * every element, dropping the oldest records through AdvanceLowWaterMark when the new one would
 * overlap them or when the ring wraps. DoUndo and DoRedo find a record with RecordBefore or
 * RecordAfter, check that every element lies in the ring, and only then swap its tiles with the
 * layers. All of these share the offsets low water, position, top and wrap end, and any damage
 * found resets them.
 */
#include "paint/undo/UndoManager.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "imaging/CRegion.h"
#include "imaging/ImNav.h"

// Rows are moved with memcpy of width × 4 bytes, and TakeBits treats each pixel as one word, so
// both depend on this size and layout.
static_assert(sizeof(CPixel) == 4 && std::is_trivially_copyable_v<CPixel>,
              "tiles are copied as 32-bit words");

namespace {

// The rectangle all four views share, from the first pixel.
gCRect SharedBounds(CImNav* l0, CImNav* l1, CImNav* l2, CImNav* l3) {
    // Taking the smallest width and height over all four layers keeps every row read or written
    // inside each layer, even when their sizes differ.
    const int32_t w = std::min({l0->GetWidth(), l1->GetWidth(), l2->GetWidth(), l3->GetWidth()});
    const int32_t h =
        std::min({l0->GetHeight(), l1->GetHeight(), l2->GetHeight(), l3->GetHeight()});
    return gCRect(0, 0, w, h);
}

// Every entry point that touches pixels checks all four layers this way before it does anything.
bool Usable(const CImNav* v) {
    return v && v->IsLocked() && v->GetData();
}

// The tile's rectangle clipped to the bounds (possibly empty).
gCRect TileRect(int32_t tileX, int32_t tileY, const gCRect& bounds) {
    // The products are computed in 64 bits so that a large tile index cannot overflow. For
    // example, tile (3, 1) with bounds 50 × 20 gives (48, 16)–(50, 20). Tile 5 gives left and
    // right both clamped to 50, which is an empty rectangle and never a negative width.
    const int64_t left = int64_t(tileX) * CSMKUndoManager::kTileSide;
    const int64_t top = int64_t(tileY) * CSMKUndoManager::kTileSide;
    gCRect r;
    r.left = int32_t(std::clamp<int64_t>(left, 0, bounds.right));
    r.top = int32_t(std::clamp<int64_t>(top, 0, bounds.bottom));
    r.right = int32_t(std::clamp<int64_t>(left + CSMKUndoManager::kTileSide, r.left, bounds.right));
    r.bottom = int32_t(std::clamp<int64_t>(top + CSMKUndoManager::kTileSide, r.top, bounds.bottom));
    return r;
}

// The bits of the mask from the live row into the n stored words, the
// others kept.
void TakeBits(uint8_t* stored, const CPixel* live, int32_t n, uint32_t mask) {
    // The row is at most kTileSide pixels because the tile is clipped. The words go through a
    // local buffer because the ring's bytes need not be aligned. With mask 0xFFFF0000, stored
    // 0x12345678 and live 0xAABBCCDD, the result is 0xAABB5678.
    uint32_t words[CSMKUndoManager::kTileSide];
    std::memcpy(words, stored, size_t(n) * 4);
    for (int32_t k = 0; k < n; ++k) {
        words[k] = (words[k] & ~mask) | (uint32_t(live[k]) & mask);
    }
    std::memcpy(stored, words, size_t(n) * 4);
}

} // namespace

CSMKUndoManager::CSMKUndoManager() = default;

CSMKUndoManager::~CSMKUndoManager() = default;

error CSMKUndoManager::Initialise(int32_t size, int32_t width, int32_t height) {
    if (size < 0) {
        return eBadParameter;
    }
    // Everything new is made before anything old goes.
    const int32_t columns = width > 0 ? int32_t((int64_t(width) + 15) >> 4) : 0;
    const int32_t rows = height > 0 ? int32_t((int64_t(height) + 15) >> 4) : 0;
    std::unique_ptr<CImage8> map(new (std::nothrow) CImage8(columns, rows));
    // The new map is only checked as valid when it has area. If this check fails, the unique_ptr
    // frees the map and no member has been touched yet.
    if (!map || (columns > 0 && rows > 0 && !map->IsValid())) {
        return eOutOfMemory;
    }
    // Zero-filled: every page of the ring is touched now, while the project
    // is made, not by the first strokes that reach it.
    if (!m_Ring.Resize(uint32_t(size), 1)) {
        return eOutOfMemory;
    }
    m_pTileMap = std::move(map);
    // Reset also counts a reset. Clearing the open header closes any record without marking it
    // abandoned, so the next StartProtect can record.
    Reset();
    m_nOpenHeader = -1;
    m_fAbandoned = 0;
    return eNoError;
}

// With the ring at 0 bytes, StartProtect and AdoptGrain return at once. Without a tile map,
// ProtectArea returns at once.
void CSMKUndoManager::Release() {
    (void)m_Ring.Resize(0, 0); // freeing always succeeds
    m_pTileMap.reset();
    Reset();
    m_nOpenHeader = -1;
    m_fAbandoned = 0;
}

int32_t CSMKUndoManager::CanUndo() const {
    // The position equals the low water mark only when no record lies behind it. Reserve keeps the
    // two apart whenever records remain.
    return !IsRecordOpen() && !m_fAbandoned && m_nPosition != m_nLowWater ? 1 : 0;
}

int32_t CSMKUndoManager::CanRedo() const {
    return !IsRecordOpen() && !m_fAbandoned && m_nPosition != m_nTop ? 1 : 0;
}

void CSMKUndoManager::Reset() {
    // All four offsets at 0 is the empty history. Bumping m_nResets lets Reserve see that
    // AdvanceLowWaterMark gave up part way. The open header is left to the caller.
    m_nLowWater = m_nTop = m_nPosition = m_nWrapEnd = 0;
    ++m_nResets;
}

void CSMKUndoManager::Abandon() {
    Reset();
    // When a record was open it is closed and the flag set. StartProtect, CanUndo and CanRedo then
    // refuse, and ProtectArea returns, until EndProtect clears the flag.
    if (m_nOpenHeader >= 0) {
        m_nOpenHeader = -1;
        m_fAbandoned = 1;
    }
}

void CSMKUndoManager::Put(int32_t offset, int32_t a, int32_t b) {
    const int32_t words[2] = {a, b};
    // Put and Get do no bounds checks. Callers pass offsets that came from Reserve or that Fits
    // approved.
    std::memcpy(m_Ring.GetData() + offset, words, sizeof words);
}

void CSMKUndoManager::Get(int32_t offset, int32_t& a, int32_t& b) const {
    int32_t words[2];
    std::memcpy(words, m_Ring.GetData() + offset, sizeof words);
    a = words[0];
    b = words[1];
}

void CSMKUndoManager::AdvanceLowWaterMark() {
    const int32_t boundary = Boundary();
    if (m_nLowWater == boundary) {
        return;
    }
    const int32_t size = RingSize();
    // A header must be readable at the low water mark. If it is not, the bookkeeping is damaged
    // and the whole history goes.
    if (m_nLowWater < 0 || m_nLowWater > size - kHeaderBytes) {
        Abandon();
        return;
    }
    int32_t id = 0, count = 0;
    Get(m_nLowWater, id, count);
    // A count whose blocks alone would fill the ring cannot belong to a real record.
    if (count < 0 || int64_t(count) * kBlockBytes >= size) {
        Abandon();
        return;
    }
    // The record's length is added as if the record lay in one piece. For a record that wrapped,
    // subtracting the wrap end maps that length onto the start of the ring. For example, with wrap
    // end 1000, a header at 992 and a count of 1, next is 5112 and becomes 4112, the end of the
    // trailer that follows the block at 0.
    int64_t next = int64_t(m_nLowWater) + int64_t(count) * kBlockBytes + kRecordOverhead;
    // The record that ends where the newest data ends is followed by the
    // boundary itself, even when that lies at the wrap end.
    if (next != boundary && next >= m_nWrapEnd) {
        next -= m_nWrapEnd;
    }
    if (next < 0 || next >= size) {
        Abandon();
        return;
    }
    m_nLowWater = int32_t(next);
}

int32_t CSMKUndoManager::Reserve(int32_t n) {
    const int32_t size = RingSize();
    // An element as long as the ring cannot fit even when the ring is empty. The caller decides
    // whether to reset or to abandon.
    if (n >= size) {
        return -1;
    }
    const uint32_t resets = m_nResets;
    int32_t at = m_nPosition;
    // This uses the same rule as Placed, so readers look for an element where the writer put it.
    // An element never ends exactly at the ring's end.
    if (uint32_t(at) + uint32_t(n) >= uint32_t(size)) {
        // The element goes to offset 0. The records between the position
        // and the old wrap end are skipped: they go before the wrap end
        // moves, since it is what locates them.
        while (m_nLowWater != Boundary() && m_nLowWater > at) {
            AdvanceLowWaterMark();
            // AdvanceLowWaterMark may have reset the history, which leaves these offsets
            // meaningless.
            if (m_nResets != resets) {
                return -1;
            }
        }
        m_nWrapEnd = at;
        at = 0;
    }
    // The oldest records ahead of the element go until it lies clear.
    while (m_nLowWater != Boundary() && at <= m_nLowWater && at + n >= m_nLowWater) {
        AdvanceLowWaterMark();
        if (m_nResets != resets) {
            return -1;
        }
    }
    // Nothing older is left: the open record must not run into itself.
    if (m_nOpenHeader >= 0 && m_nLowWater == m_nOpenHeader && at < m_nOpenHeader &&
        at + n >= m_nOpenHeader) {
        return -1;
    }
    return at;
}

void CSMKUndoManager::StartProtect(int32_t id) {
    if (IsRecordOpen() || m_fAbandoned || RingSize() == 0) {
        return;
    }
    // What could have been redone is overwritten from here on.
    m_nTop = m_nPosition;
    const int32_t at = Reserve(kHeaderBytes);
    if (at < 0) {
        // The whole history is gone, and the flag keeps the rest of this stroke from recording
        // until EndProtect.
        Reset();
        m_fAbandoned = 1;
        return;
    }
    // The low water mark equals the top only when the history is empty. The new header, possibly
    // moved to 0 by a wrap, is then the oldest record.
    if (m_nLowWater == m_nTop) {
        m_nLowWater = at; // the new record is the oldest
    }
    Put(at, id, 0);
    m_nOpenHeader = at;
    m_nPosition = at + kHeaderBytes;
    // The wrap end must cover all data written since the last wrap, because Preceding and
    // AdvanceLowWaterMark locate wrapped elements by it.
    m_nWrapEnd = std::max(m_nWrapEnd, m_nPosition);
}

error CSMKUndoManager::ProtectArea(gCRect& rect, CImNav* l0, CImNav* l1, CImNav* l2, CImNav* l3) {
    if (!IsRecordOpen() || !m_pTileMap || !Usable(l0) || !Usable(l1) || !Usable(l2) ||
        !Usable(l3)) {
        return eNoError;
    }
    CImNav8 map(m_pTileMap.get());
    if (!map.IsLocked() || !map.GetData()) {
        return eNoError;
    }
    // Tile indices are the rectangle's edges divided by 16: left 20 and right 40 give columns 1
    // and 2. Negative edges clamp to 0 and far edges to the map's size.
    const int32_t firstColumn = std::max(0, rect.left >> 4);
    const int32_t endColumn =
        int32_t(std::min<int64_t>(map.GetWidth(), (int64_t(rect.right) + 15) >> 4));
    const int32_t firstRow = std::max(0, rect.top >> 4);
    const int32_t endRow =
        int32_t(std::min<int64_t>(map.GetHeight(), (int64_t(rect.bottom) + 15) >> 4));
    for (int32_t y = firstRow; y < endRow; ++y) {
        uint8_t* saved = map.Row(y);
        for (int32_t x = firstColumn; x < endColumn; ++x) {
            if (saved[x]) {
                continue;
            }
            ProtectStrokeBlock(x, y, l0, l1, l2, l3);
            // A tile is marked only after its block is written, so an abandoned tile is never
            // counted as saved.
            if (!IsRecordOpen()) {
                return eNoError; // the record was abandoned
            }
            saved[x] = 1;
        }
    }
    return eNoError;
}

void CSMKUndoManager::ProtectStrokeBlock(int32_t tileX, int32_t tileY, CImNav* l0, CImNav* l1,
                                         CImNav* l2, CImNav* l3) {
    if (!IsRecordOpen()) {
        return;
    }
    // A failed reservation abandons the record. Its header is then no longer in the history.
    const int32_t at = Reserve(kBlockBytes);
    if (at < 0) {
        Abandon();
        return;
    }
    uint8_t* block = m_Ring.GetData() + at;
    Put(at, tileX, tileY);
    // Writing, swapping and grain adoption all clip with the same shared bounds, so they agree on
    // how many pixels each row holds. At most 16 rows × 4 layers × 64 bytes fit behind the 8-byte
    // tile header.
    const gCRect r = TileRect(tileX, tileY, SharedBounds(l0, l1, l2, l3));
    const size_t rowBytes = size_t(r.Width()) * 4;
    uint8_t* out = block + sizeof(CUndoBlockHeader);
    CImNav* const views[4] = {l0, l1, l2, l3};
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (CImNav* view : views) {
            std::memcpy(out, view->Row(y) + r.left, rowBytes);
            out += rowBytes;
        }
    }
    int32_t id = 0, count = 0;
    // The header's count grows by one with each block, and the trailer later copies it.
    Get(m_nOpenHeader, id, count);
    Put(m_nOpenHeader, id, count + 1);
    m_nPosition = at + kBlockBytes;
    m_nWrapEnd = std::max(m_nWrapEnd, m_nPosition);
}

void CSMKUndoManager::EndProtect() {
    // Clearing the map lets the next stroke save every tile again.
    if (m_pTileMap) {
        (void)m_pTileMap->Zero(); // always succeeds
    }
    if (!IsRecordOpen()) {
        // When no record is open, this ends an abandoned stroke, so the next StartProtect can
        // record.
        m_fAbandoned = 0;
        return;
    }
    int32_t id = 0, count = 0;
    Get(m_nOpenHeader, id, count);
    const int32_t at = Reserve(kHeaderBytes);
    if (at < 0) {
        Abandon();
        // The history is gone, but the next stroke may record again.
        m_fAbandoned = 0;
        return;
    }
    Put(at, id, count);
    m_nOpenHeader = -1;
    m_nPosition = at + kHeaderBytes;
    // The closed record is the newest, so there is nothing to redo.
    m_nTop = m_nPosition;
    m_nWrapEnd = std::max(m_nWrapEnd, m_nPosition);
}

void CSMKUndoManager::DoUndoRedo(CUndoBlockHeader* block, gCRect& rect, CImNav* l0, CImNav* l1,
                                 CImNav* l2, CImNav* l3) {
    rect = TileRect(block->m_nTileX, block->m_nTileY, SharedBounds(l0, l1, l2, l3));
    if (rect.IsEmpty()) {
        return;
    }
    const int32_t n = rect.Width();
    const size_t rowBytes = size_t(n) * 4;
    uint8_t* stored = reinterpret_cast<uint8_t*>(block) + sizeof(CUndoBlockHeader);
    CImNav* const views[4] = {l0, l1, l2, l3};
    uint32_t held[kTileSide];
    // The rows lie as ProtectStrokeBlock wrote them, y then L0 to L3. After the swap the block
    // holds what the layers held, so the same block serves the opposite step.
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (CImNav* view : views) {
            CPixel* live = view->Row(y) + rect.left;
            std::memcpy(held, stored, rowBytes);
            std::memcpy(stored, static_cast<const void*>(live), rowBytes);
            std::memcpy(static_cast<void*>(live), held, rowBytes);
            stored += rowBytes;
        }
    }
}

bool CSMKUndoManager::RecordBefore(int32_t position, CRecordPlace& record) const {
    const int32_t size = RingSize();
    record.backward = true;
    // The record before the position ends there, or at the wrap end when
    // the position is at the start of the ring.
    record.trailer = (position >= kHeaderBytes ? position : m_nWrapEnd) - kHeaderBytes;
    if (!Fits(record.trailer, kHeaderBytes)) {
        return false;
    }
    int32_t id = 0;
    Get(record.trailer, id, record.count);
    if (record.count < 0 || int64_t(record.count) * kBlockBytes >= size) {
        return false;
    }
    int32_t offset = record.trailer;
    for (int32_t i = 0; i < record.count; ++i) {
        offset = Preceding(offset, kBlockBytes);
        if (!Fits(offset, kBlockBytes)) {
            return false;
        }
    }
    record.header = Preceding(offset, kHeaderBytes);
    int32_t headerId = 0, headerCount = 0;
    // The header's count must match the trailer's, or the record is treated as damaged.
    return Fits(record.header, kHeaderBytes) &&
           (Get(record.header, headerId, headerCount), headerCount == record.count);
}

bool CSMKUndoManager::RecordAfter(int32_t position, CRecordPlace& record, bool closed) const {
    const int32_t size = RingSize();
    record.backward = false;
    // The header may have wrapped to 0, just as Reserve would have placed it.
    record.header = Placed(position, kHeaderBytes);
    if (!Fits(record.header, kHeaderBytes)) {
        return false;
    }
    int32_t id = 0;
    Get(record.header, id, record.count);
    if (record.count < 0 || int64_t(record.count) * kBlockBytes >= size) {
        return false;
    }
    int32_t offset = record.header + kHeaderBytes;
    for (int32_t i = 0; i < record.count; ++i) {
        offset = Placed(offset, kBlockBytes);
        if (!Fits(offset, kBlockBytes)) {
            return false;
        }
        offset += kBlockBytes;
    }
    // An open record has no trailer yet, so only its header and blocks are checked.
    if (!closed) {
        return true;
    }
    record.trailer = Placed(offset, kHeaderBytes);
    int32_t trailerId = 0, trailerCount = 0;
    return Fits(record.trailer, kHeaderBytes) &&
           (Get(record.trailer, trailerId, trailerCount), trailerCount == record.count);
}

int32_t CSMKUndoManager::FirstBlock(const CRecordPlace& record) const {
    return record.backward ? Preceding(record.trailer, kBlockBytes)
                           : Placed(record.header + kHeaderBytes, kBlockBytes);
}

int32_t CSMKUndoManager::NextBlock(const CRecordPlace& record, int32_t offset) const {
    return record.backward ? Preceding(offset, kBlockBytes)
                           : Placed(offset + kBlockBytes, kBlockBytes);
}

error CSMKUndoManager::SwapRecord(const CRecordPlace& record, CRegion& region, CImNav* l0,
                                  CImNav* l1, CImNav* l2, CImNav* l3) {
    error result = eNoError;
    int32_t offset = FirstBlock(record);
    // A record saves each tile only once, so the direction of the walk does not change the pixels.
    for (int32_t i = 0; i < record.count; ++i, offset = NextBlock(record, offset)) {
        gCRect r;
        DoUndoRedo(reinterpret_cast<CUndoBlockHeader*>(m_Ring.GetData() + offset), r, l0, l1, l2,
                   l3);
        // The loop carries on after a failure, so every tile is swapped and the layers stay
        // consistent with the record.
        if (!r.IsEmpty() && region.AddRect(r) != eNoError) {
            result = eOutOfMemory;
        }
    }
    return result;
}

error CSMKUndoManager::Step(bool undo, CRegion& region, CImNav* l0, CImNav* l1, CImNav* l2,
                            CImNav* l3) {
    region.Reset();
    if (!(undo ? CanUndo() : CanRedo()) || !Usable(l0) || !Usable(l1) || !Usable(l2) ||
        !Usable(l3)) {
        return eNoError;
    }
    // Every element is checked before any pixel moves.
    CRecordPlace record;
    // A damaged record resets the history before any pixel moves.
    if (!(undo ? RecordBefore(m_nPosition, record) : RecordAfter(m_nPosition, record))) {
        Reset();
        return eGenericFailure;
    }
    const error result = SwapRecord(record, region, l0, l1, l2, l3);
    // After an undo the record lies after the position, ready for redo. After a redo the position
    // moves past the trailer.
    m_nPosition = undo ? record.header : record.trailer + kHeaderBytes;
    return result;
}

error CSMKUndoManager::DoUndo(CRegion& region, CImNav* l0, CImNav* l1, CImNav* l2, CImNav* l3) {
    return Step(true, region, l0, l1, l2, l3);
}

error CSMKUndoManager::DoRedo(CRegion& region, CImNav* l0, CImNav* l1, CImNav* l2, CImNav* l3) {
    return Step(false, region, l0, l1, l2, l3);
}

void CSMKUndoManager::AdoptRecordGrain(const CRecordPlace& record, const gCRect& bounds, CImNav* l1,
                                       CImNav* l3) {
    int32_t offset = FirstBlock(record);
    for (int32_t i = 0; i < record.count; ++i, offset = NextBlock(record, offset)) {
        int32_t tileX = 0, tileY = 0;
        Get(offset, tileX, tileY);
        const gCRect r = TileRect(tileX, tileY, bounds);
        const int32_t n = r.Width();
        uint8_t* stored = m_Ring.GetData() + offset + sizeof(CUndoBlockHeader);
        for (int32_t y = r.top; y < r.bottom; ++y) {
            // The rows lie L0, L1, L2, L3.
            stored += size_t(n) * 4;
            // The stored pointer first skips the L0 row. After L1, it skips the L1 and L2 rows to
            // reach L3, then skips L3 to reach the next row's L0.
            TakeBits(stored, l1->Row(y) + r.left, n, 0xFFFF0000u);
            stored += size_t(n) * 8;
            TakeBits(stored, l3->Row(y) + r.left, n, 0x0000FFFFu);
            stored += size_t(n) * 4;
        }
    }
}

error CSMKUndoManager::AdoptGrain(CImNav* l0, CImNav* l1, CImNav* l2, CImNav* l3) {
    if (RingSize() == 0 || !Usable(l0) || !Usable(l1) || !Usable(l2) || !Usable(l3)) {
        return eNoError;
    }
    // The tiles lie as they were saved: clipped to the bounds of all four.
    const gCRect bounds = SharedBounds(l0, l1, l2, l3);
    // A walk of more records than the ring can hold goes round in circles.
    const int32_t most = RingSize() / kRecordOverhead;
    CRecordPlace record;
    // The records that can be undone, newest first; while a record is open
    // they end at its header.
    int32_t at = IsRecordOpen() ? m_nOpenHeader : m_nPosition;
    // When the open record is the oldest, its header is the low water mark and this loop does not
    // run.
    for (int32_t steps = 0; at != m_nLowWater; ++steps) {
        if (steps == most || !RecordBefore(at, record)) {
            Abandon();
            return eGenericFailure;
        }
        AdoptRecordGrain(record, bounds, l1, l3);
        at = record.header;
    }
    if (IsRecordOpen()) {
        if (!RecordAfter(m_nOpenHeader, record, false)) {
            Abandon();
            return eGenericFailure;
        }
        AdoptRecordGrain(record, bounds, l1, l3);
        // StartProtect set the top to the position, so while a record is open there is nothing to
        // redo.
        return eNoError;
    }
    // The records that can be redone, oldest first.
    at = m_nPosition;
    for (int32_t steps = 0; at != m_nTop; ++steps) {
        // RecordAfter finds records from the position up to the top.
        if (steps == most || !RecordAfter(at, record)) {
            Abandon();
            return eGenericFailure;
        }
        AdoptRecordGrain(record, bounds, l1, l3);
        at = record.trailer + kHeaderBytes;
    }
    return eNoError;
}
