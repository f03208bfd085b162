// dirlist: reading the current directory into the file manager's list, and its
// order: the names and the byte order of namelist, which the build utility's file
// list takes too, so that an index into the sorted list names the same file in both
// programs.
#include "editor/filemgr/dirlist.h"

#include "platform/files.h"
#include "shared/namelist.h"

DirectoryList directoryList = {{}, {}, 0, 0, 0, -1, 0, false, 4};

// The name referenced at sorted index `index`.
const std::string &entryName(int index)
{
    return directoryList.entryNames[static_cast<size_t>(directoryList.entries[static_cast<size_t>(index)])];
}

void sortEntries(int first, int last)
{
    sortNameOrder(directoryList.entryNames, directoryList.entries, first, last);
}

void readDirectory(int attribute, ListPosition position)
{
    DirectoryList &list = directoryList;
    list.entryNames.clear();
    list.entries.clear();
    list.listCount = 0;
    int kind = attribute == findDirectoriesAttribute ? findDirectoriesAttribute : findFilesAttribute;
    for (const std::string &name : findNames(".", kind)) {
        if (!listsName(name))
            continue;
        list.entryNames.push_back(name);
        list.entries.push_back(list.listCount);
        list.listCount++;
    }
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
