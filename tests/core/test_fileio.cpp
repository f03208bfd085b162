// The text-file format: loading (line ends, tabs, long lines, the end-of-text byte,
// the limits), the settings block and its 88-byte record, saving with compression,
// backups and the settings block, failed saves that keep the old file, inserting a
// file and writing the block.
#include <gtest/gtest.h>

#include "tests/support/scratchdir.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/core/fileio.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/core/velmar.h"
#include "editor/core/video.h"
#include "editor/editing/blkmoves.h"
#include "editor/editing/ctrlgrp.h"
#include "platform/virtual.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void useTable(int lines)
{
    if (win.lineTable != nullptr) {
        releaseAllLines();
        free(win.lineTable);
    }
    maxLines = lines;
    win.lineTable = allocateLineTable();
}

void setLines(const Lines &lines)
{
    releaseAllLines();
    for (size_t i = 0; i < lines.size(); i++) {
        int n = static_cast<int>(lines[i].size());
        ASSERT_TRUE(allocateLine(n, static_cast<int>(i)));
        if (n > 0)
            memcpy(win.lineTable[i].text, lines[i].data(), lines[i].size());
    }
    win.lineCount = static_cast<int>(lines.size());
}

Lines tableLines()
{
    Lines lines;
    for (int i = 0; i < win.lineCount; i++)
        lines.push_back(win.lineTable[i].text == nullptr ? "" : win.lineTable[i].text);
    return lines;
}

void pushEscape()
{
    virtPushKey(1, 27);
}

void pushEnter()
{
    virtPushKey(28, 13);
}

// Answers "Enter Name to Save File Under:" with `name` in place of the proposal.
void answerSaveName(const std::string &name)
{
    virtPushKey(117, 0); // Ctrl+End: the proposal goes
    virtPushText(name);
    pushEnter();
}

std::string settingsRecordBytes(const EditorSettings &s)
{
    unsigned char bytes[settingsRecordSize];
    encodeSettings(s, bytes);
    return std::string(reinterpret_cast<char *>(bytes), sizeof bytes);
}

const std::string signatureBytes("\x1a\x08\x04\x00", 4);
const std::string blockEndBytes("\x1a\x00\x00", 3);

struct FileIo : ::testing::Test {
    std::string dir;

    void SetUp() override
    {
        virtReset();
        forceMonochrome = false;
        ASSERT_TRUE(setupScreen());
        clearScreen();
        dir = makeTestDirectory("velmar-fileio");
        ASSERT_FALSE(dir.empty());
        useTable(defaultMaxLines);
        LineEntry *table = win.lineTable;
        win = WindowState{};
        win.lineTable = table;
        clearAlternateKeys();
        tabsFound = false;
        saveName.clear();
        pasteMode = blockPutMode = false;
        lastMessageShown = -1;
        lastFileError = -1;
        win.fileName = path("WORK.C");
        pasteFileName = path("CP000001.Bfr");
    }

    void TearDown() override
    {
        if (editFile != nullptr) {
            fclose(editFile);
            editFile = nullptr;
        }
        releaseAllLines();
        removeTestDirectory(dir);
    }

    std::string path(const std::string &name) const
    {
        return dir + "/" + name;
    }

    // Loads `bytes` as a file from index 0; win.lineCount follows the lines stored.
    long load(const std::string &bytes)
    {
        writeFile(path("in.txt"), bytes);
        editFile = fopen(path("in.txt").c_str(), "r+b");
        EXPECT_NE(editFile, nullptr);
        int index = 0;
        long consumed = loadLines(index);
        win.lineCount = index;
        return consumed;
    }

    // Saves lines with the proposal confirmed; returns the file's bytes.
    std::string save(const Lines &lines, bool attach = false)
    {
        setLines(lines);
        pushEnter();
        EXPECT_TRUE(saveLines(0, win.lineCount, attach ? withSettingsBlock : textOnly, proposeFileName));
        return readFile(win.fileName);
    }
};

// ---- loading ---------------------------------------------------------------------

struct LoadCase {
    const char *what;
    std::string bytes;
    Lines lines;
    long consumed;
    bool tabs;
};

