#pragma once
// A widget that shows a 32-bit image: one it holds itself, or one frame of
// an image list. It hit-tests by the image's alpha, cross-fades between two
// images or frames into its own image, can keep its image run-length
// compressed (drawing, hit-testing and masking then read the run-length
// form directly) and hands its image to its effects so that shadows and
// glows follow the picture's outline. Without an image it draws as a colour
// widget.
//
// The widget owns its image and list unless they are pooled (shared through
// the application's resource pools, or frames of a list): those it never
// deletes, resizes or draws into.

#include <cstdint>
#include <memory>

#include "FileIO/FileTypes.h"
#include "imaging/Image.h"
#include "imaging/ImageList.h"
#include "widgets/ImageChunkTexts.h"
#include "widgets/PictureWidget.h"

inline constexpr uint32_t kImWidgetTypeID = FourCC("imwg");

class CImWidget : public CPictureWidget<CImage, gCImageList> {
public:
    CImWidget() = default;
    ~CImWidget() override = default;

    uint32_t TypeID() const override { return kImWidgetTypeID; }

    // Fills the whole image with the client colour made opaque; 0 without
    // an image, 5 when it cannot be locked. Subclasses draw theirs here.
    error MakeContents() override;
    // The widget's own image becomes a moved toward b by t (0..1, a level
    // of round(t * 255) clamped to 0..255; a t that is not finite counts as
    // 0) over the overlap of the three images. Missing images: only the
    // redraw. A pooled own image is first replaced by a private one of its
    // size, so that a shared picture is never painted over.
    virtual error LerpImage(CImage* a, CImage* b, float t, int32_t updateEffects, int32_t redraw);
    // The same between frames i and j of the list.
    virtual error LerpImage(int32_t i, int32_t j, float t, int32_t updateEffects, int32_t redraw);

    // What the image chunks leave for after the block.
    using CImWidgetDataHolder = CPictureDataHolder;

    // Loading: the image chunks into the holder, the rest CCoWidget's;
    // afterwards the image (shared through the image pool when asked) or
    // else the list, compression and sizing to the image.
    static CImWidget* CreateFromRes(int32_t id, gCFile* file, gCResourceIndex* index);
    static CImWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index);
    error SetFromResData(gCFile* file) override;
    error ParseResData(int32_t code, gCMemFile* data, CImWidgetDataHolder* holder);

    using CWidget::SetSize;
    // CWidget's SetSize; a widget without a parent then makes its image.
    error SetSize(int32_t width, int32_t height, int32_t redraw) override;
    // For a positive size: an image of that size stays as it is; otherwise
    // the image is made (or remade) at that size and MakeContents draws it.
    error SizeChanged() override;
    // The image's pixels over the area (the part inside the image), copied
    // for an opaque-blit widget, else blended by alpha * opacity.
    error RenderArea(const gCRect& area, CImage* target, uint32_t opacity) override;
    // Opaque everywhere with threshold 0; else where the image's alpha
    // reaches the threshold.
    int32_t OpaquePixel(gCPoint& local) override;
    // The image's alpha into the mask (mask coordinates are the widget's).
    error GetAlpha(CImage8* mask) override;
    // The effect rebuilds after the image (an uncompressed copy of a
    // compressed one); without an image only the total rect is rebuilt.
    error EffectChanged(CWidgetEffectBase* effect, int32_t redraw) override;

protected:
    // The holder's image, or else its image list and frame, applied after
    // the block with the class's texts.
    error ApplyHolder(CImWidgetDataHolder& holder, gCFile* file,
                      const widget_loading::SImageTexts& texts);

private:
    // The holder applied once the block is read.
    error ApplyHolder(CImWidgetDataHolder& holder, gCFile* file);
    // A private image to cross-fade into.
    error MakeImagePrivate();
};
