// The manual's key table against the program: every key the manual names is
// in its table, and every key of the table, sent to the main backdrop, is
// taken and does what its row says; the zoom's limits the manual gives are
// the ones typing and the zoom keys have.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Input.h"
#include "foundation/MessageIds.h"
#include "paint/ChannelValue.h"
#include "paint/ToolId.h"
#include "testsupport/foundation/FakeAppServices.h"
#include "testsupport/foundation/RecordingModule.h"
#include "ui/SMKBackdrop.h"
#include "ui/panels/MenuBar.h"
#include "ui/tests/KeyLog.h"

namespace {

using Strings = std::vector<std::string>;

std::string ManualText() {
    std::ifstream in(std::string(DAUBLIN_RESOURCE_DIR) + "/Manual/index.html");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every <kbd> text of an HTML fragment, in order.
Strings KbdTexts(const std::string& html) {
    static const std::regex kKbd("<kbd>([^<]*)</kbd>");
    Strings keys;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kKbd);
         it != std::sregex_iterator(); ++it) {
        keys.push_back((*it)[1]);
    }
    return keys;
}

struct SKeyRow {
    std::string key;  // the <kbd> text
    std::string what; // the second cell, tags and entities as written
};

// The rows of the manual's key table (<table id="keys">), each its key in
// the first cell and what it does in the second; nullopt without a table.
std::optional<std::vector<SKeyRow>> KeyTable(const std::string& html) {
    const size_t start = html.find("<table id=\"keys\">");
    if (start == std::string::npos) {
        return std::nullopt;
    }
    const size_t end = html.find("</table>", start);
    const std::string table = html.substr(start, end - start);
    static const std::regex kRow("<tr><td>(.*?)</td><td>(.*?)</td></tr>");
    std::vector<SKeyRow> rows;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), kRow);
         it != std::sregex_iterator(); ++it) {
        const Strings keys = KbdTexts((*it)[1]);
        EXPECT_EQ(keys.size(), 1u) << "one key a row: " << (*it)[1];
        rows.push_back({keys.empty() ? std::string() : keys[0], (*it)[2]});
    }
    return rows;
}

// A key as the manual writes it ("Shift+Ctrl+Z", "F7", "Space", "?") as
// the code and modifiers the window hands the backdrop; nullopt for a name
// this test does not know.
struct SKeyPress {
    uint32_t code = 0;
    uint32_t modifiers = 0;
};

std::optional<SKeyPress> PressOf(const std::string& text) {
    SKeyPress press;
    bool ctrl = false;
    std::string key = text;
    for (;;) {
        const size_t plus = key.find('+');
        if (plus == std::string::npos || plus + 1 == key.size()) {
            break; // "+" itself, or the last part
        }
        const std::string modifier = key.substr(0, plus);
        if (modifier == "Shift") {
            press.modifiers |= kModShift;
        } else if (modifier == "Alt") {
            press.modifiers |= kModOption;
        } else if (modifier == "Ctrl") {
            ctrl = true;
        } else {
            return std::nullopt;
        }
        key = key.substr(plus + 1);
    }
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'A' && c <= 'Z') {
            // Ctrl gives the control code; Shift the capital; alone, the
            // small letter the key types.
            press.code = ctrl                            ? uint32_t(c - 'A' + 1)
                         : (press.modifiers & kModShift) ? uint32_t(c)
                                                         : uint32_t(c - 'A' + 'a');
            return press;
        }
        if (ctrl) {
            return std::nullopt;
        }
        press.code = uint32_t(uint8_t(c));
        return press;
    }
    if (ctrl) {
        return std::nullopt;
    }
    if (key == "Space") {
        press.code = ' ';
    } else if (key == "Return") {
        press.code = kKeyCodeReturn;
    } else if (key == "Escape") {
        press.code = kKeyCodeEscape;
    } else if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' &&
               key.find_first_not_of("0123456789", 1) == std::string::npos) {
        const int32_t n = std::stoi(key.substr(1));
        if (n < 1 || n > 12) {
            return std::nullopt;
        }
        press.code = kKeyCodeF1 + uint32_t(n - 1);
    } else {
        return std::nullopt;
    }
    return press;
}

// What a key's row says it does, as the first call the key makes; the
// rows start with these words.
struct SRowCall {
    const char* what;
    std::string call;
};

