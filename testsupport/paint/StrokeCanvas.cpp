/*
 * Sets up a real backbone, canvas and renderer for stroke tests. It fills the paper grain from a
 * noise formula and runs synthetic strokes through a paint tool or a second-engine brush inside
 * one protect bracket. It then judges the result in three ways: per-kind layer rules followed by
 * an undo that must restore every word, relight spans that must cover changed pixels, and golden
 * CRCs of the relit composite and the four raw layers. Every method that reads layers goes through
 * Layer(i), so nothing works until the constructor has left m_pCanvas non-null.
 */
#include "testsupport/paint/StrokeCanvas.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "foundation/Input.h"
#include "foundation/MessageIds.h"
#include "imaging/ImNav.h"
#include "imaging/ValueNoise.h"
#include "paint/ChannelValue.h"
#include "paint/canvas/Canvas.h"
#include "paint/project/ProjectInfo.h"
#include "paint/relight/Renderer.h"
#include "testsupport/imaging/Goldens.h"
#include "widgets/ImWidget.h"

namespace {

// The reason the first differing word of two layers differs, or empty.
std::string FirstDifference(const CLayerWords& a, const CLayerWords& b, int32_t width,
                            const char* what) {
    // Walks a's length and indexes b alongside, so b must be at least as long; word k maps to (k %
    // width, k / width), e.g. width 10 and k 23 give (3, 2).
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k] != b[k]) {
            char text[160];
            std::snprintf(text, sizeof text, "%s at (%d, %d): 0x%08X then 0x%08X", what,
                          int32_t(k % size_t(width)), int32_t(k / size_t(width)), a[k], b[k]);
            return text;
        }
    }
    return {};
}

} // namespace

uint32_t CStrokeCanvas::TestGrain(uint32_t seed, int32_t x, int32_t y) {
    // The seed's product is kept to 12 bits and moved into the high half, e.g. seed 1 gives 977 <<
    // 16 = 64028672, added to x and subtracted from y so different seeds sample different noise.
    const int32_t offset = int32_t((seed * 977u) & 0xFFFu) << 16;
    return ValueNoise(x * 8192 + offset, y * 8192 - offset) >> 8;
}

CStrokeCanvas::CStrokeCanvas(int32_t w, int32_t h, uint32_t grainSeed)
    : m_Root(w, h), m_nWidth(w), m_nHeight(h) {
    // The modules are registered globally before the backbone is initialised; the destructor
    // unregisters them, so only one canvas can be live at a time.
    gCCmdTarget::SetBackboneModule(&m_Backbone);
    gCCmdTarget::SetUIModule(&m_UI);
    // Any early return leaves m_pCanvas null, which IsReady reports.
    if (m_Backbone.ProcessData(eCmdInitBackbone, &m_UI, 0, 1) != 0) {
        return;
    }
    CProjectInfo info;
    info.m_nWidth = w;
    info.m_nHeight = h;
    info.m_nCanvasSetting = 0xFFFFFFFAu;
    if (m_Backbone.ProcessData(eCmdNewProject, &m_UI, ChannelValueOf(&info), 1) != 0) {
        return;
    }
    m_pCanvas = m_Backbone.Canvas();
    // Both the canvas and its first layer view are required, since Layer() dereferences
    // LayerView(i) without checking.
    if (!m_pCanvas || !m_pCanvas->LayerView(0)) {
        m_pCanvas = nullptr;
        return;
    }
    // Whole words are written, so L1's low half (depth) and L3's high half (marks) start at 0, and
    // L0 and L2 are untouched.
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t g = TestGrain(grainSeed, x, y);
            Pixel(1, x, y) = g << 16;
            Pixel(3, x, y) = g;
        }
    }
    CWidget* widget = AddPlaced<CImWidget>(m_Root, gCRect(0, 0, w, h));
    // Undo works only through an attached widget, so a failed attach makes the canvas unusable.
    if (!widget || m_pCanvas->AttachCanvasWidget(widget) != eNoError) {
        m_pCanvas = nullptr;
        return;
    }
    // Allocated only on the success path, so Relit() is valid only when IsReady().
    m_pRelit = std::make_unique<CImage>(w, h);
    // The composite starts lit like the layers it shows.
    if (CRenderer* renderer = m_Backbone.CurrentRenderer()) {
        (void)renderer->Render(m_pCanvas->Composite(), *m_pCanvas, 1); // checked by goldens
    }
}