TEST_F(FileIo, LoadingBuildsLinesByTheFormatRules)
{
    std::string a300(300, 'a');
    std::string b255(255, 'b');
    const LoadCase cases[] = {
        {"CR LF and a last line without line end", "one\r\ntwo", {"one", "two"}, 8, false},
        {"CR dropped anywhere", "a\rb\r\n", {"ab"}, 5, false},
        {"empty lines", "\n\nx\n", {"", "", "x"}, 4, false},
        {"tab after three characters", "abc\tx\n", {"abc     x"}, 6, true},
        {"tab at a multiple of 8 moves a whole stop", "abcdefgh\tx", {"abcdefgh        x"}, 10, true},
        {"300 characters break at 255", a300 + "\n", {std::string(255, 'a'), std::string(45, 'a')}, 301, false},
        {"exactly 255 characters and LF stay one line", b255 + "\r\n" + "c", {b255, "c"}, 258, false},
        {"end-of-text byte ends the text", std::string("a\nb\x1a" "junk\n", 9), {"a", "b"}, 4, false},
        {"end-of-text byte first", std::string("\x1a" "x", 2), {}, 1, false},
        {"empty file", "", {}, 0, false},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.what);
        releaseAllLines();
        EXPECT_EQ(load(c.bytes), c.consumed);
        EXPECT_EQ(tableLines(), c.lines);
        EXPECT_EQ(tabsFound, c.tabs);
        fclose(editFile);
        editFile = nullptr;
    }
    EXPECT_EQ(lastMessageShown, -1);
}

TEST_F(FileIo, EmptyLinesGetNoStorage)
{
    load("\nx\n");
    EXPECT_EQ(win.lineTable[0].text, nullptr);
    EXPECT_EQ(win.lineTable[0].capacity, 0);
    ASSERT_NE(win.lineTable[1].text, nullptr);
}

TEST_F(FileIo, TabNearTheEndNeverMakesALineLongerThan255)
{
    std::string start(250, 'x');
    load(start + "\tyz\n");
    Lines lines = tableLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], start + std::string(5, ' '));
    EXPECT_EQ(lines[1], "yz");
    for (int i = 0; i < win.lineCount; i++)
        EXPECT_LE(strlen(win.lineTable[i].text), 255u);
}

TEST_F(FileIo, LoadingReadsAcrossBlocks)
{
    std::string bytes;
    Lines expected;
    for (int i = 0; i < 300; i++) {
        std::string line = "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 13), '.');
        expected.push_back(line);
        bytes += line + "\r\n";
    }
    EXPECT_EQ(load(bytes), static_cast<long>(bytes.size()));
    EXPECT_EQ(tableLines(), expected);
}

TEST_F(FileIo, MaxLinesLinesAreTooLong)
{
    useTable(4);
    pushEscape();
    EXPECT_EQ(load("a\nb\nc\nd\n"), -1);
    EXPECT_EQ(lastMessageShown, errFileTooLong);
    EXPECT_EQ(win.lineCount, 4); // the index reached

    releaseAllLines();
    lastMessageShown = -1;
    fclose(editFile);
    EXPECT_EQ(load("a\nb\nc\n"), 6);
    EXPECT_EQ(win.lineCount, 3);
    EXPECT_EQ(lastMessageShown, -1);
}

TEST_F(FileIo, LoadingIntoAFullTableStoresNothing)
{
    useTable(3);
    setLines({"a", "b", "c"});
    writeFile(path("more"), "x\n");
    editFile = fopen(path("more").c_str(), "r+b");
    int index = 3;
    pushEscape();
    EXPECT_EQ(loadLines(index), -1);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(lastMessageShown, errFileTooLong);
}

TEST_F(FileIo, AFileWithNulBytesIsRefused)
{
    pushEscape();
    EXPECT_EQ(load(std::string("ab\0cd\n", 6)), -1);
    EXPECT_EQ(lastFileError, fileHasNulBytes);
    // The refusal comes in the error box, and the screen is put back afterwards.
    EXPECT_EQ(virtRowTrimmed(12), "");
}

// ---- the settings block ------------------------------------------------------------

