/*
 * Turns a type list into dialog formats and runs the open, save and folder dialogs through one
 * replaceable backend. Entries lists a type list's rows, then its custom types; Patterns turns
 * their extensions into case-insensitive glob filters; ShowsItem and EntryForName match file names
 * against them. Each Show method builds a request, hands it to Backend(), and turns the chosen
 * POSIX path into a colon reference text through the volume table. The backend pointer is
 * file-level state shared by every dialog object; while it is null, the one system dialog object
 * is used.
 */
#include "FileIO/gCFileDlg.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "FileIO/VolumeTable.h"
#include "FileIO/detail/StringText.h"
#include "FileIO/gCFRef.h"
#include "FileIO/gCFTypeList.h"
#include "foundation/Utf8.h"

namespace {

// The default runner, used whenever no backend has been set.
CSystemFileDialog s_SystemDialog;
// Set by SetBackend and read by Backend().
CFileDialogBackend* s_pBackend = nullptr;

// The extensions of an entry: one, or a group's comma-separated list.
std::vector<std::u16string> Extensions(const gCString& extension) {
    std::vector<std::u16string> out;
    const std::u16string text = TextCopy(extension);
    size_t start = 0;
    // Empty pieces are skipped, so ".tif,,.tiff" gives ".tif" and ".tiff", and a trailing comma
    // adds nothing.
    while (start < text.size()) {
        size_t comma = text.find(u',', start);
        if (comma == std::u16string::npos) {
            comma = text.size();
        }
        if (comma > start) {
            out.push_back(text.substr(start, comma - start));
        }
        start = comma + 1;
    }
    return out;
}

// A POSIX path as a colon reference text: the volume table's error when it
// has none (never 23, which tells callers the dialog could not run and has
// shown so itself), 5 without memory (the text then unchanged).
error ColonText(const std::string& posix, gCString& text, std::u16string_view append = {}) {
    std::u16string colon;
    if (const error e = gCVolumeTable::PosixToColon(posix, colon); e != eNoError) {
        return e;
    }
    // The text is touched only here, after the conversion succeeded.
    return JoinText(text, {colon, append});
}

// The part after the last '/': the whole path when it has none, and "" for a path that ends in
// '/'.
std::string LeafOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Everything up to and including the last '/', so FolderOf(p) + LeafOf(p) rebuilds p; "" when
// there is no slash.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Runs the dialog and gives the chosen item as a colon reference text.
error RunForColonText(const CFileDialogBackend::sRequest& request, gCString& text) {
    std::string chosen;
    // A cancel or a backend failure is passed on as it is, and the text is left untouched.
    const error e = gCFileDlg::Backend().Run(request, chosen);
    if (e != eNoError) {
        return e;
    }
    return ColonText(chosen, text);
}

} // namespace

void gCFileDlg::SetBackend(CFileDialogBackend* backend) {
    s_pBackend = backend;
}

CFileDialogBackend& gCFileDlg::Backend() {
    return s_pBackend ? *s_pBackend : s_SystemDialog;
}

std::vector<gCFileDlg::sEntry> gCFileDlg::Entries(const gCFTypeList& types) {
    std::vector<sEntry> out;
    for (const eFileType row : types.Types()) {
        // Rows outside the table are dropped before they index sFileName and eMacFileType.
        if (row < eNoFileType || row > eNumTypesIndex) {
            continue;
        }
        out.push_back({MakeString(sFileName[row]), MakeString(FileTypeSuffixes(row)),
                       eMacFileType[row], row});
    }
    // Custom types come after the rows and carry no row, so they match only by Finder type or by
    // extension text.
    for (const gCFTypeList::sCustomFileType& c : types.CustomTypes()) {
        out.push_back({c.description, c.extension, c.macType, eNoFileType});
    }
    return out;
}

