// Loading widgets and text lists from resource blocks written by the block
// writer: the chunk loop, CWidget's chunks, the class parsers, the
// children, construction by type code and text lists.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FileIO/ResourceLoading.h"
#include "FileIO/gCFRef.h"
#include "FileIO/gCFile.h"
#include "FileIO/gCResourceIndex.h"
#include "foundation/Error.h"
#include "foundation/Utf8.h"
#include "imaging/ImNav.h"
#include "imaging/Image.h"
#include "imaging/Image8.h"
#include "testsupport/FileIO/ResourceFileFixture.h"
#include "testsupport/imaging/Goldens.h"
#include "testsupport/widgets/WidgetBlockWriter.h"
#include "widgets/Backdrop.h"
#include "widgets/CoWidget.h"
#include "widgets/FrameWidget.h"
#include "widgets/ImWidget.h"
#include "widgets/MaskWidget.h"
#include "widgets/RoRectWidget.h"
#include "widgets/ShadWidget.h"
#include "widgets/TextList.h"
#include "widgets/Widget.h"
#include "widgets/WidgetConstructor.h"

namespace {

// Converts UTF-8 to a gCString for the loaders' name arguments. A failed conversion is recorded
// through EXPECT_EQ as a test failure, but the string is still returned as the call left it, so
// the calling test carries on.
gCString Text(const std::string& utf8) {
    gCString s;
    EXPECT_EQ(gStringFromUtf8(s, utf8), eNoError);
    return s;
}

// Each test turns block strings into a resource file with Write and loads from it through the
// widget or text list loaders. It then reads the loaders' alerts from app.m_Alerts through
// Details, and ClearAlerts resets that list between cases run in one loop.
class WidgetResources : public ResourceFileFixture {
protected:
    // Each call assembles a complete file image of the given format version from the blocks, in
    // the order given, and installs it through the fixture. Only the version one text list test
    // passes 1.
    void Write(const std::vector<std::string>& blocks, int32_t version = 2) {
        InstallResourceFile(ResourceFileBytes(version, blocks));
    }
    // A plain widget block named W loaded in place.
    error LoadPlain(const CWidgetChunks& chunks, CWidget& widget) {
        // The block has type "wdgt", id 1 and name "W", and no file or index is passed. The load
        // runs in place on the caller's widget, so fields the caller cleared beforehand still show
        // whether a chunk set them.
        Write({WidgetBlock("wdgt", 1, "W", chunks)});
        return widget.GetFromRes(Text("W"), nullptr, nullptr);
    }
    // The detail lines of the alerts shown, in order.
    std::vector<std::string> Details() const {
        std::vector<std::string> out;
        for (const auto& alert : app.m_Alerts) {
            // An alert's text is an error message, a newline, then the detail; for "X\nWidget
            // usrd." the detail is "Widget usrd.".
            const size_t lf = alert.text.find('\n');
            // An alert with no newline adds an empty string instead of being skipped, so the
            // result keeps one entry per alert and its positions line up with the expected lists.
            out.push_back(lf == std::string::npos ? std::string() : alert.text.substr(lf + 1));
        }
        return out;
    }
    // Loops call this after each case so that the next case's Details start empty.
    void ClearAlerts() { app.m_Alerts.clear(); }

};

using Strings = std::vector<std::string>;

// Packs the first four characters big-endian, first character in the high byte, which is the form
// in which Construct, RegisterClass and IsConstructible take a type here. The uint8_t cast keeps a
// byte at or above 0x80 from sign-extending over the bytes already shifted in. The string must
// hold at least four characters.
int32_t Code4(const char* code) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = (value << 8) | uint8_t(code[i]);
    }
    return int32_t(value);
}

// A parent whose AddChild always returns eBadParameter, used to see what Construct returns and
// shows when the parent will not take the new child.
class CRefusingParent : public CWidget {
public:
    error AddChild(CWidget*, int32_t) override { return eBadParameter; }
};

// Each CWidget chunk sets its field; its payload cut short gives its text.
TEST_F(WidgetResources, EachBaseChunkSetsItsFieldAndAShortPayloadGivesItsText) {
    // real picks a float payload over an int one. shortText is the detail expected when the
    // chunk's payload is only two bytes long, and check reads back the field that a payload of 1
    // should set.
    struct SCase {
        const char* code;
        bool real;
        const char* shortText;
        std::function<bool(CWidget&)> check;
    };
    // Most short texts repeat the chunk code, but xpos, ypos, xsiz and ysiz report "xpsp", "ypsp",
    // "xszp" and "yszp". Down and up pairs such as kydn and kyup are checked against the same
    // EventsHandled bit.
    const SCase cases[] = {
        {"xpos", true, "Widget xpsp.", [](CWidget& w) { return w.Positioner()->m_rXPos == 1; }},
        {"ypos", true, "Widget ypsp.", [](CWidget& w) { return w.Positioner()->m_rYPos == 1; }},
        {"xpsr", false, "Widget xpsr.",
         [](CWidget& w) { return w.Positioner()->m_fXPosFraction == 1; }},
        {"ypsr", false, "Widget ypsr.",
         [](CWidget& w) { return w.Positioner()->m_fYPosFraction == 1; }},
        {"xpsd", false, "Widget xpsd.",
         [](CWidget& w) { return w.Positioner()->m_fXFarSide == 1; }},
        {"ypsd", false, "Widget ypsd.",
         [](CWidget& w) { return w.Positioner()->m_fYFarSide == 1; }},
        {"xsiz", true, "Widget xszp.", [](CWidget& w) { return w.Positioner()->m_rXSize == 1; }},
        {"ysiz", true, "Widget yszp.", [](CWidget& w) { return w.Positioner()->m_rYSize == 1; }},
        {"xszr", false, "Widget xszr.",
         [](CWidget& w) { return w.Positioner()->m_fXSizeFraction == 1; }},
        {"yszr", false, "Widget yszr.",
         [](CWidget& w) { return w.Positioner()->m_fYSizeFraction == 1; }},
        {"xgrd", false, "Widget xgrd.",
         [](CWidget& w) { return w.Positioner()->m_fXMinusOwn == 1; }},
        {"ygrd", false, "Widget ygrd.",
         [](CWidget& w) { return w.Positioner()->m_fYMinusOwn == 1; }},
        {"xcnt", false, "Widget xcnt.", [](CWidget& w) { return w.Positioner()->m_fXCentre == 1; }},
        {"ycnt", false, "Widget ycnt.", [](CWidget& w) { return w.Positioner()->m_fYCentre == 1; }},
        {"oblt", false, "Widget oblt.", [](CWidget& w) { return w.OpaqueBlit() == 1; }},
        {"vsbl", false, "Widget vsbl.", [](CWidget& w) { return w.Visible() == 1; }},
        {"actv", false, "Widget actv.", [](CWidget& w) { return w.Active() == 1; }},
        {"opac", false, "Widget opac.", [](CWidget& w) { return w.Opacity() == 1; }},
        {"sipr", false, "Widget sipr.", [](CWidget& w) { return w.StayInParent() == 1; }},
        {"opct", false, "Widget opct.", [](CWidget& w) { return w.OpaqueThreshold() == 1; }},
        {"prop", false, "Widget prop.", [](CWidget& w) { return w.PropagateOpacity() == 1; }},
        {"focs", false, "Widget focs.", [](CWidget& w) { return w.CanGetFocus() == 1; }},
        {"kydn", false, "Widget kydn.", [](CWidget& w) { return w.EventsHandled() & 0x1; }},
        {"kyup", false, "Widget kyup.", [](CWidget& w) { return w.EventsHandled() & 0x1; }},
        {"timr", false, "Widget timr.", [](CWidget& w) { return w.EventsHandled() & 0x2; }},
        {"hrtb", false, "Widget hrtb.", [](CWidget& w) { return w.EventsHandled() & 0x4; }},
        {"msmv", false, "Widget msmv.", [](CWidget& w) { return w.EventsHandled() & 0x8; }},
        {"lbdn", false, "Widget lbdn.", [](CWidget& w) { return w.EventsHandled() & 0x10; }},
        {"lbup", false, "Widget lbup.", [](CWidget& w) { return w.EventsHandled() & 0x10; }},
        {"mbdn", false, "Widget mbdn.", [](CWidget& w) { return w.EventsHandled() & 0x20; }},
        {"mbup", false, "Widget mbup.", [](CWidget& w) { return w.EventsHandled() & 0x20; }},
        {"rbdn", false, "Widget rbdn.", [](CWidget& w) { return w.EventsHandled() & 0x40; }},
        {"rbup", false, "Widget rbup.", [](CWidget& w) { return w.EventsHandled() & 0x40; }},
        {"mswh", false, "Widget mswh.", [](CWidget& w) { return w.EventsHandled() & 0x100; }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.code);
        CWidgetChunks chunks;
        // Float chunks get 1.0f and the others the integer 1, so every check compares against 1.
        if (c.real) {
            chunks.Real(c.code, 1.0f);
        } else {
            chunks.Int(c.code, 1);
        }
        // Fields cleared first where the constructor sets them.
        CWidget widget;
        widget.SetActive(0);
        widget.SetCanGetFocus(0);
        ASSERT_EQ(widget.SetPropagateOpacity(0, 0), eNoError);
        ASSERT_EQ(widget.SetOpacity(0, 0), eNoError);
        // Because the widget was cleared first, a check can pass only if the chunk itself wrote
        // the 1, not because the constructor had already set the field.
        ASSERT_EQ(LoadPlain(chunks, widget), eNoError);
        EXPECT_TRUE(c.check(widget));
        EXPECT_TRUE(app.m_Alerts.empty());

        CWidget cut;
        // The code is followed by just "ab", two bytes where an int or a float needs four, so
        // reading the payload fails.
        EXPECT_NE(LoadPlain(CWidgetChunks().Code(c.code).Raw("ab"), cut), eNoError);
        // Two details are expected in this order: the chunk's own text, then the chunk loop's
        // general line.
        EXPECT_EQ(Details(), (Strings{c.shortText, "Error parsing widget data chunk type."}));
        ClearAlerts();
    }
}