TEST_F(FileIo, SettingsRecordIsLittleEndianFieldByField)
{
    EditorSettings s = defaultSettings;
    s.rightMargin = 0x0150;
    s.leftMargin = -2;
    s.reserved4 = 0x1234;
    s.tabStops[1] = 0x0102;
    s.sortZoneStop = 300;
    s.reserved68 = 0x77;
    s.reserved70[17] = 0x99;
    std::string b = settingsRecordBytes(s);
    ASSERT_EQ(b.size(), 88u);
    EXPECT_EQ(b.substr(0, 8), std::string("\x50\x01\xfe\xff\x34\x12\x01\x00", 8));
    EXPECT_EQ(b.substr(8, 2), std::string("\x02\x01", 2));    // tab stop 1
    EXPECT_EQ(b.substr(6 + 17 * 2, 2), std::string("\xff\xff", 2)); // the -1 after 80
    EXPECT_EQ(b.substr(60, 4), std::string("\x01\x00\x2c\x01", 4));
    EXPECT_EQ(b.substr(64, 6), std::string("\x01\x00\x00\x01\x77\x01", 6));
    EXPECT_EQ(static_cast<unsigned char>(b[87]), 0x99);

    EditorSettings back;
    memset(&back, 0x5a, sizeof back);
    decodeSettings(reinterpret_cast<const unsigned char *>(b.data()), back);
    EXPECT_EQ(settingsRecordBytes(back), b);
    EXPECT_EQ(back.leftMargin, -2);
    EXPECT_EQ(back.reserved68, 0x77);
}

TEST_F(FileIo, AFileCarriesItsOwnSettingsBlock)
{
    EditorSettings s = defaultSettings;
    s.rightMargin = 72;
    s.compressMode = 0;
    s.reserved70[3] = 5;
    std::string bytes = "text\r\n" + signatureBytes + settingsRecordBytes(s) + "Q hello\r\n" +
                        "= last key\r\n" + blockEndBytes;
    long consumed = load(bytes);
    EXPECT_EQ(consumed, 7);
    EXPECT_TRUE(readSettingsBlock(consumed - 1));
    EXPECT_EQ(settingsRecordBytes(win.settings), settingsRecordBytes(s));
    EXPECT_STREQ(alternateKeys[alternateKeyIndex('Q')], "hello");
    EXPECT_STREQ(alternateKeys[37], "last key");
    EXPECT_STREQ(alternateKeys[alternateKeyIndex('W')], "");
    EXPECT_EQ(tableLines(), Lines{"text"});
}

TEST_F(FileIo, WithoutABlockCompressModeFollowsTheTabs)
{
    struct Case {
        std::string bytes;
        int compress;
    } cases[] = {
        {"a\tb\r\n\x1a", 1},
        {"a b\r\n\x1a", 0},
        {"a\tb", 1},                    // no end-of-text byte
        {"", 0},                        // empty: offset -1 finds nothing
        {"x\r\n\x1a\x1a\x08\x04", 0},   // a cut-off signature
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        releaseAllLines();
        win.settings.compressMode = 7;
        long consumed = load(c.bytes);
        EXPECT_FALSE(readSettingsBlock(consumed - 1));
        EXPECT_EQ(win.settings.compressMode, c.compress);
        EXPECT_EQ(win.settings.rightMargin, 80);
        fclose(editFile);
        editFile = nullptr;
    }
}

TEST_F(FileIo, ATruncatedRecordChangesNothing)
{
    strcpy(alternateKeys[0], "kept");
    long consumed = load("x\r\n" + signatureBytes + std::string(40, '\x01'));
    EXPECT_FALSE(readSettingsBlock(consumed - 1));
    EXPECT_EQ(win.settings.rightMargin, 80);
    EXPECT_STREQ(alternateKeys[0], "kept");
}

TEST_F(FileIo, LoadedSettingsAreMadeSafe)
{
    EditorSettings s = defaultSettings;
    s.rightMargin = 0;
    s.sortZoneStart = 20;
    s.sortZoneStop = 5;
    for (int i = 0; i < tabStopCount; i++)
        s.tabStops[i] = static_cast<int16_t>(1 + 3 * i); // no -1 at all
    long consumed = load(std::string("\x1a", 1) + signatureBytes.substr(1) + settingsRecordBytes(s) + blockEndBytes);
    EXPECT_TRUE(readSettingsBlock(consumed - 1));
    EXPECT_EQ(win.settings.rightMargin, 1);
    EXPECT_EQ(win.settings.sortZoneStop, 20);
    EXPECT_EQ(win.settings.tabStops[tabStopCount - 1], -1);
    EXPECT_EQ(win.settings.tabStops[tabStopCount - 2], 1 + 3 * (tabStopCount - 2));
}

