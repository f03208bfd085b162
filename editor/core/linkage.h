// linkage: the line table of the active window and the only operations that
// allocate, grow, release, insert and remove its lines. Every line owns a separate
// heap block whose size is a multiple of 16 bytes; nothing else allocates line text.
// Every operation that allocates, grows, inserts or removes a line marks the window
// modified (win.modified).
#pragma once

#include <cstdint>

// One line of the file: its storage and its NUL-terminated text (no line end).
struct LineEntry {
    uint16_t capacity; // bytes allocated for the text, a multiple of 16; 0 without storage
    char *text;        // the text, or null when the line has no storage (an empty line)
};

const int defaultMaxLines = 5000;

// How lines came or went, for the marks and messages that must follow them.
enum LineChange : int {
    linesDeleted = 0,  // at the current line (a block: the marked block)
    linesInserted = 1, // after the current line
};

extern int maxLines;          // size of every line table (5000 unless VELMAR lowers it)

// Allocates a zero-filled table of maxLines entries; null when memory is exhausted.
LineEntry *allocateLineTable();

// length 0: clears the entry without releasing; otherwise gives it a new zero-filled
// block of the smallest multiple of 16 above length. False when memory is exhausted.
bool allocateLine(int length, int index);
// Makes sure the entry holds more than length + 1 bytes, keeping its text. Shows
// "Not Enough Memory" and keeps the line as it was when memory is exhausted.
bool ensureLineRoom(int index, int length);
// Releases the entry's storage (true) or does nothing (false); the entry keeps its values.
bool freeLineText(int index);
// Releases the current line's storage and clears its entry and win.currentText.
void releaseCurrentLine();
// Releases lines 0 to win.lineCount - 1, clearing each entry; win.lineCount becomes 0.
void releaseAllLines();
// Opens a new empty line at index + 1; refuses with a message when the table is full.
bool insertLineAfter(int index);
// Closes up the record after index (or drops index itself when it is the last line).
void removeLine(int index);
// Deletes line index of the file: releases its text and closes the table up over it.
void deleteLineAt(int index);
// Length of the text of line index; 0 for a line without storage.
int lineLength(int index);
// Counts the lines up to the cursor's line as part of the file.
void extendFileToCursor();
// An empty file counts as one empty line once the editor shows it, so that "Last
// Line:" never reads 0 and the scroll bar always has a line to stand for.
void countEmptyFileAsLine();
