// The build error list below the keys: what one line of the build error file gives
// (both styles of "file(line)" lines, GCC's and Clang's lines, and lines whose parts
// are longer than their fields or missing), the file that is read (a last line
// without a line end, CR LF, no file), and the line numbers after the commands that
// add several lines at once (block copy, Get, Paste, Insert Lines) or move a block.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "editor/builderr/blderrs.h"
#include "editor/core/pntrfunc.h"
#include "editor/driver/velmar.h"
#include "editor/editing/ctrlgrp.h"
#include "tests/support/processes.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"
#include "tests/support/scratchdir.h"

namespace {

struct LineCase {
    const char *text;
    ErrorStyle style; // the style in force (styleUndecided: decided by this line)
    ErrorLineKind kind;
    const char *name;
    int line, column;
    const char *heading, *message;
};

TEST(ErrorLines, GiveTheirFields)
{
    const LineCase cases[] = {
        {"T.C(12) : error C2065: 'x' : undefined", styleUndecided, parenLine, "T.C", 12, 1, "error C2065:", "'x' : undefined"},
        {"T.C(12,7) : error C2065: 'x'", styleC, parenLine, "T.C", 12, 1, "error C2065:", "'x'"},
        {"T.C(3) : warning C4101: unused", styleC, parenLine, "T.C", 3, 1, "warning C4101:", "unused"},
        {"T.C(4) : fatal error", styleC, parenLine, "T.C", 4, 1, "", "fatal error"},
        {"PROG.PAS(10,5):E2029 Unknown identifier", styleUndecided, parenLine, "PROG.PAS", 10, 5, "E2029 ", "Unknown identifier"},
        {"prog.bas(7,2):E9 x", styleUndecided, parenLine, "prog.bas", 7, 2, "E9 ", "x"},
        // Only the extension decides: a directory named like a Pascal file is no Pascal file.
        {"my.pascal/T.C(12,7) : error C2065: 'x'", styleUndecided, parenLine, "my.pascal/T.C", 12, 1, "error C2065:", "'x'"},
        {"t.c:5:9: error: 'x' undeclared (first use in this function)", styleC, compilerLine, "t.c", 5, 9, "error:", "'x' undeclared (first use in this function)"},
        {"t.c:7: warning: no column", styleC, compilerLine, "t.c", 7, 1, "warning:", "no column"},
        {"src/a.c:9:3: fatal error: a.h: No such file or directory", styleC, compilerLine, "src/a.c", 9, 3, "fatal error:", "a.h: No such file or directory"},
        {"t.c:2:7: warning: unused variable 'z' [-Wunused-variable]", styleC, compilerLine, "t.c", 2, 7, "warning:", "unused variable 'z' [-Wunused-variable]"},
        {"t.c:3:5: error: \u2018x\u2019 undeclared, \u03b1", styleC, compilerLine, "t.c", 3, 5, "error:", "'x' undeclared, \xe0"},
        // Malformed UTF-8 (an overlong "A", a surrogate, a lead byte past U+10FFFF) stays byte for byte.
        {"t.c:3:5: error: \xe0\x81\x81 \xed\xa0\x80 \xf5\x80\x80", styleC, compilerLine, "t.c", 3, 5, "error:", "\xe0\x81\x81 \xed\xa0\x80 \xf5\x80\x80"},
        {"t.c:5:9: note: each undeclared identifier is reported only once", styleC, notErrorLine, "", 0, 1, "", ""},
        {"t.c:5:9: note: f(int): declared here", styleC, notErrorLine, "", 0, 1, "", ""},
        {"    5 |   return f(y):", styleC, notErrorLine, "", 0, 1, "", ""},
        {"      |          ^", styleC, notErrorLine, "", 0, 1, "", ""},
        {"t.c: In function 'main':", styleC, notErrorLine, "", 0, 1, "", ""},
        {"T.C(12) : Error C2065", styleC, notErrorLine, "", 0, 1, "", ""},
        {"compilation terminated.", styleC, notErrorLine, "", 0, 1, "", ""},
    };
    for (const LineCase &c : cases) {
        ErrorStyle style = c.style;
        BuildError error;
        std::string name;
        ErrorLineKind kind = readErrorLine(c.text, style, error, name);
        EXPECT_EQ(kind, c.kind) << c.text;
        if (kind == notErrorLine)
            continue;
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.column, c.column) << c.text;
        EXPECT_STREQ(error.heading, c.heading) << c.text;
        EXPECT_STREQ(error.message, c.message) << c.text;
    }
}

// Lines whose parts do not fit or are missing are cut to the fields, never past them.
TEST(ErrorLines, AreCutToTheirFields)
{
    std::string longHeading = "T.C(1) : error " + std::string(40, 'h') + ": " + std::string(100, 'm');
    ErrorStyle style = styleC;
    BuildError error;
    std::string name;
    ASSERT_EQ(readErrorLine(longHeading, style, error, name), parenLine);
    EXPECT_EQ(std::string(error.heading), "error " + std::string(25, 'h'));
    EXPECT_EQ(std::string(error.message), std::string(79, 'm'));

    // A position text of more than 11 characters is read as its first 11.
    ASSERT_EQ(readErrorLine("T.C(00000000012345) : error C1: x", style, error, name), parenLine);
    EXPECT_EQ(error.line, 12);
    // A number past the longest file stays the largest line, never a negative (deleted) one.
    ASSERT_EQ(readErrorLine("t.c:99999999999:1: error: x", style, error, name), compilerLine);
    EXPECT_EQ(error.line, 99999);
    ASSERT_EQ(readErrorLine("t.c:65537:1: error: x", style, error, name), compilerLine);
    EXPECT_EQ(error.line, 65537) << "a line past 16 bits is kept whole";
    ASSERT_EQ(readErrorLine("T.C(-4) : error C1: x", style, error, name), parenLine);
    EXPECT_EQ(error.line, 0);

    // Pascal style without a blank after ")": the rest is the heading, no message.
    style = stylePascal;
    ASSERT_EQ(readErrorLine("P.PAS(3,2):" + std::string(50, 'E'), style, error, name), parenLine);
    EXPECT_EQ(std::string(error.heading), std::string(31, 'E'));
    EXPECT_STREQ(error.message, "");
    // A line without "(" or without ")" after it names no place: no message.
    style = styleC;
    EXPECT_EQ(readErrorLine("collect2: error: ld returned 1 exit status", style, error, name), notErrorLine);
    EXPECT_EQ(readErrorLine("T.C(12 : error C1: x", style, error, name), notErrorLine);
    EXPECT_EQ(readErrorLine("T.C)12( : error C1: x", style, error, name), notErrorLine);
}

