// The virtual console: screen buffer, scripted input, clock, tones, programs, and the
// loud end of a script that runs out of input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/keycodes.h"
#include "platform/virtual.h"
#include "tests/support/pushkeys.h"

namespace {

// Drives the in-memory console through its vio, kbd, mou, sys and con calls, and checks the
// outcome through the virt functions and the fields of virtualConsole. The console is one global
// state, so the reset before each test keeps leftover cells, keys, clock time and recorded calls
// out of the next. Input is scripted: a test pushes keys or mouse events first and then reads them
// in order. The tests that run out of input end the process, so they do it inside EXPECT_EXIT, in
// a child.
struct VirtualFixture : ::testing::Test {
    void SetUp() override { virtReset(); }
};

void write(int row, int column, const char *text, unsigned char attr = 0x07)
{
    vioWriteText(row, column, reinterpret_cast<const unsigned char *>(text), static_cast<int>(strlen(text)), attr);
}

TEST_F(VirtualFixture, WritesAreClippedAndNeverWrap)
{
    // From column 75 only five columns are left, so "abcde" fills 75 to 79 and "fghij" is dropped
    // instead of going on in row 3.
    write(2, 75, "abcdefghij", 0x1F);
    EXPECT_EQ(virtRowText(2).substr(75), "abcde");
    EXPECT_EQ(virtRowTrimmed(3), "");
    EXPECT_EQ(virtCell(2, 79).attr, 0x1F);
    // The characters left of the screen are skipped, not shifted in: x falls on column -2, y on -1
    // and z on 0.
    write(4, -2, "xyz");
    EXPECT_EQ(virtRowTrimmed(4), "z");
    write(25, 0, "off the screen");
    vioFillCells(24, 78, 5, Cell{'#', 0x70});
    EXPECT_EQ(virtRowText(24).substr(76), "  ##");
    // Only attributes change here: column 78 keeps the 'd' written above (75 + 3), and the count
    // of 10 is cut at the edge.
    vioWriteAttributes(2, 78, 10, 0x4F);
    EXPECT_EQ(virtCell(2, 77).attr, 0x1F);
    EXPECT_EQ(virtCell(2, 78).attr, 0x4F);
    EXPECT_EQ(virtCell(2, 78).ch, 'd');
}

TEST_F(VirtualFixture, ReadCellsGivesBlanksOutsideTheScreen)
{
    write(0, 78, "ab", 0x1E);
    Cell cells[4];
    // Columns 78 and 79 exist; the third and fourth cells would be columns 80 and 81 and come back
    // as blanks with attribute 07.
    vioReadCells(0, 78, cells, 4);
    EXPECT_EQ(cells[0].ch, 'a');
    EXPECT_EQ(cells[1].attr, 0x1E);
    EXPECT_EQ(cells[2].ch, ' ');
    EXPECT_EQ(cells[3].attr, 0x07);
}

TEST_F(VirtualFixture, ScrollMovesTheRectangleOnly)
{
    for (int row = 0; row < 5; row++)
        write(row, 0, std::string(1, static_cast<char>('0' + row)).append("-row").c_str());
    // A visible fill character shows which cells were vacated; trimming would hide trailing
    // blanks.
    Cell fill = {'.', 0x07};
    vioScroll(1, 0, 3, 2, 1, true, fill);
    EXPECT_EQ(virtRowTrimmed(0), "0-row");
    // Columns 0-2 of rows 1-3 move up; the rest of those rows stays.
    EXPECT_EQ(virtRowTrimmed(1), "2-row");
    EXPECT_EQ(virtRowTrimmed(2), "3-row");
    // The scrolled rectangle ends at column 2, so "3-r" is replaced by the fill and "ow" stays.
    EXPECT_EQ(virtRowTrimmed(3), "...ow");
    EXPECT_EQ(virtRowTrimmed(4), "4-row");
    // Two rows down: row 0 lands on row 2, and row 2, which holds "3-row" since the first scroll,
    // lands on row 4.
    vioScroll(0, 0, 4, 79, 2, false, fill);
    EXPECT_EQ(virtRowText(0).substr(0, 3), "...");
    EXPECT_EQ(virtRowTrimmed(2), "0-row");
    EXPECT_EQ(virtRowTrimmed(4), "3-row") << "the bottom rows leave the rectangle";
    EXPECT_EQ(virtRowTrimmed(5), "");
    // A count larger than the rectangle's five rows clears it whole, while the count of 0 further
    // down changes nothing.
    vioScroll(0, 0, 4, 79, 99, true, Cell{' ', 0x07});
    for (int row = 0; row < 5; row++)
        EXPECT_EQ(virtRowTrimmed(row), "") << row;
    write(0, 0, "kept");
    vioScroll(0, 0, 4, 79, 0, true, fill);
    EXPECT_EQ(virtRowTrimmed(0), "kept");
}

TEST_F(VirtualFixture, CursorStateIsKept)
{
    // A position outside the screen is clamped to the last row and column, 24 and 79, not refused.
    vioSetCursorPosition(30, 90);
    int row, column;
    virtCursor(row, column);
    EXPECT_EQ(row, 24);
    EXPECT_EQ(column, 79);
    vioSetCursorShape(0, 14);
    vioSetCursorVisible(false);
    int start, end;
    vioGetCursorShape(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 14);
    EXPECT_FALSE(virtCursorVisible());
}

TEST_F(VirtualFixture, ScriptedKeysAndTypedText)
{
    virtPushText("aA1 \n\t\x1b");
    virtPushKey(59, 0);
    KeyEvent key;
    // Peeking leaves the key queued: the first read in the loop below gets the same 'a'.
    ASSERT_TRUE(kbdPeek(key));
    EXPECT_EQ(key.charCode, 'a');
    // Pairs of scan code and character. Both cases of a letter share scan code 30, a newline
    // arrives as character 13, and the pushed key 59 has character 0.
    const int expected[][2] = {{30, 'a'}, {30, 'A'}, {2, '1'}, {57, ' '}, {28, 13}, {15, 9}, {1, 27}, {59, 0}};
    for (auto e : expected) {
        ASSERT_TRUE(kbdRead(key));
        EXPECT_EQ(key.scanCode, e[0]);
        EXPECT_EQ(key.charCode, e[1]);
    }
    // A read from an empty queue also zeroes the key, which still held scan code 59 from the last
    // successful read.
    EXPECT_FALSE(kbdRead(key));
    EXPECT_EQ(key.scanCode, 0);
    EXPECT_EQ(key.charCode, 0);
}

TEST_F(VirtualFixture, ClockAdvancesByPausesAndWaitsButNotByTones)
{
    sysPause(1000);
    EXPECT_EQ(sysMilliseconds(), 1000u);
    sysTone(80, 500);
    sysTone(900, 150);
    EXPECT_EQ(sysMilliseconds(), 1000u) << "a tone returns at once";
    ASSERT_EQ(virtualConsole.tones.size(), 2u);
    EXPECT_EQ(virtualConsole.tones[0].hertz, 80);
    EXPECT_EQ(virtualConsole.tones[1].milliseconds, 150);
    conYield(50);
    EXPECT_EQ(sysMilliseconds(), 1050u) << "an idle wait lasts its time";
    pushKeys("<Esc>");
    conYield(50);
    EXPECT_EQ(sysMilliseconds(), 1050u) << "a waiting key ends the wait at once";
}

TEST_F(VirtualFixture, MouseEventsStampedWhenRead)
{
    EXPECT_TRUE(mouOpen());
    // This event gets the clock's time at the read, 300 after the pause, though it was pushed at
    // 0; the next one brings its own time, 42, and keeps it.
    virtPushMouse(mouseLeftDown, 3, 4);
    virtPushMouseEvent(MouseEvent{mouseRelease, 5, 6, 42});
    EXPECT_TRUE(mouPending());
    sysPause(300);
    MouseEvent event;
    ASSERT_TRUE(mouRead(event));
    EXPECT_EQ(event.kind, mouseLeftDown);
    EXPECT_EQ(event.time, 300u);
    ASSERT_TRUE(mouRead(event));
    EXPECT_EQ(event.time, 42u);
    int row, column;
    // The pointer is where the last event read put it.
    mouGetPointer(row, column);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 6);
    EXPECT_FALSE(mouRead(event));
    virtPushMouse(mouseRightDown, 0, 0);
    mouFlush();
    EXPECT_FALSE(mouPending());

