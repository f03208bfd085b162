// terminfo: what the compiled terminfo entry of a terminal says of it, read straight
// from the entry's file (no curses library): only the flags the flush needs.
#pragma once

#include <string>

// True when the entry of `term` has the flag bce: erasing (EL, ECH, ICH, DCH) fills
// the cells with the background colour in effect. False when TERM is unset, no entry
// is found or it cannot be read: the flush then sends blanks as cells.
bool terminfoBackgroundErase(const char *term);
// The same from an entry's bytes (a compiled terminfo file), for the tests.
bool terminfoEntryHasBackgroundErase(const std::string &entry);
