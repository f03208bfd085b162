// ctrlgrp: the commands on the Ctrl+F1 to Ctrl+F10 keys: Save, Save & Exit, Exit,
// Profile Save, span copy, Join, and the block copy, clear, move and delete; and
// the save with its prompt and box that every command writing a file shares.
#pragma once

#include <string>

#include "editor/core/fileio.h"

const int saveNameLength = 64; // longest answer to "Enter Name to Save File Under:"

// The name last used to put a block, which Profile Save proposes; set by Put.
const std::string &lastPutName();
void setLastPutName(const std::string &name);

// What a save writes to: the name it asks for, and how it treats the file.
enum SaveKind : int {
    saveUnderFileName = 0, // the prompt proposes win->file->fileName, the file being
                           // edited; the whole text so saved is the window's own file
    saveUnderPutName = 1,  // the prompt proposes lastPutName(), the name a block was last put under
    saveBlockPut = 2,      // as saveUnderPutName, and the name given becomes lastPutName() (Put)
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
// The commands of the group.
void saveCommand();       // Ctrl+F1: saveFile
// Ctrl+F1: the whole file, with the settings block when they are attached; with two
// windows shown the window whose file was written closes. A new file takes the name
// it was first saved under. True when written.
bool saveFile();
void saveAndExit();       // Ctrl+F2: saveFile; the session ends once written (not with two windows)
void exitWithoutSaving(); // Ctrl+F3: the session ends, the text kept for Re-Edit; with two windows Window > Close
void profileSave();       // Ctrl+F4: a file holding only the settings; ends the session once written
void joinLines();         // Ctrl+F6: the next line's text replaces everything from the cursor on
void blockCopy();         // Ctrl+F7: copies of the block's lines after the cursor's line
void blockClear();        // Ctrl+F8: the block is unmarked
void blockMove();         // Ctrl+F9: the block's lines move after the cursor's line
void blockDelete();       // Ctrl+F10: the block's lines go, without a question