TEST_F(FileIo, AlternateKeyLinesAreReadSafely)
{
    std::string longText(100, 'k');
    std::string bytes = signatureBytes + settingsRecordBytes(defaultSettings) + "A " + longText + "\r\n" +
                        "s lower case is no key\r\n" + "Z\r\n" + "1 one\n" + blockEndBytes;
    writeFile(path("Prof.Ini"), bytes);
    editFile = fopen(path("Prof.Ini").c_str(), "r+b");
    strcpy(alternateKeys[alternateKeyIndex('S')], "cleared");
    EXPECT_TRUE(readSettingsBlock(0));
    EXPECT_EQ(std::string(alternateKeys[alternateKeyIndex('A')]), longText.substr(0, 80));
    EXPECT_STREQ(alternateKeys[alternateKeyIndex('S')], "");
    EXPECT_STREQ(alternateKeys[alternateKeyIndex('Z')], "");
    EXPECT_STREQ(alternateKeys[alternateKeyIndex('1')], "one");
    // The cut-off rest of the long line does not become a key of its own.
    EXPECT_STREQ(alternateKeys[alternateKeyIndex('K')], "");
}

// ---- compression -------------------------------------------------------------------

TEST_F(FileIo, CompressBlanks)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"a       b", "a\tb"},               // the seventh blank sits in column 8
        {"a   b", "a   b"},                  // no tab stop reached
        {"        x", "\tx"},
        {"                x", "\t\tx"},
        {"abcdefg h", "abcdefg\th"},         // one blank in column 8
        {"ab          c", "ab\t    c"},
        {"\"a       b\"", "\"a       b\""},  // inside double quotes
        {"x='a       b'", "x='a       b'"},  // inside single quotes
        {"\"a\"     b   ", "\"a\"\tb"},       // after the quotes close; trailing blanks go
        {"abc   ", "abc"},                   // blanks still pending at the end go
        {"trail   ", "trail\t"},              // a tab already written stays
        {"        ", "\t"},                   // eight blanks from column 1
        {"abc      ", "abc\t"},               // the blank after the tab goes
        {"x \"  ", "x \"  "},                // an open quote keeps its blanks
        {"", ""},
    };
    for (const auto &c : cases) {
        char text[257];
        strcpy(text, c.in);
        compressBlanks(text);
        EXPECT_STREQ(text, c.out) << "from \"" << c.in << "\"";
    }
}

