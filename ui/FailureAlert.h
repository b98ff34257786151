#pragma once
// A failed command shown once through the alert sink: the code's message,
// the interface's text for it and, when there is a file, its path on a line
// of its own. The commands that show their own failures answer 0 after it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "FileIO/gCFRef.h"
#include "foundation/Error.h"
#include "foundation/ErrorReport.h"
#include "foundation/Utf8.h"
#include "ui/InterfaceText.h"

// The failure with the place it tried (a path or an address) on a line of
// its own; nothing is added for an empty place.
inline void ShowFailureAt(int32_t code, uint32_t textID, const std::string& place) {
    std::string detail = gStringToUtf8(InterfaceText(textID));
    if (!place.empty()) {
        detail.push_back('\n');
        detail.append(place);
    }
    (void)ReportError(code, detail.c_str()); // answered once the alert is gone
}

// The failure with the file's path, when there is a file.
inline void ShowFailure(int32_t code, uint32_t textID, const gCFRef* file) {
    ShowFailureAt(code, textID, file ? file->PosixPath() : std::string());
}

// A painting that could not be opened, from File > Open or named at start,
// with the same words for both: a file that is not there (or has gone
// since it was chosen, which the load tells only as an invalid file) as
// not found, a file that is there but unreadable as no painting or a
// damaged one, anything else as a painting not opened.
inline void ShowPaintingNotOpened(int32_t code, const gCFRef& file) {
    constexpr uint32_t kNotOpenedText = 0xB2D05E0C;
    constexpr uint32_t kNotAPaintingText = 0xB2D05E0D;
    const std::string path = file.PosixPath();
    std::error_code ec;
    if (code == eInvalidFile && (path.empty() || !std::filesystem::exists(path, ec))) {
        ShowFailureAt(eFileNotFound, kNotOpenedText, path);
    } else {
        ShowFailureAt(code, code == eInvalidFile ? kNotAPaintingText : kNotOpenedText, path);
    }
}

// A dialog program that could not be run at all has shown its own alert.
inline bool DialogShownItself(error asked) {
    return asked == eCreateFailed;
}
