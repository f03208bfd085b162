// fgrp: the commands on the F1 to F9 keys: Find & Replace, Find, the line commands
// Insert, Split and Duplicate, the three-state block mark, and the history lists
// of the find prompts.
#pragma once

#include "editor/ui/pulldown.h"

// What the last Find & Replace did.
struct ReplaceCounts {
    int count = 0;   // replacements made by the last Find & Replace
    int refused = 0; // its occurrences left because the line would pass 255
};

// The commands of the group. Each works on the current line: with the cursor below
// the file's end it does nothing but say "Illegal Line".
void findAndReplace();  // F1: every occurrence from the current line's start on, asked or not
void insertLine();      // F3: a new empty line below the current one, the cursor on it
// F3 count times at once (Line "Insert Lines"): the new lines open in the table in
// one move, the cursor ends on the last of them; stops at the first line the table
// refuses (its message shown).
void insertLines(int count);
void findNext();        // F4: the next occurrence after the cursor
void splitLine();       // F5: the text from the cursor on moves to a new line below
void deleteWholeLine(); // F6: the current line goes (into the undelete ring)
void duplicateLine();   // F7: a copy of the current line below it, the cursor on the copy
void markBlock();       // F8: the block's first line, then its last ("Block Defined" after)

// The search strings of Find, and what the last Find & Replace did.
const HistoryList &findHistoryList();
ReplaceCounts lastReplaceCounts();
