// keynotation: the short notation of keys, for the scripted cases' `keys` files and
// the C++ tests (pushkeys.h) alike: text typed as it stands, keys in angle brackets
// (<Esc>, <C-F2>, <A-x>, ...), a key or one character repeated by a count
// (<PgDn*250>, <x*5>), "#" comment lines, line ends ignored.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

// Parses a keys text into key events; false (with the offending token in error)
// when a name in angle brackets is unknown or its count is not 1 to 100000.
bool parseKeys(const std::string &text, std::vector<KeyEvent> &keys, std::string &error);
