/*
 * Finds the application's root folder through the application services, and the current working
 * directory as a colon-separated path with no trailing colon.
 */
#include "FileIO/detail/ApplicationRoot.h"

#include <unistd.h>

#include <string>

#include "FileIO/VolumeTable.h"
#include "FileIO/detail/StringText.h"
#include "foundation/AppServices.h"
#include "foundation/gCString.h"

error gGetApplicationRoot(gCString& root) {
    if (CAppServices* app = CAppServices::Get()) {
        return app->GetApplicationRoot(root);
    }
    (void)root.Destroy(); // freeing cannot fail
    return ePathError;
}

error gGetCurrentDirectory(gCString& directory) {
    char buffer[1024];
    // getcwd fails when the path does not fit the 1024-byte buffer, and that failure also gives
    // ePathError.
    if (!::getcwd(buffer, sizeof buffer)) {
        return ePathError;
    }
    std::u16string colon;
    if (gCVolumeTable::PosixToColon(buffer, colon) != eNoError) {
        return ePathError;
    }
    // PosixToColon's result may end with a colon; the directory is returned without it.
    if (!colon.empty() && colon.back() == u':') {
        colon.pop_back();
    }
    directory = MakeString(colon);
    return eNoError;
}
