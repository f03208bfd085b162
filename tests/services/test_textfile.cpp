// The text-file format on its own, with no console linked: opening, loading and
// what it came to (the lines, the format, a named error), the settings block and
// the settings a text takes, writing and the file written, reading a file after
// the text, and the choice of a profile.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/core/fileio.h"
#include "editor/core/filetype.h"
#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "platform/diskfile.h"
#include "tests/support/scratchdir.h"
#include "tests/support/tablelines.h"

namespace fs = std::filesystem;

namespace {

const std::string signature("\x1a\x08\x04\x00", 4);
const std::string blockEnd("\x1a\x00\x00", 3);

// A settings block whose record has the given right margin, and one alternate key.
std::string settingsBlock(int margin)
{
    EditorSettings settings = defaultSettings;
    settings.rightMargin = static_cast<int16_t>(margin);
    unsigned char record[settingsRecordSize];
    encodeSettings(settings, record);
    return signature + std::string(reinterpret_cast<char *>(record), sizeof record) + "Q key\r\n" + blockEnd;
}

struct TextFile : ::testing::Test {
    std::string dir;

    void SetUp() override
    {
        dir = makeTestDirectory("velmar-textfile");
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(useLineTable(defaultMaxLines));
        win->settings = defaultSettings;
        clearAlternateKeys();
    }

    void TearDown() override
    {
        releaseLineTable();
        removeTestDirectory(dir);
    }

    std::string path(const std::string &name) const
    {
        return dir + "/" + name;
    }