TEST_F(FileIo, CompressedLinesLoadBackAsTheyWere)
{
    Lines lines;
    unsigned seed = 7;
    for (int i = 0; i < 200; i++) {
        std::string line;
        int length = 1 + static_cast<int>(seed % 120);
        for (int k = 0; k < length; k++) {
            seed = seed * 1103515245u + 12345u;
            line += (seed >> 16) % 3 == 0 ? 'w' : ' ';
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(line);
    }
    size_t plain = 0;
    for (const std::string &line : lines)
        plain += line.size() + 2;
    std::string bytes = save(lines);
    EXPECT_LT(bytes.size(), plain * 9 / 10);
    releaseAllLines();
    load(bytes);
    EXPECT_EQ(tableLines(), lines);
}

// ---- saving --------------------------------------------------------------------------

TEST_F(FileIo, SavedFileBytes)
{
    EXPECT_EQ(save({"one", "", "a       b", "keep  "}), std::string("one\r\n\r\na\tb\r\nkeep\r\n\x1a"));
    win.settings.compressMode = 0;
    EXPECT_EQ(save({"a       b", "keep  "}), std::string("a       b\r\nkeep  \r\n\x1a"));
    EXPECT_EQ(save({}), std::string("\x1a", 1));
}

TEST_F(FileIo, SaveWithTheSettingsAttached)
{
    win.settings.rightMargin = 65;
    strcpy(alternateKeys[alternateKeyIndex('W')], "second");
    strcpy(alternateKeys[alternateKeyIndex('Q')], "first");
    strcpy(alternateKeys[alternateKeyIndex('=')], "last");
    std::string bytes = save({"x"}, true);
    std::string expected = "x\r\n" + signatureBytes + settingsRecordBytes(win.settings) + "Q first\r\n" +
                           "W second\r\n" + "= last\r\n" + blockEndBytes;
    EXPECT_EQ(bytes, expected);

    // Read back as a file of its own: the same settings and keys.
    resetSettings();
    clearAlternateKeys();
    releaseAllLines();
    long consumed = load(bytes);
    EXPECT_TRUE(readSettingsBlock(consumed - 1));
    EXPECT_EQ(win.settings.rightMargin, 65);
    EXPECT_STREQ(alternateKeys[alternateKeyIndex('W')], "second");
    EXPECT_EQ(tableLines(), Lines{"x"});
}

TEST_F(FileIo, ProfileSaveWritesOnlyTheBlock)
{
    setLines({"the text is not written"});
    strcpy(alternateKeys[alternateKeyIndex('A')], "alpha");
    saveName = path("C.Ini");
    pushEnter();
    EXPECT_TRUE(saveLines(noLines, 0, withSettingsBlock, proposeSaveName));
    std::string record("\x50\x00\x00\x00\x00\x00", 6);
    const int stops[] = {1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, -1};
    for (int s : stops)
        record += std::string{static_cast<char>(s & 0xff), static_cast<char>((s >> 8) & 0xff)};
    record += std::string(2 * (27 - 18), '\0');
    record += std::string("\x01\x00\x0a\x00\x01\x00\x00\x01\x00\x01", 10) + std::string(18, '\0');
    ASSERT_EQ(record.size(), 88u);
    EXPECT_EQ(readFile(saveName), signatureBytes + record + "A alpha\r\n" + blockEndBytes);
}

TEST_F(FileIo, BackupNames)
{
    fs::create_directory(path("src.d"));
    const struct {
        const char *name;
        const char *backup;
    } cases[] = {
        {"WORK.C", "WORK.BAK"},
        {"README", "README.BAK"},
        {"src.d/notes", "src.d/notes.BAK"},
        {"src.d/Main.cpp", "src.d/Main.BAK"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        win.fileName = path(c.name);
        writeFile(win.fileName, "old\r\n\x1a");
        writeFile(path(c.backup), "older");
        EXPECT_EQ(save({"new"}), "new\r\n\x1a");
        EXPECT_EQ(readFile(path(c.backup)), "old\r\n\x1a");
    }
    // Saving a new file makes no backup.
    win.fileName = path("fresh.txt");
    save({"n"});
    EXPECT_FALSE(fs::exists(path("fresh.BAK")));
}

TEST_F(FileIo, SavingABackupFileUnderItsOwnNameKeepsIt)
{
    win.fileName = path("notes.BAK");
    writeFile(win.fileName, "old");
    EXPECT_EQ(save({"new"}), "new\r\n\x1a");
    EXPECT_EQ(fs::directory_iterator(dir)->path().filename(), "notes.BAK");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileIo, SavingKeepsPermissionsAndSymbolicLinks)
{
    writeFile(win.fileName, "secret");
    fs::permissions(win.fileName, fs::perms::owner_read | fs::perms::owner_write);
    save({"still secret"});
    EXPECT_EQ(fs::status(win.fileName).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // Through a link the text reaches the file it names; the link stays.
    fs::create_directory(path("real"));
    writeFile(path("real/notes.txt"), "old");
    fs::create_symlink("real/notes.txt", path("link.txt"));
    win.fileName = path("link.txt");
    save({"new"});
    EXPECT_TRUE(fs::is_symlink(path("link.txt")));
    EXPECT_EQ(readFile(path("real/notes.txt")), "new\r\n\x1a");
    EXPECT_EQ(readFile(path("real/notes.BAK")), "old");
}

TEST_F(FileIo, SaveScreenIsPutBackAndTheToneSounds)
{
    writeText("under the box", colours.textColour, 12, 31);
    std::string before = virtRowText(11) + virtRowText(12) + virtRowText(13);
    save({"x"});
    EXPECT_EQ(virtRowText(11) + virtRowText(12) + virtRowText(13), before);
    EXPECT_EQ(virtualConsole.tones.size(), 2u); // before and after
    win.settings.soundMode = 0;
    save({"x"});
    EXPECT_EQ(virtualConsole.tones.size(), 2u);
}

TEST_F(FileIo, NamesAskedAtThePrompt)
{
    setLines({"x"});
    // Esc cancels and writes nothing.
    pushEscape();
    EXPECT_FALSE(saveLines(0, win.lineCount, textOnly, proposeFileName));
    EXPECT_FALSE(fs::exists(win.fileName));
    // Another name typed in.
    answerSaveName(path("other.txt"));
    EXPECT_TRUE(saveLines(0, win.lineCount, textOnly, proposeFileName));
    EXPECT_EQ(readFile(path("other.txt")), "x\r\n\x1a");
    // An empty answer, and a name that cannot be created.
    for (const std::string &name : {std::string(), path("no/such/dir")}) {
        lastMessageShown = -1;
        answerSaveName(name);
        pushEscape();
        EXPECT_FALSE(saveLines(0, win.lineCount, textOnly, proposeFileName));
        EXPECT_EQ(lastMessageShown, errIllegalFilename);
    }
    // A directory is no file name either, and it stays where it was.
    fs::create_directory(path("sub.d"));
    answerSaveName(path("sub.d"));
    pushEscape();
    EXPECT_FALSE(saveLines(0, win.lineCount, textOnly, proposeFileName));
    EXPECT_TRUE(fs::is_directory(path("sub.d")));
    EXPECT_FALSE(fs::exists(path("sub.BAK")));
}

TEST_F(FileIo, ALongNameAcceptedUnchangedIsUsedWhole)
{
    std::string deep = path(std::string(70, 'd'));
    fs::create_directory(deep);
    win.fileName = deep + "/WORK.C";
    ASSERT_GT(win.fileName.size(), 64u);
    save({"x"});
    EXPECT_EQ(readFile(win.fileName), "x\r\n\x1a");
}

TEST_F(FileIo, AFullDeviceFailsTheSave)
{
    setLines({"one", "two"});
    answerSaveName("/dev/full");
    pushEscape();
    EXPECT_FALSE(saveLines(0, win.lineCount, withSettingsBlock, proposeFileName));
    EXPECT_EQ(lastFileError, fileWriteFailed);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(tableLines(), (Lines{"one", "two"}));
}

// Makes every write past `bytes` fail (EFBIG) while it lives.
struct FileSizeLimit {
    rlimit saved;
    void (*savedHandler)(int);
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        savedHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, savedHandler);
    }
};

TEST_F(FileIo, AFailedWriteKeepsThePreviousFileAndItsBackup)
{
    writeFile(win.fileName, "old text\r\n\x1a");
    writeFile(path("WORK.BAK"), "older");
    Lines lines(200, std::string(40, 'n'));
    setLines(lines);
    pushEnter();
    pushEscape();
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(saveLines(0, win.lineCount, textOnly, proposeFileName));
    }
    EXPECT_EQ(lastFileError, fileWriteFailed);
    EXPECT_EQ(readFile(win.fileName), "old text\r\n\x1a");
    EXPECT_EQ(readFile(path("WORK.BAK")), "older");
    EXPECT_EQ(tableLines(), lines);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(FileIo, AFailedWriteWithoutBackupKeepsThePreviousFile)
{
    // A ".BAK" file is its own backup name: no backup can be made of it.
    win.fileName = path("keep.BAK");
    writeFile(win.fileName, "only copy");
    setLines(Lines(200, std::string(40, 'n')));
    pushEnter();
    pushEscape();
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(saveLines(0, win.lineCount, textOnly, proposeFileName));
    }
    EXPECT_EQ(readFile(win.fileName), "only copy");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// Beside WORK.C nothing can be made, as in a directory that cannot be written:
// directories stand where its backup and the temporary of a save would go.
struct NothingBeside : FileIo {
    void SetUp() override
    {
        FileIo::SetUp();
        writeFile(win.fileName, "old text\r\n\x1a");
        fs::create_directories(path("WORK.BAK/kept"));
        fs::create_directory(win.fileName + saveTemporarySuffix);
    }
};

TEST_F(NothingBeside, TheFileIsRewrittenInPlace)
{
    fs::permissions(win.fileName, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(save({"new text"}), "new text\r\n\x1a");
    EXPECT_EQ(lastMessageShown, -1);
    EXPECT_EQ(fs::status(win.fileName).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_directory(path("WORK.BAK/kept")));
}

TEST_F(NothingBeside, AFailedRewriteSaysSoAndPutsTheOldTextBack)
{
    setLines(Lines(200, std::string(40, 'n')));
    pushEnter();
    pushEscape();
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(saveLines(0, win.lineCount, textOnly, proposeFileName));
    }
    EXPECT_EQ(lastFileError, fileWriteFailed);
    EXPECT_EQ(lastMessageShown, -1) << "not \"Illegal Filename\"";
    EXPECT_EQ(readFile(win.fileName), "old text\r\n\x1a");
}

TEST_F(FileIo, AFailedBlockWriteAndPasteReportFailure)
{
    setLines(Lines(200, std::string(40, 'n')));
    win.blockDefined = 2;
    win.blockStart = 0;
    win.blockStop = 199;
    writeFile(pasteFileName, "old paste");
    pushEscape();
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(saveBlock(true));
    }
    EXPECT_EQ(lastFileError, fileWriteFailed);
    EXPECT_EQ(readFile(pasteFileName), "old paste");
    EXPECT_FALSE(pasteMode);
}

