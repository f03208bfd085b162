// sessionfixture: the editor's state as a run starts it, which every fixture and
// fuzzer begins from; a fresh editing session for the editor's tests: the lines of a
// file in a table of a chosen size, the screen set up, the cursor at the top left,
// and the command loop run over the keys pushed into the virtual console.
#pragma once

#include <string>
#include <vector>

#include "editor/core/linkage.h"
#include "tests/support/tablelines.h"

// The editor as a run starts it: the virtual console emptied (its programs really
// run, as virtReset leaves it) and its screen set up, one window on an empty table
// of tableSize entries with a new session's settings, format and marks, overwrite
// mode, no switch (-M, -BW, -ED, -ERR) in force, no mouse button down and no span
// marked, no message shown, no pull-down used, and neither the session nor the program asked
// to end. The undelete ring and the find histories are left as they are.
void resetEditorState(int tableSize = defaultMaxLines);
// Loads the lines ("" gives a line without storage) into a table of tableSize
// entries, from resetEditorState, as a new session would: default settings, no block, cursor on the first
// text row and column 1, overwrite mode, no message shown yet.
void loadSession(const Lines &texts, int tableSize = defaultMaxLines);
// Gives the line table back its default size.
void resetSessionTable();
// Runs the command loop over the keys pushed so far, ended by Ctrl+F3.
void runPushedKeys();
