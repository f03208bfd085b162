// shiftgrp: the commands on the Shift+F1 to Shift+F10 keys: the sort of the marked
// block by its sort zone, tab-stop entry, Get (a file inserted below the current
// line), Put (the block written to a file) and Profile Get (the settings of a
// profile file loaded).
#pragma once

#include <cstddef>

#include "editor/ui/cmdtable.h"

const int shiftAnswerLength = 78; // longest answer to the Get and Profile Get prompts

extern char getName[shiftAnswerLength + 1];     // the name last got, offered again by Get
extern char profileName[shiftAnswerLength + 1]; // the profile last asked for, offered again

// The keys of the group with their commands (a name "" for a key without one), as
// the command loop hands them on; the help's overview lists them.
extern const KeyCommand shiftFunctionKeys[];
extern const size_t shiftFunctionKeyCount;

// Carries out the command of one key of the group (scan codes 84 to 93).
void handleShiftFunctionKey(int scanCode);