// Repeated chunks are applied in order, each acting on what the earlier ones left. None of the
// unusual values here raises an alert, as the last check shows.
TEST_F(WidgetResources, BaseChunkEdgeCases) {
    CWidget w;
    ASSERT_EQ(LoadPlain(CWidgetChunks()
                            .Int("xszr", 2)
                            .Int("xszr", 0)
                            .Int("vsbl", 2)
                            .Int("hrtb", 1)
                            .Int("hrtb", 0)
                            .Int("kydn", 1)
                            .Int("kyup", 0)
                            .Int("opac", 300)
                            .Real("ypos", std::numeric_limits<float>::infinity())
                            .Int("ttrg", 5)
                            .Int("autt", 5)
                            .String("usrd", "2|real|1.5")
                            .String("usrd", "1|int|-1")
                            .String("usrd", "3|int|4294967295")
                            .String("usrd", "-1|int|5"),
                        w),
              eNoError);
    // The xszr value 2 set m_fXParentMinus, and the later xszr 0 does not undo it.
    EXPECT_EQ(w.Positioner()->m_fXParentMinus, 1) << "0 clears only the fraction";
    EXPECT_EQ(w.Positioner()->m_fXSizeFraction, 0);
    // A vsbl value of 2 leaves Visible at 0, so not every nonzero value turns the flag on; 1 does
    // in the first test.
    EXPECT_EQ(w.Visible(), 0);
    // hrtb 1 then 0 clears bit 0x4 again, and kydn 1 then kyup 0 clear their shared bit 0x1, so
    // only eMessageEvent is left among the handled events.
    EXPECT_EQ(w.EventsHandled(), uint32_t(CWidget::eMessageEvent));
    // opac 300 is kept as written, not clamped to a byte.
    EXPECT_EQ(w.Opacity(), 300u);
    EXPECT_EQ(w.Positioner()->m_rYPos, 0.0f) << "not finite: the default";
    // usrd strings have the form index|type|value. For "2|real|1.5", slot 2 holds the IEEE-754 bit
    // pattern of 1.5f, 0x3FC00000, not a converted integer.
    EXPECT_EQ(w.GetUserData(2), 0x3FC00000u);
    // "1|int|-1" and "3|int|4294967295" both end as 0xFFFFFFFF, so a negative int and a large
    // unsigned one share the same 32-bit pattern. The "-1|int|5" chunk passes without an alert.
    EXPECT_EQ(w.GetUserData(1), 0xFFFFFFFFu);
    EXPECT_EQ(w.GetUserData(3), 0xFFFFFFFFu);
    EXPECT_TRUE(app.m_Alerts.empty());
}

