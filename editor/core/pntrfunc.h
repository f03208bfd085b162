// pntrfunc: the two windows and their texts (`windows`, `windowTexts`) and the active
// window (`win`: the text it shows, where the window and the cursor stand in it, its
// block and settings), the conversions between screen columns and text positions,
// and the text helpers shared by line texts and prompt answers.
#pragma once

#include <string>

#include "editor/core/layout.h"
#include "editor/core/linkage.h"
#include "editor/core/settings.h"

const int maxLineLength = 255;              // the longest text a line holds
const int lineWorkSize = maxLineLength + 1; // a line's text and its NUL
// The farthest the text scrolls sideways (175 at 80 columns): the layout's.
inline const int &maxHorizontalOffset = layout.maxHorizontalOffset;

// How a file's text is kept on disk: what reading found, and what saving writes
// again, so that a file keeps its own conventions.
enum LineEnds : int {
    lineEndsLf = 0,   // LF (also a file without any line end, and a new file)
    lineEndsCrLf = 1, // CR LF: the file's first line end was CR LF
};
enum TextEncoding : int {
    encodingUtf8 = 0,     // UTF-8 whose characters all have a code page 437 byte (ASCII
                          // included): decoded to those bytes on reading, encoded on writing
    encodingUtf8Kept = 1, // UTF-8 with characters outside code page 437: kept byte for
                          // byte, and no non-ASCII character may be typed into it
    encodingBytes = 2,    // not UTF-8: kept byte for byte
};
struct TextFormat {
    LineEnds lineEnds = lineEndsLf;
    bool endMark = false;                 // the text was ended by a 1A byte
    TextEncoding encoding = encodingUtf8;
};

// The text a window shows: its line table with the count of lines in use, and the
// file it belongs to with the way that file is kept. The two windows of a split point
// at one TextTable, so that what one does to the text the other sees at once.
struct TextTable {
    LineEntry *lineTable = nullptr; // the entries allocated so far (see linkage)
    int tableSize = 0;              // how many: at least lineCount, at most maxLines
    int lineCount = 0;              // number of lines in the file
    std::string fileName;           // name of the file, as given
    bool unnamed = false;           // a New File not saved yet: its first save names it
    TextFormat format;              // line ends, end mark and encoding of its file
    bool modified = false;          // the text may differ from its file: set by every change
                                    // (and every command that may change it), cleared by
                                    // reading the file and by a whole-file save
    bool readOnly = false;          // its file could be read but not written when it was read
    OriginalText original;          // the lines' originals and the file they came from
};

// The state of a window: the text it shows, where the window and the cursor stand
// in it, its geometry, its marked block and its live settings. Every editing command
// works on the active window, `win`, only; the other window keeps its own state, so
// nothing of one window leaks into the other.
struct WindowState {
    TextTable *file = nullptr;      // the text shown (both windows' after a split)
    int currentLine = 0;            // 0-based index of the cursor's line
    char *currentText = nullptr;    // the current line's text (cached), null without storage
    int currentLength = 0;          // length of the current line's text
    int topLine = 0;                // index of the line on the window's first text row
    int cursorRow = 3;              // 1-based screen row of the cursor
    int cursorColumn = 1;           // 1-based screen column of the cursor
    int horizontalOffset = 0;       // text columns scrolled out to the left, 0 to maxHorizontalOffset
    int firstTextRow = 3;           // screen row of the window's first text row
    int bottomRow = 24;             // screen row just below the window's last text row
    int windowRows = 21;            // number of text rows of the window
    int scrollBarRange = 19;        // positions the scroll-bar marker can take (19, or 15, at 25 rows)
    int scrollMarkerRow = 6;        // row at which the marker was last drawn
    int blockDefined = 0;           // the marked line block: 0 none, 1 start marked, 2 marked
    int blockStart = -1;            // first line of the block, -1 when none
    int blockStop = -1;             // last line of the block, -1 when none
    EditorSettings settings = defaultSettings; // the window's live settings
};

const int windowCount = 2;
extern WindowState windows[windowCount];   // window 1 and window 2 (shown after Open or Split)
extern WindowState *win;                   // the active window: one of windows
extern bool windowsOpen;                   // both windows are shown

extern bool insertMode;      // typed characters are inserted (true) or overwrite
extern bool editOnlyMode;    // "ED": quiet start, list position from and to the caller
extern bool buildErrorMode;  // "ERR": the window is shorter, the build error box below it
extern const char *const blankLine; // 255 blanks and a NUL: the source for padding

// One window again, as at start: window 1 active on the first text, which keeps
// window 1's line table (its lines released by the caller); the other text's lines
// and table are released.
void resetWindows();
// The text that window 1 does not show: where a second file is read.
TextTable &spareText();
// Which of the window texts (0 or 1) the text is; -1 for any other.
int windowTextIndex(const TextTable *text);
// True when the cursor is on a line of the file.
bool currentLineInFile();
// The window has no marked block any more.
void clearBlock(WindowState &window);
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
// Converts a decimal number the way every number typed or given to the editor is
// read: leading blanks and tabs skipped, an optional sign, digits up to the first
// non-digit; 0 otherwise.
int convertNumber(const char *text);