bool gCFileDlg::ShowsItem(const gCFTypeList* types, const gCString& name, uint32_t macType,
                          bool isFolder) {
    if (!types || isFolder) {
        return true;
    }
    const gCString suffix = gCFRef::GetFileSuffix(name);
    const std::u16string_view s = TextOf(suffix);
    const eFileType rowOfSuffix =
        s.empty() ? eNoFileType : FileTypeFromSuffix(s.data(), int32_t(s.size()));
    const std::u16string upper = UpperAscii(s);
    const std::vector<sEntry> entries = Entries(*types);
    // The first pass matches by Finder type or by table row, before any extension text is
    // compared.
    for (const sEntry& e : entries) {
        if (!IsNoMacType(macType) && macType == e.macType) {
            return true;
        }
        if (rowOfSuffix != eNoFileType && rowOfSuffix != eUnknownFileType &&
            rowOfSuffix == e.fileType) {
            return true;
        }
    }
    // A name without a suffix can only have matched in the first pass.
    if (upper.empty()) {
        return false;
    }
    // The second pass compares upper-cased text, so "scan.Tif" matches an entry listed as ".tif".
    for (const sEntry& e : entries) {
        for (const std::u16string& ext : Extensions(e.extension)) {
            if (UpperAscii(ext) == upper) {
                return true;
            }
        }
    }
    return false;
}

std::vector<std::string> gCFileDlg::Patterns(const gCString& extension) {
    std::vector<std::string> out;
    for (const std::u16string& ext : Extensions(extension)) {
        // A wildcard extension becomes a single "*" that matches everything.
        if (ext == u".*" || ext == u"*") {
            out.push_back("*");
            continue;
        }
        std::string pattern = "*";
        for (const char16_t u : ext) {
            const bool lower = u >= u'a' && u <= u'z';
            const bool upper = u >= u'A' && u <= u'Z';
            // Each letter becomes a bracket of both cases, so ".Tif" gives "*.[tT][iI][fF]".
            if (lower || upper) {
                pattern.push_back('[');
                pattern.push_back(char(lower ? u : u - u'A' + u'a'));
                pattern.push_back(char(lower ? u - u'a' + u'A' : u));
                pattern.push_back(']');
            } else if (u == u'*' || u == u'?' || u == u'[' || u == u']') {
                pattern.push_back('[');
                pattern.push_back(char(u));
                pattern.push_back(']');
            } else {
                pattern.append(gUtf16ToUtf8(std::u16string_view(&u, 1)));
            }
        }
        out.push_back(pattern);
    }
    return out;
}

int32_t gCFileDlg::EntryForName(const std::vector<sEntry>& entries, const std::string& name) {
    const std::u16string upper = UpperAscii(gUtf8ToUtf16(name));
    for (size_t i = 0; i < entries.size(); ++i) {
        for (const std::u16string& ext : Extensions(entries[i].extension)) {
            const std::u16string e = UpperAscii(ext);
            // A bare "." or ".*" never matches, and the name must be longer than the extension:
            // for "Photo.JPG" (9 units), ".JPG" is compared from unit 5, while a name that is only
            // ".jpg" matches nothing.
            if (e.size() > 1 && e != u".*" && upper.size() > e.size() &&
                upper.compare(upper.size() - e.size(), e.size(), e) == 0) {
                // Entries are tried in list order, so the first one that matches wins.
                return int32_t(i);
            }
        }
    }
    return -1;
}

error gCFileDlg::ShowLoadFile(gCString& path, gCFTypeList* types) {
    m_pTypes = types;
    CFileDialogBackend::sRequest request;
    request.kind = CFileDialogBackend::eOpenFile;
    if (types) {
        CFileDialogBackend::sFilter all;
        for (const sEntry& e : Entries(*types)) {
            // The single filter is named by all the descriptions, joined with ", ".
            all.name += all.name.empty() ? "" : ", ";
            all.name += gStringToUtf8(e.description);
            // A group repeats its members' patterns: each is listed once.
            for (const std::string& p : Patterns(e.extension)) {
                if (std::find(all.patterns.begin(), all.patterns.end(), p) == all.patterns.end()) {
                    all.patterns.push_back(p);
                }
            }
        }
        // With no patterns, no filter is sent at all.
        if (!all.patterns.empty()) {
            request.filters.push_back(all);
        }
    }
    gCString text;
    const error e = RunForColonText(request, text);
    if (e != eNoError) {
        return e;
    }
    // An answer that cannot be taken (5 without memory) is told by its own
    // code for the caller to show: never 23, which says that the dialog
    // could not run and has shown so itself.
    gCFRef ref;
    if (const error set = ref.SetFileReference(text); set != eNoError) {
        return set;
    }
    // FileReference is '' without memory: never a path that names nothing
    // given as the chosen file.
    const gCString chosen = ref.FileReference();
    return TextOf(chosen).empty() ? eOutOfMemory : SetText(path, TextOf(chosen));
}