    virtSetMousePresent(false);
    mouClose();
    EXPECT_FALSE(mouOpen());
}

TEST_F(VirtualFixture, BreakSetsTheInstalledFlagOnly)
{
    virtSimulateBreak(); // nothing installed: nothing happens
    volatile sig_atomic_t flag = 0, other = 0;
    sysInstallBreakHandler(&flag);
    sysInstallBreakHandler(&other);
    virtSimulateBreak();
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(other, 0) << "a second installation does nothing";
}

// A break key read as a key sets the flag; looking for one between steps of long
// work takes it out of the queue, and the other keys stay, in order.
TEST_F(VirtualFixture, BreakKeysSetTheFlagWhenReadOrLookedFor)
{
    volatile sig_atomic_t flag = 0;
    // Since a second installation is ignored, this one counts only if the reset has dropped the
    // flag installed by an earlier test in the same process.
    sysInstallBreakHandler(&flag);
    pushKeys("<C-c>");
    KeyEvent key;
    ASSERT_TRUE(kbdRead(key));
    EXPECT_EQ(key.charCode, charCtrlC);
    EXPECT_EQ(flag, 1);

    flag = 0;
    kbdCheckBreak();
    EXPECT_EQ(flag, 0) << "nothing typed";
    // The break key sits between two others, so the reads below show that it alone was removed.
    pushKeys("a<C-\\><Down>");
    kbdCheckBreak();
    EXPECT_EQ(flag, 1);
    ASSERT_TRUE(kbdRead(key));
    EXPECT_EQ(key.charCode, 'a');
    ASSERT_TRUE(kbdRead(key));
    EXPECT_EQ(key.scanCode, scanDown);
    EXPECT_FALSE(kbdRead(key));
}