struct ErrorFile : ::testing::Test {
    std::string directory, path;
    void SetUp() override
    {
        directory = makeTestDirectory("velmar-blderrs");
        path = directory + "/errors.txt";
        buildErrorFileName = path.c_str();
    }
    void TearDown() override
    {
        buildErrorMode = false;
        buildErrorFileName = nullptr;
        resetSessionTable();
        removeTestDirectory(directory);
    }
    void write(const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    // Reads the file as a session start in build-error mode does.
    BuildErrorsRead read()
    {
        buildErrorMode = true;
        return readBuildErrors();
    }
    std::vector<int> lines()
    {
        std::vector<int> all;
        for (BuildError *e = errorList.head; e != nullptr; e = e->next)
            all.push_back(e->line);
        return all;
    }
};

TEST_F(ErrorFile, ReadsEveryMessageAndNamesTheFirstFileInItsOwnCase)
{
    write("Compiler (R) 6.00\r\nWork.c(3) : error C1: a\r\nWork.c(5) : warning C2: b");
    BuildErrorsRead found = read();
    EXPECT_TRUE(buildErrorMode);
    EXPECT_EQ(found.fileName, "Work.c");
    EXPECT_EQ(found.messages, 2);
    EXPECT_EQ(errorList.count, 2);
    EXPECT_EQ(lines(), (std::vector<int>{3, 5}));
    ASSERT_NE(errorList.current, nullptr);
    EXPECT_STREQ(errorList.current->message, "a") << "the CR of a CR LF line is no part of it";
    EXPECT_EQ(errorList.current->next->number, 2);
    EXPECT_EQ(errorList.current->next->previous, errorList.current);
}

TEST_F(ErrorFile, WithoutAFileOrAMessageTheModeEnds)
{
    read(); // no such file
    EXPECT_FALSE(buildErrorMode);
    // A FIFO that nobody writes is no build error file: refused at once, never waited on.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(exitCodeWithinFiveSeconds([&] { return read().messages == 0 && !buildErrorMode ? 0 : 1; }), 0);
    unlink(path.c_str());
    write("nothing to see\n");
    read();
    EXPECT_FALSE(buildErrorMode);
    EXPECT_EQ(errorList.current, nullptr);
    buildErrorFileName = nullptr;
    read();
    EXPECT_FALSE(buildErrorMode);
}

// The commands that add k lines at once move the messages below by k; a moved block
// takes its messages away as deleted ones.
TEST_F(ErrorFile, CommandsThatAddOrMoveLinesMoveTheMessages)
{
    std::ofstream(directory + "/two.txt") << "a\nb\n";
    pasteFile.name = directory + "/CP000001.Bfr";
    std::ofstream(pasteFile.name) << "p\nq\nr\n";
    fileIdentify(pasteFile.name, pasteFile.written); // as if this run had written it
    std::string get = "<S-F7>" + directory + "/two.txt<Enter>";
    struct Case {
        std::string keys;
        std::vector<int> lines;
        std::vector<int> undone;
    } cases[] = {
        {"<F8><Down><F8><Down*2><C-F7>", {1, 2, 12, 14}, {1, 2, 10, 12}},         // lines 1-2 copied after 4
        {get, {1, 4, 12, 14}, {1, 2, 10, 12}},                                     // two lines after 1
        {"<A-e><A-p>", {1, 5, 13, 15}, {1, 2, 10, 12}},                            // three lines after 1
        {"<A-l><A-r>4<Enter>", {1, 6, 14, 16}, {1, 2, 10, 12}},                    // four lines after 1
        {"<Down*9><F8><Down><F8><Up*10><C-F9>", {1, 4, -12, 12}, {1, 2, -12, 12}}, // lines 10-11 moved after 1
    };
    for (const Case &c : cases) {
        write("T.C(1) : error C1: a\nT.C(2) : error C2: b\nT.C(10) : error C3: c\nT.C(12) : error C4: d\n");
        Lines texts;
        for (int i = 1; i <= 20; i++)
            texts.push_back("line " + std::to_string(i));
        loadSession(texts);
        read();
        pushKeys(c.keys);
        runPushedKeys();
        EXPECT_EQ(lines(), c.lines) << c.keys;
        // Undo gives the lines back, and the messages follow them as they followed
        // the command; those of lines that went stay deleted.
        pushKeys("<C-z>");
        runPushedKeys();
        EXPECT_EQ(lines(), c.undone) << c.keys << " undone";
    }
    pasteFile.name.clear();
    pasteFile.written = FileIdentity{};
}

} // namespace