error CStrokeCanvas::LayPaper(uint32_t texture, gCFile& resources, gCResourceIndex& index) {
    // The resource file and index are lent to the fake app services only for the texture command
    // and cleared right after, so no pointer to the caller's objects outlives the call.
    m_App.m_pResFile = &resources;
    m_App.m_pResIndex = &index;
    const error e =
        error(m_pCanvas->ProcessData(eCmdCanvasTexture, nullptr, ChannelValueOf(&texture), 1));
    m_App.m_pResFile = nullptr;
    m_App.m_pResIndex = nullptr;
    // A texture failure is returned before any relight.
    if (e != eNoError) {
        return e;
    }
    if (CRenderer* renderer = m_Backbone.CurrentRenderer()) {
        return renderer->Render(m_pCanvas->Composite(), *m_pCanvas, 1);
    }
    return eNoError;
}

CStrokeCanvas::~CStrokeCanvas() {
    // Unregisters in the reverse order of the constructor's registration.
    gCCmdTarget::SetUIModule(nullptr);
    gCCmdTarget::SetBackboneModule(nullptr);
}

uint32_t* CStrokeCanvas::Layer(int32_t i) {
    return reinterpret_cast<uint32_t*>(m_pCanvas->LayerView(i)->GetData());
}

CLayerWords CStrokeCanvas::Copy(int32_t i) {
    const uint32_t* d = Layer(i);
    // Copies width × height words from the layer's start, which assumes rows without padding.
    return CLayerWords(d, d + size_t(m_nWidth) * size_t(m_nHeight));
}

CLayerSet CStrokeCanvas::CopyAll() {
    return {Copy(0), Copy(1), Copy(2), Copy(3)};
}

void CStrokeCanvas::SetColour(uint32_t argb) {
    (void)m_Backbone.ProcessData(eMsgPaintColour, &m_UI, int64_t(argb), 1); // always 0
}

void CStrokeCanvas::PaintPatch(const gCRect& r, uint32_t colour, uint32_t depth) {
    // Rows and columns are clipped to the canvas, so a rectangle wholly outside paints nothing.
    for (int32_t y = std::max(0, r.top); y < std::min(m_nHeight, r.bottom); ++y) {
        for (int32_t x = std::max(0, r.left); x < std::min(m_nWidth, r.right); ++x) {
            Pixel(0, x, y) = colour;
            // The grain in the high half is kept and only the depth is replaced.
            Pixel(1, x, y) = (Pixel(1, x, y) & 0xFFFF0000u) | (depth & 0xFFFFu);
            // For depths below 65536, multiplying by 65537 repeats the depth in both halves, e.g.
            // 0x1234 gives 0x12341234.
            Pixel(2, x, y) = depth * 65537u;
        }
    }
}

void CStrokeCanvas::PaintStripes(int32_t band, const std::vector<uint32_t>& colours,
                                 uint32_t depth) {
    for (int32_t x = 0; x < m_nWidth; x += band) {
        // Stripe index x / band cycles through the colours, e.g. band 4 with three colours gives
        // stripe 3 (x 12) colour 0; PaintPatch clips the last stripe.
        const uint32_t colour = colours[size_t(x / band) % colours.size()];
        PaintPatch(gCRect(x, 0, x + band, m_nHeight), colour, depth);
    }
}

namespace {

CTabletPoint AsSample(const SStrokeSample& s) {
    CTabletPoint p;
    p.x = s.x;
    p.y = s.y;
    p.pressure = float(s.q);
    return p;
}

} // namespace

error CStrokeCanvas::Run(CPaintTool& tool, const CStroke& stroke) {
    // Tools get no widget, only the canvas.
    return RunStroke(stroke, [&](EStrokeCall call, CTabletPoint& p) {
        switch (call) {
        case EStrokeCall::eDown: return tool.ToolDown(nullptr, m_pCanvas, p);
        case EStrokeCall::eMove: return tool.ToolMove(nullptr, m_pCanvas, p);
        default: return tool.ToolUp(nullptr, m_pCanvas, p);
        }
    });
}

error CStrokeCanvas::Run(CToolBase& engine, const CStroke& stroke) {
    return RunStroke(stroke, [&](EStrokeCall call, CTabletPoint& p) {
        switch (call) {
        case EStrokeCall::eDown: return engine.ToolDown(m_pCanvas, p);
        case EStrokeCall::eMove: return engine.ToolMove(m_pCanvas, p);
        default: return engine.ToolUp(m_pCanvas, p);
        }
    });
}