// Every alert detail of each case is compared in full, so the texts must match exactly and in
// order.
TEST_F(WidgetResources, RefusedDataIsShownWordForWord) {
    struct SCase {
        const char* what;
        CWidgetChunks chunks;
        Strings details;
    };
    // The general usrd refusal has two lines: its own text, then the chunk loop's line.
    const Strings usrd{"Widget usrd.", "Error parsing widget data chunk type."};
    // Slot 3 loads in the edge cases above, while slot 8 gets its own "index too high" text. The
    // int limits tested sit one past the 32-bit range, 4294967296 above and -2147483649 below.
    // "txtr" is refused like any code the plain widget does not know. "size 0" has no chunk data
    // at all, and the hier case claims 1000 entries with nothing after the count.
    const SCase cases[] = {
        {"index too high",
         CWidgetChunks().String("usrd", "8|int|1"),
         {"Widget usrd index too high.", "Error parsing widget data chunk type."}},
        {"no bar", CWidgetChunks().String("usrd", "3"), usrd},
        {"unknown type", CWidgetChunks().String("usrd", "3|word|1"), usrd},
        {"int too large", CWidgetChunks().String("usrd", "3|int|4294967296"), usrd},
        {"int too small", CWidgetChunks().String("usrd", "3|int|-2147483649"), usrd},
        {"int not finite", CWidgetChunks().String("usrd", "3|int|inf"), usrd},
        {"unknown code",
         CWidgetChunks().Int("zzzz", 1),
         {"Unrecognised chunk in widget.", "Error parsing widget data chunk type."}},
        {"txtr",
         CWidgetChunks().Int("txtr", 1),
         {"Unrecognised chunk in widget.", "Error parsing widget data chunk type."}},
        {"size 0", CWidgetChunks(), {"Error reading widget data chunk type."}},
        {"hier count beyond the chunk",
         CWidgetChunks().Code("hier").Raw(WriterInt32(1000)),
         {"Widget hierarchy entries.", "Error parsing widget data chunk type."}},
        {"size beyond the block", CWidgetChunks(), {"Error reading widget data block."}},
        {"size cut", CWidgetChunks(), {"Error reading widget data block size."}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string data = c.chunks.Data();
        // These two cases replace the chunk data. One is a size field of 100000 followed by only
        // four bytes; the other is "ab", half a size field. Both fail before any chunk is read.
        if (std::string(c.what) == "size beyond the block") {
            data = WriterInt32(100000) + "abcd";
        } else if (std::string(c.what) == "size cut") {
            data = "ab"; // half a size field, at the end of the file
        }
        // WriterBlock takes the data as raw bytes, so the hand-made payloads go in unchanged.
        Write({WriterBlock("wdgt", 1, "W", data)});
        CWidget w;
        EXPECT_NE(w.GetFromRes(Text("W"), nullptr, nullptr), eNoError);
        EXPECT_EQ(Details(), c.details);
        ClearAlerts();
    }
}

// A code at the end with no payload ends the chunk loop with eNoError and no alert, and chunks
// read before it, here vsbl 1, keep their effect.
TEST_F(WidgetResources, TheLoopEndsQuietlyAtACodeWithoutPayload) {
    CWidget w;
    EXPECT_EQ(LoadPlain(CWidgetChunks().Int("vsbl", 1).Code("xpos"), w), eNoError);
    EXPECT_EQ(w.Visible(), 1);
    CWidget ignored;
    // tfpt followed by two bytes is also accepted silently, unlike the base chunks, whose two-byte
    // payloads fail in the first test.
    EXPECT_EQ(LoadPlain(CWidgetChunks().Int("vsbl", 1).Code("tfpt").Raw("ab"), ignored), eNoError);
    EXPECT_TRUE(app.m_Alerts.empty());
}

// Hier lists (name, type) pairs. Each child is loaded from its own block and put in front of the
// children added so far, so the order reverses.
TEST_F(WidgetResources, TheHierarchyPutsTheLastEntryInFront) {
    Write({WidgetBlock("cowg", 10, "Root",
                       CWidgetChunks().Hier({{"A", "wdgt"}, {"B", "cowg"}, {"C", "rrwg"}})),
           WidgetBlock("wdgt", 11, "A", CWidgetChunks().Int("vsbl", 1)),
           WidgetBlock("cowg", 12, "B", CWidgetChunks().Int("colr", int32_t(0xFF102030))),
           WidgetBlock("rrwg", 13, "C", CWidgetChunks().Real("rrad", 4.5f).Int("rctl", 0))});
    std::unique_ptr<CCoWidget> root(CCoWidget::CreateFromRes(Text("Root"), nullptr, nullptr));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ChildCount(), 3);
    // C, the last entry, ends at index 0, and A, the first, ends at index 2.
    EXPECT_EQ(U(root->Child(0)->GetResName()), "C");
    EXPECT_EQ(U(root->Child(1)->GetResName()), "B");
    EXPECT_EQ(U(root->Child(2)->GetResName()), "A");
    auto* c = dynamic_cast<CRoRectWidget*>(root->Child(0));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Radius(), 4.5f);
    // 14 is 0b1110: with rctl 0, bit 0x1 is clear and the other three corner bits remain set.
    EXPECT_EQ(c->CornerFlags(), 14u) << "rctl 0 removes corner 1";
    EXPECT_EQ(dynamic_cast<CCoWidget*>(root->Child(1))->GetClientColour(), CPixel(0xFF102030u));
    EXPECT_TRUE(app.m_Alerts.empty());
}

// Three ways for the second entry to fail: no block named Nobody, a B whose hierarchy names B
// itself, and a B whose hierarchy names Root, the widget being loaded.
TEST_F(WidgetResources, AMissingChildOrACycleStopsTheHierarchy) {
    for (const char* missing : {"missing", "self", "ancestor"}) {
        SCOPED_TRACE(missing);
        // A is the same in every round, so the only difference between rounds is how B fails.
        const std::string b = std::string(missing) == "missing" ? "Nobody" : "B";
        std::vector<std::string> blocks{
            WidgetBlock("wdgt", 1, "Root", CWidgetChunks().Hier({{"A", "wdgt"}, {b, "wdgt"}})),
            WidgetBlock("wdgt", 2, "A", CWidgetChunks().Int("vsbl", 1))};
        if (std::string(missing) == "self") {
            blocks.push_back(WidgetBlock("wdgt", 3, "B", CWidgetChunks().Hier({{"B", "wdgt"}})));
        } else if (std::string(missing) == "ancestor") {
            blocks.push_back(WidgetBlock("wdgt", 3, "B", CWidgetChunks().Hier({{"Root", "wdgt"}})));
        }
        Write(blocks);
        CWidget kept;
        // The in-place load returns eResourceReadError but keeps the children added before the
        // failure, so A, loaded first, stays and B is dropped.
        EXPECT_EQ(kept.GetFromRes(Text("Root"), nullptr, nullptr), eResourceReadError);
        ASSERT_EQ(kept.ChildCount(), 1) << "A stays";
        EXPECT_EQ(U(kept.Child(0)->GetResName()), "A");
        ASSERT_FALSE(Details().empty());
        EXPECT_EQ(Details().back(), "Error constructing widget hierarchy.");
        ClearAlerts();
        // On the same blocks CreateFromRes returns nullptr, so the creating form keeps nothing of
        // a partial hierarchy.
        EXPECT_EQ(CWidget::CreateFromRes(Text("Root"), nullptr, nullptr), nullptr);
        ClearAlerts();
    }
}

