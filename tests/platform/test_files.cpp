// Tests of the file services: directory search, file times, rename without
// replacement, drives, and the naming rules.
#include "platform/files.h"

#include <gtest/gtest.h>

#include "tests/support/scratchdir.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh directory under /tmp that is the current directory during a test.
class FilesTest : public ::testing::Test {
protected:
    std::string root;     // resolved path of the temporary directory
    DirectoryVisit visit; // the current directory before the test

    void SetUp() override
    {
        // Other tests compare dirCurrent() and driveRoot() with strings built from root, so a path
        // that still ran through a symbolic link would make those equalities fail.
        root = makeTestDirectory("velmar-files");
        ASSERT_FALSE(root.empty());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test writes its
        // relative names into the directory the program was started from.
        ASSERT_TRUE(enterDirectory(visit, root));
    }
    void TearDown() override
    {
        // The old current directory comes back before the tree is deleted; otherwise the process
        // would stand in a removed directory, where relative names no longer resolve.
        ASSERT_TRUE(leaveDirectory(visit));
        removeTestDirectory(root);
        // The variable is cleared before the reload, so that the reload reads an environment
        // without drive letters that point into the removed tree.
        unsetenv("VELMAR_DRIVES");
        driveReload();
    }
    void writeFile(const std::string &name, const std::string &text = "x")
    {
        // The temporary stream is closed at the end of this statement, so the text is on file when
        // the method returns. An existing file is truncated first.
        std::ofstream(name) << text;
    }
};

// The names a whole search gives, sorted.
std::vector<std::string> searchAll(const std::string &directory, int attribute)
{
    std::vector<std::string> names = findNames(directory, attribute);
    // Directory order is unspecified, so the names are sorted by byte value: ".." comes before
    // letters, and "UPPER.C" before "b.txt".
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FilesTest, SearchSkipsHiddenNamesFollowsLinksAndGivesParent)
{
    writeFile("b.txt");
    writeFile("UPPER.C");
    writeFile(".hidden");
    mkdir("sub", 0777);
    mkdir(".hiddendir", 0777);
    symlink("b.txt", "filelink");
    symlink("sub", "dirlink");
    // The target is never created, so following this link finds neither a file nor a directory,
    // and the name is expected in neither list.
    symlink("nowhere", "broken");

    EXPECT_EQ(searchAll(".", findFilesAttribute), (std::vector<std::string>{"UPPER.C", "b.txt", "filelink"}));
    // An empty directory name means the current directory, like "." above.
    EXPECT_EQ(searchAll("", findDirectoriesAttribute), (std::vector<std::string>{"..", "dirlink", "sub"}));
    EXPECT_EQ(searchAll(root + "/sub", findDirectoriesAttribute), (std::vector<std::string>{".."}));
    // A file search gives no "..", so an empty directory yields an empty list. A missing directory
    // yields the same, not an error.
    EXPECT_EQ(searchAll("sub/", findFilesAttribute), (std::vector<std::string>{}));
    EXPECT_EQ(searchAll("missing", findFilesAttribute), (std::vector<std::string>{}));
}

TEST_F(FilesTest, RootHasNoParentEntry)
{
    std::vector<std::string> names = searchAll("/", findDirectoriesAttribute);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);
    // An empty result would also pass the check above; finding "tmp" proves that the root was
    // really read.
    EXPECT_NE(std::count(names.begin(), names.end(), "tmp"), 0);
}

