// linkage: the line table of the active window and the only operations that
// allocate, grow, release, insert and remove its lines. Every line owns storage whose
// size is a multiple of 16 bytes, but a line stored where it was read, whose storage
// is its text and terminator; nothing else allocates line text. A line read from
// a file may own a piece of a larger block shared with the lines read with it
// (storeCarvedLine), or stand where the file was read into (beginLineBlockIn):
// releasing or growing it works as for a block of its own, and the shared block
// goes with its last piece.
// Every operation that allocates, grows, inserts or removes a line marks the window
// modified (win->file->modified); storing a line read from the window's file does not.
// Those that change lines the user sees tell the history (undo) first.
// An operation the table or the memory refuses changes nothing and says so in its
// result; it shows nothing: the command that asked for it tells the user.
//
// A line read from the file keeps where its bytes as read are (its original), so
// that a save writes a line nobody changed exactly as it was: its tabs, blanks and
// line end. The originals of a table are kept once, one after another, in the
// window's OriginalText; a line given new storage (a new line) has none, and a
// whole-file save makes the bytes written the new originals. A save uses an original
// only while it still reads as the line's text (fileio), so a line changed in place
// is saved from its text, and one changed back is again the line that was read. The
// record fits the entry's padding, so a line costs what it did.
//
// Most lines of a file are plain: their bytes are their text and a line end (LF or
// CR LF), with no TAB, CR or NUL and no character converted. Such a line keeps no
// copy of its bytes: its record says that it is plain, which line end it had and
// how long it was and where it began in the file. Where the save or a comparison
// must know whether such a line is still the one read (where its text and that line
// end are not what a save would write anyway), its bytes are read again from the
// file, while the file is still the one read (fileio). Plain records come from
// reading the window's file and from a whole-file save, which records the lines it
// wrote as plain the same way. Each text read or written numbers its plain lines'
// starts from its own base, past every start of the texts before it, so that the
// plain records the history still holds from an earlier text stand for nothing.
//
// A table holds maxLines lines (99,999 unless VELMAR sets fewer), but only the
// entries the file has reached are allocated: the table grows as lines come, by
// doubling (a file read reserves at once what its size foretells, the room taking
// memory only as lines fill it), so a short file costs little and a long one no more
// than its lines. An
// index past the allocated entries reads as an empty line without storage, so the
// cursor can stand on any line the table could hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/diskfile.h"

// One line of the file: its storage and its NUL-terminated text (no line end).
struct LineEntry {
    uint16_t capacity;       // bytes allocated for the text, a multiple of 16 (a line stored
                             // where it was read: its length and terminator); 0 without storage
    uint16_t originalLength; // bytes of the line as read, its line end included; 0: none
                             // (with plainLineMark, and plainCrLfMark for CR LF: a plain line)
    uint32_t originalStart;  // where they start in the window's OriginalText (a plain
                             // line: where they started in the file)
    char *text;              // the text, or null when the line has no storage (an empty line)
};
static_assert(sizeof(LineEntry) <= 2 * sizeof(char *), "a line's record stays small");

// The bytes of the window's file as last read or written that its lines' originals
// point into, and which file that was. Windows that share one table share it.
struct OriginalText {
    std::string bytes;  // the originals, one after another, in the order of the file
                        // (the bytes of plain lines left out)
    FileIdentity file;  // the file read or last written under the window's name
    size_t textLength = 0;   // the bytes of the text read or written, plain lines' included
    bool plainLines = false; // plain records stand for this text
    uint32_t plainBase = 0;  // a plain record's start less this is where it began in the text
};
// The marks of a plain line's originalLength; the bits below them are its length.
const uint16_t plainLineMark = 0x8000;
const uint16_t plainCrLfMark = 0x4000;
const uint16_t originalLengthBits = 0x3FFF;
// The longest original a line keeps (a line of 255 characters of three UTF-8 bytes
// and its line end, with room for stray CRs); a longer one is saved from its text.
const size_t longestOriginal = 1024;

const int defaultMaxLines = 99999;

// What an operation on the table came to. Scoped, so that it is never taken for the
// true or false of a success.
enum class LineResult : int {
    done = 0,      // done
    noMemory = 1,  // memory is exhausted: the line is as it was
    tableFull = 2, // the table has no entry for another line: nothing moved
};

// How lines came or went, for the marks and messages that must follow them.
enum LineChange : int {
    linesDeleted = 0,  // at the current line (a block: the marked block)
    linesInserted = 1, // after the current line
};

extern int maxLines; // lines a table can hold (99,999 unless VELMAR lowers it)

struct TextTable;
// Gives text a new empty table of a few entries, which grows as lines come; false
// when memory is exhausted.
bool allocateLineTable(TextTable &text);
// Releases text's table (its lines' storage is the caller's business).
void freeLineTable(TextTable &text);
// Makes the active window's table hold entries 0 to count - 1 (count at most
// maxLines), the new ones empty; false when memory is exhausted.
bool reserveLines(int count);
// Line index of the active window's table: an empty entry past those allocated.
const LineEntry &lineEntry(int index);
// The text of line index, null for a line without storage.
char *lineText(int index);

