// Saving from the interface: when the save dialog is shown, what it offers,
// what the backbone then writes, and how a failed save is told and what it
// leaves, with a real backbone, the built string table and the scripted
// dialog.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FileIO/FileTypes.h"
#include "FileIO/gCFRef.h"
#include "FileIO/gCStringTable.h"
#include "foundation/Error.h"
#include "foundation/MessageIds.h"
#include "foundation/Utf8.h"
#include "paint/Backbone.h"
#include "paint/ChannelValue.h"
#include "paint/project/ProjectInfo.h"
#include "testsupport/FileIO/IndexedFile.h"
#include "testsupport/FileIO/ScriptedDialog.h"
#include "testsupport/FileIO/TempVolume.h"
#include "testsupport/foundation/ChildProcess.h"
#include "testsupport/foundation/FakeAppServices.h"
#include "testsupport/foundation/RecordingModule.h"
#include "testsupport/paint/SpyTool.h"
#include "ui/SMKBackdrop.h"

namespace {

// The backdrop with the project type SetupInterface would give it.
class CSaveBackdrop : public CSMKBackdrop {
public:
    CSaveBackdrop() {
        m_ProjectFileType.m_nTypeID = 24;
        m_ProjectFileType.m_Description = S("Daublin Painting");
        m_ProjectFileType.m_Extension = S(".ptg");
        m_ProjectFileType.m_nMacType = FourCC("SKPJ");
    }
    using CSMKBackdrop::SaveProject;
};

class SaveProject : public TempVolume {
protected:
    void SetUp() override {
        TempVolume::SetUp();
        gCFile file;
        ASSERT_TRUE(OpenByPosixPath(DAUBLIN_RESOURCE_DIR "/system.vsf", file));
        ASSERT_EQ(strings.GetFromRes(&file), eNoError);
        app.m_pStringTable = &strings;
        RegisterSpyTools();
        gCCmdTarget::SetBackboneModule(&backbone);
        gCCmdTarget::SetUIModule(&backdrop);
        ASSERT_EQ(backbone.ProcessData(eCmdInitBackbone, &backdrop, 0, 1), 0);
        CProjectInfo info;
        info.m_nWidth = 120;
        info.m_nHeight = 100;
        info.m_Name = S("Untitled");
        ASSERT_EQ(backbone.ProcessData(eCmdNewProject, &backdrop, ChannelValueOf(&info), 1), 0);
        backdrop.SetPanel(1, &nameBar);
    }
    void TearDown() override {
        gCCmdTarget::SetUIModule(nullptr);
        gCCmdTarget::SetBackboneModule(nullptr);
        ResetSpyTools();
        TempVolume::TearDown();
    }

