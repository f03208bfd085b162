// Undo and Redo in the command loop, where the file, the windows and the history
// meet: the modified mark against the file as saved, a split's shared history, a
// new change that ends Redo, and the bound on the history's memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/core/fileio.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/undo.h"
#include "editor/driver/editcont.h"
#include "editor/driver/editor.h"
#include "editor/editing/cursor.h"
#include "editor/core/runstate.h"
#include "platform/virtual.h"
#include "tests/support/pushkeys.h"
#include "tests/support/scratchdir.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/tablelines.h"

namespace {

// A session on a real file, so that the text can equal its file again.
struct UndoSession : ::testing::Test {
    std::string root;
    DirectoryVisit visit;
    void SetUp() override
    {
        root = makeTestDirectory("velmar-undo");
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(enterDirectory(visit, root));
        writeFileBytes("notes.txt", "one\ntwo\nthree\n");
        resetEditorState();
        win->file->fileName = "notes.txt";
        ASSERT_TRUE(openFile());
    }
    void TearDown() override
    {
        ASSERT_TRUE(leaveDirectory(visit));
        removeTestDirectory(root);
    }
    void run(const std::string &keys)
    {
        pushKeys(keys);
        runPushedKeys();
    }
};

TEST_F(UndoSession, TheModifiedMarkFollowsTheTextBackToTheFileAsSaved)
{
    run("x");
    EXPECT_TRUE(win->file->modified);
    run("<C-z>");
    EXPECT_EQ(lineAt(0), "one");
    EXPECT_FALSE(win->file->modified) << "the text is the file again";
    run("<C-y>");
    EXPECT_EQ(lineAt(0), "xne");
    EXPECT_TRUE(win->file->modified);
    // Saved: the changed text is the file now, and undoing leaves it.
    run("<C-F1><Enter>");
    EXPECT_EQ(readFileBytes("notes.txt"), "xne\ntwo\nthree\n");
    EXPECT_FALSE(win->file->modified);
    run("<C-z>");
    EXPECT_EQ(lineAt(0), "one");
    EXPECT_TRUE(win->file->modified) << "saving kept the history; the text differs from the file saved";
    run("<A-BS>"); // nothing left to undo: the text stays
    EXPECT_EQ(lineAt(0), "one");
    run("<C-y>");
    EXPECT_FALSE(win->file->modified);
}

TEST_F(UndoSession, ANewChangeEndsRedo)
{
    run("ab<C-z>");
    EXPECT_EQ(redoStepsHeld(), 1u);
    run("<Down>c");
    EXPECT_EQ(redoStepsHeld(), 0u);
    run("<C-y>");
    EXPECT_EQ(lineAt(0), "one");
    EXPECT_EQ(lineAt(1), "cwo");
    run("<C-z><C-z>");
    EXPECT_EQ(lineAt(1), "two");
    EXPECT_EQ(undoStepsHeld(), 0u);
}

TEST_F(UndoSession, TheWindowsOfASplitShareOneHistory)
{
    // Split, typed in window 2, back to window 1 and undone there; Ctrl+F3 closes
    // window 1, the second ends the session.
    pushKeys("<A-w><A-s><Down>zz<A-w><A-j><C-z><C-F3><C-F3>");
    editorExit = false;
    ASSERT_TRUE(runEditor(true, false));
    EXPECT_EQ(lineAt(1), "two") << "window 1 undid what window 2 did";
    EXPECT_EQ(undoStepsHeld(), 0u);
    EXPECT_EQ(redoStepsHeld(), 1u);
}

// The text emptied line by line comes back whole: the one empty line an empty text
// shows is no line of the file.
TEST_F(UndoSession, EveryLineDeletedComesBack)
{
    run("<F6*3>");
    EXPECT_EQ(win->file->lineCount, 1);
    run("<C-z*3>");
    EXPECT_EQ(win->file->lineCount, 3);
    EXPECT_EQ(lineAt(2), "three");
    EXPECT_FALSE(win->file->modified);
}

TEST_F(UndoSession, UndoPutsTheBlockBackAndLeavesSettingsAlone)
{
    run("<Down><F8><Down><F8><C-F10>"); // lines two and three go
    EXPECT_EQ(win->blockDefined, 0);
    EXPECT_EQ(win->file->lineCount, 1);
    run("<A-o><A-r>40<Enter>"); // a margin is no step
    run("<C-z>");
    EXPECT_EQ(win->file->lineCount, 3);
    EXPECT_EQ(win->blockDefined, 2);
    EXPECT_EQ(win->blockStart, 1);
    EXPECT_EQ(win->blockStop, 2);
    EXPECT_EQ(win->settings.rightMargin, 40);
    EXPECT_FALSE(win->file->modified);
}

// The mouse span's commands: Del cuts it, a blank erases it, Ctrl+F5 copies it to
// the cursor; Undo takes each back.
TEST_F(UndoSession, TheSpansCommandsAreUndone)
{
    struct Case {
        const char *keys;
        const char *changed;
    } cases[] = {{"<Del>", "tee"}, {"<Space>", "t  ee"}, {"<Down><Down><C-F5>", "hrree"}}; // the copy types over
    for (const Case &c : cases) {
        mouseSpan = MouseSpan{true, win->firstTextRow + 2, 2, 4}; // "hr" of "three", as a left drag marks it
        run(c.keys);
        EXPECT_EQ(lineAt(2), c.changed) << c.keys;
        run("<C-z>");
        EXPECT_EQ(lineAt(2), "three") << c.keys << " undone";
        mouseSpan.marked = false;
    }
}

// An undo the table cannot take is refused before anything changes, with its
// message, and stays to be undone (here the table shrinks under the history, as a
// lower VELMAR limit would have it).
TEST(UndoRefusal, AStepTheTableCannotTakeChangesNothing)
{
    Lines texts;
    for (int i = 1; i <= 10; i++)
        texts.push_back("line " + std::to_string(i));
    loadSession(texts, 10);
    pushKeys("<Down><F8><Down*2><F8><Up><C-F10>"); // lines 2 to 4 go
    runPushedKeys();
    ASSERT_EQ(win->file->lineCount, 7);
    maxLines = 8;
    pushKeys("<C-z><Esc>"); // Esc acknowledges the message
    runPushedKeys();
    EXPECT_EQ(lastMessageShown, errNoMoreLines);
    EXPECT_EQ(win->file->lineCount, 7);
    EXPECT_EQ(lineAt(1), "line 5");
    EXPECT_EQ(undoStepsHeld(), 1u);
    maxLines = 10;
    pushKeys("<C-z>");
    runPushedKeys();
    EXPECT_EQ(win->file->lineCount, 10);
    EXPECT_EQ(lineAt(1), "line 2");
    resetSessionTable();
}

// Many steps of a long line each: the oldest go once the history would pass its
// bound, and still more than 10000 steps stay.
TEST(UndoHistory, HoldsAtMostItsBoundAndDropsTheOldestFirst)
{
    resetEditorState();
    std::string line(maxLineLength, 'a');
    ASSERT_TRUE(allocateLine(maxLineLength + 1, 0));
    strcpy(win->file->lineTable[0].text, line.c_str());
    win->file->lineCount = 1;
    size_t steps = 0;
    while (steps < 2 * undoMemoryLimit / maxLineLength) {
        beginUndoStep();
        noteLineChange(0);
        endUndoStep();
        steps++;
        ASSERT_LE(undoHistoryBytes(), undoMemoryLimit);
    }
    EXPECT_LT(undoStepsHeld(), steps) << "the oldest went";
    EXPECT_GE(undoStepsHeld(), 10000u);
    clearUndoHistory();
    EXPECT_EQ(undoHistoryBytes(), 0u);
}

} // namespace
