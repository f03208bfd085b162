// disped: the editing screen: text rows of the active window, the title frame with
// the file name, the ruler with the tab-stop marks, the scroll bar with its marker
// and the status line with its numbers and mode indicators. It holds no text; it
// draws from the line store, the position variables and the live settings.
#pragma once


// The status-line label, written once per session.
extern const char statusLabel[];

void drawLine(int line, int row);
void drawWindow(int firstLine, int firstRow);
void refreshScrollBar();
// What drawScrollBar draws besides the bar: the menu symbol at row 1, column 1
// goes with it wherever the bar is drawn whole.
enum ScrollBarMark : int {
    barOnly = 0,
    barAndMenuMark = 1,
};
void drawScrollBar(int top, int bottom, int column, ScrollBarMark mark);
void drawRuler();
void drawTitleFrame(int row);
void drawEditScreen();
void drawModeIndicators();
void drawMarginField();
void drawPositionFields(int lineNumber, int column);
// A line number as the status line shows one: "%4d " at column, or a column before
// for five digits; a shorter one gives that column back its blank in blankAttribute
// (-1: leaves it as it is).
void drawLineNumber(int lineNumber, int row, int column, unsigned char attribute, int blankAttribute);
void drawErrorBoxFrame();
