// cursor: the cursor and view keys, the editing keys (Backspace, Tab, Enter, Esc),
// word moves, deletions with the undelete ring, Undelete, Delete Word, Delete Line
// and Join, and the operations on a character span marked with the mouse.
#pragma once

#include "editor/core/pntrfunc.h"
#include "platform/console.h"

const int scratchLineSize = lineWorkSize + 1; // one line of up to 256 characters and its terminator
const int undeleteEntries = 32;  // texts the undelete ring keeps
// An entry holds the longest line the editor makes (255 characters) and its NUL, so a
// whole deleted line always fits; a longer text would be cut at 255 characters.
const int undeleteEntrySize = lineWorkSize;
const int undeleteWithinLine = 1; // kind: characters from within a line, given back at the cursor
const int undeleteAsLine = 2;     // kind: a line or a line's end part, given back as a new line

// The undelete ring: the texts removed last, newest at index.
struct UndeleteRing {
    char texts[undeleteEntries][undeleteEntrySize] = {}; // removed texts; "" is empty
    unsigned char kinds[undeleteEntries] = {};           // per entry: undeleteWithinLine or undeleteAsLine
    int index = undeleteEntries - 1;                     // entry written last (31 at start)
};
extern UndeleteRing undeleteRing;

// The span of one screen row that a left drag marks.
struct MouseSpan {
    bool marked = false; // a span of one screen row is marked by the mouse
    int row = 0;         // screen row of the span
    int startColumn = 0; // first screen column of the span
    int endColumn = 0;   // screen column just after the span
};
extern MouseSpan mouseSpan;

// The cursor and view keys. Up and Down scroll the window at its edges; Left and
// Right shift the view at the window's edges; none of them leaves the line table.
void cursorHome();    // Home: the window's first row, column 1
void keyUp();         // Up
void keyDown();       // Down
void keyPageUp();     // PgUp: the window's last line becomes its first
void keyPageDown();   // PgDn: the other way, never past the table's end
void keyLeft();       // Left
void keyRight();      // Right
void keyEnd();        // End: just after the line's last character
void wordLeft();      // Ctrl+Left: the start of this or the previous word
void wordRight();     // Ctrl+Right: the start of the next word
void showFileEnd();   // Ctrl+PgDn: the file's last lines fill the window
void lineToTop();     // Ctrl+Home: the current line becomes the window's first, column 1
void showFileStart(); // Ctrl+PgUp: the file's first lines
// Ins: insert or overwrite, shown by the cursor's shape.
void toggleInsertMode();
// Del: the character under the cursor goes into the ring (the marked span, when there
// is one); at or past the line's end nothing happens.
void keyDelete();
// Ctrl+End: everything from the cursor on goes into the ring.
void deleteToEnd();
// Backspace: the character left of the cursor goes; past the end it only moves.
void backspace();
// Enter: column 1 of the next line (never a split or a new line).
void enterKey();
// Esc: column 1, the view back at the line's start.
void escapeKey();
// Puts text (its first 255 characters) into the ring as the newest entry, with its
// kind (1 or 2).
void pushUndelete(const char *text, int kind);
// Gives back the newest entry of the ring: at the cursor (kind 1) or as a new line
// after the current line (kind 2). Refuses with a beep when the line would pass 255
// characters.
void undelete();
// Removes the blanks at the cursor, the word after them and one blank after it.
void deleteWord();
// What deleteLine deletes.
enum LineDeletion : int {
    joinNextLine = 0,    // everything from the cursor on, replaced by the next line (Join)
    deleteCurrentLine = 1, // the whole current line (Delete Line)
};
// Deletes the current line, or joins the next line at the cursor; refuses a join
// with a beep when the joined line would pass 255 characters.
void deleteLine(LineDeletion deletion);
// Blanks the marked span (the line is padded to reach its end).
void eraseSpan();
// Removes the span's characters into the undelete ring.
void cutSpan();
// Puts the n characters of text (all of it) at the cursor as typing would (inserted
// or written over, the line padded to the cursor first), moves the cursor after them
// and wraps the line. False, the line unchanged, when it would pass 255 characters
// (with a beep) or memory ran out.
bool putTextAtCursor(const char *text, int n);
// Copies the span's characters to the cursor (inserted or written over, as typing
// would); refuses with a beep when the line would pass 255 characters.
void copySpan();
