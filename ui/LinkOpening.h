#pragma once
// Opening the manual and the boxes' links with the desktop's handler,
// without waiting for it. A launch that fails is shown once through the
// alert sink: the manual's failure text, then the address that was tried on
// a line of its own. No opener on the machine is shown at once; an opener
// that ends unsuccessfully at once is shown when the idle tick finds it
// ended. Nothing is answered: whoever asked has nothing more to show.

#include "foundation/gCString.h"

namespace Links {

// Opens the manual beside the program (its file, by its path).
void OpenManual();
// Opens the address, a link of the boxes.
void OpenAddress(const gCString& address);

} // namespace Links
