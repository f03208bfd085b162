// fileio: the text-file format and the only code that reads text files into the
// line table and writes lines out to files: loading with CR dropped, tabs expanded
// and long lines broken, the settings block after the text (also the whole of a
// profile), saving with a ".BAK" backup and blank compression, and reading a file
// after the text. A file keeps its own line ends (LF or CR LF) and end mark, and
// a UTF-8 file whose characters all have a code page 437 byte is decoded to those
// bytes on reading and encoded again on writing; any other file is kept byte for
// byte. It asks nothing and draws nothing: prompts, boxes and where new
// lines go are its callers' business.
//
// A line of the window's file that nobody changed is saved as it was read, byte
// for byte (its original, kept by the line store): blank compression and the
// file's usual line end apply only to lines typed into or made since, so a file
// saved without a change is the file that was read. The text ends at a 1A byte only
// where nothing, more 1A bytes or a settings block follow it; any other 1A is a
// character of the text.
//
// A save never loses the previous version of a file: the whole new content is made
// first and handed to the platform's save, which writes it beside the file and
// lets it take the file's place only once it is whole (or rewrites the file in
// place, putting its old bytes back when that fails). The text in memory stays as
// it was. A line never holds more than maxLineLength characters, and a file holding
// NUL bytes is refused rather than loaded with its lines cut short.
#pragma once

#include <cstdio>
#include <string>

#include "editor/core/pntrfunc.h"
#include "platform/diskfile.h"
#include "platform/files.h"

const unsigned char endOfText = 0x1A;

// Messages of this module that have no number in the message table.
enum FileErrorText : int {
    fileWriteFailed = 0, // a write or the close of a file being saved failed
    fileHasNulBytes = 1, // a file to be read holds a NUL byte
    fileReadFailed = 2,  // reading a file failed part-way
    fileLinesSplit = 3,  // a file read had lines longer than a line holds
};
extern const char *const fileErrorTexts[4]; // their texts, in the system's style
extern int lastFileError;                   // the last of them shown, -1 none

extern FILE *editFile;        // the file being read; open only while one is read
extern bool tabsFound;        // the last loadLines expanded at least one TAB
extern bool longLinesSplit;   // the last loadLines broke a line at maxLineLength characters
extern FileIdentity lastWrittenFile; // the file the last save wrote (unknown when it failed)

// The editor's own layout, that of the paste file: CR LF, the end mark, and the
// bytes as they stand in memory, so that Cut and Paste between any two files lose
// nothing.
extern const TextFormat pasteFileFormat;

// Whether reading turns a UTF-8 file into code page 437 bytes.
enum DecodeChoice : int {
    decodeUtf8 = 0, // a file found to be encodingUtf8 is decoded
    keepBytes = 1,  // every file is read byte for byte
};

// What the lines read are to the window.
enum ReadPurpose : int {
    readWindowFile = 0, // the window's own file, read into an empty table: the lines
                        // keep their originals, which replace the window's
    readInsertedFile = 1, // a file put into the text (Get, Paste): new lines
};

// Opens the named file (its system name: "NUL" is the null device) into editFile to
// read as text, with the mode "rb" or "r+b". Only a regular file is opened, and
// nothing else is ever waited on: a directory or any other kind of file is refused
// at once with its own message ("NAME is a Directory", "NAME is Not a Regular
// File"). A missing file or one that cannot be opened shows failureMessage (none
// when it is noMessage: the caller says what that means). False when editFile was
// not opened; kind tells what the name stands for.
bool openTextFile(const std::string &name, const char *mode, int failureMessage, FileKind &kind);
// Reads editFile (freshly opened) into the table from index on. index becomes the
// index after the last line stored; format receives the file's line ends (by its
// first line end), whether an end mark ended its text, and its encoding (judged on
// the text before the end mark). Result: the bytes consumed up to and including
// the end-of-text byte (not counting a synthetic end at the end of the data), or
// -1 after "File too Large", "File too Long", a NUL byte or a read error; the lines
// stored before the error stay in the table and index tells how far it got.
long loadLines(int &index, TextFormat &format, DecodeChoice decode, ReadPurpose purpose);
// Looks for the settings block at offset of editFile and loads it into the live
// settings and the alternate keys; true when one was loaded. Without one (a
// negative offset, as for an empty file, included) compressMode follows tabsFound.
bool readSettingsBlock(long offset);
// What a save writes after the text.
enum SettingsBlockChoice : int {
    textOnly = 0,          // the text and its end mark
    withSettingsBlock = 1, // the settings block and the alternate keys after it
};
// How a save treats the file it writes.
enum BackupChoice : int {
    replaceSafely = 0, // no backup: the old file goes only once the new one is written
    keepBackup = 1,    // the old file becomes its ".BAK", once the new one is written
    createPrivate = 2, // a new file of mode 0600 only, never through an existing name
                       // or link (the paste file, a recovery file)
};
const int noLines = -1; // a first line that writes no text (a profile)

// What writing a file came to.
enum SaveResult : int {
    saveWritten = 0,     // the file holds the new text
    saveNotCreated = 1,  // no file of that name could be made
    saveWriteFailed = 2, // a write or the close failed (the old file and backup are kept)
    saveNameTaken = 3,   // createPrivate: something of that name exists
};
// True when the name is that of a directory.
bool isDirectoryName(const std::string &name);
// Writes lines first to end - 1 (none when first is noLines) in the given format,
// then the end-of-text byte when the format has one or a settings block follows,
// and with withSettingsBlock the settings block, to the named file. Shows nothing:
// the caller reports the result.
SaveResult writeLines(const std::string &name, int first, int end, SettingsBlockChoice attach, BackupChoice backup,
                      const TextFormat &format);
// The n-th name (from 1) of a series of files of one stem: the stem and suffix, then
// the stem, "." and n, and the suffix ("notes.txt.SAV", "notes.txt.2.SAV").
std::string numberedName(const std::string &stem, const char *suffix, int n);
const int numberedNameCount = 99; // names tried in a series
// Writes as writeLines does with createPrivate, to the first name of the series that
// nothing holds yet; name receives it. Stops at the first failure that is not a
// name already taken.
SaveResult writeToFreeName(const std::string &stem, const char *suffix, int first, int end,
                           SettingsBlockChoice attach, const TextFormat &format, std::string &name);
// Writes the whole text as the window's own file under name (its name, or one that
// names the same file), with a backup; once written, the bytes written are the
// lines' originals and the file written is the one the window knows.
SaveResult saveWindowFile(const std::string &name, SettingsBlockChoice attach);
// True unless the window's text is exactly what its file held when it was last read
// or written (every line its original, in order, none added or removed).
bool textDiffersFromFile();
// Reads the named file into the table after the last line of the file; the number
// of lines added, or -1 after "File Not Found". With `expected`, only that file is
// read (no link is followed): a file of the program's own that another may have
// put in its place.
int appendFile(const std::string &name, DecodeChoice decode, const FileIdentity *expected);
// Compresses runs of blanks to tabs in place (not inside quotes): the blanks up to
// each column that is a multiple of 8 become one TAB; blanks still pending at the
// end of the text are dropped.
void compressBlanks(char *text);
// Closes editFile when it is open.
void closeEditFile();
// Shows one of fileErrorTexts in the error box and waits as every error box does.
void showFileError(int which);
// A file name as the screen shows it, decoded as text is: a UTF-8 name whose
// characters all have a code page 437 byte gives those bytes ("café.txt" four cells
// and ".txt"); any other name is its bytes as they stand.
std::string displayName(const std::string &name);
