// altgrp: the commands on the Alt+F1 to Alt+F10 keys.
#pragma once

#include <cstddef>

#include "editor/ui/cmdtable.h"

// The keys of the group with their commands (a name "" for a key without one), as
// the command loop hands them on; the help's overview lists them.
extern const KeyCommand altFunctionKeys[];
extern const size_t altFunctionKeyCount;

// Carries out the command of one key of the group (its scan code).
void handleAltFunctionKey(int scanCode);
