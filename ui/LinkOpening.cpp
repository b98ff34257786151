#include "ui/LinkOpening.h"

#include <cstdint>
#include <string>

#include "FileIO/gCFRelative.h"
#include "FileIO/gCFileIO.h"
#include "foundation/Error.h"
#include "foundation/Utf8.h"
#include "ui/FailureAlert.h"
#include "ui/Links.h"

namespace Links {

namespace {

constexpr uint32_t kManualFailedText = 0xB2D05E0A;

} // namespace

void OpenManual() {
    error e = eFileNotFound;
    gCString relative;
    if (relative.CopyString(kManualRelative) == eNoError) {
        gCFRelative manual(relative);
        e = gCFileIO::OSExecute(manual);
    }
    if (e != eNoError) {
        ShowFailureAt(e, kManualFailedText, ManualPath());
    }
}

void OpenAddress(const gCString& address) {
    if (const error e = gCFileIO::URLExecute(address)) {
        ShowFailureAt(e, kManualFailedText, gStringToUtf8(address));
    }
}

} // namespace Links
