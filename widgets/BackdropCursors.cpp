// The backdrop's drawn cursors and its loading from a backdrop block.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FileIO/ResourceLoading.h"
#include "foundation/AppServices.h"
#include "foundation/ErrorReport.h"
#include "widgets/Backdrop.h"
#include "widgets/WidgetChunkLoop.h"
#include "widgets/WidgetConstructor.h"

using namespace widget_loading;

namespace {

// Loads a backdrop from its block and manages its drawn cursors. ParseResData sets colour and
// gradient fields directly and leaves the names of the image, gradient and cursors, the default
// cursor and the full-screen flag in a CBWidgetDataHolder. Once the chunks and children are read,
// ApplyHolder loads them in that order, so the default cursor is looked up among cursors already
// stored. Stored cursors are marked pooled in m_aCursors; the SetCursor overloads find one and
// hand it to the widget form, which retires the current cursor, hides the system cursor and places
// the new one by its hot spot. kBackdropTexts are the messages the chunk loop uses at each stage.
constexpr SLoopTexts kBackdropTexts{
    "Error reading backdrop data block size.", "Error setting backdrop memfile size",
    "Error reading backdrop data block.",      "Error rewinding backdrop data block.",
    "Error reading backdrop data chunk type.", "Error parsing backdrop data chunk type.",
    "Error constructing backdrop hierarchy.",
};

// A hot-spot coordinate: the decimal number at the start of the text,
// truncated toward zero; not finite gives 0, beyond 32 bits saturates.
int32_t HotSpotCoordinate(const std::u16string& units) {
    // Units are copied to ASCII up to the first NUL or non-ASCII unit, so atof sees only plain
    // leading text: '12.9px' gives 12, '-3.7' gives -3, and text with no number gives 0.
    std::string ascii;
    for (const char16_t unit : units) {
        if (unit == 0 || unit > 0x7F) {
            break;
        }
        ascii.push_back(char(unit));
    }
    const double value = std::atof(ascii.c_str());
    if (!std::isfinite(value)) {
        return 0;
    }
    // The range is checked before the cast, since converting a double outside the int32 range is
    // undefined.
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0) {
        return INT32_MIN;
    }
    return int32_t(value);
}

// "name|x,y" into its parts; false when a separator is missing or starts
// the text it splits.
bool SplitCursor(const gCString& text, gCString& name, gCPoint& hot) {
    const std::u16string units(text.GetBuffer(), size_t(text.GetLength()));
    // For 'hand|4,7' the name is 'hand' and the hot spot is (4,7); '|4,7' and 'hand|,7' fail,
    // while 'hand|4,' gives y 0 because atof of empty text is 0.
    const size_t bar = units.find(u'|');
    if (bar == std::u16string::npos || bar == 0) {
        return false;
    }
    const std::u16string rest = units.substr(bar + 1);
    const size_t comma = rest.find(u',');
    if (comma == std::u16string::npos || comma == 0) {
        return false;
    }
    // Neither output is written until both separators have been found.
    if (name.CopyString(units.substr(0, bar).c_str()) != eNoError) {
        return false;
    }
    hot = gCPoint(HotSpotCoordinate(rest.substr(0, comma)),
                  HotSpotCoordinate(rest.substr(comma + 1)));
    return true;
}

bool SameName(const gCString& a, const gCString& b) {
    // Compares the UTF-16 units exactly, so case matters; an empty name matches nothing, not even
    // another empty one.
    return a.GetLength() > 0 && a.GetLength() == b.GetLength() &&
           std::memcmp(a.GetBuffer(), b.GetBuffer(), sizeof(char16_t) * size_t(a.GetLength())) == 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Loading

CBackdrop* CBackdrop::CreateFromRes(int32_t id, gCFile* file, gCResourceIndex* index) {
    return CreateFromResource<CBackdrop>(id, file, index);
}

CBackdrop* CBackdrop::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index) {
    return CreateFromResource<CBackdrop>(name, file, index);
}

error CBackdrop::SetFromResData(gCFile* file) {
    CBWidgetDataHolder holder;
    CLoadingFrame frame(this);
    error e = ReadChunks(*this, file, kBackdropTexts, [&](int32_t code, gCMemFile* data) {
        return ParseResData(code, data, &holder);
    });
    if (e != eNoError) {
        return e;
    }
    if ((e = ConstructHierarchy(&holder, file)) != eNoError) {
        return Fail(e, eCreateFailed, kBackdropTexts.hierarchy);
    }
    return ApplyHolder(holder, file);
}

