// The application's start-up and quitting on SDL's dummy video driver, with
// the built resource file and string table, a backbone that records what
// reaches it, and the alerts recorded instead of shown.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "FileIO/VolumeTable.h"
#include "foundation/MessageIds.h"
#include "foundation/Utf8.h"
#include "foundation/gCMemory.h"
#include "paint/Backbone.h"
#include "paint/ChannelValue.h"
#include "paint/project/ProjectInfo.h"
#include "platform/WindowBase.h"
#include "testsupport/FileIO/ColonPath.h"
#include "testsupport/platform/HeadlessWindow.h"
#include "testsupport/platform/InputScript.h"
#include "ui/SMKApp.h"
#include "ui/SMKBackdrop.h"
#include "ui/SMKSound.h"
#include "ui/boxes/SavePrompt.h"

namespace {

// A real backbone that records every id, the project information of new
// paintings and loads, and answers the ids a test scripts.
class CRecordingBackbone : public CSMKBackbone {
public:
    // One record per new-project or load-project id, with the project's size and name copied out
    // of the info at the moment the id arrived; redrawPrevented holds -1 when the UI module is not
    // a backdrop.
    struct SProject {
        uint32_t id;
        const void* sender;
        int32_t width, height;
        std::string name;
        int32_t redrawPrevented;
    };

    // Every id is recorded before anything else, so m_aIds keeps the full order of traffic,
    // including ids answered here. Ids not answered here fall through to the real backbone, so a
    // painting is still made or loaded as usual.
    int32_t ProcessData(uint32_t id, const void* sender, int64_t value, int32_t set) override {
        m_aIds.push_back(id);
        if (id == eCmdNewProject || id == eCmdLoadProject) {
            // The value carries a pointer to the project info; its fields are copied rather than
            // the pointer kept.
            const CProjectInfo* info = ChannelPointer<CProjectInfo>(value);
            CSMKBackdrop* backdrop = dynamic_cast<CSMKBackdrop*>(gCCmdTarget::UIModule());
            m_aProjects.push_back({id, sender, info->m_nWidth, info->m_nHeight,
                                   gStringToUtf8(info->m_Name),
                                   backdrop ? backdrop->RedrawPrevented() : -1});
            // A nonzero scripted load answer replaces the real load; the attempt was already
            // recorded above, so tests still see it.
            if (id == eCmdLoadProject && m_nLoadAnswer) {
                return m_nLoadAnswer;
            }
        }
        // Only reads of the modified flag (set == 0) are answered here; writes go on to the base
        // backbone.
        if (id == eCmdModified && !set) {
            if (m_nModifiedAnswer) {
                return m_nModifiedAnswer;
            }
            // One failing read after a countdown. With m_nGoodModifiedReads = 1, the first read
            // answers and leaves 0; the second sees 0, drops to -1 and fails; later reads fail the
            // >= 0 test and answer normally again.
            if (m_nGoodModifiedReads >= 0 && m_nGoodModifiedReads-- == 0) {
                return eFileReadWriteError;
            }
            *ChannelPointer<int32_t>(value) = m_fModified;
            return 0;
        }
        // A nonzero answer here makes the interface set-up's tool selection fail.
        if (id == eCmdSelectTool && m_nSelectAnswer) {
            return m_nSelectAnswer;
        }
        return CSMKBackbone::ProcessData(id, sender, value, set);
    }

