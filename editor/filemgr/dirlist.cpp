// dirlist: reading the current directory into the list and sorting it in plain byte
// order (unsigned characters, "." a character like any other, so ".." comes first
// and "A.B" before "AB"). The build utility reads its file list through the same
// code, so an index into the sorted list names the same file in both programs.
#include "editor/filemgr/dirlist.h"

#include "platform/files.h"

#include <cstring>

DirectoryList directoryList = {{}, {}, 0, 0, 0, -1, 0, false, 4};

// The name referenced at sorted index `index`.
const std::string &entryName(int index)
{
    return directoryList.entryNames[static_cast<size_t>(directoryList.entries[static_cast<size_t>(index)])];
}

// Byte order of two names, as strcmp compares them (unsigned characters).
static int compareNames(const std::string &a, const std::string &b)
{
    return strcmp(a.c_str(), b.c_str());
}

static void swapEntries(int i, int j)
{
    std::vector<int> &entries = directoryList.entries;
    int kept = entries[static_cast<size_t>(i)];
    entries[static_cast<size_t>(i)] = entries[static_cast<size_t>(j)];
    entries[static_cast<size_t>(j)] = kept;
}

// Sorts first..last. Of the two parts left after a partition the smaller is sorted by
// recursion and the larger by the loop, which gives the same order as sorting both by
// recursion while keeping the depth small for very large directories.
void sortEntries(int first, int last)
{
    while (first < last) {
        int i = first;
        int j = last;
        // The pivot is a name (the slot does not move when references are swapped).
        const std::string &pivot = entryName((first + last) / 2);
        while (i <= j) {
            if (compareNames(entryName(i), pivot) < 0)
                while (i < last && compareNames(entryName(i), pivot) < 0)
                    i++;
            if (compareNames(entryName(j), pivot) > 0)
                while (j > first && compareNames(entryName(j), pivot) > 0)
                    j--;
            if (i <= j) {
                swapEntries(i, j);
                i++;
                j--;
            }
        }
        if (j - first < last - i) {
            if (first < j)
                sortEntries(first, j);
            first = i;
        } else {
            if (i < last)
                sortEntries(i, last);
            last = j;
        }
    }
}

void readDirectory(int attribute, ListPosition position)
{
    DirectoryList &list = directoryList;
    list.entryNames.clear();
    list.entries.clear();
    list.listCount = 0;
    int kind = attribute == findDirectoriesAttribute ? findDirectoriesAttribute : findFilesAttribute;
    FindSearch search {};
    std::string name;
    bool found = findFirst(".", kind, search, name);
    while (found) {
        if (name != ".") {
            list.entryNames.push_back(name);
            list.entries.push_back(list.listCount);
            list.listCount++;
        }
        found = findNext(search, name);
    }
    findClose(search);
    if (list.listCount > 0)
        sortEntries(0, list.listCount - 1);
    list.lastPage = list.listCount == 0 ? -1 : (list.listCount - 1) / directoryPageSize;
    if (position == resetListPosition) {
        list.listPage = 0;
        list.listSelection = 0;
    }
}

bool selectedEntryName(std::string &name)
{
    const DirectoryList &list = directoryList;
    if (list.listCount == 0 || list.listSelection < 0 || list.listSelection >= list.listCount)
        return false;
    name = entryName(list.listSelection);
    return true;
}
