// tablelines: the active window's line table for the tests.
#include "tests/support/tablelines.h"

#include <cstdlib>

#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"

// Copies line texts out of the active window's table, and replaces or frees that table while
// setting maxLines to match.
Lines sessionLines()
{
    Lines all;
    for (int i = 0; i < win->file->lineCount; i++)
        all.push_back(lineAt(i));
    return all;
}

std::string lineAt(int index)
{
    return win->file->lineTable[index].text == nullptr ? "" : win->file->lineTable[index].text;
}

bool useLineTable(int size)
{
    releaseLineTable();
    // Must follow the release, which puts maxLines back to its default.
    maxLines = size;
    resetWindows();
    return allocateLineTable(*win->file);
}

void releaseLineTable()
{
    if (win->file->lineTable != nullptr) {
        // The lines go first, while the table that points to their texts still exists.
        releaseAllLines();
        freeLineTable(*win->file);
    }
    maxLines = defaultMaxLines;
}
