// video: the editor's screen services on top of the platform console: the named
// colour attributes (colour and monochrome sets), box styles, cells, text, cursor,
// sound, and the screen set-up at start and its restoration at exit. Rows and
// columns are 1-based here (rows 1 to 25, columns 1 to 80 at the standard size; the
// screen's size and where its parts stand are `layout`'s).
#pragma once

#include "editor/core/layout.h"
#include "platform/console.h"

// The named attributes every screen uses (PC attribute bytes).
struct AttributeTable {
    unsigned char textColour;
    unsigned char selectColour;
    unsigned char listSelectColour;
    unsigned char promptColour;
    unsigned char menuTextColour;
    unsigned char menuHotColour;
    unsigned char menuFrameColour;
    unsigned char highlightColour;
    unsigned char titleColour;
    unsigned char tabMarkColour;
    unsigned char statusColour;
    unsigned char statusValueColour;
    unsigned char flagSetColour;
    unsigned char flagClearColour;
    unsigned char flagOnColour;
    unsigned char scrollBarColour;
    unsigned char alertColour;
    unsigned char messageColour;
    unsigned char hintColour;
    unsigned char lineDeletedColour;
    unsigned char printingColour;
    unsigned char savingColour;
};

extern const AttributeTable colourAttributes;     // the colour set
extern const AttributeTable monochromeAttributes; // the monochrome set
extern AttributeTable colours;                    // the set in use

// Frame characters of a box: corners, horizontal and vertical.
struct BoxStyle {
    unsigned char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// The screen mode and the cursor shape in use.
struct VideoState {
    bool forceMonochrome = false; // switch "BW": monochrome whatever the display
    int startModeType = 0;        // screen mode type found at start
    int screenModeType = 3;       // screen mode type in use (3 colour, 7 monochrome)
    bool colourDisplay = true;    // the colour attribute set is in use
    int cursorStartNormal = 6;    // first scan line of the normal (overwrite) cursor
    int cursorStart = 6;          // first scan line in use (0 in insert mode: a block)
    int cursorEnd = 7;            // last scan line of the cursor
    bool screenPending = true;    // the screen has not been set up yet
};
extern VideoState videoState;

// Screen.
void clearScreen();
void clearArea(int top, int left, int bottom, int right);
void fillArea(int top, int left, int bottom, int right, unsigned char attribute);
void scrollText(int top, int bottom, int direction, int lines);
// The last column of the text rows (79 at 80 columns): the last column is the scroll bar's.
inline const int &rightColumn = layout.rightColumn;
// Writes at most maxLength characters of the text from the column; by default as
// many as the text rows hold, so that a text row leaves the scroll bar alone.
void writeText(const char *text, unsigned char attribute, int row, int column, int maxLength = rightColumn);
void setAttributes(int count, unsigned char attribute, int row, int column);
void writeCells(const Cell *cells, int row, int column, int count);
void readCells(Cell *cells, int row, int column, int count);
void blankRow(int row, int column, int count, unsigned char attribute);
// Writes count copies of one character (frame lines, marks) with the attribute.
void writeChars(unsigned char ch, unsigned char attribute, int row, int column, int count = 1);
void clearToEnd(int row, int column);
// The frame styles of drawBox, by the look of their lines. Styles 6 and 7 draw as
// boxDouble and boxSingle; 0 (or any other number) keeps the style drawn last.
enum BoxFrame : int {
    boxKeepStyle = 0,
    boxDouble = 1,           // ╔ ╗ ╚ ╝ ═ ║
    boxDoubleHorizontal = 2, // ╒ ╕ ╘ ╛ ═ │
    boxSingle = 3,           // ┌ ┐ └ ┘ ─ │
    boxDoubleVertical = 4,   // ╓ ╖ ╙ ╜ ─ ║
    boxPullDown = 5,         // ╤ ╤ ╘ ╛ ═ │: hangs from the menu bar
};
// Frames the area top..bottom, left..right (1-based, inclusive) in the style (a
// BoxFrame) with the frame attribute, and fills its inside with the fill attribute.
void drawBox(int top, int left, int bottom, int right, int style, unsigned char frame, unsigned char fill);

// The cells a pop-up box covers, kept so that closing it puts them back.
struct SavedArea {
    int top, left, bottom, right; // 1-based, inclusive
    Cell cells[maxScreenRows][maxScreenColumns];
};
void saveArea(SavedArea &area, int top, int left, int bottom, int right);
void restoreArea(const SavedArea &area);

// Cursor.
void placeCursor(int row, int column);
void hideCursor();
void setCursorShape(int start, int end);
void saveCursor();
void restoreCursor();

// Sends the screen to the terminal at once: for a box that must be seen before work
// that does not wait for the user (the screen is otherwise sent only while waiting).
void showScreenNow();

// Sound and time.
void beep();
void tone(int divisor, int units);
void alarm();
void pause(int milliseconds);

// Takes over the screen (colour or monochrome set, cursor shape, the layout of its
// size) and gives it back. False when the console cannot be taken over (not a terminal).
bool setupScreen();
void restoreScreen();
// Sets the screen up if that is still pending (a message or the first session
// before the file manager has taken the screen); false when there is no terminal.
bool setUpPendingScreen();
