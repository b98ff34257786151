// The picture the image and mask widgets hold: setting it plain or scaled,
// frames of a list, compression, and what the effects are told.

#include "widgets/PictureWidget.h"

#include <algorithm>
#include <new>

#include "imaging/ImNav.h"
#include "imaging/Stretcher.h"

namespace {

template <class Picture> bool HasPixels(const Picture* picture) {
    return picture && picture->IsValid();
}

// The picture scaled over the whole of another: bilinear for both kinds.
error StretchOnto(CImage* dst, CImage* src) {
    // Both surfaces stay locked for the whole blit. A failed lock of either gives eOutOfMemory
    // before anything is drawn.
    CImNav to(dst);
    CImNav from(src);
    if (!to.IsLocked() || !from.IsLocked()) {
        return eOutOfMemory;
    }
    return CStretcher::StretchBlit(&to, &from, 0);
}

error StretchOnto(CImage8* dst, CImage8* src) {
    CImNav8 to(dst);
    CImNav8 from(src);
    if (!to.IsLocked() || !from.IsLocked()) {
        return eOutOfMemory;
    }
    return CStretcher::StretchBlit(&to, &from);
}

} // namespace

template <class Picture, class List> CPictureWidget<Picture, List>::~CPictureWidget() {
    // The picture first: it may be a frame of the list, which deletes its
    // frames with itself.
    m_pImage.reset();
    m_pImageList.reset();
}

template <class Picture, class List>
std::unique_ptr<Picture> CPictureWidget<Picture, List>::NewPicture(int32_t width, int32_t height) {
    // Non-positive sizes give null without allocating. A picture that is allocated but not valid
    // is deleted by the unique_ptr on return.
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    std::unique_ptr<Picture> picture(new (std::nothrow) Picture(width, height));
    if (!picture || !picture->IsValid()) {
        return nullptr;
    }
    return picture;
}

template <class Picture, class List> void CPictureWidget<Picture, List>::HoldImage(Picture* image) {
    // Resetting a unique_ptr to the pointer it already holds would delete that picture and keep
    // the dangling pointer, so the same image is left alone. Any other image replaces the old one,
    // which the deleter frees unless it is pooled.
    if (image != m_pImage.get()) {
        m_pImage.reset(image);
    }
}

template <class Picture, class List>
error CPictureWidget<Picture, List>::HoldNewImage(int32_t width, int32_t height) {
    // The old picture stays when allocation fails, since HoldImage runs only on success.
    std::unique_ptr<Picture> fresh = NewPicture(width, height);
    if (!fresh) {
        return eOutOfMemory;
    }
    HoldImage(fresh.release());
    return eNoError;
}

template <class Picture, class List> bool CPictureWidget<Picture, List>::ImageFitsWidget() const {
    const int32_t width = Width();
    const int32_t height = Height();
    // A non-positive widget size, such as 0 × 50, counts as fitting. Otherwise the held picture
    // must match both dimensions exactly.
    return width <= 0 || height <= 0 ||
           (m_pImage && m_pImage->GetWidth() == width && m_pImage->GetHeight() == height);
}

template <class Picture, class List>
error CPictureWidget<Picture, List>::ShowNewImage(int32_t redraw) {
    // Only a visible widget invalidates, and an invalidation error returns before any redraw.
    if (m_fVisible) {
        if (error e = InvalidateClient(0)) {
            return e;
        }
    }
    return redraw ? PassRedraw() : eNoError;
}

// ---------------------------------------------------------------------------
// Pictures and frames

template <class Picture, class List>
error CPictureWidget<Picture, List>::ResizeAroundImage(int32_t redraw) {
    if (!m_pImage) {
        return eNoError;
    }
    // Calls the CWidget version directly, so no override of SetSize runs.
    return CWidget::SetSize(m_pImage->GetWidth(), m_pImage->GetHeight(), redraw);
}

