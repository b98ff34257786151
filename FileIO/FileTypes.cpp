/*
 * Fills three tables, all indexed by eFileType: the dialog description, the comma-separated
 * extensions and the Finder type code. It also maps between suffixes and rows. FileTypeFromSuffix
 * scans the extension table for an exact match and then tries the further spellings.
 * FileTypeSuffixes splits a row's extensions and puts each one's further spellings after it.
 */
#include "FileIO/FileTypes.h"

#include <algorithm>
#include <string_view>

// Each table must hold one entry per enum row, in enum order, because all three are read with the
// same index.
const char16_t* const sFileName[eNumTypesIndex + 1] = {
    u"",
    u"All Files (*.*)",
    u"Image Files Flag.",
    u"BMP Image (*.bmp)",
    u"JPEG Image (*.jpg)",
    u"PNG Image (*.png)",
    u"Last Image File Flag.",
    u"Text Files Flag",
    u"Text File (*.txt)",
    u"Header File (*.h)",
    u"PDF File (*.pdf)",
    u"Last Text File Flag.",
    u"Vantor Files Flag.",
    u"Vantor Res File (*.vrf)",
    u"Vantor Res Script (*.txt)",
    u"Last Vantor File Flag.",
    u"Audio Files Flag",
    u"WAV Audio (*.wav)",
    u"Last Audio File Flag.",
    u"Group Types Flag",
    u"All Image Files.",
    u"Last Group Types Flag",
    u"Unknown File Type.",
    u"Last Type Index.",
    u"Num Types Index.",
};

// Flag and closing rows have an empty extension. Row 20 lists several extensions separated by
// commas, which FileTypeSuffixes splits. Rows 8 and 14 share ".txt".
const char16_t* const sPCFileType[eNumTypesIndex + 1] = {
    u"",
    u".*",
    u"",
    u".bmp",
    u".jpg",
    u".png",
    u"",
    u"",
    u".txt",
    u".h",
    u".pdf",
    u"",
    u"",
    u".vrf",
    u".txt",
    u"",
    u"",
    u".wav",
    u"",
    u"",
    u".bmp,.jpg,.png",
    u"",
    u"",
    u"Last Type Index.",
    u"Num Types Index.",
};

const uint32_t eMacFileType[eNumTypesIndex + 1] = {
    kNoMacType,
    kNoMacType,
    0,
    kNoMacType,
    FourCC("JPEG"),
    kNoMacType,
    0,
    0,
    FourCC("TEXT"),
    FourCC("TEXT"),
    kNoMacType,
    0,
    0,
    FourCC("VRES"),
    FourCC("TEXT"),
    0,
    0,
    kNoMacType,
    0,
    0,
    FourCC("JPEG"),
    0,
    kNoMacType,
    0,
    0,
};

namespace {

// Further spellings of a row's suffix: the same format under another name.
struct sSuffixSpelling {
    const char16_t* suffix;
    eFileType row;
};
// Each entry gives a second suffix for the named row. FileTypeSuffixes places it right after the
// extension it spells.
constexpr sSuffixSpelling kFurtherSpellings[] = {{u".jpeg", eJPEGFile}};

} // namespace

eFileType FileTypeFromSuffix(const char16_t* suffix, int32_t length) {
    // A null suffix is read as empty, and an empty suffix matches row 0.
    const std::u16string_view s(suffix ? suffix : u"", suffix ? size_t(length) : 0);
    // The scan stops at eUnknownFileType, so the placeholder text of rows 23 and 24 never matches.
    // A shared extension resolves to the first row: ".txt" gives eTextFile (8), not
    // eVantorResScript (14).
    for (int32_t row = 0; row <= eUnknownFileType; ++row) {
        if (s == std::u16string_view(sPCFileType[row])) {
            return eFileType(row);
        }
    }
    for (const sSuffixSpelling& spelling : kFurtherSpellings) {
        if (s == spelling.suffix) {
            return spelling.row;
        }
    }
    return eUnknownFileType;
}

std::u16string FileTypeSuffixes(eFileType row) {
    if (row < eNoFileType || row > eNumTypesIndex) {
        return std::u16string();
    }
    const std::u16string_view own(sPCFileType[row]);
    std::u16string out;
    size_t start = 0;
    while (start < own.size()) {
        // find gives npos after the last comma; min turns that into the end of the text, so the
        // final suffix is taken whole and start moves past the end to stop the loop.
        const size_t comma = std::min(own.find(u',', start), own.size());
        const std::u16string_view suffix = own.substr(start, comma - start);
        out.append(out.empty() ? u"" : u",").append(suffix);
        for (const sSuffixSpelling& spelling : kFurtherSpellings) {
            // A spelling is added wherever its row's extension appears, so row 20's
            // ".bmp,.jpg,.png" becomes ".bmp,.jpg,.jpeg,.png", because the JPEG row's extension is
            // ".jpg".
            if (suffix == sPCFileType[spelling.row]) {
                out.append(u",").append(spelling.suffix);
            }
        }
        start = comma + 1;
    }
    return out;
}