// Each class reads only its own chunks and those of the classes it builds on. A chunk belonging to
// another class, such as txtr in a colour widget or imag in a round-rect widget, is refused as
// unrecognised.
TEST_F(WidgetResources, ClassChainsTakeTheirOwnChunksOnly) {
    struct SCase {
        const char* type;
        CWidgetChunks chunks;
        Strings details;
    };
    // An effect's details name the missing field, then the effect, then the loop line. A missing
    // image gives "load failed!" when loaded privately, but "load." when shared with imsh 1.
    const SCase cases[] = {
        {"cowg",
         CWidgetChunks().Int("txtr", 1),
         {"Unrecognised chunk in widget.", "Error parsing widget data chunk type."}},
        // An effect chunk cut short after its layer.
        {"cowg",
         CWidgetChunks().Int("shad", 1),
         {"Shadow colour.", "Widget shadow effect failed.", "Error parsing widget data chunk type."}},
        {"imwg",
         CWidgetChunks().Int("brde", 1),
         {"Border top colour.", "Widget border effect failed.",
          "Error parsing widget data chunk type."}},
        {"rrwg",
         CWidgetChunks().String("imag", "Pic"),
         {"Unrecognised chunk in widget.", "Error parsing widget data chunk type."}},
        {"imwg",
         CWidgetChunks().Code("imlx").Raw("ab"),
         {"ImWidget imlx.", "Error parsing widget data chunk type."}},
        {"imwg", CWidgetChunks().String("imag", "Nowhere"), {"ImWidget image load failed!"}},
        {"imwg",
         CWidgetChunks().String("imag", "Nowhere").Int("imsh", 1),
         {"ImWidget image load."}},
        {"imwg", CWidgetChunks().String("imls", "Nowhere"), {"ImWidget image list load failed!"}},
        {"rrwg",
         CWidgetChunks().Code("rbcl").Raw("ab"),
         {"RoRectWidget rbcl.", "Error parsing widget data chunk type."}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        Write({WidgetBlock(c.type, 1, "W", c.chunks)});
        // Going through the constructor by name appends a class line of its own after the parser's
        // alerts.
        std::unique_ptr<CWidget> w(CWidgetConstructor::ConstructFromName(Text("W"), nullptr));
        EXPECT_EQ(w, nullptr);
        // At least that constructor line must be there before it is removed below.
        ASSERT_FALSE(Details().empty());
        Strings shown = Details();
        shown.pop_back(); // the constructor's own line
        EXPECT_EQ(shown, c.details);
        ClearAlerts();
    }
}

// Twin is both an image block and a colour widget with id 0. Panel is both a colour widget and a
// round-rect widget. Caption exists only as a tiwg block.
TEST_F(WidgetResources, TheConstructorBuildsOnlyTheClassesOfItsTable) {
    Write({WriterBlock("imag", 5, "Twin", WriterInt32(0)),
           WidgetBlock("cowg", 0, "Twin", CWidgetChunks().Int("vsbl", 1)),
           WidgetBlock("cowg", 7, "Panel", CWidgetChunks().Int("colr", 1)),
           WidgetBlock("rrwg", 8, "Panel", CWidgetChunks().Int("vsbl", 1)),
           WidgetBlock("tiwg", 9, "Caption", CWidgetChunks().Int("vsbl", 1))});
    // Neither tiwg nor tbwg is in the constructor's table, so both are refused with the same text
    // even though a tiwg block exists.
    for (const char* type : {"tiwg", "tbwg"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(CWidgetConstructor::Construct(Text("Caption"), Code4(type), nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(Details(), (Strings{"Unrecognised type in widget constructor."}));
        ClearAlerts();
    }
    std::unique_ptr<CWidget> first(CWidgetConstructor::ConstructFromName(Text("Panel"), nullptr));
    ASSERT_NE(first, nullptr);
    // Panel was written as cowg before rrwg, and the constructor uses that first block's type.
    EXPECT_EQ(first->TypeID(), kCoWidgetTypeID) << "the first block of the name";
    // Twin's first block is the image, so the name leads to a type the constructor rejects, not to
    // the later cowg block.
    EXPECT_EQ(CWidgetConstructor::ConstructFromName(Text("Twin"), nullptr), nullptr);
    EXPECT_EQ(Details(), (Strings{"Unrecognised type in widget constructor."}));
    ClearAlerts();
    // A name with no block fails without any alert, unlike a name whose block has the wrong type.
    EXPECT_EQ(CWidgetConstructor::ConstructFromName(Text("Nobody"), nullptr), nullptr);
    EXPECT_TRUE(app.m_Alerts.empty());
    // Construct also loads by id. Id 0 with the colour type finds the cowg Twin block, so 0 works
    // as an id.
    std::unique_ptr<CWidget> byId(
        CWidgetConstructor::Construct(0, int32_t(kCoWidgetTypeID), nullptr, nullptr));
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(U(byId->GetResName()), "Twin");
    // An empty name is refused with its own alert text.
    EXPECT_EQ(CWidgetConstructor::Construct(Text(""), int32_t(kCoWidgetTypeID), nullptr, nullptr),
              nullptr);
    EXPECT_EQ(Details(), (Strings{"No res name in widget constructor."}));
    ClearAlerts();
    // A child goes in front of its parent's children; a parent that
    // refuses leaves no widget behind.
    CWidget parent;
    CWidget* added = CWidgetConstructor::Construct(Text("Panel"), Code4("cowg"), &parent, nullptr);
    ASSERT_NE(added, nullptr);
    // Parent() of the returned widget is the parent it was added to.
    EXPECT_EQ(added->Parent(), &parent);
    CRefusingParent refusing;
    // With the refusing parent the result is nullptr, and the only alert is the constructor's
    // parent-add failure.
    EXPECT_EQ(CWidgetConstructor::Construct(Text("Panel"), Code4("cowg"), &refusing, nullptr),
              nullptr);
    EXPECT_EQ(Details(), (Strings{"Widget Constructor parent add failed."}));
}

// The good block written here is replaced below: the file is closed, system.vrf is rewritten by
// hand, and it is reopened read-only from HD:system.vrf.
TEST_F(WidgetResources, ConstructFromNameStopsAtADamagedBlockSize) {
    Write({WriterBlock("wdgt", 1, "A", CWidgetChunks().Int("vsbl", 1).Data())});
    // A block whose size runs past the file's end.
    std::string bytes = ResourceFileBytes(2, {WriterBlock("wdgt", 1, "A", "")});
    // The appended header is a wdgt tag, a size of 1000 and id 2, with none of those 1000 bytes
    // following.
    bytes += WriterCode("wdgt") + WriterInt32(1000) + WriterInt32(2);
    (void)file.Close(); // reopened below
    MakeFile("system.vrf", bytes);
    gCFRef ref(S("HD:system.vrf"));
    ASSERT_EQ(file.Open(&ref, eAccessReadOnly), eNoError);
    // The search for Z passes A and reaches the damaged header, so it stops with an input-error
    // alert instead of the silent nullptr that a name missing from an intact file gets.
    EXPECT_EQ(CWidgetConstructor::ConstructFromName(Text("Z"), nullptr), nullptr);
    EXPECT_EQ(Details(), (Strings{"Widget construct input error"}));
}

// The root name mixes accented letters and an emoji, and the second hierarchy entry has an empty
// name.
TEST_F(WidgetResources, NamesAndTextsRoundTripInAnyScript) {
    const std::string name = "Fenêtre 🎨";
    Write({WidgetBlock("wdgt", 1, name, CWidgetChunks().Hier({{"Çà", "wdgt"}, {"", "wdgt"}})),
           WidgetBlock("wdgt", 2, "Çà", CWidgetChunks().Int("vsbl", 1)),
           TextListBlock(3, "Menü", 0, {{"Öffnen 🎨", 7}, {"", 8}})});
    CWidget w;
    // The empty child name fails, so the load returns eResourceReadError, yet the root's name and
    // its first child, Çà, are kept.
    EXPECT_EQ(w.GetFromRes(Text(name), nullptr, nullptr), eResourceReadError);
    EXPECT_EQ(U(w.GetResName()), name);
    ASSERT_EQ(w.ChildCount(), 1);
    EXPECT_EQ(U(w.Child(0)->GetResName()), "Çà");
    // The middle empty string is an alert without a detail line, shown between the constructor's
    // refusal and the hierarchy line.
    EXPECT_EQ(Details(), (Strings{"No res name in widget constructor.", "",
                                  "Error constructing widget hierarchy."}));
    // TextListBlock takes the id, the name, the current index (0 here), then (text, id) pairs. The
    // empty text with id 8 still counts as an item.
    std::unique_ptr<CTextList> list(CTextList::CreateFromRes(Text("Menü"), nullptr, nullptr));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(U(list->Text(0)), "Öffnen 🎨");
    EXPECT_EQ(list->ID(0), 7);
    EXPECT_EQ(U(list->Text(1)), "");
    EXPECT_EQ(list->ID(1), 8);
}

// Items starts with current index 1 and three items, None with no items, and both load without
// alerts.
TEST_F(WidgetResources, TextListOperations) {
    Write({TextListBlock(3, "Items", 1, {{"a", 1}, {"b", 2}, {"c", 3}}),
           TextListBlock(4, "None", 0, {})});
    std::unique_ptr<CTextList> list(CTextList::CreateFromRes(3, nullptr, nullptr));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(U(list->Text(1)), "b");
    // An index past the end reads as an empty text, and below ID(3) reads as -1; neither is an
    // error.
    EXPECT_EQ(U(list->Text(5)), "");
    EXPECT_EQ(list->CurrentIndex(), 1);
    // The current index may equal Count, three here, in which case Text() gives an empty string.
    // Index 4, one past that, is refused.
    EXPECT_EQ(list->SetCurrentIndex(3), eNoError);
    EXPECT_EQ(U(list->Text()), "");
    EXPECT_EQ(list->SetCurrentIndex(4), eBadParameter);
    EXPECT_EQ(list->ID(2), 3);
    EXPECT_EQ(list->ID(3), -1);
    // Removing item 0 shifts the rest down, so b's id 2 moves to index 0; index 5 is refused.
    EXPECT_EQ(list->RemoveItem(0), eNoError);
    EXPECT_EQ(list->ID(0), 2);
    EXPECT_EQ(list->RemoveItem(5), eBadParameter);
    // Clear also succeeds on a list that is already empty.
    EXPECT_EQ(list->Clear(), eNoError);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->Clear(), eNoError);
    std::unique_ptr<CTextList> none(CTextList::CreateFromRes(Text("None"), nullptr, nullptr));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Count(), 0);
    EXPECT_TRUE(app.m_Alerts.empty());
}

// Both the file and the list block are version 1, and its items carry no ids.
TEST_F(WidgetResources, AVersionOneTextListHasNoIds) {
    Write({TextListBlock(3, "Items", 0, {{"a", 0}, {"b", 0}}, 1)}, 1);
    std::unique_ptr<CTextList> list(CTextList::CreateFromRes(3, nullptr, nullptr));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 2);
    // Every item of such a list reports -1 as its id.
    EXPECT_EQ(list->ID(0), -1);
    // SetItem, which also sets an id, is refused on this list, while SetText still works.
    EXPECT_EQ(list->SetItem(0, Text("x"), 1), eBadParameter);
    EXPECT_EQ(list->SetText(0, Text("x")), eNoError);
    EXPECT_EQ(U(list->Text(0)), "x");
}

TEST_F(WidgetResources, ATextListCountOrItemBeyondItsBlockIsRefused) {
    // Count 5 with one item; then a second list whose last text runs on.
    Write({WriterBlock("txlt", 3, "Short",
                       WriterInt32(0) + WriterInt32(5) + WriterUnits("a") + std::string("\0\0", 2) +
                           WriterInt32(1)),
           WriterBlock("txlt", 4, "Open", WriterInt32(0) + WriterInt32(1) + WriterUnits("abc")),
           WriterBlock("txlt", 5, "Next", WriterInt32(0) + WriterInt32(0))});
    // Short gives current index 0 and a count of 5, but holds only "a", ended by two zero bytes,
    // and one more int, so it is refused with "Error reading number of entries".
    EXPECT_EQ(CTextList::CreateFromRes(3, nullptr, nullptr), nullptr);
    EXPECT_EQ(Details(), (Strings{"Error reading number of entries"}));
    ClearAlerts();
    // Open's only text has no end and runs into the Next block. That list is refused too; no alert
    // text is checked for it.
    EXPECT_EQ(CTextList::CreateFromRes(4, nullptr, nullptr), nullptr);
}

} // namespace