template <class Picture, class List>
error CPictureWidget<Picture, List>::SetImage(Picture* image, int32_t resize, int32_t redraw) {
    if (!image) {
        return eBadParameter;
    }
    // The stretch flag is checked before the pixel check. The stretch path owns image, so an image
    // without pixels is deleted there too.
    if (m_fStretchImageOnSet) {
        return SetStretchedImage(image, redraw);
    }
    // On this path a rejected image is not taken, and the caller still owns it.
    if (!HasPixels(image)) {
        return eBadParameter;
    }
    HoldImage(image);
    if (resize) {
        return ResizeAroundImage(redraw);
    }
    return ShowNewImage(redraw);
}

template <class Picture, class List>
error CPictureWidget<Picture, List>::SetStretchedImage(Picture* image, int32_t redraw) {
    // The given image goes once it is scaled, and on every way out before;
    // the picture held stays until the scaled one is made.
    const bool held = image == m_pImage.get();
    // When image is already held, given stays empty, so the picture is freed only once, by
    // HoldImage.
    PicturePtr given(held ? nullptr : image);
    if (!HasPixels(image)) {
        return eBadParameter;
    }
    // A widget of non-positive size gets no new picture, and the call returns eOutOfMemory.
    std::unique_ptr<Picture> fresh = NewPicture(Width(), Height());
    if (!fresh) {
        return eOutOfMemory;
    }
    if (error e = StretchOnto(fresh.get(), image)) {
        return e;
    }
    HoldImage(fresh.release()); // deletes the old picture, the given one when it was held
    given.reset();
    return ShowNewImage(redraw);
}

template <class Picture, class List> error CPictureWidget<Picture, List>::SetImageList(List* list) {
    if (!list) {
        return eBadParameter;
    }
    // Passing the list already held changes nothing, not even the indexes.
    if (list == m_pImageList.get()) {
        return eNoError;
    }
    // A picture shown from a list that deletes its frames with itself goes
    // with the list.
    const List* old = m_pImageList.get();
    bool dropImage = false;
    // Only an exclusive, unpooled old list frees its frames along with itself. The picture is
    // dropped only when it is one of those frames.
    if (old && old->IsExclusive() && !old->IsPooled() && m_pImage) {
        const auto& frames = old->Images();
        dropImage = std::find(frames.begin(), frames.end(), m_pImage.get()) != frames.end();
    }
    if (dropImage) {
        (void)m_pImage.release(); // the list owns it
    }
    m_pImageList.reset(list);
    // The indexes go back to 0, but the picture held is not replaced here.
    m_nImageIndex = 0;
    m_nListIndex = 0;
    return dropImage && m_fVisible ? InvalidateClient(0) : eNoError;
}

template <class Picture, class List>
error CPictureWidget<Picture, List>::SetImage(int32_t index, int32_t resize, int32_t redraw) {
    if (!m_pImageList || index < 0 || index >= m_pImageList->GetCount()) {
        return eBadParameter;
    }
    // Both indexes move before SetImage, so they keep the new index even when that call fails.
    m_nImageIndex = index;
    m_nListIndex = index;
    return SetImage(m_pImageList->GetImage(index), resize, redraw);
}

template <class Picture, class List>
error CPictureWidget<Picture, List>::AdvanceFrame(int32_t resize, int32_t redraw) {
    if (!m_pImageList || m_pImageList->GetCount() < 2) {
        return eBadParameter;
    }
    // Wraps around after the last frame: with 3 frames, index 2 steps to 0.
    const int32_t next = m_nListIndex + 1 < m_pImageList->GetCount() ? m_nListIndex + 1 : 0;
    return SetImage(next, resize, redraw);
}

template <class Picture, class List> error CPictureWidget<Picture, List>::CompressImage() {
    return m_pImage && !m_pImage->IsCompressed() ? m_pImage->Compress() : eNoError;
}

template <class Picture, class List> error CPictureWidget<Picture, List>::DecompressImage() {
    return m_pImage && m_pImage->IsCompressed() ? m_pImage->Decompress() : eNoError;
}

template <class Picture, class List>
error CPictureWidget<Picture, List>::AlphaChanged(int32_t redraw) {
    // An effect error returns before the invalidation.
    if (error e = UpdateAllEffects()) {
        return e;
    }
    return InvalidateTotal(redraw);
}

template class CPictureWidget<CImage, gCImageList>;
template class CPictureWidget<CImage8, gCImageList8>;
