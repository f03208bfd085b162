// procpull: the commands that exist only in the editor's menus: the sort zone and
// direction, the right margin, the mode toggles, Insert Lines and Delete Lines, and
// Copy, Cut and Paste through the paste file (the Window commands are window's); and
// the Sort pull-down's zone labels, which show the zone's columns.
#pragma once

const int sortLabelSize = 13; // a zone label: 12 characters and the NUL

// The Sort pull-down's Start and Stop items, which show the zone's columns.
struct SortLabels {
    char start[sortLabelSize] = "Start :     "; // Sort "Start :" with the zone's first column
    char stop[sortLabelSize] = "Stop  :     ";  // Sort "Stop  :" with the zone's last column
};
extern SortLabels sortLabels;

// Writes the zone's columns into the two labels (right-aligned before their last
// blank), as the Sort pull-down shows them.
void refreshSortLabels();

void setSortStart();       // Sort "Start": asks for the zone's first column (1 to 80)
void setSortStop();        // Sort "Stop": asks for the zone's last column (1 to 80)
void flipSortDirection();  // Sort "Direction": the arrow on the status line turns
void setRightMargin();     // Format "Right Margin": asks for the margin (1 to 255)
void flipCompression();    // Modes "Expand": blank compression on saving, "Cmp" or "Exp"
void flipSound();          // Modes "Sound": the beeps, "Snd"
void flipVerify();         // Modes "Verify": the replace question, "Ver"
// Line "Insert Lines": F3 repeated as often as asked (1 to 100), stopping at the
// first line the table refuses.
void insertLinesCommand();
// Line "Delete Lines": F6 repeated as often as asked (1 to 100), stopping once no
// line of the file is left under the cursor.
void deleteLinesCommand();
void copyToPaste();        // Edit "Copy": the block written to the paste file; it stays marked
void cutToPaste();         // Edit "Cut": written to the paste file, then deleted
void pasteFromPaste();     // Edit "Paste": the paste file inserted after the current line
