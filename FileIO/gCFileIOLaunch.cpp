// Opening links, files and folders with the desktop's default handler.

#include <sys/stat.h>

#include <new>
#include <utility>

#include "FileIO/Spawn.h"
#include "FileIO/SpawnWatch.h"
#include "FileIO/VolumeTable.h"
#include "FileIO/gCFRef.h"
#include "FileIO/gCFRelative.h"
#include "FileIO/gCFileIO.h"
#include "FileIO/gCFolderRef.h"
#include "foundation/Utf8.h"

namespace {

// A function-local static, empty until SetLauncher fills it; while it is empty, Launch starts
// xdg-open.
gCFileIO::Launcher& ReplacedLauncher() {
    static gCFileIO::Launcher launcher;
    return launcher;
}

// xdg-open found on PATH and started without waiting for it, or the
// launcher that tests put in its place. 5 when the system has no memory
// for the start.
error Launch(const std::string& what, gCFileIO::OpenFailed failed) {
    try {
        // A replaced launcher answers at once: false gives 8. The failed callback is never handed
        // to it, so it is dropped.
        if (const gCFileIO::Launcher& replaced = ReplacedLauncher()) {
            return replaced({"xdg-open", what}) ? eNoError : eFileNotFound;
        }
        const std::string opener = gFindProgram("xdg-open");
        if (opener.empty()) {
            return eFileNotFound;
        }
        error why = eNoError;
        // A negative result means the child was not started, and why holds the reason. On success,
        // failed moves into the watcher, which may call it later.
        return gSpawnWatched({opener, what}, std::move(failed), &why) < 0 ? why : eNoError;
    } catch (const std::bad_alloc&) {
        return eOutOfMemory;
    }
}

error OpenPosix(const std::string& posix, gCFileIO::OpenFailed failed) {
    struct stat st;
    // An empty or missing path gives 8 before any opener is sought. URLExecute passes its text on
    // without this check.
    if (posix.empty() || ::stat(posix.c_str(), &st) != 0) {
        return eFileNotFound;
    }
    return Launch(posix, std::move(failed));
}

} // namespace

void gCFileIO::SetLauncher(Launcher launcher) {
    // Moving in an empty function brings back xdg-open.
    ReplacedLauncher() = std::move(launcher);
}

error gCFileIO::URLExecute(gCString url, OpenFailed failed) {
    const std::string text = gStringToUtf8(url);
    if (text.empty()) {
        return eFileNotFound;
    }
    return Launch(text, std::move(failed));
}

error gCFileIO::OSExecute(gCString fullPath, OpenFailed failed) {
    std::string posix;
    // A colon path that cannot be turned into a POSIX path gives 8.
    if (gCVolumeTable::ColonToPosix(fullPath, posix) != eNoError) {
        return eFileNotFound;
    }
    return OpenPosix(posix, std::move(failed));
}

error gCFileIO::OSExecute(gCFRef& ref, OpenFailed failed) {
    return OpenPosix(ref.PosixPath(), std::move(failed));
}

error gCFileIO::OSExecute(gCFRelative& ref, OpenFailed failed) {
    return OSExecute(ref.FileReference(), std::move(failed));
}

error gCFileIO::OSExecute(gCFolderRef& folder, OpenFailed failed) {
    return OSExecute(folder.FolderReference(), std::move(failed));
}