error gCFileDlg::ShowSaveFile(gCFRef* ref, gCFTypeList* types) {
    if (!ref) {
        return eBadParameter;
    }
    // Without a list, there are no entries and no filters, and the name is taken as typed.
    const std::vector<sEntry> entries = types ? Entries(*types) : std::vector<sEntry>();
    CFileDialogBackend::sRequest request;
    request.kind = CFileDialogBackend::eSaveFile;
    for (const sEntry& e : entries) {
        request.filters.push_back({gStringToUtf8(e.description), Patterns(e.extension)});
    }
    // The all-files choice is offered only after real formats, and only when the list asks for it.
    if (!entries.empty() && types->GetAllFilesItem()) {
        request.filters.push_back({gStringToUtf8(MakeString(sFileName[eAllFiles])), {"*"}});
    }
    std::string chosen;
    int32_t format = -1;
    // The loop shows the dialog again each time the user declines to replace an existing file.
    for (;;) {
        const error e = Backend().Run(request, chosen);
        if (e != eNoError) {
            return e;
        }
        std::string leaf = LeafOf(chosen);
        // A chosen path that ends in '/' names no file: eHandled, with the reference left as it
        // was.
        if (leaf.empty()) {
            return eHandled;
        }
        // A name that ends in a format's suffix, in any spelling and letter
        // case, is written under exactly that name.
        format = EntryForName(entries, leaf);
        // With no suffix that is known, the first format is chosen and its first extension is
        // appended unless it is ".*"; for example "Scan" with a first entry of ".png" becomes
        // "Scan.png".
        if (format < 0 && !entries.empty()) {
            format = 0;
            const std::vector<std::u16string> exts = Extensions(entries[0].extension);
            if (!exts.empty() && exts[0] != u".*") {
                leaf += gUtf16ToUtf8(exts[0]);
            }
        }
        chosen = FolderOf(chosen) + leaf;
        struct stat st;
        // Any stat failure is taken as no existing file, so no question is asked.
        if (::stat(chosen.c_str(), &st) != 0) {
            break;
        }
        const error answer = Backend().Confirm("\xE2\x80\x9C" + leaf +
                                               "\xE2\x80\x9D already exists. Do you want to "
                                               "replace it?");
        // 0 replaces the file, eHandled asks for another name, and any other answer ends the
        // dialog with that answer.
        if (answer == eNoError) {
            break;
        }
        if (answer != eHandled) {
            return answer;
        }
        // The dialog reopens at the adjusted name, appended suffix included.
        request.startName = chosen; // ask again, starting from that name
    }
    gCString text;
    gCFRef result;
    // The reference is built in a local and assigned only after both conversions succeed, so a
    // failure leaves *ref unchanged.
    error set = ColonText(chosen, text);
    if (set == eNoError) {
        set = result.SetFileReference(text);
    }
    if (set != eNoError) {
        return set;
    }
    // format is still -1 only when there are no entries; the types then stay as SetFileReference
    // set them.
    if (format >= 0) {
        m_nChosenFormat = format;
        const sEntry& entry = entries[size_t(format)];
        // The suffix names the format, in whatever spelling was typed.
        result.SetFileTypes(entry.fileType, entry.macType);
    }
    *ref = std::move(result);
    return eNoError;
}

error gCFileDlg::ShowChooseFolder(gCString& path) {
    CFileDialogBackend::sRequest request;
    request.kind = CFileDialogBackend::eChooseFolder;
    gCString text;
    error e = RunForColonText(request, text);
    if (e != eNoError) {
        return e;
    }
    const std::u16string_view t = TextOf(text);
    // A trailing ':' is added when it is missing: "Disk:Images" becomes "Disk:Images:".
    if (t.empty() || t.back() != u':') {
        e = JoinText(text, {t, u":"});
    }
    // The path only when the whole folder text could be made.
    return e != eNoError ? e : SetText(path, TextOf(text));
}