const SRowCall kRowCalls[] = {
    {"New painting", "new"},
    {"Open a painting", "load"},
    {"Save", "save 0"},
    {"Print", "print 1"},
    {"Page set-up", "page setup 0"},
    {"Undo", "undo 0"},
    {"Redo", "redo 0"},
    {"Oil paint", "tool " + std::to_string(eToolOilPaint)},
    {"Pencils", "tool " + std::to_string(eToolPencils)},
    {"Crayon", "tool " + std::to_string(eToolCrayon)},
    {"Chalk", "tool " + std::to_string(eToolChalk)},
    {"Pens", "tool " + std::to_string(eToolPens)},
    {"Palette knife", "tool " + std::to_string(eToolPaletteKnife)},
    {"Eraser", "tool " + std::to_string(eToolEraser)},
    {"Tracing paper on or off", "tracing 2"},
    {"Zoom out", "scale 0.5"},
    {"Zoom in", "scale 2"},
    {"Fill the screen", "window 1"},
    {"Back to a 1024", "window 6"},
    {"Hide or show the panels", "toggle"},
    {"This manual", "help"},
    {"Quit", "quit"},
};

// The row's call; "" for a key that is taken to do nothing (Escape), and
// nullopt for a row the table above does not know.
std::optional<std::string> ExpectedCall(const SKeyRow& row) {
    if (row.key == "Escape") {
        return std::string();
    }
    for (const SRowCall& c : kRowCalls) {
        if (row.what.rfind(c.what, 0) == 0) {
            return c.call;
        }
    }
    return std::nullopt;
}

bool IsQuit(const SKeyRow& row) {
    return row.what.rfind("Quit", 0) == 0;
}

// The first number the pattern's group catches in the manual, its lines
// joined by single spaces; NaN when the manual has no such sentence.
double NumberIn(const std::string& html, const std::string& pattern) {
    static const std::regex kSpaces(R"(\s+)");
    const std::string text = std::regex_replace(html, kSpaces, " ");
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern))) {
        ADD_FAILURE() << "the manual says nothing like " << pattern;
        return std::nan("");
    }
    return std::stod(match[1]);
}

// A backbone that takes the scales the keys set.
class CScaleBackbone : public keylog::CKeyBackbone {
public:
    explicit CScaleBackbone(Strings& log) : keylog::CKeyBackbone(log) {}
    int32_t ProcessData(uint32_t id, const void* sender, int64_t value, int32_t set) override {
        const int32_t result = keylog::CKeyBackbone::ProcessData(id, sender, value, set);
        if (id == eCmdDisplayScale && set) {
            m_fScale = *ChannelPointer<float>(value);
        }
        return result;
    }
};

// The zoom key pressed from 100% until the zoom stays: the scale it ends at.
float ZoomEnd(uint32_t key) {
    Strings log;
    CFakeAppServices app;
    CScaleBackbone backbone(log);
    gCCmdTarget::SetBackboneModule(&backbone);
    keylog::CKeyBackdrop backdrop(log);
    for (int32_t press = 0; press < 64; ++press) {
        const float before = backbone.m_fScale;
        CWidget* taken = nullptr;
        EXPECT_EQ(backdrop.KeyDown(taken, key), eNoError);
        if (backbone.m_fScale == before) {
            break;
        }
    }
    gCCmdTarget::SetBackboneModule(nullptr);
    return backbone.m_fScale;
}

TEST(ManualKeys, TheZoomLimitsTheManualGivesAreTheProgramsOwn) {
    const std::string html = ManualText();
    ASSERT_FALSE(html.empty()) << "the built manual";
    // Typing a zoom in the menu bar.
    EXPECT_EQ(NumberIn(html, R"(a typed zoom is held to (\d+)% to \d+%)"),
              std::round(CMenuBar::kSmallestScale * 100.0));
    EXPECT_EQ(NumberIn(html, R"(a typed zoom is held to \d+% to (\d+)%)"),
              std::round(CMenuBar::kLargestScale * 100.0));
    // The keys from 100%, as percentages to two decimals.
    const auto percent = [](float scale) { return std::round(double(scale) * 10000.0) / 100.0; };
    EXPECT_EQ(NumberIn(html, R"(<kbd>F7</kbd> goes down to ([\d.]+)%)"),
              percent(ZoomEnd(kKeyCodeF7)));
    EXPECT_EQ(NumberIn(html, R"(the value shows (\d+)%\))"),
              std::round(double(ZoomEnd(kKeyCodeF7)) * 100.0));
    EXPECT_EQ(NumberIn(html, R"(<kbd>F8</kbd> up to ([\d.]+)%)"), percent(ZoomEnd(kKeyCodeF8)));
}

