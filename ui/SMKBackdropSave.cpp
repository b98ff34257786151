// The interface side of saving: whether the user must be asked for a file,
// the save dialog when needed, and the backbone's save of the project. A
// save shows its own failure, once, naming the file and why it failed,
// and answers 0, so that no caller shows it again. A failed save leaves
// the painting's name and file as they were: one that had none is asked
// for a place again by the next save. From the save prompt, the pending
// action then asks again about the painting, still modified.

#include "FileIO/gCFRef.h"
#include "FileIO/gCFTypeList.h"
#include "FileIO/gCFile.h"
#include "FileIO/gCFileIO.h"
#include "foundation/Input.h"
#include "foundation/MessageIds.h"
#include "paint/ChannelValue.h"
#include "paint/project/ProjectInfo.h"
#include "ui/FailureAlert.h"
#include "ui/SMKBackdrop.h"

namespace {

// The name bar's slot among the panels.
constexpr int32_t kNameBarPanel = 1;

// What the painter is told of a painting not saved: that it was not, or,
// when the file system said why, that reason with it.
constexpr uint32_t kNotSavedText = 0xB2D05E43;
constexpr uint32_t kNoFolderText = 0xB2D05E44;
constexpr uint32_t kNotPermittedText = 0xB2D05E45;
constexpr uint32_t kDiskFullText = 0xB2D05E46;

// A painting that could not be saved, told as one that could not be opened
// is: the code's message, what became of the painting and why, and the
// file's path. A folder that is not there is told as the open tells a file
// that is not there.
void ShowPaintingNotSaved(int32_t code, EFileRefusal why, const gCFRef* file) {
    switch (why) {
    case EFileRefusal::eNoFolder:
        ShowFailure(eFileNotFound, kNoFolderText, file);
        return;
    case EFileRefusal::eNotPermitted:
        ShowFailure(code, kNotPermittedText, file);
        return;
    case EFileRefusal::eDiskFull:
        ShowFailure(code, kDiskFullText, file);
        return;
    case EFileRefusal::eNone:
    case EFileRefusal::eOther:
        break;
    }
    ShowFailure(code, kNotSavedText, file);
}

// The project's name and file to the backbone: 0, or its failure shown.
error SaveAs(CSMKBackdrop& backdrop, CProjectInfo& project) {
    const int32_t e = backdrop.SetBackboneData(eCmdSaveProject, &backdrop, ChannelValueOf(&project));
    if (e != 0) {
        ShowPaintingNotSaved(e, project.m_SaveRefusal, &project.m_File);
    }
    return error(e);
}

} // namespace

error CSMKBackdrop::SaveProject(int32_t saveAs) {
    // Only the name and the file travel with the save.
    CProjectInfo project;
    CProjectInfo* current = nullptr;
    if (const int32_t e = GetBackboneData(eCmdGetProjectInfo, this, ChannelValueOf(&current))) {
        return error(e);
    }
    if (!current) {
        return eBadParameter;
    }
    if (!saveAs && current->m_File.Volume().GetLength() > 0) {
        // The project has its file: written there when it changed.
        if (current->m_nModified == 0) {
            return eNoError;
        }
        project.m_File = current->m_File;
        if (!project.m_File.IsValid() ||
            project.m_Name.CopyStringFromBuffer(current->m_Name.GetBuffer(),
                                                current->m_Name.GetLength()) != eNoError) {
            ShowPaintingNotSaved(eOutOfMemory, EFileRefusal::eNone, &current->m_File);
            return eNoError;
        }
        (void)SaveAs(*this, project); // a failure is shown
        return eNoError;
    }

    // The dialog offers the project type alone. Without memory for it the
    // dialog still comes, with an empty list.
    gCFTypeList types;
    if (types.AddCustomType(m_ProjectFileType.m_nTypeID, m_ProjectFileType.m_Description,
                            m_ProjectFileType.m_Extension,
                            m_ProjectFileType.m_nMacType) == eNoError) {
        (void)types.SetDefaultEntry(0); // entry 0 exists now
    }
    types.SetAllFilesItem(0);
    gCFRef chosen;
    const error asked = gCFileIO::InitSaveFRef(&chosen, &types);
    if (CTabletSource* tablet = TabletServices()) {
        (void)tablet->SetupServices(1); // re-arming answers 0
    }
    if (asked == eHandled) {
        return eNoError; // cancelled: nothing is written
    }
    if (asked != eNoError) {
        if (!DialogShownItself(asked)) {
            ShowPaintingNotSaved(asked, EFileRefusal::eNone, nullptr);
        }
        return eNoError;
    }
    // The file is a project whatever the dialog proposed.
    if (const error e = chosen.SetType(m_ProjectFileType.m_Extension); e != eNoError) {
        ShowPaintingNotSaved(e, EFileRefusal::eNone, &chosen);
        return eNoError;
    }
    chosen.SetFileTypes(chosen.GetFileType(), m_ProjectFileType.m_nMacType);
    project.m_File = chosen;
    if (!project.m_File.IsValid() ||
        project.m_Name.CopyStringFromBuffer(chosen.FileName().GetBuffer(),
                                            chosen.FileName().GetLength()) != eNoError) {
        ShowPaintingNotSaved(eOutOfMemory, EFileRefusal::eNone, &chosen);
        return eNoError;
    }
    if (SaveAs(*this, project) != eNoError) {
        return eNoError; // shown; the painting keeps its name
    }
    // The name bar shows the new name (a backdrop without its interface
    // set up has none).
    if (gCCmdTarget* nameBar = Panel(kNameBarPanel)) {
        (void)nameBar->ProcessData(eCmdNewProject, this, 0, 1); // the bar answers 0
    }
    return eNoError;
}