namespace {

// An 'imag' block of a flat picture of that size (in that colour; an 8-bit
// reader takes its grey), its PNG written by the picture writer.
std::string ImageBlock(const std::string& folder, int32_t id, const std::string& name,
                       int32_t width, int32_t height, uint32_t colour = 0) {
    // The picture is filled with one colour, saved as a PNG in the folder and read back whole in
    // binary. The block holds the PNG's byte count followed by its bytes, and the PNG file stays
    // on disk.
    CImage picture(width, height);
    CImNav(&picture).Fill(colour);
    const std::string path = folder + "/" + name + ".png";
    EXPECT_TRUE(WritePicturePng(picture, path));
    std::ifstream in(path, std::ios::binary);
    // istreambuf_iterator copies every byte up to the end of the file, including newlines and
    // zeros.
    const std::string png((std::istreambuf_iterator<char>(in)), {});
    return WriterBlock("imag", id, name, WriterInt32(uint32_t(png.size())) + png);
}

// An 'imlt' block (or 'iml8') naming image blocks.
std::string ImageListBlock(int32_t id, const std::string& name,
                           const std::vector<std::string>& images, const char* tag = "imlt") {
    // The payload is an int 0, the image count, then each name in WriterUnits form, each followed
    // by the same four-byte line end. The 'iml8' tag is the one the mask tests use.
    std::string payload = WriterInt32(0) + WriterInt32(uint32_t(images.size()));
    for (const std::string& image : images) {
        payload += WriterUnits(image) + std::string("\n\0\r\0", 4);
    }
    return WriterBlock(tag, id, name, payload);
}

} // namespace