error CBackdrop::ApplyHolder(CBWidgetDataHolder& holder, gCFile* file) {
    // Each step runs only when its name or flag is set, and the first failure stops the rest, so a
    // failed gradient also leaves every cursor unloaded.
    if (holder.m_BackgroundImageName.GetLength() > 0) {
        CImage* loaded = nullptr;
        if (const error e =
                CImage::LoadFromRes(holder.m_BackgroundImageName, file, nullptr, loaded);
            e != eNoError) {
            return PictureLoadFailed(e, eCreateFailed, "Backdrop image load failed!");
        }
        m_pBackgroundImage.reset(loaded);
    }
    if (holder.m_GradientName.GetLength() > 0) {
        std::unique_ptr<CGradient, SDeleteUnlessPooled> gradient(
            CGradient::CreateFromRes(holder.m_GradientName, nullptr, nullptr));
        if (!gradient) {
            return Fail(eResourceReadError, eCreateFailed, "Backdrop gradient load failed!");
        }
        m_pGradient = std::move(gradient);
    }
    for (int32_t i = 0; i < holder.m_aCursorNames.GetSize(); ++i) {
        std::unique_ptr<CWidget> cursor(
            CWidgetConstructor::ConstructFromName(holder.m_aCursorNames[i], nullptr));
        if (!cursor) {
            return Fail(eResourceReadError, eCreateFailed, "Backdrop cursor create failed!");
        }
        // While the add can fail, the unique_ptr still owns the widget and deletes it on return;
        // ownership passes only after the array holds it.
        if (AddCursorToArray(cursor.get(), holder.m_aCursorHotSpots[i]) != eNoError) {
            return Fail(eResourceReadError, eCreateFailed, "Backdrop cursor store failed!");
        }
        (void)cursor.release(); // the cursor array holds it now
    }
    // This runs after the loop because SetCursor by name searches only the stored cursors; a name
    // matching none of them fails the load.
    if (holder.m_DefaultCursorName.GetLength() > 0 &&
        SetCursor(holder.m_DefaultCursorName) != eNoError) {
        return Fail(eResourceReadError, eBadParameter, "Backdrop default cursor init failed!");
    }
    if (holder.m_fFullScreen) {
        // Both sides become 10000, which PositionerSize rounds to (10000,10000).
        m_Positioner.m_rXSize = 10000.0f;
        m_Positioner.m_rYSize = 10000.0f;
    }
    return eNoError;
}

error CBackdrop::ParseResData(int32_t code, gCMemFile* data, CBWidgetDataHolder* holder) {
    int32_t value = 0;
    float real = 0.0f;
    error e = eNoError;
    // A gradient setting redraws the background when a gradient is there.
    auto gradientChanged = [&]() { return m_pGradient ? InvalidateClient(0) : eNoError; };
    switch (uint32_t(code)) {
    case FourCC("colr"):
        if ((e = ReadInt(data, value, "Backdrop colr.")) == eNoError) {
            m_BackgroundColour = CPixel(uint32_t(value));
        }
        return e;
    case FourCC("grop"):
        return ReadInt(data, m_nGradientOpacity, "Backdrop grop.");
    case FourCC("grad"):
        return ReadChunkString(data, holder->m_GradientName, "Backdrop grad.");
    case FourCC("gran"):
        return ReadReal(data, m_rGradientAngle, 0.0f, "Backdrop gran.");
    case FourCC("grac"):
        if ((e = ReadInt(data, value, "Backdrop grac.")) != eNoError) {
            return e;
        }
        // Exactly 1 selects radial; any other value gives linear.
        m_fRadialGradient = value == 1 ? 1 : 0;
        return gradientChanged();
    case FourCC("grcx"):
        if ((e = ReadReal(data, real, 0.5f, "Backdrop grcx.")) != eNoError) {
            return e;
        }
        m_rGradientCentreX = real;
        return gradientChanged();
    case FourCC("grcy"):
        if ((e = ReadReal(data, real, 0.5f, "Backdrop grcy.")) != eNoError) {
            return e;
        }
        m_rGradientCentreY = real;
        return gradientChanged();
    case FourCC("imag"):
        return ReadChunkString(data, holder->m_BackgroundImageName, "Backdrop imag.");
    case FourCC("curs"): {
        gCString text;
        if ((e = ReadChunkString(data, text, "Backdrop curs.")) != eNoError) {
            return e;
        }
        gCString name;
        gCPoint hot;
        // A curs text missing its name or either separator is a read error.
        if (!SplitCursor(text, name, hot)) {
            return Fail(eResourceReadError, eResourceReadError, "Backdrop curs.");
        }
        if ((e = holder->m_aCursorNames.Add(name)) != eNoError) {
            return e;
        }
        if ((e = holder->m_aCursorHotSpots.Add(hot)) != eNoError) {
            // The name is taken back when its hot spot cannot be stored, so the two arrays stay
            // index for index, as ApplyHolder assumes.
            holder->m_aCursorNames.RemoveAt(holder->m_aCursorNames.GetSize() - 1);
            return e;
        }
        return eNoError;
    }
    case FourCC("dcur"):
        return ReadChunkString(data, holder->m_DefaultCursorName, "Backdrop dcur.");
    case FourCC("fscr"):
        if ((e = ReadInt(data, value, "Backdrop fscr.")) == eNoError) {
            holder->m_fFullScreen = value == 1 ? 1 : 0;
        }
        return e;
    case FourCC("whsb"):
        if ((e = ReadInt(data, value, "Backdrop whsb.")) == eNoError) {
            // Any nonzero value means a border, unlike grac and fscr, which need exactly 1.
            m_fWindowHasBorder = value != 0 ? 1 : 0;
        }
        return e;
    default:
        return CWidget::ParseResData(code, data, holder);
    }
}

