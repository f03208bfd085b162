// sessionfixture: a fresh editing session for the editor's tests.
#include "tests/support/sessionfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "editor/driver/editcont.h"
#include "editor/driver/editor.h"
#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/runstate.h"
#include "editor/core/video.h"
#include "editor/editing/cursor.h"
#include "editor/filemgr/scrfunc.h"
#include "editor/ui/pulldown.h"
#include "platform/virtual.h"
#include "tests/support/pushkeys.h"

namespace {

void useTable(int size)
{
    if (win->file->lineTable != nullptr && maxLines != size) {
        releaseAllLines();
        freeLineTable(*win->file);
    }
    maxLines = size;
    if (win->file->lineTable == nullptr)
        allocateLineTable(*win->file);
}

} // namespace

void resetEditorState(int tableSize)
{
    virtReset();
    takeScreenLayout(); // the standard size again, before the session lays its window out
    videoState.forceMonochrome = editOnlyMode = buildErrorMode = false;
    useTable(tableSize);
    releaseAllLines();
    resetWindows();
    startSession();
    setupScreen();
    layOutList(); // the file manager's list of the standard size
    insertMode = false;
    lastMessageShown = -1;
    editorExit = programExit = false;
    activeMenu = 0;
    mouseState.enabled = true; // as without -M
    mouseState.leftPressed = mouseState.rightPressed = mouseState.buttonHeld = false;
    mouseSpan.marked = false;
}

void loadSession(const Lines &texts, int tableSize)
{
    resetEditorState(tableSize);
    win->file->fileName = "test.txt";
    for (const std::string &text : texts) {
        int i = win->file->lineCount++;
        if (!text.empty()) {
            ASSERT_TRUE(allocateLine(static_cast<int>(text.size()) + 1, i));
            strcpy(win->file->lineTable[i].text, text.c_str());
        }
    }
    ASSERT_TRUE(reserveLines(win->file->lineCount)); // empty last lines have their entries too
    win->file->modified = false; // the table holds what the file would hold
}

void resetSessionTable()
{
    useTable(defaultMaxLines);
}

void runPushedKeys()
{
    editorExit = false;
    pushKeys("<C-F3>");
    ASSERT_TRUE(runEditor(true, false));
    EXPECT_TRUE(virtualConsole.keys.empty()) << "every key was taken";
}
