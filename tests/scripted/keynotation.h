// keynotation: the short notation of the scripted cases' `keys` files: text typed
// as it stands, keys in angle brackets (<Esc>, <C-F2>, <A-x>, ...), "#" comment
// lines, line ends ignored.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

// Parses a keys text into key events; false (with the offending token in error)
// when a name in angle brackets is unknown.
bool parseKeys(const std::string &text, std::vector<KeyEvent> &keys, std::string &error);
