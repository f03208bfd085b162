// video: the editor's screen services on top of the platform console.
#include "editor/core/video.h"

#include <cstring>

#include "editor/core/pntrfunc.h"

// Draws and reads the screen through the platform console calls, turning 1-based rows and columns
// into the 0-based ones those calls take. setupScreen starts the console and settles the attribute
// set, cursor shape and layout; restoreScreen later compares the mode types noted there to decide
// how to leave the screen. The attribute set, the last box style and one saved cursor are kept
// between calls, so some results depend on what was called before.
const AttributeTable colourAttributes = {
    0x07, 0x1F, 0x1F, 0x30, 0x30, 0x34, 0x0A, 0x0C, 0x0F, 0x0E, 0x71,
    0x70, 0x7A, 0x7C, 0x7B, 0x20, 0xC0, 0x4F, 0x4A, 0xCF, 0x8A, 0x9F,
};
const AttributeTable monochromeAttributes = {
    0x07, 0x70, 0x70, 0x0F, 0x0F, 0x0F, 0x07, 0x0F, 0x0F, 0x0F, 0x79,
    0x70, 0x70, 0x70, 0x70, 0x70, 0xF8, 0x70, 0x70, 0xF8, 0x8F, 0xF8,
};
// A copy, which setupScreen overwrites whole with one of the two sets above.
AttributeTable colours = colourAttributes;

VideoState videoState;

namespace {

// The frames of boxDouble to boxPullDown, in that order.
const BoxStyle boxStyles[] = {
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
    {0xD1, 0xD1, 0xD4, 0xBE, 0xCD, 0xB3},
};
// Kept between drawBox calls, so that style 0 can repeat the last frame; it starts as the double
// one.
BoxStyle currentBox = boxStyles[0];

// The cursor remembered around pop-up boxes (one level).
struct SavedCursor {
    // Row and column are held 0-based, as the console gives them, so restoreCursor passes them
    // back without subtracting 1.
    int row, column, start, end;
    bool visible;
};
SavedCursor savedCursor = {0, 0, 6, 7, true};

// Mode type of a screen mode number, derived from the platform's mode record.
int modeTypeFromPlatform(int modeBits)
{
    if (modeBits == 1)
        return 3;
    if (modeBits == 5)
        return 2;
    // 0 matches neither type that setupScreen puts in use (3 or 7), so after an unlisted mode
    // restoreScreen clears the screen.
    return 0;
}

// An adapter number outside 0 to 3 leaves the shape already in videoState.
void chooseCursorShape(int adapter)
{
    if (adapter == 0) {
        videoState.cursorStartNormal = 12;
        videoState.cursorEnd = 13;
    } else if (adapter == 1) {
        videoState.cursorStartNormal = 6;
        videoState.cursorEnd = 7;
    } else if (adapter == 2 || adapter == 3) {
        videoState.cursorStartNormal = 13;
        videoState.cursorEnd = 14;
    }
    videoState.cursorStart = videoState.cursorStartNormal;
}

} // namespace

void clearScreen()
{
    clearArea(1, 1, layout.rows, layout.columns);
}

void clearArea(int top, int left, int bottom, int right)
{
    fillArea(top, left, bottom, right, 0x07);
}

void fillArea(int top, int left, int bottom, int right, unsigned char attribute)
{
    // Both ends are inclusive: columns 1 to 80 give a width of 80. With bottom above top nothing
    // is written.
    for (int row = top; row <= bottom; row++)
        vioFillCells(row - 1, left - 1, right - left + 1, Cell{' ', attribute});
}

void scrollText(int top, int bottom, int direction, int lines)
{
    // Stops at rightColumn, so the scroll bar's column does not move with the text.
    vioScroll(top - 1, 0, bottom - 1, rightColumn - 1, lines, direction == 1, Cell{' ', 0x07});
}

void writeText(const char *text, unsigned char attribute, int row, int column, int maxLength)
{
    int length = static_cast<int>(strlen(text));
    if (length > maxLength)
        length = maxLength;
    vioWriteText(row - 1, column - 1, reinterpret_cast<const unsigned char *>(text), length, attribute);
}

void setAttributes(int count, unsigned char attribute, int row, int column)
{
    vioWriteAttributes(row - 1, column - 1, count, attribute);
}

void writeCells(const Cell *cells, int row, int column, int count)
{
    vioWriteCells(row - 1, column - 1, cells, count);
}

void readCells(Cell *cells, int row, int column, int count)
{
    vioReadCells(row - 1, column - 1, cells, count);
}

void blankRow(int row, int column, int count, unsigned char attribute)
{
    vioFillCells(row - 1, column - 1, count, Cell{' ', attribute});
}

void writeChars(unsigned char ch, unsigned char attribute, int row, int column, int count)
{
    vioFillCells(row - 1, column - 1, count, Cell{ch, attribute});
}

void clearToEnd(int row, int column)
{
    // With rightColumn 79, column 70 clears 10 cells; column 80 gives 0 and nothing is written.
    int count = rightColumn - column + 1;
    if (count > 0)
        blankRow(row, column, count, colours.textColour);
}