// Pic is 3x2, Other 5x4 and Big 64x64, and List holds only Other.
TEST_F(WidgetResources, TheImageHolderIsAppliedInItsOrder) {
    Write({ImageBlock(Posix("."), 1, "Pic", 3, 2), ImageBlock(Posix("."), 2, "Other", 5, 4),
           ImageBlock(Posix("."), 4, "Big", 64, 64), ImageListBlock(3, "List", {"Other"}),
           WidgetBlock("imwg", 10, "Both",
                       CWidgetChunks().String("imls", "List").String("imag", "Pic").Int("stim", 1)),
           WidgetBlock("imwg", 11, "Fixed",
                       CWidgetChunks().Real("xsiz", 40).Real("ysiz", 30).String("imag", "Pic")),
           WidgetBlock("imwg", 12, "Flat", CWidgetChunks().String("imag", "Big").Int("imcm", 1)),
           WidgetBlock("imwg", 13, "BadIndex",
                       CWidgetChunks().String("imls", "List").Int("imlx", 5))});
    // Image and list both named: the image is shown, and "stim" sizes the
    // widget to it.
    std::unique_ptr<CImWidget> both(CImWidget::CreateFromRes(Text("Both"), nullptr, nullptr));
    // Width 3 rules out Other, whose width is 5, so Pic was applied after the list.
    ASSERT_NE(both, nullptr);
    ASSERT_NE(both->Image(), nullptr);
    EXPECT_EQ(both->Image()->GetWidth(), 3);
    EXPECT_EQ(both->Width(), 3);
    EXPECT_EQ(both->Height(), 2);
    // Without "stim" the widget does not take the image's size (without a
    // parent it has none yet).
    std::unique_ptr<CImWidget> fixed(CImWidget::CreateFromRes(Text("Fixed"), nullptr, nullptr));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->Width(), 0);
    // Without imcm the image is left uncompressed.
    EXPECT_EQ(fixed->Compressed(), 0);
    // "imcm" 1 compresses a flat image (large enough for its runs to pay).
    std::unique_ptr<CImWidget> flat(CImWidget::CreateFromRes(Text("Flat"), nullptr, nullptr));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->Compressed(), 1);
    EXPECT_TRUE(app.m_Alerts.empty());
    // A list index outside the list.
    EXPECT_EQ(CImWidget::CreateFromRes(Text("BadIndex"), nullptr, nullptr), nullptr);
    EXPECT_EQ(Details(), (Strings{"ImWidget change image idx failed."}));
}

// Both widgets name the same picture. Only imsh 1 gives them one pooled image; imsh 2 gives each
// its own.
TEST_F(WidgetResources, SharedImagesArePooledOnlyWithImshOne) {
    struct SCase {
        int32_t imsh;
        bool pooled;
    };
    for (const SCase c : {SCase{1, true}, SCase{2, false}}) {
        SCOPED_TRACE(c.imsh);
        Write({ImageBlock(Posix("."), 1, "Pic", 3, 2),
               WidgetBlock("imwg", 10, "A",
                           CWidgetChunks().String("imag", "Pic").Int("imsh", c.imsh)),
               WidgetBlock("imwg", 11, "B",
                           CWidgetChunks().String("imag", "Pic").Int("imsh", c.imsh))});
        std::unique_ptr<CImWidget> a(CImWidget::CreateFromRes(Text("A"), nullptr, nullptr));
        std::unique_ptr<CImWidget> b(CImWidget::CreateFromRes(Text("B"), nullptr, nullptr));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->Image() == b->Image(), c.pooled);
        // Pool 1 holds the shared images, so its count is 1 after two widgets loaded the same
        // picture with imsh 1.
        CResourcePool* pool = app.GetResourcePool(1);
        EXPECT_EQ(pool->GetCount(), c.pooled ? 1 : 0);
        a.reset();
        b.reset();
        // The pool keeps the image the widgets shared (ASan: not deleted).
        if (c.pooled) {
            ASSERT_NE(pool->FindByName(Text("Pic")), nullptr);
            EXPECT_EQ(dynamic_cast<CImage*>(pool->FindByName(Text("Pic")))->GetWidth(), 3);
        }
        // The pool belongs to app, not to a widget, so it is emptied each round; otherwise the
        // imsh 2 round would still find the Pic from the imsh 1 round and count 1.
        pool->Empty();
        EXPECT_TRUE(app.m_Alerts.empty());
    }
}

// --- The frame, mask and shadow-panel classes

TEST_F(WidgetResources, ThePanelClassesTakeTheirChunks) {
    // An infinite swrd checks what the shadow widget does with a radius that is not finite.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Ring is 24x16 and grey 0x80, and Dot is 3x2. Dots lists Dot then Ring, so its index 1 is
    // Ring.
    Write({ImageBlock(Posix("."), 1, "Ring", 24, 16, 0xFF808080u),
           ImageBlock(Posix("."), 2, "Dot", 3, 2, 0xFF202020u),
           ImageListBlock(3, "Dots", {"Dot", "Ring"}, "iml8"),
           WidgetBlock("fmwg", 10, "Frame", CWidgetChunks().Int("frcl", 0x80A0B0C0)),
           WidgetBlock(
               "mkwg", 11, "Private",
               CWidgetChunks().String("imag", "Ring").Int("imsh", 2).Int("imcm", 1).Int("stim", 1)),
           WidgetBlock("mkwg", 12, "SharedA", CWidgetChunks().String("imag", "Dot").Int("imsh", 1)),
           WidgetBlock("mkwg", 13, "SharedB", CWidgetChunks().String("imag", "Dot").Int("imsh", 1)),
           WidgetBlock("mkwg", 14, "Listed",
                       CWidgetChunks().String("imls", "Dots").Int("imlx", 1).Int("stim", 1)),
           WidgetBlock("shwg", 15, "Strip",
                       CWidgetChunks().Int("swsb", 0).Int("swst", 1).Int("swsr", 1).Real(
                           "swrd", kInfinity)),
           WidgetBlock("shwg", 16, "Plain", CWidgetChunks().Real("swrd", 3.0f))});

    std::unique_ptr<CWidget> frame(CWidgetConstructor::ConstructFromName(Text("Frame"), nullptr));
    ASSERT_NE(frame, nullptr);
    // The frame's frcl chunk becomes its region colour, alpha byte included.
    EXPECT_EQ(dynamic_cast<CFrameWidget&>(*frame).GetRegionColour(), CPixel(0x80A0B0C0u));

    // "imsh" 2 loads privately; "imcm" compresses, then "stim" sizes the
    // widget to the mask.
    std::unique_ptr<CMaskWidget> mask(
        CMaskWidget::CreateFromRes(Text("Private"), nullptr, nullptr));
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->Image(), nullptr);
    EXPECT_FALSE(mask->Image()->IsPooled());
    EXPECT_EQ(mask->Compressed(), 1);
    EXPECT_EQ(mask->Width(), 24);
    EXPECT_EQ(mask->Height(), 16);
    // The 8-bit reader takes the grey of 0xFF808080, so the coverage at any pixel is 0x80.
    EXPECT_EQ(mask->CoverageAt(5, 5), 0x80);
    // The private mask put nothing into the pool.
    EXPECT_EQ(app.GetResourcePool(1)->GetCount(), 0);

    std::unique_ptr<CMaskWidget> a(CMaskWidget::CreateFromRes(Text("SharedA"), nullptr, nullptr));
    std::unique_ptr<CMaskWidget> b(CMaskWidget::CreateFromRes(Text("SharedB"), nullptr, nullptr));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // SharedA and SharedB get the one pooled Dot, so the pool counts one image.
    EXPECT_EQ(a->Image(), b->Image());
    EXPECT_TRUE(a->Image()->IsPooled());
    EXPECT_EQ(app.GetResourcePool(1)->GetCount(), 1);

    std::unique_ptr<CMaskWidget> listed(
        CMaskWidget::CreateFromRes(Text("Listed"), nullptr, nullptr));
    ASSERT_NE(listed, nullptr);
    ASSERT_NE(listed->ImageList(), nullptr);
    // imlx 1 selects Ring from Dots, and stim then gives the widget Ring's width of 24.
    EXPECT_EQ(listed->ImageIndex(), 1);
    EXPECT_EQ(listed->Image(), listed->ImageList()->GetImage(1));
    EXPECT_EQ(listed->Width(), 24);

    // "swsb" 0 removes the default bottom edge; a radius that is not finite
    // becomes -1.
    std::unique_ptr<CWidget> strip(CWidgetConstructor::ConstructFromName(Text("Strip"), nullptr));
    ASSERT_NE(strip, nullptr);
    auto& shadow = dynamic_cast<CShadWidget&>(*strip);
    // Only the edges set by swst and swsr remain.
    EXPECT_EQ(shadow.GetShadowLocation(),
              uint32_t(CShadWidget::eShadowTop | CShadWidget::eShadowRight));
    EXPECT_EQ(shadow.ShadowRadius(), -1.0f);
    std::unique_ptr<CShadWidget> plain(CShadWidget::CreateFromRes(Text("Plain"), nullptr, nullptr));
    ASSERT_NE(plain, nullptr);
    // Plain shows the default location, the bottom edge alone.
    EXPECT_EQ(plain->GetShadowLocation(), uint32_t(CShadWidget::eShadowBottom));
    EXPECT_EQ(plain->ShadowRadius(), 3.0f);
    EXPECT_TRUE(app.m_Alerts.empty());
    // The pool outlives what shares its images (the list's frames too).
    a.reset();
    b.reset();
    listed.reset();
    app.GetResourcePool(1)->Empty();
}

