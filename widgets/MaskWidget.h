#pragma once
// A widget whose shape is an 8-bit mask: it paints its client colour
// through the mask (each byte the coverage of its pixel), hit-tests against
// it, hands its shape to its effects as the client colour with the mask as
// alpha and answers alpha mattes with it. The mask is an image set
// directly, loaded by name (optionally shared through the application's
// image pool), one frame of an 8-bit image list, or, without either, a
// rectangle at the colour's own alpha. Mask coordinates are the widget's
// local ones; pixels outside the mask have coverage 0.
//
// The widget owns its mask and its list unless they are pooled (shared
// through a pool, or frames of a list): those it never deletes, resizes or
// overwrites; it takes a private mask first.

#include <cstdint>
#include <memory>

#include "FileIO/FileTypes.h"
#include "imaging/Image8.h"
#include "imaging/ImageList.h"
#include "widgets/PictureWidget.h"

inline constexpr uint32_t kMaskWidgetTypeID = FourCC("mkwg");

class CMaskWidget : public CPictureWidget<CImage8, gCImageList8> {
public:
    CMaskWidget() = default;
    ~CMaskWidget() override = default;

    uint32_t TypeID() const override { return kMaskWidgetTypeID; }

    // Fills the whole mask with the client colour's alpha; a pooled mask is
    // first replaced by a private one of its size. 0 without a mask, 5 when
    // it cannot be made or locked.
    error MakeContents() override;

    // What the mask chunks leave for after the block.
    using CMaskWidgetDataHolder = CPictureDataHolder;

    // Loading: the mask chunks into the holder, the rest CCoWidget's;
    // afterwards the mask (shared through the image pool when asked),
    // compressed and sized to when asked, or else the list and its frame.
    static CMaskWidget* CreateFromRes(int32_t id, gCFile* file, gCResourceIndex* index);
    static CMaskWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index);
    error SetFromResData(gCFile* file) override;
    error ParseResData(int32_t code, gCMemFile* data, CMaskWidgetDataHolder* holder);

    // For a positive size: a mask of that size stays as it is; otherwise
    // the mask is made (or remade) at that size and filled uniformly.
    error SizeChanged() override;
    // The client colour through the mask, at the mask's coverage times the
    // opacity: level 0 is skipped, 255 stored, the rest blended through the
    // level blend hook. An opaque-blit widget fills the area with the
    // colour made opaque; without a mask it draws as a colour widget.
    error RenderArea(const gCRect& area, CImage* target, uint32_t opacity) override;
    // Opaque everywhere with threshold 0; else where the mask reaches it.
    int32_t OpaquePixel(gCPoint& local) override;
    // The mask into the matte, from (0, 0).
    error GetAlpha(CImage8* matte) override;
    // The effect rebuilds after an image of the client colour with the
    // mask as alpha; without a mask it is not told.
    error EffectChanged(CWidgetEffectBase* effect, int32_t redraw) override;

    // The mask byte at (x, y), 0 outside the mask or without one.
    uint8_t CoverageAt(int32_t x, int32_t y);

private:
    error ApplyHolder(CMaskWidgetDataHolder& holder, gCFile* file);
    // (0, 0, width, height) of the mask (of its run-length form when
    // compressed); empty without one.
    gCRect MaskBounds() const;
    // The mask's bytes over the area, row by row, to row(y, bytes, count):
    // columns outside the mask read 0.
    template <class Row> error ForEachMaskRow(const gCRect& area, Row row);
};