// ---- writing the block --------------------------------------------------------------

TEST_F(FileIo, SaveBlock)
{
    setLines({"a", "b", "c", "d"});
    pushEscape();
    EXPECT_FALSE(saveBlock(false));
    EXPECT_EQ(lastMessageShown, errBlockNotDefined);

    // A one-line block marked with a single F8.
    win.blockDefined = 1;
    win.blockStart = 2;
    answerSaveName(path("put.txt"));
    EXPECT_TRUE(saveBlock(false));
    EXPECT_EQ(win.blockDefined, 2);
    EXPECT_EQ(readFile(path("put.txt")), "c\r\n\x1a");
    EXPECT_EQ(saveName, path("put.txt"));
    EXPECT_FALSE(blockPutMode);

    // To the paste file: no prompt, no box, no backup.
    win.blockStart = 1;
    win.blockStop = 3;
    writeFile(pasteFileName, "old");
    EXPECT_TRUE(saveBlock(true));
    EXPECT_EQ(readFile(pasteFileName), "b\r\nc\r\nd\r\n\x1a");
    EXPECT_FALSE(fs::exists(path("CP000001.BAK")));
    EXPECT_EQ(saveName, path("put.txt"));
    EXPECT_TRUE(virtualConsole.keys.empty());
}

// ---- inserting a file -------------------------------------------------------------------

