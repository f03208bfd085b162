// pntrfunc: where the cursor and the window stand in the file (the position
// variables of the active window), the conversions between screen columns and text
// positions, and the text helpers shared by line texts and prompt answers.
#pragma once

#include <string>

const int lineWorkSize = 256;   // the longest joined text is lineWorkSize - 1 characters
const int maxHorizontalOffset = 175;

extern int win.lineCount;        // number of lines in the file
extern int win.currentLine;      // 0-based index of the cursor's line
extern char *win.currentText;    // the current line's text (cached), null without storage
extern int win.currentLength;    // length of the current line's text
extern int win.topLine;          // index of the line on the window's first text row
extern int win.cursorRow;        // 1-based screen row of the cursor
extern int win.cursorColumn;     // 1-based screen column of the cursor
extern int win.horizontalOffset; // text columns scrolled out to the left, 0 to 175
extern int win.firstTextRow;     // screen row of the window's first text row
extern int win.bottomRow;        // screen row just below the window's last text row
extern int win.windowRows;       // number of text rows of the window
extern int rightColumn;      // last screen column used for text output (79)
extern int win.blockDefined;     // the marked line block: 0 none, 1 start marked, 2 marked
extern int win.blockStart;       // first line of the block, -1 when none
extern int win.blockStop;        // last line of the block, -1 when none
extern bool insertMode;      // typed characters are inserted (true) or overwrite
extern std::string win.fileName; // name of the file in the window, as given
extern char blankLine[256];  // 255 blanks and a NUL: the source for padding

// Fills blankLine; part of start-up.
void initBlankLine();
// True when the cursor is on a line of the file; otherwise "Illegal Line".
bool checkCurrentLine();
// Text position (0-based) of a screen column, and the screen column of a position.
int textPosition(int column);
int screenColumn(int position);

// Inserts piece into text at position. -1 and no change when position is beyond the
// text, or when the joined text would not fit the 256-byte work area; else 0.
int insertText(char *text, const char *piece, int position);
// Removes count characters at position (all up to the end when fewer remain); -1
// when position is negative or not below the length.
int deleteText(char *text, int position, int count);
// Position of the first occurrence of piece, -1 when absent or text is empty.
int findText(const char *text, const char *piece);
// Position of the first occurrence of the character, -1 when absent.
int findChar(const char *text, char character);
