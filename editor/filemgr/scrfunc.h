// scrfunc: the file-manager screen: its frame and title, the paged list of the
// directory with its selection and scroll bar, the "Current File:" line and the two
// information rows.
#pragma once

#include <cstdint>
#include <string>

extern int pageSize;         // entries per page of the list (50 at 25 x 80)
extern int listTopRow;       // row above the first list row (4)
extern int listLeftColumn;   // column of the first list column (3)
extern int listRightColumn;  // last column of the list area (78 at 80 columns)

// Each slot column of the list is this wide: a 12-character name and a gap of 4.
const int listSlotWidth = 16;
extern std::string sessionDirectory; // directory in which the last editing session started

// The character that ends the display form of a name cut to its slot (code page 437 ").
const unsigned char cutNameMark = 175;

// A text for a field of `width` cells: as it stands when it fits, else its first
// width - 1 characters and cutNameMark.
std::string cutToWidth(const std::string &text, size_t width);
// The 12-character display form of a directory entry's name: ".." as "previous dir";
// a name of at most 8 characters before its first "." and 3 after it by the 8.3
// columns; another name of at most 12 characters as it stands; a longer one as its
// first 11 characters and cutNameMark.
std::string formatEntryName(const std::string &name);
// Inserts a thousands separator before every three digits from the right
// ("83998654464" becomes "83,998,654,464").
void groupDigits(std::string &digits);
// Clears the list area and draws the page listPage; returns the slot of the last
// entry drawn. From the page start the page's first entry is selected; otherwise the
// selection and page are first brought inside the list (the page is the selection's).
int drawList(bool fromPageStart);
// The list keys Up, Down, Left, Right, PgUp and PgDn (their scan codes); other codes
// and an empty list do nothing.
void moveSelection(int scanCode);
// Recolours the selected cell and the cell of newSlot, and selects newSelection.
void repaintSelection(int newSlot, int newSelection);
// Free bytes of a drive (either case); 0 when unknown.
uint64_t freeBytes(char drive);
// The program information box, shown while a mouse button is held.
void showProgramInfo();
// Redraws the list's scroll bar and its thumb.
void drawThumb();
// Rewrites the two information rows (current directory, entries, free bytes).
void showDirectoryInfo(bool directoriesWording);
// The list's rows, slot columns and page size from the layout of the screen's size:
// 10 name rows and 5 slot columns at 25 x 80, one more row for each row over 25 and
// one more slot column for each 16 columns over 80.
void layOutList();
// The row of the list's scroll bar's lower arrow (16 at 25 rows); its thumb moves on
// the rows between the arrows.
int listBarBottomRow();
// Draws the whole file-manager screen and re-reads the list.
void drawManagerScreen();
