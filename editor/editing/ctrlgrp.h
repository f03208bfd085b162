// ctrlgrp: the commands on the Ctrl+F1 to Ctrl+F10 keys: Save, Save & Exit, Exit,
// Profile Save, span copy, Join, and the block copy, clear, move and delete; and
// the save with its prompt and box that every command writing a file shares.
#pragma once

#include <string>

const int saveNameLength = 64; // longest answer to "Enter Name to Save File Under:"

extern bool pasteMode;        // saveLines writes the paste file (only within saveBlock)
extern bool blockPutMode;     // saveLines writes a block put (only within saveBlock)
extern std::string saveName;  // the name last used to put a block; proposed by Profile Save

// Writes lines first to end - 1 (none when first is -1) to a file, with the
// settings block when attach is set. The name is win.fileName (nameFromFile) or
// saveName, confirmed at the prompt; the paste file in pasteMode. True when
// written; false when cancelled or failed (the failure already shown).
bool saveLines(int first, int end, bool attach, bool nameFromFile);

// Carries out the command of one key of the group (scan codes 94 to 103).
void handleCtrlFunctionKey(int scanCode);
