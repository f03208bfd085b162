// help: the help viewer (Ctrl+H): the search for the help file "Velmar.Hlp", its
// format (an index of 100 key entries, then the topic texts), the key dialog that
// asks for a function key, the topic box that pages through that key's text, the
// notice for a key without a command, and the overview of the function-key groups
// and the menu-only commands that Ctrl+H shows from the dialog. The tool that
// compiles the help text into the file (tools/helpc) takes the format's constants
// from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/core/video.h"
#include "editor/ui/cmdtable.h"
#include "editor/ui/pulldown.h"
#include "platform/console.h"

// The help file, little-endian: helpEntryCount entries of helpEntrySize bytes from
// offset 0, the topic texts anywhere after them. An entry: the key name (10 bytes,
// NUL-terminated within the field), the topic title (20 bytes, likewise), the
// 32-bit offset of the text, the 16-bit last page (from 0) and the 16-bit count of
// text lines (0: the key has no command).
const char helpFileName[] = "Velmar.Hlp";
const int helpEntryCount = 100;
const int helpEntrySize = 38;
const int helpIndexSize = helpEntryCount * helpEntrySize; // 3800 bytes
const int helpKeyNameSize = 10;
const int helpTitleSize = 20;
const int helpOffsetField = 30;    // where textOffset stands in an entry
const int helpLastPageField = 34;  // where lastTopicPage stands
const int helpLinesField = 36;     // where textLines stands
// Entry 10 + k is F(k+1), 20 + k Shift+F(k+1), 30 + k Ctrl+F(k+1), 40 + k Alt+F(k+1).
const int helpFirstEntry = 10;
const int undoEntry = 50; // the topic of Ctrl+Z (and Alt+Backspace)
const int redoEntry = 51; // the topic of Ctrl+Y
const int helpLastEntry = 49;
const int helpMaxLines = 220;      // lines a topic can hold (the line buffers)
const int helpLineLength = 58;     // characters a stored line holds, its line feed aside
const int helpLineSize = 60;       // a line buffer
const int helpPageLines = 10;      // lines a page shows
const int helpMaxPage = helpMaxLines / helpPageLines - 1; // 21, the last page that fits
const int helpWindowWidth = 57;    // cells of a line in the topic window (columns 12 to 68)

// One entry of the index, decoded; the names always end with a NUL.
struct HelpEntry {
    char keyName[helpKeyNameSize];
    char topicTitle[helpTitleSize];
    uint32_t textOffset;
    uint16_t lastTopicPage;
    uint16_t textLines;
};

// What the viewer allocates each time it opens and releases when it closes.
struct HelpStorage {
    unsigned char index[helpIndexSize];
    char lines[helpMaxLines][helpLineSize];
    SavedArea topicArea; // the cells under the topic box
};

// The help file, found once for the run, and the viewer's working storage while it is open.
struct HelpViewer {
    std::string path;               // the full name of the help file once found
    bool found = false;             // the help file was opened once: no new search is made
    HelpStorage *storage = nullptr; // the working storage while the viewer is open, else null
    FILE *file = nullptr;           // the open help file while the viewer is open, else null
};
extern HelpViewer helpViewer;

// Runs the whole viewer (Ctrl+H) and restores the screen and the cursor at its end.
void showHelp();
// Shows page `page` of the topic read into helpViewer.storage: its ten lines at rows 12
// to 21 from column 12, each cut to the window.
void showHelpPage(int page);
// The help file as findFile finds it (the user's places first, then the installed
// data directories); false when there is none.
bool findHelpFile(std::string &path);
// Entry `number` of an index as read from the file, cut to the buffers: names
// always terminated, at most helpMaxLines lines and helpMaxPage as the last page.
HelpEntry helpEntryAt(const unsigned char *index, int number);
// The entry a key selects (F1 to F10 and their Shift, Ctrl and Alt forms; Ctrl+Z,
// Alt+Backspace and Ctrl+Y), -1 for any other key.
int helpEntryForKey(const KeyEvent &key);
// The overview that Ctrl+H shows from the key dialog: every command of the function-key
// groups and every command that only the editor's menus have, made from the command
// table and the tables the menus are drawn from, so that it always tells what the
// program does.
const char overviewKeyName[] = "Ctrl+H";
const char overviewTitle[] = "Keys and Menus";
const int overviewLabelWidth = 8; // the column of the group labels ("Shift+F" and a blank)

// The overview's lines, each at most helpWindowWidth characters, from a command
// table (indexed by its commands): for each group of function keys (F, Shift+F,
// Ctrl+F, Alt+F) its label and its keys that have a named command ("1 Save  2 Save &
// Exit ..."), then under "Menus" each title's items whose command has no key
// ("Window: Open, Close, Split, Jump"). A group that fits on a page never starts on a
// page it does not fit on.
std::vector<std::string> keyOverviewLines(const CommandEntry *commands, size_t count, const MenuTitle *titles,
                                          const PullDown *pullDowns, int titleCount);
// The overview of the editor's commands and menus.
std::vector<std::string> editorKeyOverview();

// Reads the topic of `entry` into helpViewer.storage's line buffers (emptied first): at most
// textLines lines from textOffset, each cut to helpLineLength characters; a file cut
// short leaves the lines it did not hold empty.
void readHelpTopic(const HelpEntry &entry);
