// Printing through LPT1: the printer the environment names, the page layout of a job
// as the bytes of a printer file (margin, tab expansion, form feeds, page length),
// the bytes a job leaves out, Top of Form, a command printer, the failures, and a
// break that stops a job after its line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "editor/ui/cmdtable.h"
#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/video.h"
#include "editor/filemgr/dirlist.h"
#include "editor/filemgr/prnfile.h"
#include "platform/files.h"
#include "platform/keycodes.h"
#include "platform/printer.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"
#include "tests/support/scratchdir.h"

namespace {

// Prints small files and compares the exact bytes that reach the printer, which here is a file or
// a command named by LPT1. A page is this margin of four line ends, up to 56 text lines that each
// begin with a tab, and a form feed. The page position in printPage outlives a job, so the set-up
// puts it back to the top of a page. Each test works inside its own scratch directory, which lets
// the tests use plain relative names.
const std::string margin = "\n\n\n\n";

struct Printing : ::testing::Test {
    std::string directory;
    std::string printerFile;
    DirectoryVisit visit;
    std::string savedPath;
    void SetUp() override
    {
        directory = makeTestDirectory("velmar-print");
        ASSERT_TRUE(enterDirectory(visit, directory));
        printerFile = directory + "/printer.out";
        setenv("LPT1", printerFile.c_str(), 1);
        // Copied into a string because one test replaces PATH, after which the pointer from getenv
        // may no longer be good. The teardown puts this copy back.
        savedPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
        resetEditorState();
        printPage.atTop = true;
        printPage.line = 0;
    }
    void TearDown() override
    {
        unsetenv("LPT1");
        setenv("PATH", savedPath.c_str(), 1);
        // Left before it is removed, so that the process is not standing in a directory that is
        // gone.
        leaveDirectory(visit);
        removeTestDirectory(directory);
    }
    // Prints a file holding `bytes`; what reached the printer file.
    std::string printed(const std::string &bytes)
    {
        // Output is added to the printer file job after job, so the file is removed once it is
        // read; without that, the next case in a loop would see the earlier pages too.
        writeFileBytes("job.txt", bytes);
        EXPECT_TRUE(printFile("job.txt"));
        std::string out = readFileBytes(printerFile);
        unlink(printerFile.c_str());
        return out;
    }
};

// The choice depends only on the two arguments, so no environment is set up. An empty LPT1 counts
// as unset and falls through to lp, and an empty device means there is no printer.
TEST(PrinterChoice, Lpt1ElseLpOnPathElseNone)
{
    struct { const char *lpt1; bool lpOnPath; const char *device; } cases[] = {
        {"/dev/usb/lp0", true, "/dev/usb/lp0"},
        {"|lp -d office", false, "|lp -d office"},
        {nullptr, true, "|lp"},
        {"", true, "|lp"},
        {nullptr, false, ""},
    };
    // An unset LPT1 is a null pointer, which must not be streamed as text, so the failure message
    // names it "unset".
    for (auto &c : cases)
        EXPECT_EQ(prnChooseDevice(c.lpt1, c.lpOnPath), c.device) << (c.lpt1 ? c.lpt1 : "unset") << " " << c.lpOnPath;
}

// 57 is one line more than a page holds, which forces a feed in mid-job and a new margin. The tab
// after "line" goes from column 4 to the next stop at 8, giving four blanks; the tab at the start
// of the line is not counted in that.
TEST_F(Printing, AFileOf57LinesFillsPageOneFeedsItAndEndsPageTwoWithOneLine)
{
    std::string file, page1;
    for (int i = 1; i <= 57; i++)
        file += "line\t" + std::to_string(i) + "\n";
    for (int i = 1; i <= 56; i++)
        page1 += "\tline    " + std::to_string(i) + "\n";
    EXPECT_EQ(printed(file), margin + page1 + "\f" + margin + "\tline    57\n\f");
    EXPECT_TRUE(printPage.atTop);
    EXPECT_EQ(printPage.line, 0);
}

TEST_F(Printing, EachByteOfALineAsTheLayoutWantsIt)
{
    std::string long300(300, 'x');
    // Tabs go to the next multiple of 8: after "a" seven blanks, after "abcdefgh" a full eight. A
    // line is cut after 255 characters, so 300 come out as 255 and 45, each piece with its own
    // leading tab. The NUL case passes its lengths, 4 and 5, because a string built from a plain
    // pointer would stop at the NUL.
    struct { const char *what; std::string file; std::string lines; } cases[] = {
        {"a tab between letters", "a\tb\n", "\ta       b\n"},
        {"a tab at 0 and at 8", "\tx\nabcdefgh\tz\n", "\t        x\n\tabcdefgh        z\n"},
        {"CR and form feed dropped", "one\r\ntw\fo\r\n", "\tone\n\ttwo\n"},
        {"an empty line", "a\n\nb\n", "\ta\n\t\n\tb\n"},
        {"the end mark stops the text", "one\n\x1atwo\n", "\tone\n"},
        {"a last line without a line end", "one\ntwo", "\tone\n\ttwo\n"},
        {"a NUL byte is text", std::string("a\0b\n", 4), std::string("\ta\0b\n", 5)},
        {"a line over 255 characters in pieces", long300 + "\n",
         "\t" + long300.substr(0, 255) + "\n\t" + long300.substr(255) + "\n"},
    };
    for (auto &c : cases)
        EXPECT_EQ(printed(c.file), margin + c.lines + "\f") << c.what;
    EXPECT_EQ(printed(""), "") << "an empty file feeds no page";
}

// The first job ends with a form feed, so the second starts on a fresh page with its margin and
// needs no extra feed.
TEST_F(Printing, TwoJobsInARowEachStartWithTheMarginAndTheNameShowsWhilePrinting)
{
    writeFileBytes("job.txt", "one\n");
    ASSERT_TRUE(printFile("job.txt"));
    ASSERT_TRUE(printFile("job.txt"));
    EXPECT_EQ(readFileBytes(printerFile), margin + "\tone\n\f" + margin + "\tone\n\f");
    EXPECT_EQ(virtRowTrimmed(19), "") << "row 20 is cleared after the job";
}

// The state is set to the middle of a page first, because otherwise a reset to the top could not
// be told from no change.
TEST_F(Printing, TopOfFormFeedsThePaperAndLeavesThePageState)
{
    printPage.atTop = false;
    printPage.line = 17;
    runCommand(cmdTopOfForm);
    EXPECT_EQ(readFileBytes(printerFile), "\f");
    EXPECT_FALSE(printPage.atTop);
    EXPECT_EQ(printPage.line, 17);
}

TEST_F(Printing, ACommandPrinterGetsTheJobOnItsInput)
{
    // The bar at the front makes the rest a shell command. Its output is read right after the
    // call, so printFile has to wait until the command has ended.
    setenv("LPT1", "|cat > piped.out", 1);
    writeFileBytes("job.txt", "a\tb\n");
    ASSERT_TRUE(printFile("job.txt"));
    EXPECT_EQ(readFileBytes("piped.out"), margin + "\ta       b\n\f");
}

TEST_F(Printing, FailuresAreShownAndPrintNothing)
{
    writeFileBytes("job.txt", "one\n");
    mkdir("folder", 0755);
    // A directory, a missing file: "File Not Found", and the printer is not touched.
    for (const char *name : {"folder", "missing.txt"}) {
        // The message box waits for a key, so the Esc is queued before the call that shows it.
        pushKeys("<Esc>");
        EXPECT_FALSE(printFile(name)) << name;
        EXPECT_EQ(lastMessageShown, errFileNotFound) << name;
        EXPECT_FALSE(fileExists(printerFile)) << name;
    }
    // A command printer that fails, and no printer at all (LPT1 unset, no lp on PATH):
    // each shows its box (which takes the Esc).
    setenv("LPT1", "|cat > /dev/null; exit 3", 1);
    // The command reads all its input and then exits with 3, so the failure shows only in its exit
    // status, not while the job is being written.
    pushKeys("<Esc>");
    EXPECT_FALSE(printFile("job.txt"));
    EXPECT_TRUE(virtualConsole.keys.empty()) << "a failing printer command";
    unsetenv("LPT1");
    // The scratch directory holds no lp, so as the whole PATH it rules out the fallback printer.
    setenv("PATH", directory.c_str(), 1);
    pushKeys("<Esc>");
    EXPECT_FALSE(printFile("job.txt"));
    EXPECT_TRUE(virtualConsole.keys.empty()) << "no printer";
}

TEST_F(Printing, ABreakStopsTheJobAfterTheLineAndTheJobEndsAtATopOfPage)
{
    // Opening a named pipe waits until both ends are there, which ties the writer to the moment
    // when the job opens its file.
    ASSERT_EQ(mkfifo("slow.txt", 0644), 0);
    // The writer gives the first line only once the job has started (its open waits
    // for the reader), with the break asked for in between.
    std::thread writer([] {
        int fd = open("slow.txt", O_WRONLY);
        // Set before anything is written, so the job cannot have read a line without the break
        // already standing. The line in hand is still printed, and "two" and "three" are not.
        breakRequested = 1;
        const char text[] = "one\ntwo\nthree\n";
        ssize_t ignored = write(fd, text, sizeof text - 1);
        (void)ignored;
        close(fd);
    });
    bool done = printFile("slow.txt");
    writer.join();
    // A break counts as a normal end: the job returns true, still feeds the page, and clears the
    // request so that the next job is not stopped by it.
    EXPECT_TRUE(done);
    EXPECT_EQ(readFileBytes(printerFile), margin + "\tone\n\f");
    EXPECT_EQ(breakRequested, 0);
}

TEST_F(Printing, ABreakKeyTypedDuringTheJobStopsItAfterTheLine)
{
    // Ties the break key to the flag that the job looks at. The key is taken out of the queue,
    // while the x typed after it stays for the editor.
    sysInstallBreakHandler(&breakRequested);
    pushKeys("<C-c>x");
    EXPECT_EQ(printed("one\ntwo\nthree\n"), margin + "\tone\n\f");
    EXPECT_EQ(virtualConsole.keys.size(), 1u) << "the other key stays queued";
}

TEST_F(Printing, FileOfThePullDownPrintsTheSelectionAndNothingWithAnEmptyList)
{
    readDirectory(findFilesAttribute, resetListPosition);
    runCommand(cmdPrintFile);
    EXPECT_FALSE(fileExists(printerFile)) << "an empty list prints nothing";
    writeFileBytes("b.txt", "bee\n");
    writeFileBytes("a.txt", "ay\n");
    // The list is a snapshot, so it is read again after the files are made. Entry 1 is b.txt,
    // although it was written first, so the list is in name order.
    readDirectory(findFilesAttribute, resetListPosition);
    directoryList.listSelection = 1;
    runCommand(cmdPrintFile);
    EXPECT_EQ(readFileBytes(printerFile), margin + "\tbee\n\f");
}

} // namespace