// For each panel class, a chunk cut to two bytes after a good vsbl makes the constructor fail with
// three detail lines.
TEST_F(WidgetResources, AShortPanelChunkShowsItsText) {
    struct SCase {
        const char* type;
        const char* code;
        const char* text; // none: the code's message alone
    };
    const SCase cases[] = {
        {"fmwg", "frcl", "FrameWidget frcl."},
        {"mkwg", "imag", "MaskWidget imag."},
        {"mkwg", "imls", "MaskWidget imls."},
        {"mkwg", "imlx", "MaskWidget imlx."},
        {"mkwg", "imsh", "MaskWidget imsh."},
        {"mkwg", "stim", "MaskWidget stim."},
        {"mkwg", "imcm", nullptr},
        {"shwg", "swst", "ShadWidget swst."},
        {"shwg", "swsb", "ShadWidget swsb."},
        {"shwg", "swsl", "ShadWidget swsl."},
        {"shwg", "swsr", "ShadWidget swsr."},
        {"shwg", "swrd", "ShadWidget swrd."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.code);
        // vsbl 1 comes first, so the cut chunk is never the first chunk read.
        Write({WidgetBlock(c.type, 1, "W", CWidgetChunks().Int("vsbl", 1).Code(c.code).Raw("ab"))});
        EXPECT_EQ(CWidgetConstructor::ConstructFromName(Text("W"), nullptr), nullptr);
        // The constructor's line names the class in lower case, chosen here from the type code's
        // first letter: f for framewidget, m for maskwidget, anything else shadwidget.
        const std::string failed = std::string("Widget Constructor ") +
                                   (c.type[0] == 'f'   ? "framewidget"
                                    : c.type[0] == 'm' ? "maskwidget"
                                                       : "shadwidget") +
                                   " create failed.";
        ASSERT_FALSE(app.m_Alerts.empty());
        // The first alert comes from the class parser: the read error message, plus a newline and
        // its text when it has one; imcm gives the message alone.
        EXPECT_EQ(app.m_Alerts[0].text, std::string(ErrorMessage(eResourceReadError)) +
                                            (c.text ? std::string("\n") + c.text : ""));
        // Three details: the class text (an empty string for imcm), the loop line, then the
        // constructor's line.
        EXPECT_EQ(Details(),
                  (Strings{c.text ? c.text : "", "Error parsing widget data chunk type.", failed}));
        ClearAlerts();
    }
    // What a mask that does not load shows.
    Write(
        {ImageBlock(Posix("."), 1, "Dot", 3, 2),
         WidgetBlock("mkwg", 2, "Gone", CWidgetChunks().String("imag", "Nowhere")),
         WidgetBlock("mkwg", 3, "GoneShared",
                     CWidgetChunks().String("imag", "Nowhere").Int("imsh", 1)),
         WidgetBlock("mkwg", 4, "NoList", CWidgetChunks().String("imls", "Nowhere")),
         WidgetBlock("mkwg", 5, "BadIndex", CWidgetChunks().String("imls", "Dots").Int("imlx", 2)),
         ImageListBlock(6, "Dots", {"Dot"}, "iml8")});
    // GoneShared differs from Gone only by imsh 1, and shows the shared path's shorter text.
    // BadIndex asks for index 2 of a one-image list that is written after it.
    const std::pair<const char*, const char*> loads[] = {
        {"Gone", "MaskWidget image load failed!"},
        {"GoneShared", "MaskWidget image load."},
        {"NoList", "MaskWidget image list load failed!"},
        {"BadIndex", "MaskWidget change image idx failed."},
    };
    for (const auto& [name, text] : loads) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CMaskWidget::CreateFromRes(Text(name), nullptr, nullptr), nullptr);
        ASSERT_FALSE(Details().empty());
        EXPECT_EQ(Details().back(), text);
        ClearAlerts();
    }
}

namespace {

// An 'imag' block whose picture cannot be read: a PNG ended half way, a
// BMP ended in its header, or a byte count past the block.
std::string DamagedImageBlock(const std::string& folder, int32_t id, const std::string& name,
                              const std::string& damage) {
    // Twelve bytes starting "BM", too few for the BMP header.
    if (damage == "bmp") {
        return WriterBlock("imag", id, name, WriterInt32(12) + "BM0123456789");
    }
    // A count of 1000 with only three bytes behind it.
    if (damage == "count") {
        return WriterBlock("imag", id, name, WriterInt32(1000) + "abc");
    }
    // Past the tag, size, id, name with its line end, and byte count.
    const size_t header = 4 + 4 + 4 + WriterUnits(name).size() + 4 + 4;
    const std::string png = ImageBlock(folder, id, name, 24, 16, 0xFF808080u).substr(header);
    // The byte count is halved along with the data, so the block stays consistent and only the PNG
    // ends early. For a 200-byte PNG the block carries count 100 and the first 100 bytes.
    return WriterBlock("imag", id, name,
                       WriterInt32(uint32_t(png.size() / 2)) + png.substr(0, png.size() / 2));
}

} // namespace

