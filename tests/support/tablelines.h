// tablelines: the active window's line table for the tests: a fresh one of a
// chosen size, its release, and the texts of its lines as the tests compare them;
// for every test program (it needs no console).
#pragma once

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// The file's lines, and one of them ("" for a line without storage).
Lines sessionLines();
std::string lineAt(int index);
// One window again, with a fresh empty table of size entries (maxLines becomes
// size); the table it had is released first.
bool useLineTable(int size);
// Releases the active window's table and its lines; maxLines is the default again.
void releaseLineTable();