    // Every id received, in arrival order.
    std::vector<uint32_t> m_aIds;
    std::vector<SProject> m_aProjects;
    // Zero lets loads reach the real backbone.
    int32_t m_nLoadAnswer = 0;
    int32_t m_fModified = 0;
    // When nonzero, this answers every read of the modified flag, ahead of the countdown and
    // m_fModified.
    int32_t m_nModifiedAnswer = 0;
    // Reads of the modified flag that answer before the rest fail; -1 for
    // all.
    int32_t m_nGoodModifiedReads = -1;
    int32_t m_nSelectAnswer = 0;
};

// The application with the recording backbone and recorded alerts.
class CStartApp : public CSMKApp {
public:
    // Only the text is kept; the title is dropped. Details() later splits the text at its first
    // newline.
    void ShowAlert(std::string_view, std::string_view text) override {
        m_aAlerts.emplace_back(text);
    }
    // The answers are copied here because the backbone only exists once the start creates it, so
    // tests set them on the application before calling Start. If allocation fails, null is
    // returned and m_pRecording stays null.
    CSMKBackbone* NewBackbone() override {
        m_pRecording = new (std::nothrow) CRecordingBackbone;
        if (m_pRecording) {
            m_pRecording->m_nLoadAnswer = m_nLoadAnswer;
            m_pRecording->m_nSelectAnswer = m_nSelectAnswer;
        }
        return m_pRecording;
    }
    void SetAppRoot(const gCString& root) { m_AppRoot = root; }
    // Lets a test point the resource lookup at a folder that does not exist.
    void SetResFolder(const char16_t* folder) { SetName(m_ResFolder, folder); }

