// dirlist: the file manager's list of the current directory's files or
// subdirectories: reading it, its byte-order sort (namelist's, as the build utility's
// file list has it), the page and the selection. Drawing the list belongs to the
// file-manager screen.
#pragma once

#include <string>
#include <vector>

// Entries shown on one page of the list.
const int directoryPageSize = 50;

struct DirectoryList {
    std::vector<std::string> entryNames; // names in the order read
    std::vector<int> entries;            // indexes into entryNames, in sorted order
    int listCount;      // number of entries read
    int listSelection;  // index (into entries) of the selected entry
    int listPage;       // 0-based page shown (50 entries a page)
    int lastPage;       // (listCount - 1) / 50 rule; -1 when empty
    int pageLastSlot;   // slot (0..49) of the last entry drawn
    bool directoryMode; // the list shows subdirectories
    int thumbRow;       // screen row of the scroll-bar thumb
};
// The file manager's list, for the whole run.
extern DirectoryList directoryList;

// Whether reading the directory keeps the list's selection and page.
enum ListPosition : int {
    keepListPosition = 0,
    resetListPosition = 1,
};
// Reads the current directory (findDirectoriesAttribute: subdirectories,
// findFilesAttribute: files) and sorts it.
void readDirectory(int attribute, ListPosition position);
// Byte-order sort of entries[first..last]; names compare byte by byte, so the
// order (and with it every index the two programs exchange) is the same in both.
void sortEntries(int first, int last);
// The name at sorted index (0 <= index < listCount).
const std::string &entryName(int index);
// The selected entry's name; false when the list is empty (or the selection outside it).
bool selectedEntryName(std::string &name);
