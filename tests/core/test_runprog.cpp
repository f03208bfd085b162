// Running programs from the file manager: what a listed file starts, the programs
// and command lines recorded by the virtual console, the hand-over around every
// child, the wait for a key, the mouse closed and reopened around a child, and the
// list read again afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "editor/ui/cmdtable.h"
#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/video.h"
#include "editor/filemgr/dirlist.h"
#include "editor/filemgr/runprog.h"
#include "platform/files.h"
#include "platform/keycodes.h"
#include "platform/process.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"
#include "tests/support/scratchdir.h"

namespace {

// The mode is set by chmod once the bytes are written, so the umask has no say in it. It matters
// where a test turns on the execute bit, as with run.sh at 0755 against notes.sh at 0644.
void writeFile(const std::string &path, const std::string &bytes, mode_t mode = 0644)
{
    writeFileBytes(path, bytes);
    chmod(path.c_str(), mode);
}

// Each test runs with a fresh scratch directory as its current directory, so bare names like
// TOOL.EXE and results like ./TOOL refer to files the test made itself.
struct Running : ::testing::Test {
    std::string directory;
    DirectoryVisit visit;
    void SetUp() override
    {
        directory = makeTestDirectory("velmar-run");
        ASSERT_TRUE(enterDirectory(visit, directory));
        resetEditorState();
        // Programs are only recorded by default. A test that needs a child's real effect, such as
        // a file it writes, turns this on for itself.
        virtualConsole.runRealPrograms = false;
        mouseState.enabled = false;
    }
    void TearDown() override
    {
        mouseState.enabled = false;
        // One test switches the list to directories; the flag is global and would otherwise carry
        // over into the next test.
        directoryList.directoryMode = false;
        // The old current directory is restored before the scratch one is removed, so the process
        // is not left standing in a deleted directory.
        leaveDirectory(visit);
        removeTestDirectory(directory);
    }
    // Lists the files with `name` selected.
    void select(const std::string &name)
    {
        // Reading the directory here picks up files the test has just written. The entry is then
        // found by name, so no test depends on the list's order.
        readDirectory(findFilesAttribute, resetListPosition);
        for (int i = 0; i < directoryList.listCount; i++)
            if (entryName(i) == name)
                directoryList.listSelection = i;
        ASSERT_EQ(entryName(directoryList.listSelection), name);
    }
    // Every hand-over was taken back.
    void expectTerminalBack(const char *what)
    {
        // Equal counts alone would also hold at 0 and 0, when no hand-over took place.
        EXPECT_GT(virtualConsole.handOvers, 0) << what;
        EXPECT_EQ(virtualConsole.handOvers, virtualConsole.takeBacks) << what;
    }
};

TEST_F(Running, WhatAListedFileStarts)
{
    writeFile("TOOL.EXE", "");
    writeFile("Pack.Com", "");
    writeFile("my.tool.exe", "");
    writeFile("run.sh", "#!/bin/sh\n", 0755);
    writeFile("README.TXT", "");
    writeFile("site.com.txt", "");
    writeFile("notes.sh", "#!/bin/sh\n", 0644);
    mkdir("bin.exe.d", 0755);
    // Only a final .exe or .com, in either case, makes a program by name, even for an empty file
    // without the execute bit; that ending is dropped, so my.tool.exe starts ./my.tool. Other
    // names go by the execute bit and are kept whole, as ./run.sh is.
    struct { const char *name; bool program; const char *started; } cases[] = {
        {"TOOL.EXE", true, "./TOOL"},
        {"Pack.Com", true, "./Pack"},
        {"my.tool.exe", true, "./my.tool"},
        {"site.com.txt", false, ""},
        {"run.sh", true, "./run.sh"},
        {"README.TXT", false, ""},
        {"notes.sh", false, ""},
        {"bin.d", false, ""},
    };
    for (auto &c : cases) {
        std::string program;
        EXPECT_EQ(programToStart(c.name, program), c.program) << c.name;
        if (c.program) {
            EXPECT_EQ(program, c.started) << c.name;
        }
    }
}

TEST_F(Running, ProgramAsksForParametersRunsTheProgramAndWaitsForAKey)
{
    writeFile("TOOL.EXE", "");
    select("TOOL.EXE");
    // All keys are queued beforehand: the text up to Enter answers the parameter prompt, and the x
    // is left for the wait after the program. A missing wait would leave the x in the queue.
    pushKeys("-v one<Enter>x");
    runCommand(cmdRunProgram);
    ASSERT_EQ(virtualConsole.programs.size(), 1u);
    EXPECT_EQ(virtualConsole.programs[0].program, "./TOOL");
    EXPECT_EQ(virtualConsole.programs[0].arguments, "-v one");
    // False means the program is started directly; an OS command is recorded with true.
    EXPECT_FALSE(virtualConsole.programs[0].command);
    EXPECT_TRUE(virtualConsole.keys.empty()) << "the key after the program was awaited";
    expectTerminalBack("program");
    EXPECT_NE(virtScreenText().find("Current File:"), std::string::npos) << virtScreenText();
}

TEST_F(Running, TheComFileOfTheSameBaseNameRunsAndPATHIsNotSearched)
{
    // Both scripts have to run for real, since only the word left in ran.txt tells which of the
    // two ./TOOL turned into.
    virtualConsole.runRealPrograms = true;
    writeFile("TOOL.COM", "#!/bin/sh\necho com > ran.txt\n", 0755);
    writeFile("TOOL.EXE", "#!/bin/sh\necho exe > ran.txt\n", 0755);
    select("TOOL.EXE");
    pushKeys("<Enter>x");
    runProgram(true);
    EXPECT_EQ(readFileBytes("ran.txt"), "com\n");
    // "ls.exe" is no program here: the ls of PATH must not run in its place.
    writeFile("ls.exe", "", 0644);
    select("ls.exe");
    pushKeys("<Enter>x");
    runProgram(true);
    ASSERT_EQ(virtualConsole.programs.size(), 2u);
    // The name ending in .exe is enough to get the prompt and a recorded start, but there is no
    // ./ls to run, so the result is -1.
    EXPECT_EQ(virtualConsole.programs[1].result, -1);
}

TEST_F(Running, ProgramDoesNothingForAPlainFileAnEmptyListOrEscAndRefusesDirectories)
{
    writeFile("README.TXT", "");
    select("README.TXT");
    pushKeys("x");
    runCommand(cmdRunProgram);
    EXPECT_EQ(virtualConsole.keys.size(), 1u) << "no prompt and no wait";

    writeFile("TOOL.EXE", "");
    select("TOOL.EXE");
    // The x left from the plain file is dropped, so that the count of one below speaks for this
    // attempt alone.
    virtualConsole.keys.clear();
    pushKeys("<Esc>x");
    runCommand(cmdRunProgram);
    EXPECT_EQ(virtualConsole.keys.size(), 1u) << "Esc at the prompt ends the command";

    directoryList.listCount = 0;
    runCommand(cmdRunProgram);

    readDirectory(findDirectoriesAttribute, resetListPosition);
    directoryList.directoryMode = true;
    virtualConsole.keys.clear();
    pushKeys("<Esc>");
    runCommand(cmdRunProgram);
    EXPECT_EQ(lastMessageShown, errFileListNotSelected);
    // Nothing clears the records between the attempts, so these two checks cover the plain file,
    // the Esc, the empty list and the directory together.
    EXPECT_TRUE(virtualConsole.programs.empty());
    EXPECT_EQ(virtualConsole.handOvers, 0);
}

TEST_F(Running, OsCommandRunsThroughTheProcessorAndTheListIsReadAgain)
{
    virtualConsole.runRealPrograms = true;
    readDirectory(findFilesAttribute, resetListPosition);
    pushKeys("echo made > made.txt<Enter>x");
    runCommand(cmdOsCommand);
    ASSERT_EQ(virtualConsole.programs.size(), 1u);
    EXPECT_EQ(virtualConsole.programs[0].program, "echo made > made.txt");
    EXPECT_TRUE(virtualConsole.programs[0].command);
    EXPECT_EQ(virtualConsole.programs[0].result, 0);
    EXPECT_EQ(readFileBytes("made.txt"), "made\n");
    EXPECT_TRUE(virtualConsole.keys.empty()) << "the key after the command was awaited";
    expectTerminalBack("command");
    // The list was read while the directory was still empty, so the one entry can only come from
    // reading it again after the command.
    ASSERT_EQ(directoryList.listCount, 1);
    EXPECT_EQ(entryName(0), "made.txt");
}

TEST_F(Running, ATypedCharacterOutsideAsciiReachesTheCommandAsUtf8)
{
    pushKeys("echo caf");
    virtPushKey(0, 0x82); // é in code page 437
    pushKeys("<Enter>x");
    runOsCommand();
    ASSERT_EQ(virtualConsole.programs.size(), 1u);
    // The single byte 0x82 typed at the prompt becomes U+00E9, which is the two bytes C3 A9 in
    // UTF-8.
    EXPECT_EQ(virtualConsole.programs[0].program, "echo caf\xc3\xa9");
}

TEST_F(Running, EscAtTheCommandPromptRunsNothing)
{
    // Text is typed before the Esc to show that it is thrown away and not run; the x stays queued
    // because no wait follows.
    pushKeys("ls<Esc>x");
    runCommand(cmdOsCommand);
    EXPECT_TRUE(virtualConsole.programs.empty());
    EXPECT_EQ(virtualConsole.handOvers, 0);
    EXPECT_EQ(virtualConsole.keys.size(), 1u);
}

TEST_F(Running, TheShellRunsAndTheFileManagerReturnsWithoutAKey)
{
    pushKeys("x");
    runCommand(cmdShell);
    ASSERT_EQ(virtualConsole.programs.size(), 1u);
    EXPECT_EQ(virtualConsole.programs[0].program, procShellPath());
    EXPECT_EQ(virtualConsole.programs[0].arguments, "");
    EXPECT_EQ(virtualConsole.keys.size(), 1u) << "no key is awaited after the shell";
    expectTerminalBack("shell");
}

TEST_F(Running, TheMouseIsClosedForTheChildAndComesBackWithItsPointer)
{
    mouseState.enabled = openMouse(true);
    ASSERT_TRUE(mouseState.enabled);
    setPointer(7, 30);
    suspendMouse();
    EXPECT_FALSE(mouseState.enabled);
    EXPECT_FALSE(virtualConsole.mouseOpen);
    // The pointer is moved while the mouse is suspended, so finding 7, 30 again proves that the
    // resume restores it.
    setPointer(1, 1);
    resumeMouse();
    EXPECT_TRUE(mouseState.enabled);
    EXPECT_TRUE(virtualConsole.mouseOpen);
    int row = 0, column = 0;
    getPointer(row, column);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(column, 30);
    // A second resume, and a suspend and resume without a mouse, open nothing.
    closeMouse();
    mouseState.enabled = false;
    suspendMouse();
    resumeMouse();
    EXPECT_FALSE(mouseState.enabled);
    EXPECT_FALSE(virtualConsole.mouseOpen);

    // Around a whole command the mouse is back afterwards.
    mouseState.enabled = openMouse(true);
    pushKeys("true<Enter>x");
    runOsCommand();
    EXPECT_TRUE(mouseState.enabled);
    EXPECT_TRUE(virtualConsole.mouseOpen);
}

TEST_F(Running, WaitAnyKeyEndsWithAPressWhileTheMouseIsUsed)
{
    mouseState.enabled = openMouse(true);
    // A press and a key are both waiting. The first wait takes the press and leaves the x, which
    // the second wait then reads.
    virtPushMouse(mouseLeftDown, 3, 3);
    pushKeys("x");
    waitAnyKey();
    EXPECT_EQ(virtualConsole.keys.size(), 1u) << "the press ended the wait";
    // The press is used up by the wait and does not linger as a held button for whatever reads the
    // mouse next.
    EXPECT_FALSE(mouseState.leftPressed);
    waitAnyKey();
    EXPECT_TRUE(virtualConsole.keys.empty()) << "a key ends it too";
}

} // namespace
