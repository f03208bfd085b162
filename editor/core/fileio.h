// fileio: the text-file format and the only code that reads text files into the
// line table and writes lines out to files: loading with CR dropped, tabs expanded
// and long lines broken, the settings block after the text (also the whole of a
// profile), saving with a ".BAK" backup and blank compression, and reading a file
// after the text. A file keeps its own line ends (LF or CR LF) and end mark, and
// a UTF-8 file whose characters all have a code page 437 byte is decoded to those
// bytes on reading and encoded again on writing; any other file is kept byte for
// byte. It asks nothing and draws nothing: it is given the file it reads and
// returns what reading or writing came to (the lines read, a named error), and
// prompts, messages and where new lines go are its callers' business.
//
// A line of the window's file that nobody changed is saved as it was read, byte
// for byte (its original, kept by the line store): blank compression and the
// file's usual line end apply only to lines typed into or made since, so a file
// saved without a change is the file that was read. A plain line keeps only its
// record (its text is its bytes); where its text and line end are not what a save
// would write anyway, the file is read again to tell whether it changed, and while
// another program has changed the file, it counts as changed. The file is read in
// blocks, and the lines of each stored as soon as they are sure to be text, so it
// is never held whole beside its lines. The text ends at a 1A byte only
// where nothing, more 1A bytes or a settings block follow it; any other 1A is a
// character of the text.
//
// A save never loses the previous version of a file: the new content is handed to
// the platform's save in pieces as it is made (never held whole where the file is
// replaced through a temporary), which writes it beside the file and lets it take
// the file's place only once it is whole and synced (or rewrites the file in place,
// putting its old bytes back when that fails). The text in memory stays as it was;
// the lines take the bytes written as theirs only once the file is written. A line never holds more than maxLineLength characters, and a file holding
// NUL bytes is refused rather than loaded with its lines cut short.
#pragma once

#include <cstdio>
#include <string>

#include "editor/core/pntrfunc.h"
#include "platform/diskfile.h"
#include "platform/files.h"

const unsigned char endOfText = 0x1A;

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

// Why a file was not read, or not read whole. Each stands for its own message,
// which the caller shows.
enum ReadError : int {
    readDone = 0,        // read whole
    readMissing = 1,     // nothing of that name, or it could not be opened
    readIsDirectory = 2, // the name is a directory ("NAME is a Directory")
    readNotRegular = 3,  // a FIFO, a device or a socket ("NAME is Not a Regular File")
    readTableFull = 4,   // the table has no entry for the next line ("File too Long")
    readNoMemory = 5,    // memory ran out ("File too Large")
    readNulBytes = 6,    // the file holds a NUL byte, which no line can hold
    readFailed = 7,      // reading failed part-way
};

// A file opened to be read as text, or why it was not.
struct OpenedFile {
    FILE *stream = nullptr;          // the open file; null when not opened
    FileKind kind = fileKindMissing; // what the name stands for
    ReadError error = readMissing;   // readDone, readMissing, readIsDirectory or readNotRegular
};

// What reading a file into the table came to.
struct LoadResult {
    ReadError error = readDone; // what stopped it; the lines stored before stay in the table
    int end = 0;                // the index after the last line stored
    long consumed = 0;          // the bytes read up to and including the end-of-text byte
                                // (not counting a synthetic end at the end of the data); -1
                                // after an error
    TextFormat format;          // the file's line ends (by its first line end), whether an
                                // end mark ended its text, and its encoding (judged on the
                                // text before the end mark)
    bool tabsFound = false;      // at least one TAB was expanded
    bool longLinesSplit = false; // a line was broken at maxLineLength characters
};

// Opens the named file (its system name: "NUL" is the null device) to read as
// text, with the mode "rb" or "r+b". Only a regular file is opened, and nothing
// else is ever waited on: a directory or any other kind of file is refused at once
// (readIsDirectory, readNotRegular); the caller closes the stream.
OpenedFile openTextFile(const std::string &name, const char *mode);
// Reads file (freshly opened) into the active window's table from index on.
LoadResult loadLines(FILE *file, int index, DecodeChoice decode, ReadPurpose purpose);
// Looks for the settings block at offset of file and loads it into settings and
// the alternate keys; true when one was loaded. Without one (a negative offset, as
// for an empty file, included) nothing changes.
bool readSettingsBlock(FILE *file, long offset, EditorSettings &settings);
// The same for the settings a text is edited with: without a block, blank
// compression is what the text had, on when reading it expanded a TAB.
bool readTextSettings(FILE *file, long offset, const LoadResult &text, EditorSettings &settings);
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
// the caller reports the result. written (when given) receives the file written,
// unknown when it was not.
SaveResult writeLines(const std::string &name, int first, int end, SettingsBlockChoice attach, BackupChoice backup,
                      const TextFormat &format, FileIdentity *written);
// The n-th name (from 1) of a series of files of one stem: the stem and suffix, then
// the stem, "." and n, and the suffix ("notes.txt.SAV", "notes.txt.2.SAV").
std::string numberedName(const std::string &stem, const char *suffix, int n);
const int numberedNameCount = 99; // names tried in a series
// Writes as writeLines does with createPrivate, to the first name of the series that
// nothing holds yet; name receives it. Stops at the first failure that is not a
// name already taken.
SaveResult writeToFreeName(const std::string &stem, const char *suffix, int first, int end,
                           SettingsBlockChoice attach, const TextFormat &format, std::string &name,
                           FileIdentity *written);
// Writes the whole text as the window's own file under name (its name, or one that
// names the same file), with a backup; once written, the bytes written are the
// lines' originals and the file written is the one the window knows.
SaveResult saveWindowFile(const std::string &name, SettingsBlockChoice attach);
// True unless the window's text is exactly what its file held when it was last read
// or written (every line its original, in order, none added or removed).
bool textDiffersFromFile();
// What reading a file after the text came to.
struct AppendResult {
    ReadError error = readDone; // what stopped it
    int added = -1;             // the lines added (those stored before an error stay);
                                // -1 when the file was not opened
};
// Reads the named file into the table after the last line of the file. With
// `expected`, only that file is read (no link is followed): a file of the
// program's own that another may have put in its place; any other is readMissing.
AppendResult appendFile(const std::string &name, DecodeChoice decode, const FileIdentity *expected);
// Compresses runs of blanks to tabs in place (not inside quotes): the blanks up to
// each column that is a multiple of 8 become one TAB; blanks still pending at the
// end of the text are dropped.
void compressBlanks(char *text);
// A file name as the screen shows it, decoded as text is: a UTF-8 name whose
// characters all have a code page 437 byte gives those bytes ("café.txt" four cells
// and ".txt"); any other name is its bytes as they stand.
std::string displayName(const std::string &name);
