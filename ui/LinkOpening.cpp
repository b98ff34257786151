#include "ui/LinkOpening.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "FileIO/gCFRelative.h"
#include "FileIO/gCFileIO.h"
#include "foundation/Error.h"
#include "foundation/Utf8.h"
#include "ui/FailureAlert.h"
#include "ui/Links.h"

namespace Links {

namespace {

constexpr uint32_t kManualFailedText = 0xB2D05E0A;

// Shows that the place could not be opened: at once when no opener could
// start, or later, from the idle tick, when the one started has failed.
void ShowOpenFailed(error e, const std::string& place) {
    ShowFailureAt(e, kManualFailedText, place);
}

void Open(const std::function<error(gCFileIO::OpenFailed)>& open, const std::string& place) {
    const error e = open([place] { ShowOpenFailed(eFileNotFound, place); });
    if (e != eNoError) {
        ShowOpenFailed(e, place);
    }
}

} // namespace

void OpenManual() {
    gCString relative;
    if (relative.CopyString(kManualRelative) != eNoError) {
        ShowOpenFailed(eFileNotFound, ManualPath());
        return;
    }
    gCFRelative manual(relative);
    Open(
        [&manual](gCFileIO::OpenFailed failed) {
            return gCFileIO::OSExecute(manual, std::move(failed));
        },
        ManualPath());
}

void OpenAddress(const gCString& address) {
    Open(
        [&address](gCFileIO::OpenFailed failed) {
            return gCFileIO::URLExecute(address, std::move(failed));
        },
        gStringToUtf8(address));
}

} // namespace Links