void drawBox(int top, int left, int bottom, int right, int style, unsigned char frame, unsigned char fill)
{
    if (style == 6)
        style = boxDouble;
    else if (style == 7)
        style = boxSingle;
    if (style >= boxDouble && style <= boxPullDown)
        currentBox = boxStyles[style - boxDouble];
    const BoxStyle &box = currentBox;
    // Fills only when a row and a column lie between the frame lines: top 5 and bottom 7 leave row
    // 6.
    if (bottom - top > 1 && right - left > 1)
        fillArea(top + 1, left + 1, bottom - 1, right - 1, fill);
    vioFillCells(top - 1, left - 1, 1, Cell{box.topLeft, frame});
    vioFillCells(top - 1, right - 1, 1, Cell{box.topRight, frame});
    vioFillCells(bottom - 1, left - 1, 1, Cell{box.bottomLeft, frame});
    vioFillCells(bottom - 1, right - 1, 1, Cell{box.bottomRight, frame});
    // The cells between the corners: left 10 and right 20 give 9. The runs below start at left,
    // which as a 0-based column is the one just after the corner.
    int width = right - left - 1;
    if (width > 0) {
        vioFillCells(top - 1, left, width, Cell{box.horizontal, frame});
        vioFillCells(bottom - 1, left, width, Cell{box.horizontal, frame});
    }
    for (int row = top + 1; row <= bottom - 1; row++) {
        vioFillCells(row - 1, left - 1, 1, Cell{box.vertical, frame});
        vioFillCells(row - 1, right - 1, 1, Cell{box.vertical, frame});
    }
}

// Cells are stored from index 0 whatever the area's position, so its size, not its place, must fit
// maxScreenRows by maxScreenColumns.
void saveArea(SavedArea &area, int top, int left, int bottom, int right)
{
    area.top = top;
    area.left = left;
    area.bottom = bottom;
    area.right = right;
    for (int row = top; row <= bottom; row++)
        readCells(area.cells[row - top], row, left, right - left + 1);
}

void restoreArea(const SavedArea &area)
{
    for (int row = area.top; row <= area.bottom; row++)
        writeCells(area.cells[row - area.top], row, area.left, area.right - area.left + 1);
}

// Also shows the cursor, so a hidden one reappears with each call.
void placeCursor(int row, int column)
{
    vioSetCursorVisible(true);
    vioSetCursorPosition(row - 1, column - 1);
}

void hideCursor()
{
    vioSetCursorVisible(false);
}

void setCursorShape(int start, int end)
{
    vioSetCursorShape(start, end);
}

// There is one slot: a second save before restoreCursor replaces the first.
void saveCursor()
{
    vioGetCursorPosition(savedCursor.row, savedCursor.column);
    vioGetCursorShape(savedCursor.start, savedCursor.end);
    savedCursor.visible = vioCursorVisible();
}

void restoreCursor()
{
    vioSetCursorPosition(savedCursor.row, savedCursor.column);
    vioSetCursorShape(savedCursor.start, savedCursor.end);
    vioSetCursorVisible(savedCursor.visible);
}

void beep()
{
    sysTone(900, 150);
}

void tone(int divisor, int units)
{
    // Keeps the division below from dividing by zero.
    if (divisor <= 0)
        divisor = 1;
    // Whole-number division: divisor 8 and units 2 give 1000 and 250; units 0 gives a length of
    // 350.
    sysTone(8000 / divisor, units == 0 ? 350 : units * 125);
}

void alarm()
{
    sysTone(100, 500);
    sysTone(75, 500);
}

void pause(int milliseconds)
{
    sysPause(milliseconds);
}

bool setupScreen()
{
    // This answer only affects how the console starts; the attribute set chosen below follows
    // forceMonochrome and the mode read back.
    bool monochromeTerminal = conTerminalIsMonochrome();
    if (!conStart(videoState.forceMonochrome || monochromeTerminal))
        return false;
    // Must come before the monochrome branch, whose 12 to 13 cursor replaces the adapter's.
    chooseCursorShape(vioAdapterType());
    // The mode found at start is read even with "BW", so that exactly that mode is
    // what the exit gives back.
    int modeBits = vioModeType();
    bool monochrome = videoState.forceMonochrome;
    if (modeBits == 0) {
        videoState.startModeType = 7;
        monochrome = true;
    } else {
        videoState.startModeType = modeTypeFromPlatform(modeBits);
    }
    if (monochrome) {
        colours = monochromeAttributes;
        videoState.screenModeType = 7;
        videoState.cursorStartNormal = 12;
        videoState.cursorStart = 12;
        videoState.cursorEnd = 13;
        videoState.colourDisplay = false;
    } else {
        colours = colourAttributes;
        videoState.screenModeType = 3;
        videoState.colourDisplay = true;
    }
    setCursorShape(videoState.cursorStart, videoState.cursorEnd);
    takeScreenLayout();
    return true;
}

void restoreScreen()
{
    // With the same type the screen's contents stay and the cursor goes to the last row but one,
    // 24 of 25. With "BW" on a type 3 screen, 3 differs from 7 and the screen is cleared.
    if (videoState.startModeType == videoState.screenModeType) {
        placeCursor(layout.rows - 1, 1);
    } else {
        clearScreen();
        placeCursor(1, 1);
    }
    conEnd();
}

bool setUpPendingScreen()
{
    if (!videoState.screenPending)
        return true;
    // On failure screenPending stays true, so the next call tries again.
    if (!setupScreen())
        return false;
    videoState.screenPending = false;
    return true;
}

void showScreenNow()
{
    conFlush();
}