// length 0: clears the entry without releasing; otherwise gives it a new zero-filled
// block of the smallest multiple of 16 above length. False when memory is exhausted.
bool allocateLine(int length, int index);
// Makes sure the entry holds more than length + 1 bytes, keeping its text;
// noMemory, the line as it was, when memory is exhausted.
LineResult ensureLineRoom(int index, int length);
// Releases the entry's storage (true) or does nothing (false); the entry keeps its values.
bool freeLineText(int index);
// Clears the entry: no storage (nothing released) and no original.
void clearLineEntry(int index);
// Releases the current line's storage and clears its entry and win->currentText.
void releaseCurrentLine();
// Releases lines 0 to win->file->lineCount - 1, clearing each entry; win->file->lineCount becomes 0.
void releaseAllLines();
// Opens a new empty line at index + 1; tableFull when the table has no entry for
// it (or index + 1 lies past the table), noMemory when the table cannot grow.
LineResult insertLineAfter(int index);
// Opens a gap of count empty records at first, all at once: the records from first
// to lineCount - 1 move down by count. The table then holds max(lineCount, first) +
// count entries; lineCount is left to the caller. tableFull when that passes
// maxLines, noMemory when the table cannot grow: nothing moved.
LineResult openLines(int first, int count);
// Closes up count records at first (within the file), whose storage the caller has
// released: the records after them up to lineCount - 1 move up, all at once, and
// the entries left free at the end are cleared; lineCount is left to the caller.
void closeLines(int first, int count);
// Lines first to end - 1 move so that those from middle on come first (a rotation);
// all lie within the table's allocated entries.
void rotateLines(int first, int middle, int end);
// Lines first to first + count - 1 are put in a new order: the line at first + k
// becomes the one that stood at first + order[k] (order a permutation of 0 to count - 1);
// the new order is noted for undo.
void reorderLines(int first, const int *order, int count);
// Closes up the record after index (or drops index itself when it is the last line).
void removeLine(int index);
// Deletes line index of the file: releases its text and closes the table up over it.
void deleteLineAt(int index);
// Length of the text of line index; 0 for a line without storage.
int lineLength(int index);
// The current line's cache (win->currentText, win->currentLength) taken again from
// the table, after its line or the current line changed.
void refreshCurrentLine();
// Counts the lines up to the cursor's line as part of the file; false (and the file
// as it was) when the table cannot grow to it.
bool extendFileToCursor();
// An empty file counts as one empty line once the editor shows it, so that "Last
// Line:" never reads 0 and the scroll bar always has a line to stand for.
void countEmptyFileAsLine();

// Stores a line read from a file at index (text of length characters), without
// marking the window modified: it holds what the file holds. False when memory is
// exhausted.
bool storeReadLine(int index, const char *text, int length);
// The same, the storage carved from the block begun by beginLineBlock while it has
// room, or the text where it stands in the bytes given to beginLineBlockIn (else
// a block of its own, as storeReadLine gives).
bool storeCarvedLine(int index, const char *text, int length);
// Begins a block of bytes of storage that the lines stored next with
// storeCarvedLine are carved from, each taking the capacity a block of its own
// would have (the smallest multiple of 16 above its length); the block before is
// ended. When memory is exhausted the lines take blocks of their own.
void beginLineBlock(size_t bytes);
// The same with bytes the caller holds (from malloc, the file's bytes as read): a
// line whose text lies in them, followed by its line end, is stored where it stands,
// the byte after its text made its terminator.
void beginLineBlockIn(char *bytes, size_t size);
// Stores count lines where they stand in the bytes given to beginLineBlockIn (text,
// their start), from index on, each plain and ended by LF: line k ends at the LF at
// ends[k] and begins after the one before (the first at text), and was read from
// start + its place in text. All or nothing: false, nothing stored, when a line is
// longer than maxLineLength, the table's entries do not reach or a record cannot
// hold where a line began.
bool storePlainLinesInPlace(int index, char *text, const size_t *ends, size_t count, size_t start);
// No more lines are carved from the block begun. True when it holds lines: bytes
// given to beginLineBlockIn are then the line store's, freed with their last line.
// Else the block goes at once (bytes given stay the caller's).
bool endLineBlock();
// Gives line index the original at start of win->file->original (length bytes); a line
// whose original is longer than longestOriginal, or lies beyond what an entry can
// record, keeps none.
void setLineOriginal(int index, size_t start, size_t length);
// The original bytes of line index; false when it has none (a plain line has none).
bool lineOriginal(int index, const char *&bytes, size_t &length);
// Line index is plain: its text (of textLength characters) was read from start in
// the file with a line end of lineEnd bytes (1: LF, 2: CR LF). A start past what a
// record holds leaves the line without an original.
void setPlainLine(int index, size_t start, int textLength, int lineEnd);
// The line end (1: LF, 2: CR LF) that plain line index was read with, and the length
// of its text then; 0 when it is no plain line of the text the window knows.
int plainLineEnd(int index, int &textLength);
// Where plain line index (plainLineEnd) began in the text the window knows.
size_t plainLineStart(int index);
// Line to gets the original of line from (a copy of the same text).
void copyLineOriginal(int from, int to);
// The window's table holds no originals any more and knows no file (a new file).
void forgetOriginals();

// For the history, which gives lines back as they were: a zero-filled block for a
// text of length characters (null when memory is exhausted), its release, and line
// index given that block (its old storage released; null: none) with its original.
char *allocateLineBlock(int length);
void releaseLineBlock(char *block);
void putLine(int index, char *block, int length, uint32_t originalStart, uint16_t originalLength);
// count empty lines opened at index at (the lines from there move down); tableFull
// when the table has no room for them.
LineResult openLineGap(int at, int count);
// Lines at to at + count - 1 released and the table closed up over them.
void closeLineGap(int at, int count);