TEST(ManualKeys, EveryKeyTheManualNamesIsInItsKeyTable) {
    const std::string html = ManualText();
    ASSERT_FALSE(html.empty()) << "the built manual";
    const std::optional<std::vector<SKeyRow>> table = KeyTable(html);
    ASSERT_TRUE(table) << "the manual has no <table id=\"keys\">";
    Strings listed;
    for (const SKeyRow& row : *table) {
        listed.push_back(row.key);
    }
    for (const std::string& key : KbdTexts(html)) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), key), listed.end())
            << key << " is named in the manual but not in its key table";
    }
}

TEST(ManualKeys, EveryKeyOfTheTableIsTakenAndDoesWhatItsRowSays) {
    const std::string html = ManualText();
    ASSERT_FALSE(html.empty()) << "the built manual";
    const std::optional<std::vector<SKeyRow>> table = KeyTable(html);
    ASSERT_TRUE(table) << "the manual has no <table id=\"keys\">";
    ASSERT_FALSE(table->empty());
    // The quit keys last, as in a run of the program, where they end it.
    std::vector<SKeyRow> rows = *table;
    std::stable_partition(rows.begin(), rows.end(),
                          [](const SKeyRow& row) { return !IsQuit(row); });
    for (const SKeyRow& row : rows) {
        SCOPED_TRACE(row.key + ": " + row.what);
        const std::optional<SKeyPress> press = PressOf(row.key);
        const std::optional<std::string> expected = ExpectedCall(row);
        if (!press || !expected) {
            ADD_FAILURE() << (press ? "a row that names no command of the keys"
                                    : "a key name the program has no key for");
            continue;
        }

        Strings log;
        CFakeAppServices app;
        app.m_nModifiers = press->modifiers;
        keylog::CKeyBackbone backbone(log);
        gCCmdTarget::SetBackboneModule(&backbone);
        CRecordingModule menuBar;
        keylog::CKeyBackdrop backdrop(log);
        backdrop.SetPanel(0, &menuBar);

        CWidget* taken = nullptr;
        EXPECT_EQ(backdrop.KeyDown(taken, press->code), eNoError);
        EXPECT_EQ(taken, &backdrop) << "the key is left to the window";
        // Reading the scale before a zoom is no call of its own.
        log.erase(std::remove(log.begin(), log.end(), "get scale"), log.end());
        if (expected->empty()) {
            EXPECT_TRUE(log.empty());
        } else {
            const std::string first = log.empty() ? std::string("nothing") : log.front();
            EXPECT_TRUE(first == *expected || first.rfind(*expected + " ", 0) == 0)
                << first << " is not " << *expected;
        }
        gCCmdTarget::SetBackboneModule(nullptr);
    }
}

TEST(ManualKeys, KeyNamesBecomeTheCodesTheWindowGives) {
    const struct {
        const char* text;
        uint32_t code;
        uint32_t modifiers;
    } kCases[] = {
        {"N", 'n', 0},
        {"Shift+P", 'P', kModShift},
        {"Ctrl+N", 14, 0},
        {"Shift+Ctrl+Z", 26, kModShift},
        {"Alt+F4", kKeyCodeF1 + 3, kModOption},
        {"F12", kKeyCodeF12, 0},
        {"+", '+', 0},
        {"-", '-', 0},
        {"Space", ' ', 0},
        {"Return", kKeyCodeReturn, 0},
    };
    for (const auto& c : kCases) {
        const std::optional<SKeyPress> press = PressOf(c.text);
        ASSERT_TRUE(press) << c.text;
        EXPECT_EQ(press->code, c.code) << c.text;
        EXPECT_EQ(press->modifiers, c.modifiers) << c.text;
    }
    for (const char* unknown : {"Shift", "Ctrl", "Tab", "F13", "Ctrl+1", "Meta+N"}) {
        EXPECT_FALSE(PressOf(unknown)) << unknown;
    }
}

} // namespace