error CStrokeCanvas::RunStroke(const CStroke& stroke,
                               const std::function<error(EStrokeCall, CTabletPoint&)>& call) {
    // An empty stroke calls no tool and opens no protect record.
    if (stroke.empty()) {
        return eNoError;
    }
    // EndProtect runs on every path after this, failure included, so the record is always closed.
    m_pCanvas->StartProtect();
    CTabletPoint first = AsSample(stroke.front());
    error e = call(EStrokeCall::eDown, first);
    // Moves stop at the first non-zero result, and ToolUp is then skipped; the last sample is sent
    // both as the final move and as the up.
    for (size_t i = 1; e == eNoError && i < stroke.size(); ++i) {
        CTabletPoint p = AsSample(stroke[i]);
        e = call(EStrokeCall::eMove, p);
    }
    if (e == eNoError) {
        CTabletPoint last = AsSample(stroke.back());
        e = call(EStrokeCall::eUp, last);
    }
    m_pCanvas->EndProtect();
    return e;
}

int32_t CStrokeCanvas::Undo() {
    return m_Backbone.ProcessData(eCmdUndo, &m_UI, 0, 1);
}

int32_t CStrokeCanvas::Redo() {
    return m_Backbone.ProcessData(eCmdRedo, &m_UI, 0, 1);
}

void CStrokeCanvas::SetAll(const CLayerSet& layers) {
    for (int32_t i = 0; i < 4; ++i) {
        // Each copy is written over the full layer, so copies must come from a canvas of the same
        // size.
        std::copy(layers[size_t(i)].begin(), layers[size_t(i)].end(), Layer(i));
    }
}

::testing::AssertionResult CStrokeCanvas::StrokeKeepsRules(CPaintTool& tool, const CStroke& stroke,
                                                           EToolWrites kind,
                                                           CLayerSet* afterStroke) {
    return KeepsRules([&] { return Run(tool, stroke); }, kind, afterStroke);
}

::testing::AssertionResult CStrokeCanvas::StrokeKeepsRules(CToolBase& engine, const CStroke& stroke,
                                                           CLayerSet* afterStroke) {
    return KeepsRules([&] { return Run(engine, stroke); }, EToolWrites::eColourOnly, afterStroke);
}

