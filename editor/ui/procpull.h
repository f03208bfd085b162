// procpull: the commands that exist only in the editor's menus (the pseudo codes 150
// to 210): the sort zone and direction, the right margin, the mode toggles, Insert
// Lines and Delete Lines, the window commands, and Copy, Cut and Paste through the
// paste file; and the Sort pull-down's zone labels, which show the zone's columns.
#pragma once

const int sortLabelSize = 13; // a zone label: 12 characters and the NUL

extern char sortStartLabel[sortLabelSize]; // Sort "Start :" with the zone's first column
extern char sortStopLabel[sortLabelSize];  // Sort "Stop  :" with the zone's last column

// Writes the zone's columns into the two labels (right-aligned before their last
// blank), as the Sort pull-down shows them.
void refreshSortLabels();

void doSortSetting(int code);   // 150 zone start, 151 zone stop, 152 direction
void doRightMargin(int code);   // 160..164; 164 asks for the right margin
void doModeToggle(int code);    // 170 Expand, 172 Sound, 174 Verify; 171 and 173 flip nothing
void doLineCount(int code);     // 180 Insert Lines, 181 Delete Lines
void doWindowCommand(int code); // 190 Open, 191 Close, 192 Split, 193 Jump
void doPasteBuffer(int code);   // 200 Copy, 201 Cut, 202 Paste
