// disped: the editing screen: text rows of the active window, the title frame with
// the file name, the ruler with the tab-stop marks, the scroll bar with its marker
// and the status line with its numbers and mode indicators. It holds no text; it
// draws from the line store, the position variables and the live settings.
#pragma once

extern int win.scrollBarRange;   // positions the scroll-bar marker can take (19, or 15)
extern int win.scrollMarkerRow;  // row at which the marker was last drawn

// The status-line label, written once per session.
extern const char statusLabel[];

void drawLine(int line, int row);
void drawWindow(int firstLine, int firstRow);
void refreshScrollBar();
void drawScrollBar(int top, int bottom, int column, bool withMark, int markRow, int markColumn);
void drawRuler();
void drawTitleFrame(int row);
void drawEditScreen();
void drawModeIndicators();
void drawMarginField();
void drawPositionFields(int lineNumber, int column);
void drawErrorBoxFrame();
