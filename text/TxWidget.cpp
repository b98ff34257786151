// The text widget: its text, its settings and rendering the text into the
// mask.

#include "text/TxWidget.h"

#include <new>
#include <utility>

#include "FileIO/ResourceLoading.h"
#include "imaging/ImNav.h"
#include "imaging/Image8.h"
#include "text/DebugInfoWidget.h"
#include "text/TxEdWidget.h"
#include "widgets/WidgetConstructor.h"

namespace {

// to becomes a copy of from: 0, or 5 when memory runs out.
error CopyText(gCString& to, const gCString& from) {
    // An empty source gives a default-constructed string, so a source with no characters never has
    // its buffer read or copied.
    if (from.GetLength() == 0) {
        to = gCString();
        return eNoError;
    }
    // Any failure from CopyStringFromBuffer is reported as eOutOfMemory, whatever code it gave.
    return to.CopyStringFromBuffer(from.GetBuffer(), from.GetLength()) == eNoError ? eNoError
                                                                                   : eOutOfMemory;
}

} // namespace

CTxWidget::CTxWidget() {
    // The low three bytes are zero, so RenderText's averaged grey for this colour is 0 and inverse
    // gamma stays off until a lighter client colour is set.
    m_ClientColour = 0xFF000000u;
}

CTxWidget::~CTxWidget() {
    m_pText.reset();
    m_pTextList.reset();
}

// ---------------------------------------------------------------------------
// The mask's own operations, off

error CTxWidget::SetImage(CImage8*, int32_t, int32_t) {
    // The image, image-list and frame calls of the mask base are accepted and ignored: the mask is
    // filled only by rendering the text.
    return eNoError;
}

error CTxWidget::SetImageList(gCImageList8*) {
    return eNoError;
}

error CTxWidget::SetImage(int32_t, int32_t, int32_t) {
    return eNoError;
}

error CTxWidget::AdvanceFrame(int32_t, int32_t) {
    return eNoError;
}

// m_fSizingToText is raised only while RenderText calls ResizeAroundImage. If the widget now
// matches the rendered mask, the mask is kept and only alpha is refreshed. Any other size change
// goes through the base class and then renders again with resizing asked for.
error CTxWidget::SizeChanged() {
    if (m_fSizingToText && m_pImage && m_pImage->GetWidth() == Width() &&
        m_pImage->GetHeight() == Height()) {
        // The widget took the size of the text just rendered: the mask is
        // kept as it is, only its effects follow.
        return AlphaChanged(0);
    }
    if (error e = CMaskWidget::SizeChanged()) {
        return e;
    }
    // This render happens inside RenderText's resize round while m_fSizingToText is still 1. Its
    // own resize branch is then skipped, so the size change re-renders once and stops.
    return RenderUnlessHeld(1, 0);
}

error CTxWidget::SetClientColour(CPixel colour, int32_t redraw) {
    // The base is told not to redraw, so the colour is in place before the one render that
    // follows. That render reads the colour and derives the inverse-gamma choice from it.
    if (error e = CCoWidget::SetClientColour(colour, 0)) {
        return e;
    }
    return RenderUnlessHeld(1, redraw);
}

// ---------------------------------------------------------------------------
// The text

gCString CTxWidget::String() const {
    // A copy of the live text is returned. It is empty when there is no text object, or when the
    // copy fails.
    gCString copy;
    if (m_pText) {
        (void)CopyText(copy, m_pText->m_sText); // a failed copy shows as empty
    }
    return copy;
}

