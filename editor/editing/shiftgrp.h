// shiftgrp: the commands on the Shift+F1 to Shift+F10 keys: the sort of the marked
// block by its sort zone, tab-stop entry, Get (a file inserted below the current
// line), Put (the block written to a file) and Profile Get (the settings of a
// profile file loaded).
#pragma once

const int shiftAnswerLength = 78; // longest answer to the Get and Profile Get prompts

// The name last got, which Get offers again.
const char *lastGetName();
void setLastGetName(const char *name);

// The commands of the group (Tab Stops, Shift+F2, is formated's; Previous and Next
// Error, Shift+F3 and Shift+F4, the build error list's; Alternate, Shift+F10,
// editalt's).
// Shift+F1: the block's lines within the file sorted by the sort zone, in the
// direction the status line shows; lines are only reordered.
void sortBlock();
// Shift+F7: a file asked for (the last name offered) inserted below the current line.
void getFile();
// Shift+F8: the block written to a file asked for.
void putBlock();
// Shift+F9: the settings and alternate keys of a profile asked for replace the live
// ones.
void profileGet();
