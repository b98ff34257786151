/*
 * Turns an error code into a fixed English message for display. The table is indexed directly by
 * the code, so entry 0 is the success text and each later entry must stay in the same order as the
 * codes. Any code outside the table falls back to the generic failure text.
 */
#include "foundation/Error.h"

namespace {

const char* const kMessages[] = {
    "Success!",
    "Generic Failure.",
    "Handled result.",
    "Operation completed successfully",
    "User has cancelled operation.",
    "Not enough memory to perform action.",
    "Bad parameter has been passed.",
    "An object couldn't be accessed because it was busy or in use already.",
    "A file could not be located.",
    "The function has not been written yet.",
    "A system preference couldn't be read/written.",
    "A parameter was out of sensible range.",
    "A buffer has been accessed past its end.",
    "An error occurred opening the requested file.",
    "An error occurred on attempting to close a file stream.",
    "An error occurred on attempting to read/write data from/to a file stream.",
    "The file being accessed is invalid.",
    "The target file already existed.",
    "An error occurred on attempting to return a path name.",
    "An error occurred parsing data from a text resource file.",
    "An error occurred writing data to a binary resource file.",
    "A requested resource was not found.",
    "An error occurred reading data from a binary resource file.",
    "An error occurred on attempting to create an object.",
    "The object being accessed is damaged (overwritten?).",
    "Whatever you did, it was in really bad taste,\nwe implore you to reconsider.",
    "A network operation has failed - not fatal, execution may continue",
    "A network error occurred - networking is probably no longer functional.",
    "An object which has a key value that's already present in the dictionary cannot be "
    "inserted.",
    "The comparison callback for this dictionary returned an invalid result.",
    "An action that required a valid key to be found failed due to no key of that value being "
    "present in the dictionary.",
};

// Fails the build when a code is added or removed without a matching message, since the lookup
// relies on entry count equalling eKeyNotFound + 1.
static_assert(sizeof(kMessages) / sizeof(kMessages[0]) == eKeyNotFound + 1,
              "one message for every code");

} // namespace

const char* ErrorMessage(int32_t code) {
    // A negative or unknown code, for example -3 or eKeyNotFound + 1, would index past the table,
    // so it reads "Generic Failure." instead.
    if (code < eNoError || code > eKeyNotFound) {
        code = eGenericFailure;
    }
    return kMessages[code];
}
