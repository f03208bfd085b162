// fileio: the text-file format and the only code that reads text files into the
// line table and writes lines out to files: loading with CR dropped, tabs expanded
// and long lines broken, the settings block after the text (also the whole of a
// profile), saving with a ".BAK" backup and blank compression, inserting a file
// after the current line, and writing the marked block or the paste file.
//
// A save never loses the previous version of a file: every write and the close are
// checked, and on a failure the old file is put back under its name (or left in its
// backup) and the text in memory stays as it was. A line never holds more than
// maxLineLength characters, and a file holding NUL bytes is refused rather than
// loaded with its lines cut short.
#pragma once

#include <cstdio>
#include <string>

#include "editor/core/pntrfunc.h"

const int maxLineLength = lineWorkSize - 1; // longest line the reader builds (255)
const int saveNameLength = 64;    // longest answer to "Enter Name to Save File Under:"
const unsigned char endOfText = 0x1A;

// Messages of this module that have no number in the message table.
enum FileErrorText : int {
    fileWriteFailed = 0, // a write or the close of a file being saved failed
    fileHasNulBytes = 1, // a file to be read holds a NUL byte
    fileReadFailed = 2,  // reading a file failed part-way
};
extern const char *const fileErrorTexts[3]; // their texts, in the system's style
extern int lastFileError;                   // the last of them shown, -1 none

extern FILE *editFile;        // the file being read; open only while one is read
extern bool tabsFound;        // the last loadLines expanded at least one TAB
extern bool pasteMode;        // saveLines writes the paste file (only within saveBlock)
extern bool blockPutMode;     // saveLines writes a block put (only within saveBlock)
extern std::string saveName;  // the name last used to put a block; proposed by Profile Save

// Reads editFile (freshly opened) into the table from index on. index becomes the
// index after the last line stored. Result: the bytes consumed up to and including
// the end-of-text byte (not counting a synthetic end at the end of the data), or
// -1 after "File too Large", "File too Long", a NUL byte or a read error; the lines
// stored before the error stay in the table and index tells how far it got.
long loadLines(int &index);
// Looks for the settings block at offset of editFile and loads it into the live
// settings and the alternate keys; true when one was loaded. Without one (a
// negative offset, as for an empty file, included) compressMode follows tabsFound.
bool readSettingsBlock(long offset);
// Writes lines first to end - 1 (none when first is -1) to a file, with the
// settings block when attach is set. The name is win.fileName (nameFromFile) or
// saveName, confirmed at the prompt; the paste file in pasteMode. True when
// written; false when cancelled or failed (the failure already shown).
bool saveLines(int first, int end, bool attach, bool nameFromFile);
// Compresses runs of blanks to tabs in place (not inside quotes) and drops
// trailing blanks.
void compressBlanks(char *text);
// Reads the named file into the text after the current line (after the last line
// when the cursor stands at or beyond it).
void insertFile(const std::string &name);
// Writes the marked block to a file (asking for its name) or to the paste file;
// false when no block is marked or the block was not written.
bool saveBlock(bool toPaste);
// Shows one of fileErrorTexts in the error box and waits as every error box does.
void showFileError(int which);
