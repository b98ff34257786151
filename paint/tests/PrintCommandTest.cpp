// A print through the real programs' path, with stub lp, lpstat and zenity
// first on PATH: where it goes, what lp gets, the PDF file offered without
// a printer, and every failure shown once with the answer 0 and no
// temporary file left.

#include <sys/stat.h>

#include <cairo.h>

#include "foundation/Input.h"
#include "imaging/ImNav.h"
#include "paint/Backbone.h"
#include "paint/ChannelValue.h"
#include "paint/canvas/Canvas.h"
#include "paint/print/detail/PrintPage.h"
#include "paint/tests/PrintStubs.h"
#include "testsupport/foundation/ChildProcess.h"
#include "testsupport/foundation/FakeAppServices.h"
#include "testsupport/foundation/RecordingModule.h"
#include "testsupport/paint/StartedDocument.h"

namespace {

// Multi-byte characters in the title let the checks below see it pass unchanged into the question,
// lp's -t argument and the PDF's Title.
constexpr const char* kTitle = "\xC3\x89tude \xE2\x84\x96"
                               "2"; // "Étude №2"

// A registered backbone with a 200 x 100 painting named kTitle.
class PrintCommand : public PrintStubs {
protected:
    void SetUp() override {
        PrintStubs::SetUp();
        const gCString title = S(kTitle);
        StartDocument(backbone, ui, 200, 100, &title);
        // Stops before touching the canvas when the document could not be started.
        if (HasFatalFailure()) {
            return;
        }
        // Fills the composite so the printed page has content, then routes every question and
        // dialog to the stub zenity.
        CImNav(backbone.Canvas()->Composite()).Fill(0xFF3060C0u);
        StubZenity();
    }
    void TearDown() override {
        // Clears the page hook and both registered modules before the base tear-down, so no later
        // test keeps the cairo failure or points at this fixture's members.
        g_pPrintPageHook = nullptr;
        gCCmdTarget::SetUIModule(nullptr);
        gCCmdTarget::SetBackboneModule(nullptr);
        PrintStubs::TearDown();
    }
    // Sends the print command to the backbone, passing ui, and returns its answer, which every
    // test here expects to be 0 whether the print succeeds or fails.
    int32_t Print() { return backbone.ProcessData(eCmdPrint, &ui, 1, 1); }

    CFakeAppServices app;
    CRecordingModule ui;
    CSMKBackbone backbone;
};

// One row per machine and user set-up, with what must follow. Rows in kCases are listed by
// position, so the fields must keep this order.
struct CommandCase {
    const char* name;
    // The machine.
    const char* lpdest;  // null: unset
    const char* printer; // null: unset
    bool lp;
    const char* lpstat; // its output; null: no lpstat
    // The stub lpstat's exit status.
    int lpstatStatus;
    const char* lpError; // lp fails with this on standard error; null: it prints
    bool failCairo;
    // The user.
    bool yes;
    const char* saveAs; // the save dialog's answer; null: cancelled
    // What happens.
    const char* destination; // what lp got; null: lp did not run
    const char* question;    // a part of the question asked
    const char* alert;       // a part of the one alert; null: none
    bool saved;              // page.pdf holds the page
};

// Lets gtest name a failing case by its name rather than by its bytes.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

const char kDefault[] = "system default destination: Office\n";
const char kNoDefault[] = "no system default destination\n";

// The destination comes from LPDEST first, then PRINTER, then lpstat's default, as LpdestFirst
// (Front, not Back) and PrinterNext (Back, not Office) show. When lpstat names no default, or lp
// is missing, the question offers a PDF file. When lpstat fails or is missing, the question says
// no printer is set up and, answered no, nothing is saved.
const CommandCase kCases[] = {
    {"DefaultFromLpstat", nullptr, nullptr, true, kDefault, 0, nullptr, false, true, nullptr,
     "Office", "on Office (A4, portrait)?", nullptr, false},
    {"LpdestFirst", "Front", "Back", true, kDefault, 0, nullptr, false, true, nullptr, "Front",
     "on Front", nullptr, false},
    {"PrinterNext", nullptr, "Back", true, kDefault, 0, nullptr, false, true, nullptr, "Back",
     "on Back", nullptr, false},
    {"NoLpOffersAPdfFile", nullptr, nullptr, false, kDefault, 0, nullptr, false, true, "page.pdf",
     nullptr, "No printer is set up (lp was not found). Save the page as a PDF file?", nullptr,
     true},
    {"LpstatNamesNone", nullptr, nullptr, true, kNoDefault, 0, nullptr, false, true, "page.pdf",
     nullptr, "(there is no default printer)", nullptr, true},
    {"LpstatExitsOne", nullptr, nullptr, true, "lpstat: No destinations added.\n", 1, nullptr,
     false, false, nullptr, nullptr, "No printer is set up", nullptr, false},
    {"NoLpstat", nullptr, nullptr, true, nullptr, 0, nullptr, false, false, nullptr, nullptr,
     "No printer is set up", nullptr, false},
    {"LpFails", nullptr, nullptr, true, kDefault, 0, "lp: The printer or class does not exist.\n",
     false, true, nullptr, "Office", "on Office",
     "Printing on \xE2\x80\x9COffice\xE2\x80\x9D failed.\nlp: The printer or class does not exist.",
     false},
    {"QuestionAnsweredNo", nullptr, nullptr, true, kDefault, 0, nullptr, false, false, nullptr,
     nullptr, "on Office", nullptr, false},
    {"SaveDialogCancelled", nullptr, nullptr, false, nullptr, 0, nullptr, false, true, nullptr,
     nullptr, "Save the page as a PDF file?", nullptr, false},
    {"CairoFails", nullptr, nullptr, true, kDefault, 0, nullptr, true, true, nullptr, nullptr,
     "on Office", "could not be drawn: cairo_restore() without matching cairo_save()", false},
};

class Commands : public PrintCommand, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, WhatLpGetsAndWhatIsShown) {
    const CommandCase& c = GetParam();
    if (c.lpdest) {
        ::setenv("LPDEST", c.lpdest, 1);
    }
    if (c.printer) {
        ::setenv("PRINTER", c.printer, 1);
    }
    // Without lp on PATH the print offers a PDF file instead. With lpError, the stub lp is given a
    // message for standard error and exit status 1.
    if (c.lp) {
        StubLp();
        if (c.lpError) {
            WriteFileBytes(Posix("lp-stderr"), c.lpError);
            WriteFileBytes(Posix("lp-status"), "1");
        }
    }
    if (c.lpstat) {
        StubLpstat(c.lpstat, c.lpstatStatus);
    }
    if (c.failCairo) {
        // An unbalanced restore puts the page's context in an error state.
        g_pPrintPageHook = [](cairo_t* cr) { cairo_restore(cr); };
    }
    // The question is answered as c.yes says. The save dialog answers only when c.saveAs names a
    // file; otherwise it is cancelled.
    AnswerQuestion(c.yes);
    if (c.saveAs) {
        AnswerFile(c.saveAs);
    }