    CRecordingBackbone* m_pRecording = nullptr;
    std::vector<std::string> m_aAlerts;
    int32_t m_nLoadAnswer = 0;
    int32_t m_nSelectAnswer = 0;
};

// A failed conversion is only a non-fatal expectation; the test goes on with whatever s holds.
gCString Text(const char* utf8) {
    gCString s;
    EXPECT_EQ(gStringFromUtf8(s, utf8), eNoError);
    return s;
}

// The headless screen and clock, with the program's application object in
// place of the fixture's own (made after it, gone before it).
class StartUp : public HeadlessWindow {
protected:
    // The configuration variable is changed before the application object is made and its services
    // started. mkdtemp replaces the XXXXXX in place, so pattern then names the new folder. The old
    // value is kept so TearDown can restore it or unset it.
    void SetUp() override {
        HeadlessWindow::SetUp();
        // A preferences folder of its own with an empty file: the quits
        // write their settings there, never into the next test's start.
        char pattern[] = "/tmp/daublin-startup-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_ConfigFolder = pattern;
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            m_OldConfig = old;
        }
        std::filesystem::create_directories(m_ConfigFolder + "/daublin");
        // The temporary stream creates the empty file and closes it at the end of the statement.
        std::ofstream(m_ConfigFolder + "/daublin/Daublin.prs").flush();
        ASSERT_EQ(::setenv("XDG_CONFIG_HOME", m_ConfigFolder.c_str(), 1), 0);
        program = std::make_unique<CStartApp>();
        // The built program's folder holds the Resources folder.
        gCString root;
        // The resource directory given at build time sits inside the program's folder; its parent
        // is turned into a colon path for the application root.
        ASSERT_TRUE(
            ColonFolder(std::filesystem::path(DAUBLIN_RESOURCE_DIR).parent_path().string(), root));
        program->SetAppRoot(root);
        ASSERT_EQ(program->InitServices(), eNoError);
    }
    // Safe to call twice, as the start-path test does: the quit runs only while a main window
    // exists. The qualified call runs CAppMac's own DoSystemQuit, not any override in the
    // application classes. The application is destroyed before the headless window's teardown, and
    // the checks confirm that the backdrop and backbone unregistered themselves. Removal errors
    // are swallowed through the error_code.
    void TearDown() override {
        if (CAppBase::m_pMainWnd) {
            program->CAppMac::DoSystemQuit();
        }
        program.reset();
        EXPECT_EQ(gCCmdTarget::UIModule(), nullptr);
        EXPECT_EQ(CSMKBackbone::Registered(), nullptr);
        HeadlessWindow::TearDown();
        if (m_OldConfig) {
            ::setenv("XDG_CONFIG_HOME", m_OldConfig->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        std::error_code ec;
        std::filesystem::remove_all(m_ConfigFolder, ec);
    }

    // The resource file must be loaded before Initialize; if loading it fails, Initialize is never
    // called.
    error Start(const char* path) {
        if (error e = program->InitResFile()) {
            return e;
        }
        return program->Initialize(Text(path));
    }
    // Null when there is no window, or when its backdrop is not a CSMKBackdrop.
    CSMKBackdrop* Backdrop() const {
        return CWindowBase::m_pThis
                   ? dynamic_cast<CSMKBackdrop*>(CWindowBase::m_pThis->GetBackdrop())
                   : nullptr;
    }
    // The detail lines of the alerts, in order.
    std::vector<std::string> Details() const {
        // An alert without a newline gives an empty detail; otherwise everything after the first
        // newline is kept, so a detail spanning several lines stays joined.
        std::vector<std::string> out;
        for (const std::string& alert : program->m_aAlerts) {
            const size_t lf = alert.find('\n');
            out.push_back(lf == std::string::npos ? std::string() : alert.substr(lf + 1));
        }
        return out;
    }
    std::string TableText(uint32_t id) const {
        return gStringToUtf8(program->GetStringTable()->GetString(id, 0));
    }

    std::unique_ptr<CStartApp> program;
    std::string m_ConfigFolder;
    std::optional<std::string> m_OldConfig;
};

// The new painting is sent by the application itself, not by the backdrop. The canvas origin is
// the backdrop centre minus half the painting, in integer division: a 1001-wide backdrop with a
// 901-wide painting gives 500 - 450 = 50.
TEST_F(StartUp, ANewPaintingOfNinetyPercentIsShownCentred) {
    ASSERT_EQ(Start(""), eNoError);
    CSMKBackdrop* backdrop = Backdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(gCCmdTarget::UIModule(), backdrop);
    // The interface set-up loaded the sounds.
    EXPECT_EQ(backdrop->InterfaceSounds().SoundCount(), CSMKSound::kSoundCount);
    CRecordingBackbone* backbone = program->m_pRecording;
    ASSERT_NE(backbone, nullptr);
    EXPECT_EQ(CSMKBackbone::Registered(), backbone);
    ASSERT_FALSE(backbone->m_aIds.empty());
    EXPECT_EQ(backbone->m_aIds[0], eCmdInitBackbone);
    ASSERT_EQ(backbone->m_aProjects.size(), 1u);
    const CRecordingBackbone::SProject& made = backbone->m_aProjects[0];
    EXPECT_EQ(made.id, eCmdNewProject);
    EXPECT_EQ(made.sender, program.get());
    const gCPoint size = CSMKApp::NewProjectSize(backdrop->Width(), backdrop->Height());
    EXPECT_EQ(made.width, size.x);
    EXPECT_EQ(made.height, size.y);
    EXPECT_EQ(made.name, TableText(0xB2D05E03));
    CWidget* canvas = backdrop->CanvasWidget();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Visible(), 1);
    EXPECT_EQ(canvas->Rect().left, backdrop->Width() / 2 - size.x / 2);
    EXPECT_EQ(canvas->Rect().top, backdrop->Height() / 2 - size.y / 2);
    EXPECT_EQ(program->IsHeartbeatRunning(), 1);
    EXPECT_TRUE(program->m_aAlerts.empty());
}

// The quoted path also loads, so the quotes are stripped; ".PTG" makes a new painting, so the
// extension match is case-sensitive.
TEST_F(StartUp, AStartPathLoadsOnlyWhenItEndsInPtg) {
    // The platform hands the start document over as a colon path.
    const struct {
        const char* path;
        uint32_t id;
    } kCases[] = {
        {"Root:tmp:x.ptg", eCmdLoadProject},
        {"\"Root:tmp:x.ptg\"", eCmdLoadProject},
        {"Root:tmp:x.PTG", eCmdNewProject},
        {"Root:tmp:x.png", eCmdNewProject},
        {"", eCmdNewProject},
    };
    for (const auto& c : kCases) {
        // Each case starts from a fresh application and preferences folder; the fixture's own
        // TearDown cleans up after the last case.
        TearDown();
        SetUp();
        const error e = Start(c.path);
        CRecordingBackbone* backbone = program->m_pRecording;
        ASSERT_NE(backbone, nullptr) << c.path;
        ASSERT_FALSE(backbone->m_aProjects.empty()) << c.path;
        EXPECT_EQ(backbone->m_aProjects[0].id, c.id) << c.path;
        // A load is sent by the backdrop with redraw prevented while it runs, and redraw is
        // allowed again afterwards. /tmp/x.ptg does not exist, so the load fails, its alert names
        // the POSIX path, a second, new project follows, and Start still succeeds.
        if (c.id == eCmdLoadProject) {
            EXPECT_EQ(backbone->m_aProjects[0].name, "x") << c.path;
            EXPECT_EQ(backbone->m_aProjects[0].sender, Backdrop()) << c.path;
            EXPECT_EQ(backbone->m_aProjects[0].redrawPrevented, 1) << c.path;
            EXPECT_EQ(Backdrop()->RedrawPrevented(), 0) << c.path;
            // There is no such file: it is named as File > Open names it,
            // and a new painting follows.
            EXPECT_EQ(e, eNoError) << c.path;
            ASSERT_EQ(backbone->m_aProjects.size(), 2u) << c.path;
            EXPECT_EQ(backbone->m_aProjects[1].id, uint32_t(eCmdNewProject)) << c.path;
            // The whole alert has three lines: the error's message, the table text and the path.
            EXPECT_EQ(Details(), std::vector<std::string>{TableText(0xB2D05E0C) + "\n/tmp/x.ptg"})
                << c.path;
            EXPECT_EQ(program->IsHeartbeatRunning(), 1) << c.path;
        } else {
            EXPECT_EQ(e, eNoError) << c.path;
            EXPECT_EQ(program->IsHeartbeatRunning(), 1) << c.path;
        }
    }
}

// A project file of a blank painting of that size, as the backbone writes
// its first blocks.
std::string ProjectBytes(const char16_t* appName, uint32_t width, uint32_t height) {
    std::string b;
    // Low byte first.
    auto unit = [&](char16_t c) {
        b.push_back(char(c & 0xFF));
        b.push_back(char(c >> 8));
    };
    // Writes the lowest `bytes` bytes of v, low byte first; higher bytes are dropped.
    auto word = [&](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            b.push_back(char(uint8_t(v >> (8 * i))));
        }
    };
    for (const char16_t* line : {u"Quillon Works Project file. ", appName}) {
        for (const char16_t* c = line; *c; ++c) {
            unit(*c);
        }
        unit(u'\n');
        unit(u'\r');
    }
    word(0x00010000, 4);
    word(0xFF003002u, 4);
    // This equals the 12 bytes written after it: two 2-byte units plus the 4-byte width and the
    // 4-byte height.
    word(2 + 2 + 8, 8);
    unit(u'p');
    unit(0);
    word(width, 4);
    word(height, 4);
    return b;
}