error CTxWidget::SetText(const gCString& text, int32_t resize, int32_t redraw) {
    // A copy first: the string may be the current text's own.
    std::unique_ptr<CText> fresh(new (std::nothrow) CText);
    // Either failure leaves m_pText and the mask untouched. The caller's string is copied before
    // the old text is released, so passing the widget's own current string still works.
    if (!fresh || CopyText(fresh->m_sText, text) != eNoError) {
        return eOutOfMemory;
    }
    // Without a mask, RenderText would return without drawing. A 4 x 4 image is made first and
    // handed to HoldImage through release(), so this unique_ptr no longer deletes it.
    if (!m_pImage) {
        std::unique_ptr<CImage8> mask(new (std::nothrow) CImage8(4, 4));
        if (!mask || !mask->IsValid()) {
            return eOutOfMemory;
        }
        HoldImage(mask.release());
    }
    // The old text is deleted only here, after every allocation has succeeded.
    m_pText.reset(fresh.release());
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetText(CText* text, int32_t resize, int32_t redraw) {
    // Resetting a unique_ptr to the pointer it already holds would delete the object and keep the
    // dangling pointer. Passing the current text back is therefore a plain re-render.
    if (text != m_pText.get()) {
        m_pText.reset(text);
    }
    if (!m_pImage) {
        // RenderText returns at once while m_pImage is null. The widget is sized 4 x 4 without a
        // redraw before the render is asked for.
        if (error e = CWidget::SetSize(4, 4, 0)) {
            return e;
        }
    }
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetTextList(CTextList* list) {
    // A null list is rejected and the current list is kept. The same list passed again is kept
    // without being reset, as with SetText(CText*).
    if (!list) {
        return eBadParameter;
    }
    if (list != m_pTextList.get()) {
        m_pTextList.reset(list);
    }
    return eNoError;
}

error CTxWidget::SetText(int32_t index, int32_t resize, int32_t redraw) {
    // Valid indices run from 0 to Count() - 1. Without a list, any index is eBadParameter.
    if (!m_pTextList || index < 0 || index >= m_pTextList->Count()) {
        return eBadParameter;
    }
    return SetText(m_pTextList->Text(index), resize, redraw);
}

error CTxWidget::AdvanceText(int32_t resize, int32_t redraw) {
    // Stepping needs at least two texts. From the last index it wraps to 0: with Count() 3 and
    // CurrentIndex() 2, next is 3 and text 0 is set.
    if (!m_pTextList || m_pTextList->Count() < 2) {
        return eBadParameter;
    }
    const int32_t next = m_pTextList->CurrentIndex() + 1;
    return SetText(next >= m_pTextList->Count() ? 0 : next, resize, redraw);
}

int32_t CTxWidget::GetTextIndex() const {
    // -1 means no list is attached.
    return m_pTextList ? m_pTextList->CurrentIndex() : -1;
}

// ---------------------------------------------------------------------------
// The renderer's settings

error CTxWidget::SetFontName(const gCString& name, int32_t resize, int32_t redraw) {
    // If the name cannot be copied, the error is returned and nothing is rendered.
    if (error e = CopyText(m_Renderer.m_sFontName, name)) {
        return e;
    }
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetFontPixelHeight(int32_t pixels, int32_t resize, int32_t redraw) {
    // Pixel and point heights exclude each other: setting one zeroes the other, so the renderer
    // sees only the last one set.
    m_Renderer.m_nPixelHeight = pixels;
    m_Renderer.m_rPointHeight = 0.0f;
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetFontPointHeight(float points, int32_t resize, int32_t redraw) {
    m_Renderer.m_rPointHeight = points;
    m_Renderer.m_nPixelHeight = 0;
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetJustify(CTextRenderer::EJustify justify, int32_t resize, int32_t redraw) {
    m_Renderer.m_eJustify = justify;
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetTextFace(int32_t bold, int32_t italic, int32_t underline, int32_t resize,
                             int32_t redraw) {
    // The three face flags are set together and rendered once, where the single-flag setters below
    // render once each.
    m_Renderer.m_fBold = bold;
    m_Renderer.m_fItalic = italic;
    m_Renderer.m_fUnderline = underline;
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetTextBold(int32_t bold, int32_t resize, int32_t redraw) {
    m_Renderer.m_fBold = bold;
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetTextItalic(int32_t italic, int32_t resize, int32_t redraw) {
    m_Renderer.m_fItalic = italic;
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetTextUnderline(int32_t underline, int32_t resize, int32_t redraw) {
    m_Renderer.m_fUnderline = underline;
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetWordWrap(int32_t wrap, int32_t resize, int32_t redraw) {
    m_Renderer.m_fWordWrap = wrap;
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetOrientation(uint32_t orientation, int32_t resize, int32_t redraw) {
    // The orientation is kept on the widget, not on the renderer. RenderText draws nothing for a
    // value above eTurnedRight.
    m_nOrientation = orientation;
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetKerningScale(float scale, int32_t resize, int32_t redraw) {
    m_Renderer.m_rKerningScale = scale;
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetLineSpaceScale(float scale, int32_t resize, int32_t redraw) {
    m_Renderer.m_rLineSpaceScale = scale;
    return RenderUnlessHeld(resize, redraw);
}

error CTxWidget::SetAspect(float aspect, int32_t resize, int32_t redraw) {
    m_Renderer.m_rAspect = aspect;
    return RenderUnlessHeld(resize, redraw);
}

// ---------------------------------------------------------------------------
// Rendering

error CTxWidget::RenderTurned(CImage8& turned) {
    // For a quarter turn, the text canvas takes the mask's sides swapped. A mask 20 wide and 100
    // tall gives a canvas 100 wide and 20 tall, so the text is laid out along the long side.
    const bool across = m_nOrientation == eTurnedLeft || m_nOrientation == eTurnedRight;
    const int32_t maskWidth = m_pImage->GetWidth();
    const int32_t maskHeight = m_pImage->GetHeight();
    if (error e =
            turned.SetSize(across ? maskHeight : maskWidth, across ? maskWidth : maskHeight)) {
        return e;
    }
    // With m_fAutoSizeImage, the renderer may resize the canvas, so the size is read again below
    // instead of reusing the one set above.
    if (error e = m_Renderer.RenderText(m_pText->m_sText, &turned, m_fAutoSizeImage)) {
        return e;
    }
    const int32_t w = turned.GetWidth();
    const int32_t h = turned.GetHeight();
    // The mask takes the canvas size, turned again for a quarter turn: a 120 x 20 canvas turned
    // left gives a 20 x 120 mask.
    if (error e = m_pImage->SetSize(across ? h : w, across ? w : h)) {
        return e;
    }
    CImNav8 from(&turned);
    CImNav8 to(m_pImage.get());
    // Both images must be locked for direct row access; if either lock fails, eOutOfMemory is
    // returned with the mask already resized.
    if (!from.IsLocked() || !to.IsLocked()) {
        return eOutOfMemory;
    }
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = from.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            switch (m_nOrientation) {
            case eTurnedLeft:
                // Left turn: canvas (x, y) goes to mask row w-1-x, column y. With w = 100, the
                // text's first column (x 0) lands on the bottom row, 99.
                to.Row(w - 1 - x)[y] = row[x];
                break;
            case eUpsideDown:
                // Upside down: both axes are mirrored, so canvas (0, 0) goes to the mask's last
                // row and last column.
                to.Row(h - 1 - y)[w - 1 - x] = row[x];
                break;
            default:
                // The default case maps as a right turn: canvas (x, y) goes to row x, column
                // h-1-y, so the text's top row lands in the mask's rightmost column.
                to.Row(x)[h - 1 - y] = row[x];
                break;
            }
        }
    }
    return eNoError;
}

error CTxWidget::RenderText(int32_t resize, int32_t redraw) {
    // Each of these cases returns success with nothing drawn: rendering held, no text, no mask, or
    // an orientation outside the handled range.
    if (m_fHoldRendering || !m_pText || !m_pImage || m_nOrientation > eTurnedRight) {
        return eNoError;
    }
    // A pooled or compressed mask is replaced by a plain one of the same size before it is drawn
    // into.
    if (m_pImage->IsPooled() || m_pImage->IsCompressed()) {
        // Drawn into: the mask must be a plain one of the widget's own.
        std::unique_ptr<CImage8> own(new (std::nothrow)
                                         CImage8(m_pImage->GetWidth(), m_pImage->GetHeight()));
        if (!own || !own->IsValid()) {
            return eOutOfMemory;
        }
        HoldImage(own.release());
    }
    const uint32_t colour = m_ClientColour;
    m_Renderer.m_nColour = colour;
    // The mean of the three low bytes picks inverse gamma for light text. For 0xFFA0A0B8 it is
    // (160 + 160 + 184) / 3 = 168, above 126, so it is 1; black gives 0.
    const uint32_t grey =
        (((colour >> 16) & 0xFFu) + ((colour >> 8) & 0xFFu) + (colour & 0xFFu)) / 3;
    m_Renderer.m_fInverseGamma = grey > 126 ? 1 : 0;
    // Upright text renders straight into the mask; every other orientation goes through a
    // temporary canvas that RenderTurned copies in.
    if (m_nOrientation == eNormal) {
        if (error e = m_Renderer.RenderText(m_pText->m_sText, m_pImage.get(), m_fAutoSizeImage)) {
            return e;
        }
    } else {
        // The canvas is local and is freed when this branch ends, after its pixels have been
        // copied into the mask.
        CImage8 turned;
        if (error e = RenderTurned(turned)) {
            return e;
        }
    }
    // Sizing to the text happens only when the caller asks for a resize and the mask is
    // auto-sized. A widget already matching the mask just refreshes alpha.
    if (resize && m_fAutoSizeImage) {
        if (m_pImage->GetWidth() == Width() && m_pImage->GetHeight() == Height()) {
            if (error e = AlphaChanged(redraw)) {
                return e;
            }
        } else if (!m_fSizingToText) {
            // One round: the size change renders once more and stops there.
            m_fSizingToText = 1;
            const error e = ResizeAroundImage(redraw);
            // The flag is lowered before the error is checked, so a failed resize does not leave
            // later size changes treated as sizing to text.
            m_fSizingToText = 0;
            if (e != eNoError) {
                return e;
            }
        }
    }
    // Only a visible widget invalidates its client area; the redraw below is asked for separately.
    if (m_fVisible) {
        if (error e = InvalidateClient(0)) {
            return e;
        }
    }
    // PassRedraw runs only when the caller asked for a redraw.
    return redraw ? PassRedraw() : eNoError;
}

// ---------------------------------------------------------------------------
// Registration

namespace {

// These adapters match the constructor's loader signatures. The by-name loaders pass a null
// resource index to CreateFromRes.
CWidget* LoadTxByName(const gCString& name, gCFile* file) {
    return CTxWidget::CreateFromRes(name, file, nullptr);
}

CWidget* LoadTxById(int32_t id, gCFile* file, gCResourceIndex* index) {
    return CTxWidget::CreateFromRes(id, file, index);
}

CWidget* LoadEdByName(const gCString& name, gCFile* file) {
    return CTxEdWidget::CreateFromRes(name, file, nullptr);
}

CWidget* LoadEdById(int32_t id, gCFile* file, gCResourceIndex* index) {
    return CTxEdWidget::CreateFromRes(id, file, index);
}

} // namespace

error RegisterTextWidgets() {
    // The backdrop's inspector is made of text widgets.
    RegisterDebugInfoWidget();
    // If the text widget cannot be registered, the editable widget is not registered either. The
    // second registration's result is what the caller gets.
    if (error e =
            CWidgetConstructor::RegisterClass(int32_t(kTxWidgetTypeID), &LoadTxByName, &LoadTxById,
                                              "Widget Constructor txwidget create failed.")) {
        return e;
    }
    return CWidgetConstructor::RegisterClass(int32_t(kTxEdWidgetTypeID), &LoadEdByName, &LoadEdById,
                                             "Widget Constructor txedwidget create failed.");
}