TEST_F(VirtualFixture, ProgramsReallyRunAndAreRecorded)
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char directory[] = "/tmp/virtual-run-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    std::string marker = std::string(directory) + "/ran";
    // The exit code 3 can't be mistaken for plain success, and the marker file proves that a shell
    // ran the line.
    EXPECT_EQ(conRunCommand(("echo > " + marker + "; exit 3").c_str()), 3);
    EXPECT_EQ(access(marker.c_str(), F_OK), 0) << "the command ran";
    EXPECT_EQ(conRunProgram("true", ""), 0);
    ASSERT_EQ(virtualConsole.programs.size(), 2u);
    EXPECT_TRUE(virtualConsole.programs[0].command);
    EXPECT_EQ(virtualConsole.programs[0].result, 3);
    EXPECT_EQ(virtualConsole.programs[1].program, "true");
    EXPECT_FALSE(virtualConsole.programs[1].command);
    EXPECT_EQ(virtualConsole.handOvers, 2);
    EXPECT_EQ(virtualConsole.takeBacks, 2);
    // rmdir removes only an empty directory, so the marker goes first.
    unlink(marker.c_str());
    rmdir(directory);
}

TEST_F(VirtualFixture, DisplayFollowsTheTerminalNotTheBwSwitch)
{
    // The switch given to conStart leaves adapter 3 and mode 1 in place; setting
    // monochromeTerminal turns both to 0.
    EXPECT_TRUE(conStart(true));
    EXPECT_EQ(vioAdapterType(), 3);
    EXPECT_EQ(vioModeType(), 1);
    virtualConsole.monochromeTerminal = true;
    EXPECT_TRUE(conTerminalIsMonochrome());
    EXPECT_EQ(vioAdapterType(), 0);
    EXPECT_EQ(vioModeType(), 0);
}

TEST_F(VirtualFixture, IdlePollsCountOnlyWhileNoEventIsTaken)
{
    // The loop runs ten times this limit, so a count that grew every round and never fell back
    // would pass it.
    virtualConsole.starvationLimit = 100;
    KeyEvent key;
    for (int i = 0; i < 1000; i++) {
        pushKeys("a");
        conYield(10);
        kbdWait(key);
    }
    EXPECT_LT(virtualConsole.idlePolls, 100);
}

using VirtualStarvation = VirtualFixture;

TEST_F(VirtualStarvation, KbdWaitWithoutKeysEndsLoudly)
{
    // One key for two waits: the first wait takes it and the second finds the queue empty.
    pushKeys("a");
    EXPECT_EXIT(
        {
            KeyEvent key;
            kbdWait(key);
            kbdWait(key);
        },
        ::testing::ExitedWithCode(starvationExitCode), "out of scripted input");
}

TEST_F(VirtualStarvation, EndlessIdleLoopEndsLoudly)
{
    EXPECT_EXIT(
        {
            KeyEvent key;
            for (;;) {
                // No key was pushed, so this break isn't reached; leaving the loop would let the
                // statement finish without exiting, and EXPECT_EXIT would fail.
                if (kbdPeek(key))
                    break;
                conYield(50);
            }
        },
        ::testing::ExitedWithCode(starvationExitCode), "out of scripted input");
}

} // namespace