    // Writes bytes as the named file, opens it and reads it into the emptied table
    // as the window's own file; the table's count follows what was read.
    LoadResult load(const std::string &name, const std::string &bytes)
    {
        releaseAllLines();
        writeFileBytes(path(name), bytes);
        OpenedFile opened = openTextFile(path(name), "rb");
        EXPECT_EQ(opened.error, readDone);
        if (opened.stream == nullptr)
            return LoadResult{};
        LoadResult loaded = loadLines(opened.stream, 0, decodeUtf8, readWindowFile);
        fclose(opened.stream);
        win->file->lineCount = loaded.end;
        return loaded;
    }
};

TEST_F(TextFile, OpeningSaysWhatTheNameStandsFor)
{
    writeFileBytes(path("plain"), "x\n");
    fs::create_directory(path("sub"));
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    struct Case {
        const char *name;
        ReadError error;
        FileKind kind;
    } cases[] = {
        {"plain", readDone, fileKindRegular},
        {"missing", readMissing, fileKindMissing},
        {"sub", readIsDirectory, fileKindDirectory},
        {"fifo", readNotRegular, fileKindOther}, // refused at once, never waited on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenedFile opened = openTextFile(path(c.name), "rb");
        EXPECT_EQ(opened.error, c.error);
        EXPECT_EQ(opened.kind, c.kind);
        EXPECT_EQ(opened.stream != nullptr, c.error == readDone);
        if (opened.stream != nullptr)
            fclose(opened.stream);
    }
}

TEST_F(TextFile, LoadingGivesTheLinesTheFormatAndWhatItFound)
{
    std::string a300(300, 'a');
    LoadResult loaded = load("in.txt", "x\ty\r\n" + a300 + "\r\n\x1a");
    EXPECT_EQ(loaded.error, readDone);
    EXPECT_EQ(loaded.end, 3);
    EXPECT_EQ(loaded.consumed, 308) << "up to and including the end mark";
    EXPECT_EQ(sessionLines(), (Lines{"x       y", std::string(255, 'a'), std::string(45, 'a')}));
    EXPECT_EQ(loaded.format.lineEnds, lineEndsCrLf);
    EXPECT_TRUE(loaded.format.endMark);
    EXPECT_EQ(loaded.format.encoding, encodingUtf8);
    EXPECT_TRUE(loaded.tabsFound);
    EXPECT_TRUE(loaded.longLinesSplit);
    EXPECT_FALSE(win->file->modified) << "the lines read are the file";

    loaded = load("plain.txt", "a\nb");
    EXPECT_FALSE(loaded.tabsFound);
    EXPECT_FALSE(loaded.longLinesSplit);
    EXPECT_FALSE(loaded.format.endMark);
}

TEST_F(TextFile, ALoadingStoppedPartWayNamesWhyAndKeepsTheLinesBefore)
{
    struct Case {
        const char *what;
        int tableSize;
        std::string bytes;
        ReadError error;
        Lines kept;
    } cases[] = {
        {"a NUL byte", 10, std::string("ab\ncd\0e\n", 8), readNulBytes, {"ab"}},
        {"more lines than the table holds", 3, "a\nb\nc\nd\n", readTableFull, {"a", "b", "c"}},
        {"as many lines as the table holds", 3, "a\nb\nc\n", readDone, {"a", "b", "c"}},
        {"as many, the last without a line end", 3, "a\nb\nc", readDone, {"a", "b", "c"}},
        {"one line more, without a line end", 3, "a\nb\nc\nd", readTableFull, {"a", "b", "c"}},
        {"fewer", 3, "a\nb\n", readDone, {"a", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(useLineTable(c.tableSize));
        LoadResult loaded = load("in.txt", c.bytes);
        EXPECT_EQ(loaded.error, c.error);
        EXPECT_EQ(loaded.consumed < 0, c.error != readDone);
        EXPECT_EQ(sessionLines(), c.kept);
    }
}

TEST_F(TextFile, ATextTakesItsBlockOrCompressionAsItHadIt)
{
    struct Case {
        const char *what;
        std::string bytes;
        bool found;
        int margin;
        int compress;
    } cases[] = {
        {"its own block", "x\r\n" + settingsBlock(60), true, 60, defaultSettings.compressMode},
        {"no block, a TAB", "a\tb\n", false, 80, 1},
        {"no block, no TAB", "a b\n", false, 80, 0},
        {"an empty file", "", false, 80, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        win->settings = defaultSettings;
        win->settings.compressMode = 7;
        clearAlternateKeys();
        writeFileBytes(path("in.txt"), c.bytes);
        FILE *file = fopen(path("in.txt").c_str(), "rb");
        ASSERT_NE(file, nullptr);
        releaseAllLines();
        LoadResult loaded = loadLines(file, 0, decodeUtf8, readWindowFile);
        win->file->lineCount = loaded.end;
        if (c.found)
            win->settings.compressMode = defaultSettings.compressMode;
        EXPECT_EQ(readTextSettings(file, loaded.consumed - 1, loaded, win->settings), c.found);
        EXPECT_EQ(win->settings.rightMargin, c.margin);
        EXPECT_EQ(win->settings.compressMode, c.compress);
        EXPECT_STREQ(alternateKeys[alternateKeyIndex('Q')], c.found ? "key" : "");
        fclose(file);
    }
    // A block alone (Profile Get) changes nothing where there is none.
    writeFileBytes(path("none.pro"), "no settings\n");
    FILE *file = fopen(path("none.pro").c_str(), "rb");
    win->settings.compressMode = 7;
    EXPECT_FALSE(readSettingsBlock(file, 0, win->settings));
    EXPECT_EQ(win->settings.compressMode, 7);
    fclose(file);
}

TEST_F(TextFile, WritingGivesWhatItCameToAndTheFileWritten)
{
    LoadResult loaded = load("in.txt", "one\r\ntwo\r\n\x1a");
    ASSERT_EQ(loaded.error, readDone);
    FileIdentity written;
    ASSERT_EQ(writeLines(path("out.txt"), 0, 2, withSettingsBlock, replaceSafely, loaded.format, &written),
              saveWritten);
    EXPECT_EQ(readFileBytes(path("out.txt")).substr(0, 10), "one\r\ntwo\r\n");
    FileIdentity onDisk;
    ASSERT_TRUE(fileIdentify(path("out.txt"), onDisk));
    EXPECT_TRUE(fileUnchanged(written, onDisk)) << "the file written is the one on disk";

    struct Case {
        const char *what;
        std::string name;
        BackupChoice backup;
        SaveResult result;
    } cases[] = {
        {"no directory to hold it", path("no/such/dir"), keepBackup, saveNotCreated},
        {"a full device", "/dev/full", keepBackup, saveWriteFailed},
        {"a private file over an existing name", path("out.txt"), createPrivate, saveNameTaken},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        written = onDisk;
        EXPECT_EQ(writeLines(c.name, 0, 2, textOnly, c.backup, loaded.format, &written), c.result);
        EXPECT_FALSE(written.known) << "no file was written";
    }
}

// After a whole-file save the lines written plain keep only their record, as when
// read: a later save still finds their bytes (a CR LF among LF lines) in the file
// written, and a record from the text before stands for nothing.
TEST_F(TextFile, ASaveKeepsBytesOnlyForTheLinesThatAreNotPlain)
{
    const std::string bytes = "one\nt\two\nthree\r\nfour\n";
    ASSERT_EQ(load("in.txt", bytes).error, readDone);
    win->file->fileName = path("in.txt");
    win->file->format.lineEnds = lineEndsLf;
    LineEntry read = lineEntry(2);
    ASSERT_EQ(saveWindowFile(path("in.txt"), textOnly), saveWritten);
    EXPECT_EQ(readFileBytes(path("in.txt")), bytes);
    EXPECT_EQ(win->file->original.bytes, "t\two\n") << "only the line with a TAB keeps its bytes";
    int length = 0;
    EXPECT_EQ(plainLineEnd(0, length), 1);
    EXPECT_EQ(plainLineEnd(2, length), 2);
    EXPECT_FALSE(textDiffersFromFile());

    memcpy(lineText(3), "FOUR", 4); // changed in place: its record stays
    EXPECT_TRUE(textDiffersFromFile());
    ASSERT_EQ(saveWindowFile(path("in.txt"), textOnly), saveWritten);
    EXPECT_EQ(readFileBytes(path("in.txt")), "one\nt\two\nthree\r\nFOUR\n");
    EXPECT_FALSE(textDiffersFromFile());

    char *block = allocateLineBlock(5);
    ASSERT_NE(block, nullptr);
    memcpy(block, "three", 5);
    putLine(2, block, 5, read.originalStart, read.originalLength); // as the history gives it back
    EXPECT_EQ(plainLineEnd(2, length), 0);
}

// Which lines are plain depends on each line's own bytes, whatever the others
// hold: a CR or control byte anywhere, the upper half, a long line. Each file is
// saved back as it was (a long line as the lines it was broken into).
TEST_F(TextFile, EachLineIsPlainByItsOwnBytes)
{
    const std::string twenty(20, 't');
    struct Case {
        const char *what;
        std::string bytes;
        Lines lines;
        std::string plain; // per line: p plain, - not
        std::string saved = ""; // when not the bytes read
    } cases[] = {
        {"LF lines", "a\nbb\n\nc\n", {"a", "bb", "", "c"}, "pppp"},
        {"CR LF lines, one with a CR inside", "a\r\nb\rc\r\n\r\nd\r\n", {"a", "bc", "", "d"}, "p-pp"},
        {"a CR inside past 16 bytes", "a\n" + twenty + "\rxyz\nb\n", {"a", twenty + "xyz", "b"}, "p-p"},
        {"two CRs at a line end", "a\r\nx\r\r\nb\r\n", {"a", "x", "b"}, "p-p"},
        {"a form feed and an end-of-text byte inside", "a\n\x0c" "b\x1a" "c\nd\n", {"a", "\x0c" "b\x1a" "c", "d"}, "ppp"},
        {"a TAB", "a\n\tb\nc\n", {"a", "        b", "c"}, "p-p"},
        {"a line of 256", "a\n" + std::string(256, 'l') + "\nc\n", {"a", std::string(255, 'l'), "l", "c"}, "p--p",
         "a\n" + std::string(255, 'l') + "\nl\nc\n"},
        {"UTF-8", "a\n\xc3\xa9\nc\n", {"a", "\x82", "c"}, "p-p"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LoadResult loaded = load("in.txt", c.bytes);
        ASSERT_EQ(loaded.error, readDone);
        EXPECT_EQ(sessionLines(), c.lines);
        std::string plain;
        for (int i = 0; i < win->file->lineCount; i++) {
            int length = 0;
            plain += plainLineEnd(i, length) != 0 ? 'p' : '-';
        }
        EXPECT_EQ(plain, c.plain);
        win->file->fileName = path("in.txt");
        win->file->format = loaded.format;
        ASSERT_EQ(saveWindowFile(path("in.txt"), textOnly), saveWritten);
        EXPECT_EQ(readFileBytes(path("in.txt")), c.saved.empty() ? c.bytes : c.saved);
    }
}

TEST_F(TextFile, AFileReadAfterTheTextAddsItsLines)
{
    load("in.txt", "a\n");
    writeFileBytes(path("get.txt"), "x\ny\n");
    AppendResult appended = appendFile(path("get.txt"), decodeUtf8, nullptr);
    EXPECT_EQ(appended.error, readDone);
    EXPECT_EQ(appended.added, 2);
    EXPECT_EQ(sessionLines(), (Lines{"a", "x", "y"}));
    EXPECT_TRUE(win->file->modified);

    appended = appendFile(path("missing"), decodeUtf8, nullptr);
    EXPECT_EQ(appended.error, readMissing);
    EXPECT_EQ(appended.added, -1);

    // A file of the program's own is read only while it is the one written.
    FileIdentity other;
    ASSERT_TRUE(fileIdentify(path("in.txt"), other));
    appended = appendFile(path("get.txt"), decodeUtf8, &other);
    EXPECT_EQ(appended.error, readMissing);
    EXPECT_EQ(win->file->lineCount, 3);

    // A table that fills up part-way keeps the lines read before.
    ASSERT_TRUE(useLineTable(4));
    load("in.txt", "a\n");
    appendFile(path("get.txt"), decodeUtf8, nullptr);
    writeFileBytes(path("long.txt"), "1\n2\n3\n4\n");
    appended = appendFile(path("long.txt"), decodeUtf8, nullptr);
    EXPECT_EQ(appended.error, readTableFull);
    EXPECT_EQ(appended.added, 1);
    EXPECT_EQ(sessionLines(), (Lines{"a", "x", "y", "1"}));
}

// A profile of the user's own, in the editor directory, for the C files.
struct Profile : TextFile {
    void SetUp() override
    {
        TextFile::SetUp();
        fs::create_directories(path("config/velmar"));
        setenv("XDG_CONFIG_HOME", path("config").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        TextFile::TearDown();
    }
};

TEST_F(Profile, ATextTakesItsTypesProfileElseItsOwnBlock)
{
    writeFileBytes(path("config/velmar/C.Ini"), settingsBlock(72));
    std::string text = "x\r\n" + settingsBlock(60);
    struct Case {
        const char *name;
        ProfileSource source;
        int margin;
    } cases[] = {
        {"main.c", profileLoaded, 72},
        {"notes.txt", ownSettings, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        win->settings = defaultSettings;
        writeFileBytes(path(c.name), text);
        FILE *file = fopen(path(c.name).c_str(), "rb");
        ASSERT_NE(file, nullptr);
        releaseAllLines();
        LoadResult loaded = loadLines(file, 0, decodeUtf8, readWindowFile);
        win->file->lineCount = loaded.end;
        ProfileChoice choice = loadProfileFor(c.name, file, loaded, win->settings);
        EXPECT_EQ(choice.source, c.source);
        EXPECT_EQ(choice.error, readDone);
        EXPECT_EQ(win->settings.rightMargin, c.margin);
        fclose(file);
    }
}

} // namespace
