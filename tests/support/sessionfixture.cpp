// sessionfixture: a fresh editing session for the editor's tests.
#include "tests/support/sessionfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "editor/driver/editcont.h"
#include "editor/driver/editor.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "platform/virtual.h"
#include "tests/support/pushkeys.h"

namespace {

void useTable(int size)
{
    if (win.lineTable != nullptr && maxLines != size) {
        releaseAllLines();
        free(win.lineTable);
        win.lineTable = nullptr;
    }
    maxLines = size;
    if (win.lineTable == nullptr)
        win.lineTable = allocateLineTable();
}

} // namespace

void loadSession(const Lines &texts, int tableSize)
{
    virtReset();
    initBlankLine();
    useTable(tableSize);
    releaseAllLines();
    LineEntry *table = win.lineTable;
    win = WindowState{};
    win.lineTable = table;
    startSession();
    setupScreen();
    win.fileName = "test.txt";
    for (const std::string &text : texts) {
        int i = win.lineCount++;
        if (!text.empty()) {
            ASSERT_TRUE(allocateLine(static_cast<int>(text.size()) + 1, i));
            strcpy(win.lineTable[i].text, text.c_str());
        }
    }
    insertMode = false;
    win.modified = false; // the table holds what the file would hold
    lastMessageShown = -1;
    editorExit = false;
}

void resetSessionTable()
{
    useTable(defaultMaxLines);
}

Lines sessionLines()
{
    Lines all;
    for (int i = 0; i < win.lineCount; i++)
        all.push_back(lineAt(i));
    return all;
}

std::string lineAt(int index)
{
    return win.lineTable[index].text == nullptr ? "" : win.lineTable[index].text;
}

void runPushedKeys()
{
    editorExit = false;
    pushKeys("<C-F3>");
    ASSERT_TRUE(runEditor(true));
    EXPECT_TRUE(virtualConsole.keys.empty()) << "every key was taken";
}
