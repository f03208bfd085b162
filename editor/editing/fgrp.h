// fgrp: the commands on the F1 to F9 keys: Find & Replace, Find, the line commands
// Insert, Split and Duplicate, the three-state block mark, and the history lists
// of the find prompts.
#pragma once

#include <cstddef>

#include "editor/ui/cmdtable.h"
#include "editor/ui/pulldown.h"

extern HistoryList replaceSearchHistory; // search strings of Find & Replace
extern HistoryList replaceWithHistory;   // replacement strings of Find & Replace
extern HistoryList findHistory;          // search strings of Find
extern int lastReplaceCount;             // replacements made by the last Find & Replace
extern int lastRefusedCount;             // its occurrences left because the line would pass 255

// The keys of the group with their commands (a name "" for a key without one), as
// the command loop hands them on; the help's overview lists them.
extern const KeyCommand functionKeys[];
extern const size_t functionKeyCount;

// Carries out the command of one key of the group (scan codes 59 to 67).
void handleFunctionKey(int scanCode);
