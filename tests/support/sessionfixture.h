// sessionfixture: a fresh editing session for the editor's tests: the lines of a
// file in a table of a chosen size, the screen set up, the cursor at the top left,
// and the command loop run over the keys pushed into the virtual console.
#pragma once

#include <string>
#include <vector>

#include "editor/core/linkage.h"
#include "tests/support/tablelines.h"

// Loads the lines ("" gives a line without storage) into a table of tableSize
// entries, as a new session would: default settings, no block, cursor on the first
// text row and column 1, overwrite mode, no message shown yet.
void loadSession(const Lines &texts, int tableSize = defaultMaxLines);
// Gives the line table back its default size.
void resetSessionTable();
// Runs the command loop over the keys pushed so far, ended by Ctrl+F3.
void runPushedKeys();
