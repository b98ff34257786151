/*
 * Builds the manual's POSIX path from the application root and turns it into a percent-encoded
 * file URL, which both links reuse; a failed step gives an empty result that carries through.
 */
#include "ui/Links.h"

#include "FileIO/VolumeTable.h"
#include "foundation/AppServices.h"
#include "foundation/Utf8.h"

namespace Links {

namespace {

// Bytes kept as they are in the URL; '/' stays so the path's separators survive.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

gCString FromUtf8(const std::string& text) {
    gCString s;
    (void)gStringFromUtf8(s, text); // empty without memory
    return s;
}

} // namespace

// Empty when services, the root or the conversion fail.
std::string ManualPath() {
    CAppServices* services = CAppServices::Get();
    if (!services) {
        return {};
    }
    gCString root;
    if (services->GetApplicationRoot(root) != eNoError ||
        root.AppendString(kManualRelative) != eNoError) {
        return {};
    }
    std::string posix;
    if (gCVolumeTable::ColonToPosix(root, posix) != eNoError) {
        return {};
    }
    return posix;
}

std::string FileUrl(const std::string& posixPath) {
    if (posixPath.empty()) {
        return {};
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : posixPath) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            url += ch;
        } else {
            // Each other byte becomes two hex digits: a space, 0x20, gives 2 and 0, so "%20".
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

gCString WebLink() {
    return FromUtf8(FileUrl(ManualPath()));
}

gCString PaymentLink() {
    const std::string url = FileUrl(ManualPath());
    // An empty URL stays empty rather than becoming the section alone.
    return FromUtf8(url.empty() ? url : url + kSupportSection);
}

} // namespace Links
