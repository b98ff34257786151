// The mask widget's mask: its size and contents, and its loading.

#include "widgets/MaskWidget.h"

#include "FileIO/ResourceLoading.h"
#include "imaging/ImNav.h"
#include "widgets/WidgetChunkLoop.h"
#include "widgets/detail/ImageChunks.h"

using namespace widget_loading;

// ---------------------------------------------------------------------------
// Size and contents

error CMaskWidget::SizeChanged() {
    if (ImageFitsWidget()) {
        return eNoError;
    }
    // A new mask rather than a resized one: a shared mask is let go, never
    // resized under its other users.
    if (error e = HoldNewImage(Width(), Height())) {
        return e;
    }
    return MakeContents();
}

error CMaskWidget::MakeContents() {
    if (!m_pImage) {
        return eNoError;
    }
    if (m_pImage->IsPooled() || m_pImage->IsCompressed() || !m_pImage->IsValid()) {
        // Never written into: a shared mask, or one without a plain surface.
        if (error e = HoldNewImage(m_pImage->GetWidth(), m_pImage->GetHeight())) {
            return e;
        }
    }
    CImNav8 view(m_pImage.get());
    if (!view.IsLocked()) {
        return eOutOfMemory;
    }
    view.Fill(uint8_t(uint32_t(m_ClientColour) >> 24));
    return eNoError;
}

// ---------------------------------------------------------------------------
// Loading

CMaskWidget* CMaskWidget::CreateFromRes(int32_t id, gCFile* file, gCResourceIndex* index) {
    return CreateFromResource<CMaskWidget>(id, file, index);
}

CMaskWidget* CMaskWidget::CreateFromRes(const gCString& name, gCFile* file,
                                        gCResourceIndex* index) {
    return CreateFromResource<CMaskWidget>(name, file, index);
}

error CMaskWidget::SetFromResData(gCFile* file) {
    CMaskWidgetDataHolder holder;
    const error e = LoadWidget(*this, file, holder, [&](int32_t code, gCMemFile* data) {
        return ParseResData(code, data, &holder);
    });
    return e != eNoError ? e : ApplyHolder(holder, file);
}

namespace {

constexpr SImageTexts kMaskWidgetTexts{
    "MaskWidget imag.",
    "MaskWidget imls.",
    "MaskWidget imlx.",
    "MaskWidget imsh.",
    "MaskWidget stim.",
    nullptr, // "imcm" cut short shows the code's message alone
    "MaskWidget image load.",
    "MaskWidget image load failed!",
    "MaskWidget assign image failed.",
    "MaskWidget image list load failed!",
    "MaskWidget assign image list failed.",
    "MaskWidget change image idx failed.",
};

} // namespace

error CMaskWidget::ParseResData(int32_t code, gCMemFile* data, CMaskWidgetDataHolder* holder) {
    error e = eNoError;
    if (ReadImageChunk(code, data, *holder, kMaskWidgetTexts, e)) {
        return e;
    }
    return CCoWidget::ParseResData(code, data, holder);
}

error CMaskWidget::ApplyHolder(CMaskWidgetDataHolder& holder, gCFile* file) {
    return ApplyImageHolder<CImage8, gCImageList8>(*this, holder, file, kMaskWidgetTexts);
}