    EXPECT_EQ(Print(), 0);

    const std::vector<std::string> question = Lines("question-args.txt");
    // The stub writes the question's arguments one per line, and the third holds the question
    // text.
    ASSERT_EQ(question.size(), 3u) << "one question";
    EXPECT_NE(question[2].find(c.question), std::string::npos) << question[2];
    // When lp ran, it got -d, the destination, -t, the title, -- and a file under TMPDIR. The stub
    // read that file's mode as 600, and the file is a one-page PDF titled kTitle.
    if (c.destination) {
        EXPECT_NE(question[2].find(std::string("Print \xE2\x80\x9C") + kTitle + "\xE2\x80\x9D"),
                  std::string::npos);
        const std::vector<std::string> args = Lines("lp-args.txt");
        ASSERT_EQ(args.size(), 6u);
        EXPECT_EQ(args[0], "-d");
        EXPECT_EQ(args[1], c.destination);
        EXPECT_EQ(args[2], "-t");
        EXPECT_EQ(args[3], kTitle);
        EXPECT_EQ(args[4], "--");
        EXPECT_EQ(args[5].rfind(Posix("tmp/"), 0), 0u) << "a file under TMPDIR: " << args[5];
        EXPECT_EQ(FileBytes(Posix("lp-mode.txt")), "600\n");
        EXPECT_EQ(PdfField(Posix("lp-got.pdf"), "Pages"), "1");
        EXPECT_EQ(PdfField(Posix("lp-got.pdf"), "Title"), kTitle);
    } else {
        EXPECT_FALSE(std::filesystem::exists(Posix("lp-args.txt"))) << "lp did not run";
    }
    // Where the default came from lpstat, lpstat-lcall.txt must hold C.
    if (c.lp && c.lpstat && !c.lpdest && !c.printer) {
        EXPECT_EQ(FileBytes(Posix("lpstat-lcall.txt")), "C");
    }
    if (c.alert) {
        ASSERT_EQ(app.m_Alerts.size(), 1u);
        EXPECT_NE(app.m_Alerts[0].text.find(c.alert), std::string::npos) << app.m_Alerts[0].text;
    } else {
        // The streamed alert is evaluated only when the check fails, that is, when there is an
        // alert, so indexing it stays in range.
        EXPECT_TRUE(app.m_Alerts.empty()) << app.m_Alerts[0].text;
    }
    // A saved page went through a file dialog that filters PDF names, and it is one A4 page of 595
    // by 842 points.
    if (c.saved) {
        const std::vector<std::string> dialog = Lines("file-selection-args.txt");
        EXPECT_NE(std::find(dialog.begin(), dialog.end(),
                            "--file-filter=PDF File (*.pdf) | *.[pP][dD][fF]"),
                  dialog.end());
        EXPECT_EQ(PdfField(Posix("page.pdf"), "Pages"), "1");
        EXPECT_EQ(PdfField(Posix("page.pdf"), "Page size"), "595 x 842 pts (A4)");
    } else {
        EXPECT_FALSE(std::filesystem::exists(Posix("page.pdf")));
    }
    // Every path, failure or not, must remove its temporary file.
    EXPECT_EQ(TemporaryEntries(), 0) << "no temporary file outlives the print";
}