// ---------------------------------------------------------------------------
// Cursors

error CBackdrop::AddCursorToArray(CWidget* widget, const gCPoint& hot) {
    if (!widget) {
        return eBadParameter;
    }
    StructCursorInfo info;
    info.m_pWidget = widget;
    info.m_nHotX = hot.x;
    info.m_nHotY = hot.y;
    // The widget is marked pooled only once stored, so after a failed add it is unchanged and
    // still the caller's; being pooled keeps SetCursor from deleting it when it is replaced.
    if (m_aCursors.Add(info) != eNoError) {
        return eOutOfMemory;
    }
    widget->SetPooled(1);
    return eNoError;
}

error CBackdrop::SetCursor(CWidget* widget, const gCPoint& hot) {
    if (CWidget* outgoing = m_pCursor) {
        // Marking its place or showing it again cannot fail in a way that
        // matters here: the cursor is on its way out.
        if (outgoing->Visible()) {
            (void)outgoing->InvalidateTotal(0);
        } else {
            (void)outgoing->SetVisibility(1, 0);
        }
        m_pCursor = nullptr;
        // A pooled cursor, or the one being set again, is kept; any other is deleted through
        // DeleteWhenSafe rather than at once.
        if (!outgoing->IsPooled() && outgoing != widget) {
            DeleteWhenSafe(outgoing);
        }
    }
    CAppServices* app = CAppServices::Get();
    if (!widget) {
        if (app) {
            app->ShowSystemCursor();
        }
        return eNoError;
    }
    if (app) {
        app->HideSystemCursor();
    }
    m_pCursor = widget;
    widget->SetParent(this);
    // The hot spot is stored before UpdateCursorPos, which reads it to place the new cursor under
    // the pointer at once.
    m_nCursorHotX = hot.x;
    m_nCursorHotY = hot.y;
    UpdateCursorPos();
    return eNoError;
}

error CBackdrop::SetCursor(int32_t index) {
    if (index < 0 || index >= m_aCursors.GetSize()) {
        return eBadParameter;
    }
    const StructCursorInfo info = m_aCursors[index];
    return SetCursor(info.m_pWidget, gCPoint(info.m_nHotX, info.m_nHotY));
}

error CBackdrop::SetCursor(uint32_t id) {
    for (int32_t i = 0; i < m_aCursors.GetSize(); ++i) {
        if (uint32_t(m_aCursors[i].m_pWidget->GetResID()) == id) {
            return SetCursor(i);
        }
    }
    return eBadParameter;
}

error CBackdrop::SetCursor(const gCString& name) {
    for (int32_t i = 0; i < m_aCursors.GetSize(); ++i) {
        if (SameName(m_aCursors[i].m_pWidget->GetResName(), name)) {
            return SetCursor(i);
        }
    }
    return eBadParameter;
}

void CBackdrop::UpdateCursorPos() {
    CAppServices* app = CAppServices::Get();
    // Without a window, a cursor or the app services, the cursor stays where it is.
    if (!Host() || !m_pCursor || !app) {
        return;
    }
    gCPoint where = app->CursorLoc();
    // The hot spot is taken off so that point lands under the pointer: a pointer at local (100,50)
    // with hot spot (4,7) puts the cursor at (96,43).
    DesktopToLocal(where);
    where.x -= m_nCursorHotX;
    where.y -= m_nCursorHotY;
    // The cursor is drawn where it lands; a failed redraw was shown by the
    // redraw and shows again on the next move.
    (void)m_pCursor->SetPosition(where, 1);
}

void CBackdrop::HideCursor() {
    // A drawn cursor is hidden with a redraw; the system cursor is hidden only when there is no
    // drawn one.
    if (m_pCursor) {
        (void)m_pCursor->SetVisibility(0, 1); // a failed redraw was shown by the redraw
        return;
    }
    if (CAppServices* app = CAppServices::Get()) {
        app->HideSystemCursor();
    }
}

void CBackdrop::ShowCursor() {
    if (m_pCursor) {
        (void)m_pCursor->SetVisibility(1, 1); // a failed redraw was shown by the redraw
        return;
    }
    if (CAppServices* app = CAppServices::Get()) {
        app->ShowSystemCursor();
    }
}

int32_t CBackdrop::IsCursorVisible() {
    // Reports the drawn cursor when there is one, else the system cursor, and 0 without app
    // services.
    if (m_pCursor) {
        return m_pCursor->Visible();
    }
    CAppServices* app = CAppServices::Get();
    return app ? app->IsSystemCursorVisible() : 0;
}
