// layout: where the parts of every screen stand on a screen of the terminal's size,
// computed in one place from its rows and columns. At 25 x 80 every number is the
// classic one; on any other size three rules keep the classic look and give the
// extra room to the text:
//   1. what stands at the top stays there (menu bar, title frame, first text row,
//      pull-downs, the file manager's list top); what stands at the bottom keeps its
//      distance from the last row (status line, ruler, build error box, the file
//      manager's panel and information rows): it moves by `bottomShift` rows;
//   2. the text window takes the rows between and every column but the last, which
//      is the scroll bar's; the file manager's list gets the extra rows as name rows
//      and a slot column for each 16 columns over 80;
//   3. boxes and prompts over the middle keep their size and move with the centre,
//      by `centreRowShift` rows and `centreColumnShift` columns.
// Rows and columns are 1-based, as in the editor's other screen services.
#pragma once

// The standard size, at which every position is the classic one.
const int standardRows = 25;
const int standardColumns = 80;

struct ScreenLayout {
    int rows;              // rows of the screen: the last row is the status line's
    int columns;           // columns: the last is the scroll bar's
    int rightColumn;       // the last text column (79 at 80 columns)
    int textRows;          // text rows of one full window: rows - 4 (21 at 25 rows)
    int bottomShift;       // rows - 25: how far what stands at the bottom moves
    int centreRowShift;    // (rows - 25) div 2, rounded down: how far a centred box moves
    int centreColumnShift; // (columns - 80) div 2, rounded down
    int listRows;          // name rows of the file manager's list: 10 + bottomShift
    int listSlotColumns;   // its slot columns: 5, and one more for each 16 columns over 80
    int maxHorizontalOffset; // the farthest the text scrolls sideways: 255 - columns (175 at
                             // 80), so that the last text column can show a line's last place
};

extern ScreenLayout layout; // the layout of the screen in use

// The layout of a screen of `rows` x `columns` (at least 24 x 80).
ScreenLayout computeLayout(int rows, int columns);
// Lays the screen out for the console's size; true when a resize came since the last
// layout (the screen is blank then and must be drawn whole, even at the same size).
bool takeScreenLayout();
// True when a resize came that the command loop has not laid out yet (a box or
// prompt it closed ends what opened it).
bool screenResized();

// Where a row counted from the bottom stands, and where a centred box's
// row and column stand, given their places at the standard size.
int fromBottom(int standardRow);
int centredRow(int standardRow);
int centredColumn(int standardColumn);
