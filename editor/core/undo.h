// undo: the history of the changes to each text, for Undo and Redo. The line store
// and the commands note what they are about to change (a line's text before it is
// changed in place, lines inserted, lines removed with their texts, lines brought
// into another order, the count of lines); nothing is copied but what a change
// overwrites or takes away. The notes of one command form one step, with the
// cursor, the view and the block as they stood before it and after it. Typing in
// one line without moving away stays one step until another key comes.
//
// A step undone is kept for Redo until a new change is made. Each text has its own
// history (the two windows of a split share theirs); reading a text anew empties
// it, saving does not. The history holds at most undoMemoryLimit bytes: the oldest
// steps go first. An undo or redo that memory or the table could not carry out
// changes nothing and says so in its result; it shows nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/core/linkage.h"

struct TextTable;

const size_t undoMemoryLimit = size_t{64} << 20; // bytes the history of one text may hold

// Where the cursor, the view and the block of a window stood.
struct UndoView {
    int32_t topLine = 0;
    int32_t currentLine = 0;
    int16_t cursorColumn = 1;
    int16_t horizontalOffset = 0;
    int32_t blockStart = -1;
    int32_t blockStop = -1;
    int8_t blockDefined = 0;
};

// The notes of one step, one after another.
struct UndoLog {
    char *bytes = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
};

struct UndoStep {
    UndoView before; // as the step found them
    UndoView after;  // as it left them
    UndoLog log;     // done: the changes as made; undone: what gives them again
};

// Lines that came or went by an undo or redo, in the order they did, for the marks
// and messages that follow lines.
struct LineShift {
    LineChange change;
    int at;    // the first line inserted, or the first one deleted
    int count;
};

// What an undo or redo came to.
enum class UndoResult : int {
    done = 0,      // the step is undone (redone)
    nothing = 1,   // no step to undo (redo)
    noMemory = 2,  // memory ran out before anything changed
    tableFull = 3, // the table has no room for the lines it would give back
};

// ---- steps, opened and closed by the command loop --------------------------------

// Before a command that may change the text: a step still open ends, and a new one
// starts for the active window's text with its view as it stands.
void beginUndoStep();
// Before a typed character: the step of the typing before goes on when the cursor
// is where that typing left it, in the line where it began; otherwise a new one.
void beginTypingStep();
// After a typed character: the step stays open for the next one.
void continueTypingStep();
// A step that noted a change joins the history (the undone steps go); one that
// noted none is dropped. Nothing when no step is open.
void endUndoStep();

// ---- notes, made by whatever changes the text (nothing while no step is open) -----

// Line index is about to change in place, be given other storage or be released.
void noteLineChange(int index);
// count lines now stand at index at that were not there before.
void noteLinesInserted(int at, int count);
// count lines from index at are about to be taken out of the text.
void noteLinesRemoved(int at, int count);
// The count of lines is about to change other than by lines inserted or removed.
void noteLineCount();
// Lines first to first + count - 1 were rotated: the one at first + shift is first now.
void noteLinesRotated(int first, int count, int shift);
// Lines first to first + count - 1 are about to be put in another order: the line
// at place origins[k] (from first) comes to place k.
void noteLinesArranged(int first, const int *origins, int count);

// ---- undo and redo -----------------------------------------------------------------

// Takes back the last step of the active window's text, or does the last undone one
// again: the text as it was, the view and block of the active window as they were
// (before the step, or after it), and the lines that came or went in shifts.
UndoResult undoStep(std::vector<LineShift> &shifts);
UndoResult redoStep(std::vector<LineShift> &shifts);

// The history of the active window's text is emptied (its text is read anew or goes).
void clearUndoHistory();
// Every text's history is emptied.
void clearAllUndoHistories();
// Steps held for Undo and for Redo, and the bytes the history holds, of the active
// window's text.
size_t undoStepsHeld();
size_t redoStepsHeld();
size_t undoHistoryBytes();