// Names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(Print, Commands, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The print runs in a child whose files may grow only to 1024 bytes, so writing the PDF fails
// part-way. The child exits 0 only when Print answers 0 with one alert naming page.pdf. Exit 1
// means a non-zero answer, and 10 plus the count means a wrong number of alerts. Afterwards the
// old file must be unchanged, with no temporary file and no .page.pdf-prefixed file left beside
// it.
TEST_F(PrintCommand, AFailedSaveKeepsTheOldFile) {
    const std::string old = "the page saved before";
    WriteFileBytes(Posix("page.pdf"), old);
    AnswerQuestion(true); // save as a PDF, and replace the old one
    AnswerFile("page.pdf");
    // The disk fills up part-way through the page.
    const SChildEnd end = RunInChild(
        [this] {
            if (Print() != 0) {
                return 1;
            }
            if (app.m_Alerts.size() != 1) {
                return 10 + int(app.m_Alerts.size());
            }
            return app.m_Alerts[0].text.find(Posix("page.pdf")) != std::string::npos ? 0 : 2;
        },
        SChildLimits().FileBytes(1024));
    EXPECT_EQ(end, ChildExited(0));
    EXPECT_EQ(FileBytes(Posix("page.pdf")), old);
    EXPECT_EQ(TemporaryEntries(), 0);
    for (const auto& entry : std::filesystem::directory_iterator(m_Root)) {
        EXPECT_NE(entry.path().filename().string().rfind(".page.pdf", 0), 0u)
            << "a temporary save file was left: " << entry.path();
    }
}

// The page set-up form's answer, A3 landscape, must show in the next print's question and give lp
// a 1191 by 842 point page.
TEST_F(PrintCommand, ThePageSetUpHoldsForTheNextPrint) {
    StubLp();
    StubLpstat(kDefault);
    AnswerForms("A3|Landscape");
    AnswerQuestion(true);
    EXPECT_EQ(backbone.ProcessData(eCmdPageSetup, &ui, 0, 1), 0);
    EXPECT_EQ(Print(), 0);
    EXPECT_NE(Lines("question-args.txt").back().find("(A3, landscape)?"), std::string::npos);
    EXPECT_EQ(PdfField(Posix("lp-got.pdf"), "Page size"), "1191 x 842 pts (A3)");
    EXPECT_TRUE(app.m_Alerts.empty());
}

// With TMPDIR naming a missing folder, the page cannot be written: one alert names the folder, and
// lp never runs.
TEST_F(PrintCommand, NoTemporaryFileOrAnLpThatCannotStartIsOneAlert) {
    StubLp();
    StubLpstat(kDefault);
    AnswerQuestion(true);
    // TMPDIR names a folder that is not there: no file for lp.
    ::setenv("TMPDIR", Posix("missing").c_str(), 1);
    EXPECT_EQ(Print(), 0);
    ASSERT_EQ(app.m_Alerts.size(), 1u);
    EXPECT_NE(app.m_Alerts[0].text.find("The page for \xE2\x80\x9COffice\xE2\x80\x9D could not "
                                        "be written.\n" +
                                        Posix("missing")),
              std::string::npos)
        << app.m_Alerts[0].text;
    EXPECT_FALSE(std::filesystem::exists(Posix("lp-args.txt")));

    // An lp whose interpreter is missing cannot start.
    ::setenv("TMPDIR", Posix("tmp").c_str(), 1);
    // A script whose interpreter is missing cannot be executed, so lp fails to start. The alerts
    // are cleared first so the count covers this print only.
    WriteFileBytes(Posix("bin/lp"), "#!/nonexistent/shell\n");
    app.m_Alerts.clear();
    EXPECT_EQ(Print(), 0);
    ASSERT_EQ(app.m_Alerts.size(), 1u);
    EXPECT_NE(app.m_Alerts[0].text.find("lp could not be started to print on "
                                        "\xE2\x80\x9COffice\xE2\x80\x9D."),
              std::string::npos)
        << app.m_Alerts[0].text;
    // No temporary file survives either failure.
    EXPECT_EQ(TemporaryEntries(), 0);
}

// A backbone with no document prints nothing: no question is asked and no alert is shown.
TEST_F(PrintCommand, NothingToPrintWithoutAPainting) {
    StubLp();
    StubLpstat(kDefault);
    AnswerQuestion(true);
    CSMKBackbone bare;
    EXPECT_EQ(bare.ProcessData(eCmdPrint, &ui, 1, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(Posix("question-args.txt")));
    EXPECT_TRUE(app.m_Alerts.empty());
}

} // namespace
