// Tests of the build error file scan: the four markers, lines without them, a last
// line without a line end, long lines, a missing file and an unset BLDERR, and names
// that are no regular file.
#include "tandril/blderr.h"
#include "tandril/tandril.h"

#include <gtest/gtest.h>

#include "tests/support/scratchdir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

class ErrorScan : public ::testing::Test {
protected:
    std::string root;
    std::string errorFile;

    void SetUp() override
    {
        root = makeTestDirectory("tandril-blderr");
        ASSERT_FALSE(root.empty());
        errorFile = root + "/build.err";
        buildEnvironment.errorFileName = errorFile.c_str();
    }
    void TearDown() override
    {
        buildEnvironment.errorFileName = nullptr;
        removeTestDirectory(root);
    }
    void write(const std::string &contents)
    {
        std::ofstream(errorFile, std::ios::binary) << contents;
    }
    bool present() const { return std::filesystem::exists(errorFile); }
};

TEST_F(ErrorScan, EachMarkerFailsAndKeepsTheFile)
{
    const char *lines[] = {
        "hello.c(12) : error C2065: 'x' : undefined\n",
        "hello.c(3) : fatal error C1083: cannot open include file\n",
        "hello.c(7) : warning C4101: unreferenced local variable\n",
        "boot.asm(40): Missing operand\n",
    };
    for (const char *line : lines) {
        write(std::string("Microsoft (R) C Compiler\n\n") + line + "more text\n");
        EXPECT_EQ(scanErrorFile(), 1) << line;
        EXPECT_TRUE(present()) << line;
    }
}

TEST_F(ErrorScan, CleanFileIsRemoved)
{
    write("Microsoft (R) C Compiler\nhello.c\n\nerror without colon\n(x) : not a marker\n");
    EXPECT_EQ(scanErrorFile(), 0);
    EXPECT_FALSE(present());
    write("");
    EXPECT_EQ(scanErrorFile(), 0);
    EXPECT_FALSE(present());
}

// A compiler cut off in its last message has still failed.
TEST_F(ErrorScan, LastLineWithoutLineEndIsExamined)
{
    write("hello.c\nhello.c(9) : error C2143: syntax error");
    EXPECT_EQ(scanErrorFile(), 1);
    EXPECT_TRUE(present());
    write("hello.c\r\nno marker here");
    EXPECT_EQ(scanErrorFile(), 0);
    EXPECT_FALSE(present());
}

// A marker far into a long line, or across where a read cuts the line; the parts of a
// marker on two lines make no error line, however the reads fall.
TEST_F(ErrorScan, LongLinesAreExaminedWhole)
{
    std::vector<size_t> starts = {250, 252, 253, 254, 600, 3 * errorScanChunk + 5};
    for (size_t back = 1; back <= 14; back++)
        starts.push_back(errorScanChunk - back);
    for (size_t at : starts) {
        write(std::string(at, 'x') + ": fatal error here");
        EXPECT_EQ(scanErrorFile(), 1) << at;
        write(std::string(at, 'x') + ")\n: fatal\nerror)\n:\n" + std::string(errorScanChunk, 'y') + "\n");
        EXPECT_EQ(scanErrorFile(), 0) << at;
        EXPECT_FALSE(present()) << at;
    }
}

// A clean scan removes a regular file only: a link to the null device stays, and "NUL"
// is the null device, never a file of that name in the current directory.
TEST_F(ErrorScan, OnlyARegularFileIsRemoved)
{
    std::string link = root + "/null-link";
    ASSERT_EQ(symlink("/dev/null", link.c_str()), 0);
    buildEnvironment.errorFileName = link.c_str();
    EXPECT_EQ(scanErrorFile(), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));

    DirectoryVisit visit;
    ASSERT_TRUE(enterDirectory(visit, root));
    std::ofstream("NUL") << "hello.c(1) : error C2: not the null device\n";
    buildEnvironment.errorFileName = "NUL";
    EXPECT_EQ(scanErrorFile(), 0);
    EXPECT_TRUE(std::filesystem::exists(root + "/NUL"));
    EXPECT_TRUE(leaveDirectory(visit));
}

TEST_F(ErrorScan, MissingFileOrUnsetNameFindsNothing)
{
    EXPECT_EQ(scanErrorFile(), 0);
    buildEnvironment.errorFileName = nullptr;
    EXPECT_EQ(scanErrorFile(), 0);
}

} // namespace
