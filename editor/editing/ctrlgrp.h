// ctrlgrp: the commands on the Ctrl+F1 to Ctrl+F10 keys: Save, Save & Exit, Exit,
// Profile Save, span copy, Join, and the block copy, clear, move and delete; and
// the save with its prompt and box that every command writing a file shares.
#pragma once

#include <cstddef>
#include <string>

#include "editor/ui/cmdtable.h"
#include "editor/core/fileio.h"

const int saveNameLength = 64; // longest answer to "Enter Name to Save File Under:"

extern std::string saveName;  // the name last used to put a block; proposed by Profile Save
extern FileIdentity pasteFileWritten; // the paste file as this run last wrote it (unknown before)

// What a save writes to: the name it asks for, and how it treats the file.
enum SaveKind : int {
    saveUnderFileName = 0, // the prompt proposes win->file->fileName, the file being
                           // edited; the whole text so saved is the window's own file
    saveUnderPutName = 1,  // the prompt proposes saveName, the name a block was last put under
    saveBlockPut = 2,      // as saveUnderPutName, and the name given becomes saveName (Put)
    savePasteFile = 3,     // the paste file, made new: no prompt, no box, no question
                           // and no tone before
};
// Writes lines first to end - 1 (none when first is noLines) to a file, with the
// settings block when attach asks for it. The name is the prompt's answer to the
// proposal of the kind, or the paste file. A file that may not be written is
// refused ("File is Read-Only") and another name asked for; a file other than the
// window's own, and the window's own file changed on disk since it was read or
// written, is replaced only after a y to the question. True when written; false
// when cancelled or failed (the failure already shown).
bool saveLines(int first, int end, SettingsBlockChoice attach, SaveKind kind);
// As saveLines; `name` receives the name the lines were written under.
bool saveLinesAs(int first, int end, SettingsBlockChoice attach, SaveKind kind, std::string &name);
// Removes the paste file when it is the one this run wrote, never a file another
// has put in its place.
void removeOwnPasteFile();
// The settings choice of a whole-file save: the window's own setting.
SettingsBlockChoice fileSettingsChoice();

// Before the text of the active window would be lost: when it may differ from its
// file, asks "Save Changes to NAME? (y/n)"; y saves it as Ctrl+F1 does, n lets it
// go, and an answer neither y nor n asks again. True when the command that loses
// the text may go on (nothing to lose, saved, or n); false after Esc, or when the
// save did not happen.
bool saveChangesFirst();
// The keys of the group with their commands (a name "" for a key without one), as
// the command loop hands them on; the help's overview lists them.
extern const KeyCommand ctrlFunctionKeys[];
extern const size_t ctrlFunctionKeyCount;

// Carries out the command of one key of the group (scan codes 94 to 103).
void handleCtrlFunctionKey(int scanCode);