TEST_F(FilesTest, InfoGivesSizeDirectoryAndLargeSizes)
{
    writeFile("five", "12345");
    FileInfo info {};
    ASSERT_TRUE(fileGetInfo("five", info));
    EXPECT_EQ(info.size, 5);
    EXPECT_FALSE(info.isDirectory);
    ASSERT_TRUE(fileGetInfo(root, info));
    EXPECT_TRUE(info.isDirectory);
    EXPECT_FALSE(fileGetInfo("missing", info));
    EXPECT_TRUE(fileExists("five"));
    // fileExists() says no for a directory although fileGetInfo() succeeds on it.
    EXPECT_FALSE(fileExists(root));

    // A sparse file beyond 4 GB keeps its full size.
    int fd = open("large", O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // ftruncate() extends the file without writing data, so the test needs hardly any disk space.
    // Cut to 32 bits, the size would come back as 5000000000 - 4294967296 = 705032704.
    ASSERT_EQ(ftruncate(fd, 5000000000LL), 0);
    close(fd);
    ASSERT_TRUE(fileGetInfo("large", info));
    EXPECT_EQ(info.size, 5000000000LL);
}

TEST_F(FilesTest, ModificationTimes)
{
    writeFile("f");
    FileInfo info {};
    // A fixed moment far in the past makes the touch below visible; the time left by writeFile()
    // would already be close to now.
    ASSERT_TRUE(fileSetModified("f", 1000000000));
    ASSERT_TRUE(fileGetInfo("f", info));
    EXPECT_EQ(info.modified, 1000000000);

    ASSERT_TRUE(fileTouch("f"));
    ASSERT_TRUE(fileGetInfo("f", info));
    // The clock may move on between the touch and this call, hence a tolerance of 5 seconds
    // instead of equality.
    EXPECT_LE(std::llabs(info.modified - fileTimeNow()), 5);
    EXPECT_FALSE(fileTouch("missing"));

    // 12/31/1999 12:30:45 in local time, two-second units (45 s -> 22 units -> 44 s).
    unsigned date = (1999 - 1980) * 512 + 12 * 32 + 31;
    // Hours start at bit 11 and minutes at bit 5, with halved seconds below: 24576 + 960 + 22 =
    // 25558. The date above packs to 9728 + 384 + 31 = 10143.
    unsigned timeWord = 12 * 2048 + 30 * 32 + 45 / 2;
    struct tm expected {};
    // struct tm counts years from 1900 and months from 0, so 1999 is 99 and December is 11.
    expected.tm_year = 99;
    expected.tm_mon = 11;
    expected.tm_mday = 31;
    expected.tm_hour = 12;
    expected.tm_min = 30;
    expected.tm_sec = 44;
    // With -1, mktime() itself works out whether daylight saving time applies, so the expectation
    // holds in any time zone.
    expected.tm_isdst = -1;
    EXPECT_EQ(fileDosTime(date, timeWord), static_cast<int64_t>(mktime(&expected)));

    // 24:00 on 12/31/1999 is midnight of the next day.
    struct tm midnight {};
    midnight.tm_year = 100;
    midnight.tm_mon = 0;
    midnight.tm_mday = 1;
    midnight.tm_isdst = -1;
    EXPECT_EQ(fileDosTime(date, 24 * 2048), static_cast<int64_t>(mktime(&midnight)));
}

TEST_F(FilesTest, TimeTextIsCtimeForm)
{
    // The last value exceeds 2147483647, the largest signed 32-bit number, so it fails if the time
    // is narrowed on the way.
    for (int64_t t : {0LL, 741484148LL, 1700000000LL, 4102444799LL}) {
        time_t value = static_cast<time_t>(t);
        char expected[32];
        ASSERT_NE(ctime_r(&value, expected), nullptr);
        EXPECT_EQ(fileTimeText(t), expected) << t;
        // The ctime form has 24 characters and a newline, which fileTimeText() keeps.
        EXPECT_EQ(fileTimeText(t).size(), 25u);
    }
}

TEST_F(FilesTest, RenameNeverReplacesAnExistingName)
{
    writeFile("a", "first");
    writeFile("b", "second");
    EXPECT_EQ(fileRename("a", "b"), fileErrorExists);
    // The content is read back because the error code alone would not show that "b" survived; a
    // plain POSIX rename() replaces its target silently.
    std::ifstream kept("b");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "second");
    EXPECT_TRUE(fileExists("a"));

    mkdir("sub", 0777);
    // An existing directory counts as a taken name, not as a place to move the file into; for that
    // the new name must be spelled out, as in the next call.
    EXPECT_EQ(fileRename("a", "sub"), fileErrorExists);
    EXPECT_EQ(fileRename("a", "sub/a2"), fileOk);
    EXPECT_TRUE(fileExists("sub/a2"));
    EXPECT_FALSE(fileExists("a"));
    EXPECT_EQ(fileRename("missing", "c"), fileErrorOther);
}

