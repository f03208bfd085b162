// scrfunc: the file-manager screen: its frame and title, the paged list of the
// directory with its selection and scroll bar, the "Current File:" line and the two
// information rows.
#pragma once

#include <string>

extern int pageSize;         // entries per page of the list (50)
extern int listTopRow;       // row above the first list row (4)
extern int listLeftColumn;   // column of the first list column (3)
extern int listRightColumn;  // last column of the list area (78)
extern std::string sessionDirectory; // directory in which the last editing session started

// The 12-character display form of a directory entry's name.
std::string formatEntryName(const std::string &name);
// Inserts thousands separators into a string of digits (at most two).
void groupDigits(std::string &digits);
// Clears the list area and draws the page; returns the slot of the last entry drawn.
int drawList(bool fromPageStart);
// Redraws the list's scroll bar and its thumb.
void drawThumb();
// Rewrites the two information rows (current directory, entries, free bytes).
void showDirectoryInfo(bool directoriesWording);
// Draws the whole file-manager screen and re-reads the list.
void drawManagerScreen();