    void MarkModified() { ASSERT_EQ(backbone.ProcessData(eCmdMarkModified, this, 0, 1), 0); }
    std::string Text(const std::string& relative) {
        std::ifstream in(Posix(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The alerts shown, their texts.
    std::vector<std::string> Alerts() const {
        std::vector<std::string> texts;
        for (const auto& a : app.m_Alerts) {
            texts.push_back(a.text);
        }
        return texts;
    }
    // An alert as a save failure shows it: the code's message, the text
    // and the file's path.
    std::string Told(error code, uint32_t text, const std::string& relative) const {
        return std::string(ErrorMessage(code)) + "\n" +
               gStringToUtf8(strings.GetString(text, 0)) + "\n" + Posix(relative);
    }
    int32_t NameBarHeard() const {
        int32_t n = 0;
        for (const auto& c : nameBar.m_Calls) {
            n += c.id == eCmdNewProject && c.sender == &backdrop ? 1 : 0;
        }
        return n;
    }

    CFakeAppServices app;
    gCStringTable strings;
    CScriptedDialog dialog;
    CRecordingModule nameBar;
    CSaveBackdrop backdrop;
    CSMKBackbone backbone;
};

TEST_F(SaveProject, ANewPaintingAsksForItsFileAndTakesItsName) {
    MarkModified();
    dialog.answers.push_back({eNoError, Posix("Harbour.ptg")});
    ASSERT_EQ(backdrop.SaveProject(0), eNoError);
    ASSERT_EQ(dialog.requests.size(), 1u);
    const auto& request = dialog.requests[0];
    EXPECT_EQ(request.kind, CFileDialogBackend::eSaveFile);
    EXPECT_EQ(request.startName, "") << "no name or folder is proposed";
    ASSERT_EQ(request.filters.size(), 1u) << "the project type alone, no all-files entry";
    EXPECT_EQ(request.filters[0].name, "Daublin Painting");

    EXPECT_EQ(U(backbone.ProjectInfo().m_Name), "Harbour");
    EXPECT_EQ(backbone.ProjectInfo().m_File.GetMacType(), FourCC("SKPJ"));
    EXPECT_EQ(backbone.Modified(), 0);
    EXPECT_EQ(Text("Harbour.ptg").substr(0, 8), std::string("Q\0u\0i\0l\0", 8));
    EXPECT_EQ(NameBarHeard(), 1) << "the name bar shows the chosen name";
}

TEST_F(SaveProject, ATypedNameWithoutTheSuffixGetsIt) {
    dialog.answers.push_back({eNoError, Posix("Dunes")});
    ASSERT_EQ(backdrop.SaveProject(0), eNoError);
    EXPECT_EQ(U(backbone.ProjectInfo().m_File.FileReference()), "HD:Dunes.ptg");
    EXPECT_FALSE(Text("Dunes.ptg").empty());
}

TEST_F(SaveProject, ASavedProjectIsWrittenWithoutTheDialogOnlyWhenModified) {
    dialog.answers.push_back({eNoError, Posix("a.ptg")});
    ASSERT_EQ(backdrop.SaveProject(0), eNoError);
    const std::string first = Text("a.ptg");
    ASSERT_FALSE(first.empty());
    std::remove(Posix("a.ptg").c_str());

    // Unmodified: nothing written, no dialog.
    EXPECT_EQ(backdrop.SaveProject(0), eNoError);
    EXPECT_EQ(dialog.requests.size(), 1u);
    EXPECT_TRUE(Text("a.ptg").empty());

    // Modified: written to its file, no dialog, the name bar left alone.
    MarkModified();
    EXPECT_EQ(backdrop.SaveProject(0), eNoError);
    EXPECT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(Text("a.ptg"), first);
    EXPECT_EQ(backbone.Modified(), 0);
    EXPECT_EQ(NameBarHeard(), 1);

    // Save as asks even when nothing changed.
    dialog.answers.push_back({eNoError, Posix("b.ptg")});
    EXPECT_EQ(backdrop.SaveProject(1), eNoError);
    EXPECT_EQ(dialog.requests.size(), 2u);
    EXPECT_FALSE(Text("b.ptg").empty());
    EXPECT_EQ(U(backbone.ProjectInfo().m_Name), "b");
    EXPECT_EQ(NameBarHeard(), 2);
}

// A cancelled dialog writes nothing and says nothing; a dialog program
// that could not run has told so itself, its one alert; a dialog that
// fails otherwise is told once. Each answers 0: nothing more for a caller
// to show.
TEST_F(SaveProject, ACancelledOrFailedDialogWritesNothing) {
    const struct {
        error answer;
        size_t alerts;
    } kCases[] = {{eHandled, 0}, {eCreateFailed, 1}, {eOutOfMemory, 1}};
    for (const auto& c : kCases) {
        app.m_Alerts.clear();
        MarkModified();
        dialog.answers.push_back({c.answer, Posix("never.ptg")});
        EXPECT_EQ(backdrop.SaveProject(0), eNoError);
        EXPECT_EQ(app.m_Alerts.size(), c.alerts);
        EXPECT_EQ(backbone.Modified(), 1);
        EXPECT_EQ(U(backbone.ProjectInfo().m_Name), "Untitled");
        EXPECT_EQ(FolderEntries(), 0);
        EXPECT_EQ(NameBarHeard(), 0);
    }
}

// A save that fails is told once, naming the file and why, in the words
// an open that fails uses, and leaves the painting's name and file as
// they were: a new painting is asked for a place again, and once one is
// given it saves there.
TEST_F(SaveProject, AFailedSaveIsToldAndTheNextSaveAsksAgain) {
    MakeFile("regular", "a file, not a folder");
    MakeFolder("Taken.ptg"); // a folder stands where the file would go
    const struct {
        const char* answer;
        std::string told;
    } kCases[] = {
        {"missing/x.ptg", Told(eFileNotFound, 0xB2D05E44, "missing/x.ptg")},
        {"regular/x.ptg", Told(eFileNotFound, 0xB2D05E44, "regular/x.ptg")},
        {"Taken.ptg", Told(eInvalidFile, 0xB2D05E43, "Taken.ptg")},
    };
    MarkModified();
    size_t asked = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.answer);
        app.m_Alerts.clear();
        dialog.answers.push_back({eNoError, Posix(c.answer)});
        dialog.confirmations.push_back(eNoError); // replace what is there: yes
        EXPECT_EQ(backdrop.SaveProject(0), eNoError) << "the failure is shown here";
        EXPECT_EQ(dialog.requests.size(), ++asked) << "a place is asked for again";
        EXPECT_EQ(Alerts(), std::vector<std::string>{c.told});
        EXPECT_EQ(backbone.Modified(), 1);
        EXPECT_EQ(U(backbone.ProjectInfo().m_Name), "Untitled");
        EXPECT_FALSE(backbone.ProjectInfo().m_File.IsValid());
        EXPECT_EQ(NameBarHeard(), 0) << "the name bar keeps its name";
        EXPECT_EQ(FolderEntries(), 2);
    }
    app.m_Alerts.clear();
    dialog.answers.push_back({eNoError, Posix("Harbour.ptg")});
    EXPECT_EQ(backdrop.SaveProject(0), eNoError);
    EXPECT_EQ(dialog.requests.size(), asked + 1);
    EXPECT_TRUE(app.m_Alerts.empty());
    EXPECT_EQ(U(backbone.ProjectInfo().m_Name), "Harbour");
    EXPECT_EQ(backbone.Modified(), 0);
    EXPECT_FALSE(Text("Harbour.ptg").empty());
}

// A save as that fails leaves the painting its own file: the next save
// goes there without asking. A full disk is told as one (in a child whose
// file size is limited).
TEST_F(SaveProject, AFailedSaveAsKeepsThePaintingsOwnFile) {
    dialog.answers.push_back({eNoError, Posix("a.ptg")});
    ASSERT_EQ(backdrop.SaveProject(0), eNoError);
    const std::string saved = Text("a.ptg");
    MarkModified();
    dialog.answers.push_back({eNoError, Posix("missing/b.ptg")});
    EXPECT_EQ(backdrop.SaveProject(1), eNoError);
    EXPECT_EQ(Alerts(), std::vector<std::string>{Told(eFileNotFound, 0xB2D05E44, "missing/b.ptg")});
    EXPECT_EQ(U(backbone.ProjectInfo().m_Name), "a");
    EXPECT_EQ(U(backbone.ProjectInfo().m_File.FileReference()), "HD:a.ptg");
    EXPECT_EQ(NameBarHeard(), 1);

    const std::string diskFull = Told(eFileReadWriteError, 0xB2D05E46, "a.ptg");
    const SChildEnd end = RunInChild(
        [&] {
            app.m_Alerts.clear();
            if (backdrop.SaveProject(0) != eNoError || dialog.requests.size() != 2) {
                return 1;
            }
            return Alerts() == std::vector<std::string>{diskFull} ? 0 : 2;
        },
        SChildLimits().FileBytes(saved.size() / 2));
    EXPECT_EQ(end, ChildExited(0));
    EXPECT_EQ(Text("a.ptg"), saved);

    app.m_Alerts.clear();
    EXPECT_EQ(backdrop.SaveProject(0), eNoError);
    EXPECT_EQ(dialog.requests.size(), 2u) << "written to its own file without asking";
    EXPECT_TRUE(app.m_Alerts.empty());
    EXPECT_EQ(backbone.Modified(), 0);
    EXPECT_EQ(FolderEntries(), 1);
}

} // namespace