TEST_F(FilesTest, DirectoriesAndDelete)
{
    EXPECT_EQ(dirMake("d"), fileOk);
    EXPECT_EQ(dirMake("d"), fileErrorExists);
    // Only the last component is created; missing parents are an error of the other kind.
    EXPECT_EQ(dirMake("no/such/parent"), fileErrorOther);
    writeFile("d/f");
    EXPECT_FALSE(dirRemove("d"));
    EXPECT_FALSE(fileDelete("d"));
    EXPECT_TRUE(fileDelete("d/f"));
    EXPECT_FALSE(fileDelete("d/f"));
    EXPECT_TRUE(dirRemove("d"));
    EXPECT_FALSE(dirChange("d"));
    mkdir("e", 0777);
    EXPECT_TRUE(dirChange("e"));
    EXPECT_EQ(dirCurrent(), root + "/e");
}

TEST_F(FilesTest, DrivesMapLettersAndRememberDirectories)
{
    mkdir("d", 0777);
    mkdir("d/x", 0777);
    mkdir("h", 0777);
    mkdir("dd", 0777);
    // Valid entries are mixed with ones to be passed over: a relative path, a missing directory,
    // text without "=" and empty entries. Letters come in both cases, and H's path ends in a
    // slash.
    std::string drives = "D=" + root + "/d;h=" + root + "/h/;C=/nowhere;X=relative;Q=" + root +
                         "/missing;bad;;";
    setenv("VELMAR_DRIVES", drives.c_str(), 1);
    driveReload();

    // Bit 0 stands for A, so C, D and H give 4 + 8 + 128 = 140. C is present with root "/" in
    // spite of its entry.
    EXPECT_EQ(driveMap(), (1u << 2) | (1u << 3) | (1u << 7));
    EXPECT_EQ(driveRoot('c'), "/");
    EXPECT_EQ(driveRoot('H'), root + "/h");
    EXPECT_EQ(driveRoot('Q'), "");

    EXPECT_EQ(driveCurrent(), 'C');
    ASSERT_TRUE(dirChange("d/x"));
    // D's directory also lies under C's root "/", so the more specific root must win.
    EXPECT_EQ(driveCurrent(), 'D');
    ASSERT_TRUE(dirChange(root + "/dd")); // a name that only starts like drive D's
    EXPECT_EQ(driveCurrent(), 'C');

    // Going back into d/x gives drive D a directory to remember; selecting H and then D must
    // return there, not to D's root.
    ASSERT_TRUE(dirChange(root + "/d/x"));
    EXPECT_EQ(driveSelect('h'), 0);
    EXPECT_EQ(dirCurrent(), root + "/h");
    EXPECT_EQ(driveCurrent(), 'H');
    EXPECT_EQ(driveSelect('D'), 0);
    EXPECT_EQ(dirCurrent(), root + "/d/x");
    EXPECT_EQ(driveSelect('z'), -1);
    EXPECT_EQ(driveSelect('Q'), -1);
    // Both failed selections must leave the current directory alone.
    EXPECT_EQ(dirCurrent(), root + "/d/x");

    EXPECT_GT(driveFreeBytes('C'), 0u);
    ASSERT_TRUE(dirChange("/proc")); // a file system without free space, under C:
    EXPECT_EQ(driveFreeBytes('C'), 0u);
    EXPECT_GT(pathFreeBytes("/"), 0u);
    EXPECT_GT(driveFreeBytes('D'), 0u);
    EXPECT_EQ(driveFreeBytes('Z'), 0u);
    EXPECT_EQ(pathFreeBytes(root + "/missing"), 0u);
}

