// The menu bar in a whole run of the program on SDL's dummy video driver,
// with the built resources, the real backbone and a scripted file dialog:
// File ▸ Quit ends the program inside the menu's click, every failed
// command chosen from a menu is shown exactly once and a cancelled one not
// at all, and the window button follows the window's size.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileIO/gCFileIO.h"
#include "foundation/Input.h"
#include "paint/Backbone.h"
#include "platform/WindowBase.h"
#include "testsupport/FileIO/ColonPath.h"
#include "testsupport/FileIO/ScriptedDialog.h"
#include "testsupport/platform/HeadlessWindow.h"
#include "testsupport/platform/InputScript.h"
#include "ui/SMKApp.h"
#include "ui/SMKBackdrop.h"
#include "ui/boxes/NewFile.h"
#include "ui/menus/SMKMenu.h"
#include "ui/panels/MenuBar.h"
#include "ui/panels/TracePicker.h"
#include "ui/tests/ProgramRun.h"
#include "widgets/ImWidget.h"

namespace {

namespace fs = std::filesystem;

// The program with its alerts written down.
class CAlertedApp : public CSMKApp {
public:
    // The title is dropped and no alert is drawn. Each alert's text is appended, so the tests
    // count alerts by the size of m_aAlerts and clear it before each case.
    void ShowAlert(std::string_view, std::string_view text) override {
        m_aAlerts.emplace_back(text);
    }
    // Set before InitServices and InitResFile, so the program finds its resources in the build
    // tree instead of an installed location.
    void SetAppRoot(const gCString& root) { m_AppRoot = root; }
    std::vector<std::string> m_aAlerts;
};

// Files written in the run can grow no larger than this while it lives:
// a longer write fails as a full disk makes it fail.
class CFileSizeLimit {
public:
    // SIGXFSZ is ignored first, so a write past the limit fails with an error the code can report
    // instead of killing the test process. Only the soft limit changes; the hard limit kept in
    // m_Old stays as it was.
    explicit CFileSizeLimit(rlim_t bytes) {
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limited = m_Old;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is restored before the old handler, so no write in between can raise the signal
    // against a handler that would end the process.
    ~CFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    // The whole limit as it stood, hard limit included, so the destructor puts back exactly what
    // the constructor found.
    rlimit m_Old{};
    void (*m_OldHandler)(int) = nullptr;
};

// Each test runs its own program against a fresh temporary folder that serves as the config home.
// The program is set up to the point where the menu bar exists, and TearDown puts the environment
// back as it was.
class MenuBarRun : public HeadlessWindow {
protected:
    void SetUp() override {
        HeadlessWindow::SetUp();
        // mkdtemp replaces the X's in place, so after the call pattern holds the name of the
        // folder it made.
        char pattern[] = "/tmp/daublin-menu-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        // m_fHadConfig tells an unset variable from one set to an empty string, so TearDown can
        // restore the first with unsetenv and the second with setenv.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            m_OldConfig = old;
            m_fHadConfig = true;
        }
        ::setenv("XDG_CONFIG_HOME", (m_Folder + "/cfg").c_str(), 1);
        // Not a first run: no welcome box.
        fs::create_directories(m_Folder + "/cfg/daublin");
        std::ofstream(m_Folder + "/cfg/daublin/Daublin.prs").flush();
        program = std::make_unique<CAlertedApp>();
        gCString root;
        // The root is the colon form of the resource folder's parent; the test stops if that
        // conversion fails.
        ASSERT_TRUE(ColonFolder(fs::path(DAUBLIN_RESOURCE_DIR).parent_path().string(), root));
        program->SetAppRoot(root);
        // Each step must return eNoError before the next is tried; a failing ASSERT ends SetUp,
        // and the test body is then skipped.
        ASSERT_EQ(program->InitServices(), eNoError);
        ASSERT_EQ(program->InitResFile(), eNoError);
        gCString none;
        ASSERT_EQ(program->Initialize(none), eNoError);
        Focus();
        CInputScript(*program).Run(); // what the window had waiting
        // A menu bar here means the backdrop is a CSMKBackdrop and was built by Initialize.
        ASSERT_NE(Bar(), nullptr);
    }
    void TearDown() override {
        // A test that quits through the menu has already cleared m_pMainWnd, so only a program
        // still running is ended here, through CAppMac's own DoSystemQuit.
        if (CAppBase::m_pMainWnd) {
            program->CAppMac::DoSystemQuit();
        }
        // The program goes before HeadlessWindow::TearDown, while the headless video it was built
        // on still stands.
        program.reset();
        HeadlessWindow::TearDown();
        if (m_fHadConfig) {
            ::setenv("XDG_CONFIG_HOME", m_OldConfig.c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        std::error_code ec;
        // The error_code form keeps a failing removal from throwing out of TearDown.
        fs::remove_all(m_Folder, ec);
    }

    // Null both when there is no window and when the window's backdrop is not a CSMKBackdrop.
    CSMKBackdrop* Backdrop() const {
        return CWindowBase::m_pThis
                   ? dynamic_cast<CSMKBackdrop*>(CWindowBase::m_pThis->GetBackdrop())
                   : nullptr;
    }
    CMenuBar* Bar() const { return Backdrop() ? Backdrop()->MenuBar() : nullptr; }
    // The widget's own rectangle is mapped into backdrop coordinates and halved with integer
    // division: left 10 and right 21 give x 15.
    gCPoint CentreOf(CWidget* w) const {
        gCRect r(0, 0, w->Width(), w->Height());
        w->LocalToBackdrop(r);
        return gCPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ClickOn(CWidget* w) {
        const gCPoint at = CentreOf(w);
        // The pointer moves onto the spot before the click, as it would under a hand.
        CInputScript(*program).Move(at).Click(at).Run();
    }
    // The menu's row chosen as a hand does: the title clicked, then the row.
    void Choose(int32_t menu, int32_t row) {
        ClickOn(Bar()->Title(menu));
        // An ASSERT inside a void helper returns only from Choose; the calling test goes on with
        // its next line.
        ASSERT_TRUE(Bar()->Menu(menu)->IsShown());
        ClickOn(Bar()->Menu(menu)->Row(row));
    }
    int32_t WindowImage() {
        auto* icon = dynamic_cast<CImWidget*>(
            Bar()->Content()->FindByID(CMenuBar::kWindowButtonID)->Child(0));
        return icon ? icon->ImageIndex() : -1;
    }

    std::string m_Folder;
    std::string m_OldConfig;
    bool m_fHadConfig = false;
    std::unique_ptr<CAlertedApp> program;
};

TEST_F(MenuBarRun, FileQuitOnAnUnmodifiedPaintingEndsTheProgramInsideTheClick) {
    // An unmodified painting gives Quit nothing to ask, so the window can go within the click.
    ASSERT_EQ(CSMKBackbone::Registered()->Modified(), 0);
    Choose(CMenuBar::eFileMenu, 8);
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr) << "the window went inside the menu's click";
    EXPECT_EQ(gCCmdTarget::UIModule(), nullptr);
    program->DoSystemQuit(); // the platform's last call, after the loop
    EXPECT_TRUE(program->m_aAlerts.empty());
}

TEST_F(MenuBarRun, AFailedCommandIsShownOnceAndACancelledOneNotAtAll) {
    const std::string regular = m_Folder + "/regular";
    std::ofstream(regular) << "a file, not a folder";
    const struct {
        const char* name;
        int32_t row;
        std::string answer; // empty: the dialog is cancelled
        bool limitWrites;
        size_t alerts;
    } kCases[] = {
        {"save as into a folder that does not exist", 3, m_Folder + "/missing/Harbour.ptg", false,
         1},
        {"save as cancelled", 3, "", false, 0},
        {"export with a failing write", 5, m_Folder + "/out.png", true, 1},
        {"export where no file can be made", 5, regular + "/out.png", false, 1},
        {"export cancelled", 5, "", false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        program->m_aAlerts.clear();
        CScriptedDialog dialog;
        if (!c.answer.empty()) {
            dialog.answers.push_back({eNoError, c.answer});
        }
        {
            // Inside its own block, the limit is lifted as soon as the choice returns, before the
            // checks and before the next case's writes.
            std::unique_ptr<CFileSizeLimit> limit;
            if (c.limitWrites) {
                // 1000 bytes, so the exported image's write fails partway, as on a full disk.
                limit = std::make_unique<CFileSizeLimit>(1000);
            }
            Choose(CMenuBar::eFileMenu, c.row);
        }
        // Each case asks the dialog exactly once, the cancelled ones included.
        EXPECT_EQ(dialog.requests.size(), 1u);
        EXPECT_EQ(program->m_aAlerts.size(), c.alerts);
        // After a failed or cancelled command the program is still running, no modal box is left
        // open and the File menu is closed.
        ASSERT_NE(CAppBase::m_pMainWnd, nullptr);
        EXPECT_EQ(Backdrop()->ModalCount(), 0);
        EXPECT_FALSE(Bar()->Menu(CMenuBar::eFileMenu)->IsShown());
    }
    std::error_code ec;
    // The failing-write case used this same path, so its partial file must be gone by the end of
    // the run.
    EXPECT_FALSE(fs::exists(m_Folder + "/out.png", ec)) << "no half-written export is left";
}

TEST_F(MenuBarRun, OpeningADamagedFileIsShownOnce) {
    const std::string damaged = m_Folder + "/Damaged.ptg";
    std::ofstream(damaged) << "not a painting";
    CScriptedDialog dialog;
    dialog.answers.push_back({eNoError, damaged});
    Choose(CMenuBar::eFileMenu, 1);
    EXPECT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(program->m_aAlerts.size(), 1u);
}

// With neither zenity nor kdialog on PATH, every way of asking for a file
// to open shows the one alert of the dialog that could not run, naming
// what to install, and nothing more: File ▸ Open, File ▸ Import, the new
// painting's tracing image and the tracing picker's.
TEST_F(MenuBarRun, AnOpenDialogWithoutADialogProgramIsShownOnce) {
    // PATH holds only this empty folder, so no dialog program can be found on it.
    fs::create_directories(m_Folder + "/bin");
    const CEnvironment path("PATH", (m_Folder + "/bin").c_str()); // an empty folder
    // One key is sent to the program and the script is run at once.
    const auto key = [&](uint32_t k) { CInputScript(*program).Key(k).Run(); };
    const struct {
        const char* name;
        std::function<void()> ask;
    } kCases[] = {
        {"File > Open", [&] { Choose(CMenuBar::eFileMenu, 1); }},
        {"File > Import", [&] { Choose(CMenuBar::eFileMenu, 4); }},
        {"the new painting's tracing image",
         [&] {
             Choose(CMenuBar::eFileMenu, 0);
             CWidget* panel = Backdrop()->NewFile()->Root();
             ASSERT_NE(panel, nullptr);
             // The tracing button asks for a file, which fails the same way as the menu rows.
             ClickOn(panel->FindByID(CNewFile::kTracingButtonID));
             key(kKeyCodeEscape); // the width field gives the key up
             key(kKeyCodeEscape); // the panel closes
             EXPECT_EQ(Backdrop()->NewFile()->Root(), nullptr);
         }},
        {"the tracing picker",
         [&] { EXPECT_EQ(Backdrop()->TracePicker()->LoadTracingPaper(), eNoError); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        program->m_aAlerts.clear();
        c.ask();
        // The alert count must be exactly one, so a second alert from the same failure fails the
        // case.
        ASSERT_EQ(program->m_aAlerts.size(), 1u);
        EXPECT_NE(program->m_aAlerts[0].find("Install zenity (or kdialog)"), std::string::npos)
            << program->m_aAlerts[0];
        ASSERT_NE(CAppBase::m_pMainWnd, nullptr);
        EXPECT_EQ(Backdrop()->ModalCount(), 0);
    }
}

// Help ▸ Help with no opener to start: one alert, naming the manual's path.
TEST_F(MenuBarRun, HelpThatCannotBeOpenedIsShownOnceWithTheManualsPath) {
    // The launcher reports failure on every call while noOpener lives; its destructor passes
    // nullptr to SetLauncher.
    struct SNoOpener {
        SNoOpener() {
            gCFileIO::SetLauncher([](const std::vector<std::string>&) { return false; });
        }
        ~SNoOpener() { gCFileIO::SetLauncher(nullptr); }
    } noOpener;
    Choose(CMenuBar::eHelpMenu, 0);
    ASSERT_EQ(program->m_aAlerts.size(), 1u);
    const std::string manual =
        fs::path(DAUBLIN_RESOURCE_DIR).parent_path().string() + "/Resources/Manual/index.html";
    // The manual's path must follow a newline, so it sits at the start of a line of the alert.
    EXPECT_NE(program->m_aAlerts[0].find("\n" + manual), std::string::npos)
        << program->m_aAlerts[0];
    ASSERT_NE(CAppBase::m_pMainWnd, nullptr);
    EXPECT_FALSE(Bar()->Menu(CMenuBar::eHelpMenu)->IsShown());
}

TEST_F(MenuBarRun, TheWindowButtonFollowsTheWindowsSize) {
    CWindowBase* window = CAppBase::m_pMainWnd.get();
    CWidget* button = Bar()->Content()->FindByID(CMenuBar::kWindowButtonID);
    ASSERT_NE(button, nullptr);
    // The first check is made before any key or click, so the button's image must already match
    // the window's size at startup.
    EXPECT_EQ(WindowImage(),
              window->IsFullScreen() ? CMenuBar::kFullScreenImage : CMenuBar::kWindowImage)
        << "the button shows the window's size from the start";
    // '+' fills the screen and '-' returns to a window; the button's image must change with each.
    CInputScript(*program).Key('+').Run();
    EXPECT_EQ(window->IsFullScreen(), 1);
    EXPECT_EQ(WindowImage(), CMenuBar::kFullScreenImage);
    CInputScript(*program).Key('-').Run();
    EXPECT_EQ(window->IsFullScreen(), 0);
    EXPECT_EQ(window->IsOSMenuHidden(), 1) << "a window leaves the covering setting";
    EXPECT_EQ(WindowImage(), CMenuBar::kWindowImage) << "the - key updates the button too";

    ClickOn(button);
    EXPECT_EQ(window->IsFullScreen(), 1);
    EXPECT_EQ(window->IsOSMenuHidden(), 1);
    EXPECT_EQ(WindowImage(), CMenuBar::kFullScreenImage);
    // The click rebuilds the button, so the earlier pointer is not used again.
    button = Bar()->Content()->FindByID(CMenuBar::kWindowButtonID); // placed anew
    ClickOn(button);
    EXPECT_EQ(window->IsFullScreen(), 0);
    EXPECT_EQ(window->IsOSMenuHidden(), 0) << "the button shows the desktop's panels itself";
    EXPECT_EQ(WindowImage(), CMenuBar::kWindowImage);
    // Leaving full screen through the button brings the backdrop back to 1024 by 768.
    EXPECT_EQ(Backdrop()->Width(), 1024);
    EXPECT_EQ(Backdrop()->Height(), 768);

    // Setting the state directly changes the image without regard to the window.
    EXPECT_EQ(Bar()->UpdateWindowButtonState(1), eNoError);
    EXPECT_EQ(WindowImage(), CMenuBar::kFullScreenImage);
    EXPECT_EQ(Bar()->UpdateWindowButtonState(0), eNoError);
    EXPECT_EQ(WindowImage(), CMenuBar::kWindowImage);
    EXPECT_TRUE(program->m_aAlerts.empty());
}

TEST_F(MenuBarRun, TheEditRowSaysWhetherFullScreenCoversTheDesktopsPanels) {
    CWindowBase* window = CAppBase::m_pMainWnd.get();
    CSMKMenu* edit = Bar()->Menu(CMenuBar::eEditMenu);
    CInputScript(*program).Key('+').Run();
    // Covered, the backdrop has the full 1024; uncovered, it loses kMenuBar for the desktop's
    // panels.
    const auto height = [](int32_t covered) { return covered ? 1024 : 1024 - kMenuBar; };
    // Two turns flip the setting and flip it back, so each starting state is tested and the
    // program ends as it began.
    for (int32_t turn = 0; turn < 2; ++turn) {
        const int32_t covered = window->IsOSMenuHidden();
        EXPECT_EQ(Backdrop()->Height(), height(covered));
        ClickOn(Bar()->Title(CMenuBar::eEditMenu));
        // Row 4 of the Edit menu is ticked exactly when the panels are covered.
        EXPECT_EQ(edit->Ticked(4), covered == 1) << "the row shows how it stands";
        ClickOn(edit->Row(4));
        EXPECT_EQ(window->IsOSMenuHidden(), covered ? 0 : 1);
        EXPECT_EQ(Backdrop()->Height(), height(!covered)) << "full screen follows at once";
    }
    EXPECT_TRUE(program->m_aAlerts.empty());
}

} // namespace