TEST_F(FileIo, InsertFileFollowsTheCurrentLine)
{
    writeFile(path("get.txt"), "x\r\ny\tz\r\n\x1a");
    setLines({"a", "b", "c", "d"});
    win.currentLine = 1;
    win.blockDefined = 2;
    win.blockStart = 2;
    win.blockStop = 3;
    insertFile(path("get.txt"));
    EXPECT_EQ(tableLines(), (Lines{"a", "b", "x", "y       z", "c", "d"}));
    EXPECT_EQ(win.blockStart, 4);
    EXPECT_EQ(win.blockStop, 5);
    EXPECT_EQ(editFile, nullptr);
    EXPECT_EQ(virtRowTrimmed(win.firstTextRow + 2 - 1).substr(0, 1), "x"); // 0-based row
}

TEST_F(FileIo, InsertFileAtTheEndOrIntoABlock)
{
    writeFile(path("get.txt"), "x\ny\n");
    setLines({"a", "b"});
    win.currentLine = 1; // the last line
    insertFile(path("get.txt"));
    EXPECT_EQ(tableLines(), (Lines{"a", "b", "x", "y"}));

    // Inside a block, the block grows by the inserted lines.
    setLines({"a", "b", "c"});
    win.currentLine = 0;
    win.blockDefined = 2;
    win.blockStart = 0;
    win.blockStop = 1;
    insertFile(path("get.txt"));
    EXPECT_EQ(tableLines(), (Lines{"a", "x", "y", "b", "c"}));
    EXPECT_EQ(win.blockStart, 0);
    EXPECT_EQ(win.blockStop, 3);
}

TEST_F(FileIo, InsertFileErrors)
{
    setLines({"a"});
    pushEscape();
    insertFile(path("missing"));
    EXPECT_EQ(lastMessageShown, errFileNotFound);
    EXPECT_EQ(tableLines(), Lines{"a"});

    // Too many lines: the lines read so far are kept.
    useTable(4);
    setLines({"a", "b"});
    win.currentLine = 0;
    writeFile(path("get.txt"), "x\ny\nz\n");
    pushEscape();
    insertFile(path("get.txt"));
    EXPECT_EQ(lastMessageShown, errFileTooLong);
    EXPECT_EQ(tableLines(), (Lines{"a", "x", "y", "b"}));
}

} // namespace