TEST(FileNames, BackupNames)
{
    struct Case {
        const char *name;
        const char *backup;
    };
    // The extension is cut at the last dot of the last component, so "x.tar.gz" keeps ".tar" and
    // the dot in "a.b/c" does not count. A leading dot begins a name, not an extension.
    static const Case cases[] = {
        {"notes.txt", "notes.BAK"},   {"WORK.C", "WORK.BAK"},
        {"README", "README.BAK"},     {".bashrc", ".bashrc.BAK"},
        {"a.b/c", "a.b/c.BAK"},       {"src/.profile", "src/.profile.BAK"},
        {"dir/x.tar.gz", "dir/x.tar.BAK"}, {"file.", "file.BAK"},
        {"/abs/path/main.cpp", "/abs/path/main.BAK"}, {"old.BAK", "old.BAK"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fileBackupName(c.name), c.backup) << c.name;
}

TEST(FileNames, UpperExtensionOfTheLastComponentOnly)
{
    struct Case {
        const char *name;
        const char *extension;
    };
    // The dot belongs to the result: "file." gives ".", while a name without an extension gives an
    // empty string.
    static const Case cases[] = {
        {"main.c", ".C"},          {"data.csv", ".CSV"},       {"/home/me/.config/app.yaml", ".YAML"},
        {"example.com/index.html", ".HTML"}, {"example.com/README", ""}, {".bashrc", ""},
        {"dir/.profile", ""},      {"x.tar.gz", ".GZ"},        {"file.", "."},
        {"notes.common.txt", ".TXT"}, {"TOOL.exe", ".EXE"},    {"a.b/c", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fileUpperExtension(c.name), c.extension) << c.name;
}

TEST(FileNames, UpperCopyNullDeviceAndPath)
{
    EXPECT_EQ(fileUpperName("tool.exe"), "TOOL.EXE");
    // Bytes outside ASCII stay as they are; only the letters a to z are raised.
    EXPECT_EQ(fileUpperName("Mixed\xe9.c"), "MIXED\xe9.C");
    EXPECT_EQ(fileSystemName("NUL"), "/dev/null");
    EXPECT_EQ(fileSystemName("nul"), "nul");
    EXPECT_EQ(fileSystemName("out.txt"), "out.txt");
    EXPECT_EQ(fileJoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(fileJoinPath("/a/", "b"), "/a/b");
    // An empty directory must not add a slash, since "/b" would name a file in the root directory.
    EXPECT_EQ(fileJoinPath("", "b"), "b");
    EXPECT_EQ(fileProgramDirectory(), std::filesystem::canonical(VELMAR_BIN_DIR).string() + "/");

    // getenv() may return null, from which a std::string cannot be built. The value is copied
    // before setenv() can change its storage.
    std::string saved = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", "/one::/two/:", 1);
    // Empty elements are left out, and the slash at the end of "/two/" stays.
    EXPECT_EQ(filePathDirectories(), (std::vector<std::string>{"/one", "/two/"}));
    setenv("PATH", saved.c_str(), 1);
}

// Sets or clears an environment variable.
void putVariable(const char *name, const char *value)
{
    // Null removes the variable, while "" leaves it set but empty; the tables below use both.
    if (value == nullptr)
        unsetenv(name);
    else
        setenv(name, value, 1);
}

TEST(FileNames, EditorAndTempDirectories)
{
    struct Case {
        const char *xdg;
        const char *home;
        const char *editor;
    };
    // XDG_CONFIG_HOME counts only as an absolute path; when it is unset, empty or relative,
    // ".config" under HOME is used. The slash between the parts is not doubled.
    static const Case editorCases[] = {
        {"/cfg", "/home/me", "/cfg/velmar/"},
        {"/cfg/", "/home/me", "/cfg/velmar/"},
        {nullptr, "/home/me", "/home/me/.config/velmar/"},
        {"", "/home/me/", "/home/me/.config/velmar/"},
        {"relative", "/home/me", "/home/me/.config/velmar/"},
    };
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    for (const Case &c : editorCases) {
        putVariable("XDG_CONFIG_HOME", c.xdg);
        putVariable("HOME", c.home);
        EXPECT_EQ(fileEditorDirectory(), c.editor) << (c.xdg ? c.xdg : "(unset)");
    }
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", savedHome.c_str(), 1);

    struct TempCase {
        const char *tmp;
        const char *tmpdir;
        const char *result;
    };
    // TMP goes before TMPDIR, an empty value counts as unset, and /tmp is the last resort.
    static const TempCase tempCases[] = {
        {"/var/t", "/x", "/var/t/"}, {"/var/t/", nullptr, "/var/t/"},
        {nullptr, "/x", "/x/"},      {nullptr, nullptr, "/tmp/"},
        {"", "", "/tmp/"},
    };
    for (const TempCase &c : tempCases) {
        putVariable("TMP", c.tmp);
        putVariable("TMPDIR", c.tmpdir);
        EXPECT_EQ(fileTempDirectory(), c.result);
    }
    unsetenv("TMP");
    unsetenv("TMPDIR");
}

} // namespace