// A widget's picture (its image, shared or not, or a member of its image
// list, for the image, mask and backdrop classes) whose block is damaged is
// shown once, by what read the block and with its error: the widget, the
// list and the image loader add nothing to what the BMP reader or the
// image loader showed. A picture that is not there stays the widget's to
// show (AShortPanelChunkShowsItsText).
TEST_F(WidgetResources, ADamagedPictureIsShownOnceWithItsOwnError) {
    // Each expected alert is an error message, a newline and the reader's detail. A cut PNG or a
    // short count gives the read error with the image or Image8 loader's text, while a cut BMP
    // gives the generic failure with the BMP reader's text.
    const std::string read = std::string(ErrorMessage(eResourceReadError)) + "\n";
    const std::string pngCut = read + "Image failed to load from resources.";
    const std::string pngCut8 = read + "Image8 failed to load from resources.";
    const std::string countCut = read + "Image load size failed.";
    const std::string bmpCut = std::string(ErrorMessage(eGenericFailure)) +
                               "\nUnexpected end of file (header was unable to be fully read).";
    // type picks which class loads W, damage picks the kind of DamagedImageBlock, and alert is the
    // single alert expected.
    const struct {
        const char* name;
        const char* type;
        const char* damage;
        CWidgetChunks chunks;
        std::string alert;
    } kCases[] = {
        {"image, PNG", "imwg", "png", CWidgetChunks().String("imag", "Pic"), pngCut},
        {"image, BMP", "imwg", "bmp", CWidgetChunks().String("imag", "Pic"), bmpCut},
        {"image, count", "imwg", "count", CWidgetChunks().String("imag", "Pic"), countCut},
        {"shared image, PNG", "imwg", "png", CWidgetChunks().String("imag", "Pic").Int("imsh", 1),
         pngCut},
        {"shared image, BMP", "imwg", "bmp", CWidgetChunks().String("imag", "Pic").Int("imsh", 1),
         bmpCut},
        {"image list, PNG", "imwg", "png", CWidgetChunks().String("imls", "List"), pngCut},
        {"image list, BMP", "imwg", "bmp", CWidgetChunks().String("imls", "List"), bmpCut},
        {"mask, PNG", "mkwg", "png", CWidgetChunks().String("imag", "Pic"), pngCut8},
        {"mask, BMP", "mkwg", "bmp", CWidgetChunks().String("imag", "Pic"), bmpCut},
        {"shared mask, PNG", "mkwg", "png", CWidgetChunks().String("imag", "Pic").Int("imsh", 1),
         pngCut8},
        {"mask list, BMP", "mkwg", "bmp", CWidgetChunks().String("imls", "List8"), bmpCut},
        {"backdrop image, PNG", "bkdp", "png", CWidgetChunks().String("imag", "Pic"), pngCut},
        {"backdrop image, BMP", "bkdp", "bmp", CWidgetChunks().String("imag", "Pic"), bmpCut},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every case writes the same four blocks: the damaged Pic, List (imlt) and List8 (iml8)
        // naming it, and the widget W.
        Write({DamagedImageBlock(Posix("."), 1, "Pic", c.damage),
               ImageListBlock(2, "List", {"Pic"}), ImageListBlock(3, "List8", {"Pic"}, "iml8"),
               WidgetBlock(c.type, 10, "W", c.chunks)});
        const gCString name = Text("W");
        const std::string type = c.type;
        std::unique_ptr<CWidget> widget;
        if (type == "imwg") {
            widget.reset(CImWidget::CreateFromRes(name, nullptr, nullptr));
        } else if (type == "mkwg") {
            widget.reset(CMaskWidget::CreateFromRes(name, nullptr, nullptr));
        } else {
            widget.reset(CBackdrop::CreateFromRes(name, nullptr, nullptr));
        }
        EXPECT_EQ(widget, nullptr);
        // Exactly one alert is allowed, and on failure all the details are printed so any extra
        // alert is visible.
        EXPECT_EQ(app.m_Alerts.size(), 1u) << ::testing::PrintToString(Details());
        // Guards the [0] read when no alert was shown at all.
        if (!app.m_Alerts.empty()) {
            EXPECT_EQ(app.m_Alerts[0].text, c.alert);
        }
        EXPECT_EQ(app.GetResourcePool(1)->GetCount(), 0) << "nothing damaged is pooled";
        ClearAlerts();
    }
}

namespace {

// A colour widget under a type code of its own, as a higher layer's class.
class CExtraWidget : public CCoWidget {
public:
    // A colour widget reporting a type code the constructor's table does not hold, so its colr
    // chunk is still read by the colour widget's parser.
    uint32_t TypeID() const override { return FourCC("xtwg"); }
};

// Name loader for xtwg; it passes no index.
CWidget* LoadColourByName(const gCString& name, gCFile* file) {
    return CreateFromResource<CExtraWidget>(name, file, nullptr);
}
// Id loader, reached through Load with the fixture's file and index.
CWidget* LoadColourById(int32_t id, gCFile* file, gCResourceIndex* index) {
    return CreateFromResource<CExtraWidget>(id, file, index);
}
// Always fails, so that the registered failure text appears.
CWidget* LoadNothingByName(const gCString&, gCFile*) {
    return nullptr;
}

} // namespace

// xtwg is unknown until RegisterClass adds it, after which the constructor uses the registered
// loaders and their failure text.
TEST_F(WidgetResources, AHigherLayerRegistersItsClassInTheTable) {
    const int32_t type = Code4("xtwg");
    Write({WidgetBlock("xtwg", 4, "Label", CWidgetChunks().Int("colr", 0x12345678))});
    EXPECT_FALSE(CWidgetConstructor::IsConstructible(type));
    EXPECT_EQ(CWidgetConstructor::RegisterClass(type, &LoadNothingByName, &LoadColourById,
                                                "Widget Constructor xt create failed."),
              eNoError);
    // Construction goes through the registered name loader, which returns nullptr, so the
    // registered text is the only alert.
    EXPECT_EQ(CWidgetConstructor::ConstructFromName(Text("Label"), nullptr), nullptr);
    EXPECT_EQ(Details(), (Strings{"Widget Constructor xt create failed."}));
    ClearAlerts();
    // Registered again: the new loaders hold.
    ASSERT_EQ(CWidgetConstructor::RegisterClass(type, &LoadColourByName, &LoadColourById,
                                                "Widget Constructor xt create failed."),
              eNoError);
    // After registering again, the second name loader builds the widget, and its colr chunk sets
    // the client colour.
    std::unique_ptr<CWidget> label(CWidgetConstructor::ConstructFromName(Text("Label"), nullptr));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(dynamic_cast<CCoWidget&>(*label).GetClientColour(), CPixel(0x12345678u));
    // Load takes the type, id 4 and the fixture's file and index, and calls the registered id
    // loader.
    std::unique_ptr<CWidget> byId(CWidgetConstructor::Load(type, 4, &file, &index));
    EXPECT_NE(byId, nullptr);
    // The toolkit's own classes and loaders that are missing are refused.
    EXPECT_EQ(
        CWidgetConstructor::RegisterClass(Code4("cowg"), &LoadColourByName, &LoadColourById, "x"),
        eBadParameter);
    // A null name loader is refused, just like the built-in cowg code above it.
    EXPECT_EQ(CWidgetConstructor::RegisterClass(type, nullptr, &LoadColourById, "x"),
              eBadParameter);
    // Registering xtwg did not add tiwg, which is still unrecognised.
    EXPECT_EQ(CWidgetConstructor::Construct(Text("Label"), Code4("tiwg"), nullptr, nullptr),
              nullptr);
    EXPECT_EQ(Details(), (Strings{"Unrecognised type in widget constructor."}));
}
