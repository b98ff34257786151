#pragma once
// What the image widget and the mask widget share: one picture held (a
// 32-bit image or an 8-bit mask) or one frame of a list of them, setting it
// plain or scaled to the widget, stepping through the frames, compressing
// it, and what the image chunks of a resource leave for after the block.
// The two are this class over their picture and list types; each draws,
// hit-tests and sizes its picture in its own way.
//
// The widget owns its picture and list unless they are pooled (shared
// through the application's resource pools, or frames of a list): those it
// never deletes, resizes or draws into.

#include <cstdint>
#include <memory>

#include "imaging/Image.h"
#include "imaging/Image8.h"
#include "imaging/ImageList.h"
#include "widgets/CoWidget.h"
#include "widgets/UnlessPooled.h"

// The image chunks' values, applied once the block is read: the picture or
// the list to load, the frame, and the flags (each set only by the value 1).
class CPictureDataHolder : public CWidget::CWidgetDataHolder {
public:
    CPictureDataHolder() = default;
    ~CPictureDataHolder() override = default;

    int32_t m_nListIndex = 0;
    gCString m_ImageName;
    gCString m_ImageListName;
    int32_t m_fSharedImage = 0;
    int32_t m_fSizeToImage = 0;
    int32_t m_fCompressImage = 0;
};

template <class Picture, class List> class CPictureWidget : public CCoWidget {
public:
    CPictureWidget() = default;
    ~CPictureWidget() override;

    // With a picture, the widget takes its size; 0 without one.
    virtual error ResizeAroundImage(int32_t redraw);
    // Without the stretch flag the widget holds image itself (and with
    // resize takes its size, returning that result). With it, the image is
    // scaled into a new picture of the widget's size and then deleted
    // unless pooled, on every path; when that picture cannot be made or
    // drawn (5) the picture held before stays. The picture held before is
    // deleted unless pooled or the same. 6 for a null image or one without
    // pixels. A visible widget invalidates its client area and redraws when
    // asked.
    virtual error SetImage(Picture* image, int32_t resize, int32_t redraw);
    // Holds the list (6 for null) and starts at its first frame; the list
    // held before is deleted unless pooled or the same, and a picture that
    // was one of its frames goes with it (the widget then draws as a colour
    // widget).
    virtual error SetImageList(List* list);
    // Frame index of the list becomes the picture; 6 without a list or
    // outside it.
    virtual error SetImage(int32_t index, int32_t resize, int32_t redraw);
    // The next frame, after the last the first; 6 without a list or with
    // fewer than two frames.
    virtual error AdvanceFrame(int32_t resize, int32_t redraw);
    // Fills the picture anew; each widget fills its own way.
    virtual error MakeContents() = 0;
    virtual error CompressImage();
    virtual error DecompressImage();
    virtual Picture* Image() { return m_pImage.get(); }
    // The frame last selected; 0 without a list.
    virtual int32_t ImageIndex() const { return m_pImageList ? m_nImageIndex : 0; }
    virtual List* ImageList() const { return m_pImageList.get(); }
    virtual int32_t StretchImageOnSet() const { return m_fStretchImageOnSet; }
    virtual void SetStretchImageOnSet(int32_t stretch) { m_fStretchImageOnSet = stretch; }
    virtual int32_t Compressed() const { return m_pImage && m_pImage->IsCompressed() ? 1 : 0; }
    // The picture changed its alpha: the effects are rebuilt and the total
    // rect invalidated.
    virtual error AlphaChanged(int32_t redraw);

protected:
    using PicturePtr = std::unique_ptr<Picture, SDeleteUnlessPooled>;
    using ListPtr = std::unique_ptr<List, SDeleteUnlessPooled>;

    // A new picture with a surface of that (positive) size, or null.
    static std::unique_ptr<Picture> NewPicture(int32_t width, int32_t height);
    // Holds image, deleting the picture held before unless it is the same.
    void HoldImage(Picture* image);
    // Holds a new picture of that size in place of the one held; 5 when it
    // cannot be made (the one held stays).
    error HoldNewImage(int32_t width, int32_t height);
    // Nothing to make for the widget's size: it is not positive, or the
    // picture held has it.
    bool ImageFitsWidget() const;
    // Invalidates the client area of a visible widget, then redraws when
    // asked.
    error ShowNewImage(int32_t redraw);

    PicturePtr m_pImage;
    ListPtr m_pImageList;
    int32_t m_nImageIndex = 0;
    // The list's current frame, which AdvanceFrame steps on from. The list
    // keeps no position a widget can read, so the widget keeps it for the
    // list: SetImage(index) moves both it and the frame shown; the image
    // widget's cross-fade between frames moves only this.
    int32_t m_nListIndex = 0;
    int32_t m_fStretchImageOnSet = 0;

private:
    // The stretch form of SetImage; owns image from the start.
    error SetStretchedImage(Picture* image, int32_t redraw);
};

extern template class CPictureWidget<CImage, gCImageList>;
extern template class CPictureWidget<CImage8, gCImageList8>;