// A folder of its own under /tmp, named on the default volume.
class StartUpWithProject : public StartUp {
protected:
    // The base set-up runs first, so the application exists before the file is written. The POSIX
    // path of the 300 by 200 project is turned into a colon path, then into UTF-8 for Start.
    void SetUp() override {
        StartUp::SetUp();
        char pattern[] = "/tmp/daublin-start-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        std::ofstream(m_Folder + "/p.ptg", std::ios::binary) << ProjectBytes(u"Daublin", 300, 200);
        std::u16string colon;
        ASSERT_EQ(gCVolumeTable::PosixToColon(m_Folder + "/p.ptg", colon), eNoError);
        m_Path = gStringToUtf8(MakeText(colon));
    }
    // The application quits before its folder is removed.
    void TearDown() override {
        StartUp::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    static gCString MakeText(const std::u16string& units) {
        gCString s;
        EXPECT_EQ(s.CopyStringFromBuffer(units.data(), int32_t(units.size())), eNoError);
        return s;
    }
    // Reads the whole file; the result is empty if the file is missing.
    std::string FileBytes() const {
        std::ifstream in(m_Folder + "/p.ptg", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string m_Folder;
    std::string m_Path;
};

// The size in the file's header blocks becomes the canvas size, and the name is the file name
// without its extension.
TEST_F(StartUpWithProject, AProjectPathOpensThePainting) {
    ASSERT_EQ(Start(m_Path.c_str()), eNoError);
    EXPECT_EQ(program->IsHeartbeatRunning(), 1);
    CSMKBackbone* backbone = program->m_pRecording;
    ASSERT_NE(backbone, nullptr);
    EXPECT_EQ(backbone->ProjectInfo().m_nWidth, 300);
    EXPECT_EQ(gStringToUtf8(backbone->ProjectInfo().m_Name), "p");
    EXPECT_EQ(backbone->Modified(), 0);
    CWidget* canvas = Backdrop()->CanvasWidget();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Visible(), 1);
    EXPECT_EQ(canvas->Width(), 300);
    EXPECT_EQ(canvas->Height(), 200);
    EXPECT_TRUE(program->m_aAlerts.empty());
}

TEST_F(StartUpWithProject, TheSaveKeyWritesTheProjectAndAFailureIsShown) {
    ASSERT_EQ(Start(m_Path.c_str()), eNoError);
    CSMKBackbone* backbone = program->m_pRecording;
    ASSERT_NE(backbone, nullptr);
    const std::string previous = FileBytes();
    // Runs the input left waiting from the start, so it does not mix with the scripted keys.
    Focus();
    CInputScript(*program).Run(); // what the window had waiting

    // Memory refused to the encoder: the alert comes, the file stays.
    ASSERT_EQ(backbone->ProcessData(eCmdMarkModified, this, 0, 1), 0);
    {
        // Any request over 16384 bytes fails. The allocator is reset right after the key, so the
        // checks below allocate normally.
        gCMemory::m_pAllocProc = [](size_t size) {
            return size > 16384 ? nullptr : gCMemory::MallocProc(size);
        };
        CInputScript(*program).Key('s').Run();
        gCMemory::ResetProcs();
    }
    EXPECT_EQ(program->m_aAlerts,
              std::vector<std::string>{std::string(ErrorMessage(eOutOfMemory)) + "\n" +
                                       TableText(0xB2D05E43) + "\n" + m_Folder + "/p.ptg"})
        << "told as memory, with what failed and the file";
    EXPECT_EQ(FileBytes(), previous);
    EXPECT_EQ(backbone->Modified(), 1);

    // Then s, S and Ctrl-S save it in place, without a dialog.
    for (uint32_t key : {uint32_t('s'), uint32_t('S'), uint32_t(19)}) {
        ASSERT_EQ(backbone->ProcessData(eCmdMarkModified, this, 0, 1), 0);
        CInputScript(*program).Key(key).Run();
        EXPECT_EQ(backbone->Modified(), 0) << key;
        EXPECT_NE(FileBytes(), previous) << "the painting's layers are written too";
    }
    // Only the out-of-memory alert was raised; the three successful saves added none.
    EXPECT_EQ(program->m_aAlerts.size(), 1u);
}

TEST_F(StartUp, AFailedLoadIsNamedThenANewPaintingStarts) {
    // The load is answered as eFileNotFound without touching the disk. The alert's first line is
    // that error's message.
    program->m_nLoadAnswer = eFileNotFound;
    EXPECT_EQ(Start("Root:tmp:x.ptg"), eNoError);
    EXPECT_EQ(program->IsHeartbeatRunning(), 1);
    ASSERT_EQ(program->m_aAlerts.size(), 1u);
    EXPECT_EQ(program->m_aAlerts[0],
              "A file could not be located.\n" + TableText(0xB2D05E0C) + "\n/tmp/x.ptg");
    CRecordingBackbone* backbone = program->m_pRecording;
    ASSERT_EQ(backbone->m_aProjects.size(), 2u);
    EXPECT_EQ(backbone->m_aProjects[1].id, uint32_t(eCmdNewProject));
    EXPECT_EQ(backbone->m_aProjects[1].width,
              CSMKApp::NewProjectSize(Backdrop()->Width(), Backdrop()->Height()).x);
    EXPECT_EQ(backbone->m_aProjects[1].name, TableText(0xB2D05E03));
}

TEST_F(StartUp, AFailedInterfaceSetUpFailsTheWindowWithItsAlert) {
    // Interface set-up fails at tool selection, and that error becomes Start's result.
    program->m_nSelectAnswer = eCreateFailed;
    EXPECT_EQ(Start(""), eCreateFailed);
    EXPECT_EQ(Details(), std::vector<std::string>{"Error creating a new Daublin window."});
}

TEST_F(StartUp, WithoutTheBackdropResourceTheStartFailsWithItsAlert) {
    // Without the resource folder there is no backdrop, and the start stops before NewBackbone is
    // ever called.
    program->SetResFolder(u"NoSuchFolder");
    const error e = Start("");
    EXPECT_NE(e, eNoError);
    EXPECT_EQ(Details(),
              std::vector<std::string>{"Error getting Daublin Backdrop from resources."});
    EXPECT_EQ(program->m_pRecording, nullptr) << "no backbone before the backdrop";
}

TEST_F(StartUp, AQuitWithAnUnmodifiedPaintingQuitsWithoutAnAlert) {
    ASSERT_EQ(Start(""), eNoError);
    program->DoSystemQuit();
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
    EXPECT_EQ(gCCmdTarget::UIModule(), nullptr) << "the backdrop went with its window";
    EXPECT_TRUE(program->m_aAlerts.empty());
    // The platform's last call, after the loop: only quits.
    const size_t heard = program->m_pRecording->m_aIds.size();
    program->DoSystemQuit();
    EXPECT_EQ(program->m_pRecording->m_aIds.size(), heard);
    EXPECT_TRUE(program->m_aAlerts.empty());
}

TEST_F(StartUp, AModifiedPaintingRaisesThePromptOnceAndKeepsRunning) {
    ASSERT_EQ(Start(""), eNoError);
    program->m_pRecording->m_fModified = 1;
    // ExitApp only raises the save prompt; the window stays open.
    EXPECT_EQ(program->ExitApp(), eNoError) << "the prompt is up";
    ASSERT_NE(CAppBase::m_pMainWnd, nullptr) << "ExitApp never quits";
    ASSERT_NE(Backdrop()->SavePrompt(), nullptr);
    EXPECT_TRUE(Backdrop()->SavePrompt()->IsShown());
    // A quit while the prompt is up leaves the window open and does not stack a second modal
    // entry.
    program->DoSystemQuit();
    EXPECT_NE(CAppBase::m_pMainWnd, nullptr);
    EXPECT_EQ(Backdrop()->ModalCount(), 1) << "asked again, still one modal entry";
    EXPECT_TRUE(program->m_aAlerts.empty());
}

TEST_F(StartUp, APromptThatCannotComeUpAlertsThenQuits) {
    ASSERT_EQ(Start(""), eNoError);
    program->m_pRecording->m_fModified = 1;
    // The quit reads the flag; the prompt's own reading of it fails.
    program->m_pRecording->m_nGoodModifiedReads = 1;
    program->DoSystemQuit();
    EXPECT_EQ(Details(), std::vector<std::string>{TableText(0xB2D05E07)});
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
}

TEST_F(StartUp, AnUnreadableModifiedFlagQuitsWithoutAPrompt) {
    ASSERT_EQ(Start(""), eNoError);
    // Every read fails, so ExitApp returns eHandled without a prompt, and the quit closes the
    // window with no alert.
    program->m_pRecording->m_nModifiedAnswer = eFileReadWriteError;
    EXPECT_EQ(program->ExitApp(), eHandled);
    program->DoSystemQuit();
    EXPECT_TRUE(program->m_aAlerts.empty());
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
}

} // namespace
