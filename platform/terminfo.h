// terminfo: what the compiled terminfo entry of a terminal says of it, read straight
// from the entry's file (no curses library): only the flag and the strings the flush needs.
#pragma once

#include <string>

// True when the entry of `term` has the flag bce: erasing (EL, ECH, ICH, DCH) fills
// the cells with the background colour in effect. False when TERM is unset, no entry
// is found or it cannot be read: the flush then sends blanks as cells.
bool terminfoBackgroundErase(const char *term);
// The same from an entry's bytes (a compiled terminfo file), for the tests.
bool terminfoEntryHasBackgroundErase(const std::string &entry);
// True when the entry of `term` saves and restores the cursor as ESC 7 and ESC 8 (sc
// and rc, DECSC and DECRC: the position and the SGR attributes). False when TERM is
// unset, no entry is found, it cannot be read or has other strings.
bool terminfoSaveRestore(const char *term);
// The same from an entry's bytes, for the tests.
bool terminfoEntryHasSaveRestore(const std::string &entry);

// Both, from one reading of the entry of `term` (the terminal backend's start).
struct TerminfoTraits {
    bool backgroundErase;
    bool saveRestore;
};
TerminfoTraits terminfoTraits(const char *term);