::testing::AssertionResult CStrokeCanvas::KeepsRules(const std::function<error()>& run,
                                                     EToolWrites kind, CLayerSet* afterStroke) {
    const CLayerSet before = CopyAll();
    // A failed run returns at once, without undo, so the layers stay as the stroke left them.
    if (const error e = run(); e != eNoError) {
        return ::testing::AssertionFailure() << "the stroke failed with " << e;
    }
    const CLayerSet after = CopyAll();
    if (afterStroke) {
        *afterStroke = after;
    }
    std::string fault;
    // Scanning stops at the first pixel that breaks a rule; only that pixel is reported.
    for (size_t k = 0; k < before[0].size() && fault.empty(); ++k) {
        const uint32_t c0 = before[0][k], c1 = after[0][k];
        const uint32_t h0 = before[1][k], h1 = after[1][k];
        const uint32_t depth0 = h0 & 0xFFFFu, depth1 = h1 & 0xFFFFu;
        const uint32_t grain0 = h0 >> 16, grain1 = h1 >> 16;
        const uint32_t reference = before[3][k] & 0xFFFFu;
        const char* broken = nullptr;
        // The L3 rules hold for every kind; a rule of the tool's kind that also fails replaces
        // this message.
        if ((after[3][k] >> 16) != 0) {
            broken = "a per-stroke mark left in L3";
        } else if ((after[3][k] & 0xFFFFu) != reference) {
            broken = "L3's grain copy changed";
        }
        switch (kind) {
        case EToolWrites::eWetPaint: {
            // The grain may stay or move toward its L3 reference without passing it. With grain
            // 100 and reference 140, 101..140 pass and 141 fails; when grain equals reference,
            // only no change passes.
            const bool toward =
                grain1 == grain0 || (grain0 < reference ? grain1 > grain0 && grain1 <= reference
                                                        : grain1 < grain0 && grain1 >= reference);
            if (!toward) {
                broken = "the grain moved away from its reference";
            } else if (depth1 != depth0 && depth1 > 9999) {
                broken = "a depth above 9999";
            } else if (after[2][k] != before[2][k] && after[2][k] != depth1 * 65537u) {
                broken = "L2 is not depth x 65537 where written";
            }
            break;
        }
        case EToolWrites::eDryColour:
            if (h1 != h0 || after[2][k] != before[2][k]) {
                broken = "L1 or L2 changed";
            }
            break;
        case EToolWrites::eEraser:
            // The eraser may lower alpha but must keep RGB and may not raise depth.
            if ((c1 & 0x00FFFFFFu) != (c0 & 0x00FFFFFFu) || (c1 >> 24) > (c0 >> 24)) {
                broken = "L0 colour changed or alpha rose";
            } else if (grain1 != grain0 || depth1 > depth0 || after[2][k] != before[2][k]) {
                broken = "the grain, L2 or a raised depth";
            }
            break;
        case EToolWrites::ePencil:
            // The pencil may only keep the depth or set it to 0.
            if (grain1 != grain0 || (depth1 != depth0 && depth1 != 0) ||
                after[2][k] != before[2][k]) {
                broken = "L1 high, L2, or a depth other than 0";
            }
            break;
        case EToolWrites::eColourOnly:
            if (h1 != h0 || after[2][k] != before[2][k] || after[3][k] != before[3][k]) {
                broken = "L1, L2 or L3 changed";
            }
            break;
        case EToolWrites::eNothing:
            if (c1 != c0 || h1 != h0 || after[2][k] != before[2][k] ||
                after[3][k] != before[3][k]) {
                broken = "a changed pixel";
            }
            break;
        }
        if (broken) {
            char where[64];
            std::snprintf(where, sizeof where, " at (%d, %d)", int32_t(k % size_t(m_nWidth)),
                          int32_t(k / size_t(m_nWidth)));
            fault = std::string(broken) + where;
        }
    }
    // Undo runs only when no rule broke, so a broken stroke leaves its layers in place. A non-zero
    // undo result fails every kind except eNothing, whose layers are still compared afterwards.
    if (fault.empty() && Undo() != 0 && kind != EToolWrites::eNothing) {
        fault = "the undo failed";
    }
    const char* names[] = {"L0", "L1", "L2", "L3"};
    // Each layer is compared whole against its state before the stroke; the first difference found
    // is the one reported.
    for (int32_t i = 0; i < 4 && fault.empty(); ++i) {
        fault = FirstDifference(before[size_t(i)], Copy(i), m_nWidth, names[i]);
        if (!fault.empty()) {
            fault = "after undo, " + fault;
        }
    }
    if (!fault.empty()) {
        return ::testing::AssertionFailure() << fault;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CStrokeCanvas::MarksCoverChanges(const CLayerSet& before) {
    const CMemBlockT<int32_t>* starts = m_pCanvas->SpanStarts();
    const CMemBlockT<int32_t>* ends = m_pCanvas->SpanEnds();
    // One start and one end per row are needed before any row is indexed.
    if (!starts || !ends || starts->GetCount() < size_t(m_nHeight) ||
        ends->GetCount() < size_t(m_nHeight)) {
        return ::testing::AssertionFailure() << "no spans";
    }
    const int32_t first = m_pCanvas->FirstInvalidRow(), last = m_pCanvas->LastInvalidRow();
    const auto marked = [&](int32_t x, int32_t y) {
        // Neighbours off the canvas count as marked, so changes on the border are not failed for
        // them.
        if (x < 0 || x >= m_nWidth || y < 0 || y >= m_nHeight) {
            return true;
        }
        // A pixel is marked when its row lies in the invalid range and x lies within that row's
        // inclusive span.
        return y >= first && y <= last && starts->GetData()[y] <= x && ends->GetData()[y] >= x;
    };
    const CLayerSet now = CopyAll();
    for (int32_t y = 0; y < m_nHeight; ++y) {
        for (int32_t x = 0; x < m_nWidth; ++x) {
            const size_t k = size_t(y) * size_t(m_nWidth) + size_t(x);
            // Only L0..L2 are compared, since those are the layers that feed relighting.
            if (now[0][k] == before[0][k] && now[1][k] == before[1][k] &&
                now[2][k] == before[2][k]) {
                continue;
            }
            // The changed pixel and its four neighbours must all be marked.
            for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                if (!marked(x + dx, y + dy)) {
                    return ::testing::AssertionFailure()
                           << "(" << x + dx << ", " << y + dy << ") not marked for the change at ("
                           << x << ", " << y << ")";
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CStrokeCanvas::MarksInside(const gCRect& area) {
    const int32_t first = m_pCanvas->FirstInvalidRow(), last = m_pCanvas->LastInvalidRow();
    // Rows are clamped to the canvas, and a row whose start exceeds its end has no span and is
    // skipped.
    for (int32_t y = std::max(first, 0); y <= last && y < m_nHeight; ++y) {
        const int32_t s = m_pCanvas->SpanStarts()->GetData()[y];
        const int32_t e = m_pCanvas->SpanEnds()->GetData()[y];
        if (s > e) {
            continue;
        }
        // The area's right and bottom are exclusive, so a span ending at area.right already fails.
        if (y < area.top || y >= area.bottom || s < area.left || e >= area.right) {
            return ::testing::AssertionFailure()
                   << "row " << y << " marked " << s << ".." << e << " outside the area";
        }
    }
    return ::testing::AssertionSuccess();
}

CImage& CStrokeCanvas::Relit() {
    // Re-renders on every call into the same image, so references returned earlier see the new
    // result.
    if (CRenderer* renderer = m_Backbone.CurrentRenderer()) {
        (void)renderer->Render(m_pRelit.get(), *m_pCanvas, 1); // a failure shows in the CRC
    }
    return *m_pRelit;
}

void CStrokeCanvas::CopyLayer(int32_t i, CImage& image) {
    CImNav view(&image);
    // Layer words are copied straight into the image's data, which assumes the image has no row
    // padding.
    std::copy_n(Layer(i), size_t(m_nWidth) * size_t(m_nHeight),
                reinterpret_cast<uint32_t*>(view.GetData()));
}

void CStrokeCanvas::ReviewPictures(CImage& colour, CImage& depth) {
    // L0 over white, and the paint depth in grey (0 white, 9999 and deeper
    // black).
    CImNav c(&colour), d(&depth);
    const uint32_t* paint = Layer(0);
    const uint32_t* height = Layer(1);
    uint32_t* cw = reinterpret_cast<uint32_t*>(c.GetData());
    uint32_t* dw = reinterpret_cast<uint32_t*>(d.GetData());
    for (size_t k = 0; k < size_t(m_nWidth) * size_t(m_nHeight); ++k) {
        CPixel over = 0xFFFFFFFFu;
        // L0 is blended onto opaque white with its own alpha as the weight, and its colour is
        // forced opaque first.
        CPixel::Blend255Proc(&over, int32_t(paint[k] >> 24), CPixel(paint[k] | 0xFF000000u));
        cw[k] = uint32_t(over);
        // Depth is clamped to 9999 and scaled to a grey that falls as depth rises; depth 5000
        // gives 5000 × 255 / 9999 = 127, so grey 128.
        const uint32_t g = 255u - std::min(9999u, height[k] & 0xFFFFu) * 255u / 9999u;
        dw[k] = 0xFF000000u | (g << 16) | (g << 8) | g;
    }
}

bool CStrokeCanvas::WriteStrokePictures(const std::string& name, const std::string& outputFolder) {
    CImage colour(m_nWidth, m_nHeight), depth(m_nWidth, m_nHeight);
    ReviewPictures(colour, depth);
    const std::filesystem::path folder(outputFolder);
    // The writes stop at the first one that fails.
    return WritePicturePng(Relit(), folder / (name + ".png")) &&
           WritePicturePng(colour, folder / (name + "-colour.png")) &&
           WritePicturePng(depth, folder / (name + "-depth.png"));
}

::testing::AssertionResult CStrokeCanvas::MatchesStrokeGoldens(const std::string& name,
                                                               const std::vector<SGoldenCrc>& table,
                                                               const std::string& outputFolder) {
    CImage l0(m_nWidth, m_nHeight), l1(m_nWidth, m_nHeight), l2(m_nWidth, m_nHeight),
        l3(m_nWidth, m_nHeight);
    CopyLayer(0, l0);
    CopyLayer(1, l1);
    CopyLayer(2, l2);
    CopyLayer(3, l3);
    CImage colour(m_nWidth, m_nHeight), depth(m_nWidth, m_nHeight);
    ReviewPictures(colour, depth);
    std::vector<SGoldenCrc> wanted;
    for (const SGoldenCrc& row : table) {
        // A table row is kept when its name equals the case name or starts with name followed by
        // "-L".
        if (row.name == name || row.name.rfind(name + "-L", 0) == 0) {
            wanted.push_back(row);
        }
    }
    (void)WritePicturePng(colour, std::filesystem::path(outputFolder) / (name + "-colour.png"));
    (void)WritePicturePng(depth, std::filesystem::path(outputFolder) / (name + "-depth.png"));
    return MatchesGoldenCrcs({{name, Relit()},
                              {name + "-L0", l0},
                              {name + "-L1", l1},
                              {name + "-L2", l2},
                              {name + "-L3", l3}},
                             wanted, outputFolder);
}
