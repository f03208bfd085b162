// The text-file format: loading (line ends, tabs, long lines, the end-of-text byte,
// the limits), the settings block and its 88-byte record, saving with compression,
// backups and the settings block, failed saves that keep the old file, inserting a
// file and writing the block.
#include <gtest/gtest.h>

#include "tests/support/sessionfixture.h"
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

#include "editor/ui/cmdtable.h"
#include "editor/driver/editor.h"
#include "editor/core/fileio.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/driver/velmar.h"
#include "editor/core/video.h"
#include "editor/editing/blkmoves.h"
#include "editor/editing/ctrlgrp.h"
#include "editor/ui/reports.h"
#include "platform/diskfile.h"
#include "platform/keycodes.h"
#include "platform/virtual.h"
#include "tests/support/processes.h"
#include "tests/support/pushkeys.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

void useTable(int lines)
{
    if (win->file->lineTable != nullptr) {
        releaseAllLines();
        freeLineTable(*win->file);
    }
    maxLines = lines;
    allocateLineTable(*win->file);
}

void setLines(const Lines &lines)
{
    releaseAllLines();
    for (size_t i = 0; i < lines.size(); i++) {
        int n = static_cast<int>(lines[i].size());
        ASSERT_TRUE(allocateLine(n, static_cast<int>(i)));
        if (n > 0)
            memcpy(win->file->lineTable[i].text, lines[i].data(), lines[i].size());
    }
    win->file->lineCount = static_cast<int>(lines.size());
}

Lines tableLines()
{
    Lines lines;
    for (int i = 0; i < win->file->lineCount; i++)
        lines.push_back(win->file->lineTable[i].text == nullptr ? "" : win->file->lineTable[i].text);
    return lines;
}

// Answers "Enter Name to Save File Under:" with `name` in place of the proposal
// (Ctrl+End takes the proposal away).
void answerSaveName(const std::string &name)
{
    pushKeys("<C-End>" + name + "<Enter>");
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
        resetEditorState();
        clearScreen();
        dir = makeTestDirectory("velmar-fileio");
        ASSERT_FALSE(dir.empty());
        setLastPutName("");
        lastMessageShown = -1;
        forgetFileError();
        win->file->fileName = path("WORK.C");
        pasteFile.name = path("CP000001.Bfr");
        pasteFile.written = FileIdentity{};
    }

    void TearDown() override
    {
        closeFile();
        releaseAllLines();
        removeTestDirectory(dir);
    }

    std::string path(const std::string &name) const
    {
        return dir + "/" + name;
    }

    FILE *file = nullptr; // the file last loaded, open until closeFile
    LoadResult loaded;    // what loading it came to

    void closeFile()
    {
        if (file != nullptr)
            fclose(file);
        file = nullptr;
    }

    // Loads `bytes` as a file from index 0 as a session does, and shows what loading
    // came to as a session does; win->file->lineCount and win->file->format follow
    // what was read. The file stays open (closeFile).
    long load(const std::string &bytes)
    {
        closeFile();
        writeFileBytes(path("in.txt"), bytes);
        file = fopen(path("in.txt").c_str(), "r+b");
        EXPECT_NE(file, nullptr);
        loaded = loadLines(file, 0, decodeUtf8, readWindowFile);
        win->file->format = loaded.format;
        win->file->lineCount = loaded.end;
        checkReadResult(loaded.error, path("in.txt"), noMessage);
        return loaded.consumed;
    }

    // The settings block after the text just loaded, as a session reads it for a file
    // of no type: without one, compression follows the tabs.
    bool readOwnSettings()
    {
        return readTextSettings(file, loaded.consumed - 1, loaded, win->settings);
    }

    // Reads `bytes` as the window's own file (win->file->fileName), as a session does.
    void loadWindowFile(const std::string &bytes)
    {
        releaseAllLines();
        win->settings = defaultSettings;
        writeFileBytes(win->file->fileName, bytes);
        closeFile();
        file = fopen(win->file->fileName.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        loaded = loadLines(file, 0, decodeUtf8, readWindowFile);
        win->file->format = loaded.format;
        win->file->lineCount = loaded.end;
        ASSERT_GE(loaded.consumed, 0);
        readOwnSettings();
        closeFile();
    }

    // Ctrl+F1 with the proposal confirmed and then `answers`; the file's bytes.
    std::string saveAsCtrlF1(const std::string &answers = "")
    {
        pushKeys("<Enter>" + answers);
        saveLines(0, win->file->lineCount, fileSettingsChoice(), saveUnderFileName);
        EXPECT_TRUE(virtualConsole.keys.empty()) << "every key was read";
        return readFileBytes(win->file->fileName);
    }

    // The window knows its file as it stands on disk now, as after reading it.
    void knowFileOnDisk()
    {
        fileIdentify(win->file->fileName, win->file->original.file);
    }

    // Saves lines as the window's file with the proposal confirmed; returns the
    // file's bytes.
    std::string save(const Lines &lines, bool attach = false)
    {
        knowFileOnDisk();
        setLines(lines);
        pushKeys("<Enter>");
        EXPECT_TRUE(saveLines(0, win->file->lineCount, attach ? withSettingsBlock : textOnly, saveUnderFileName));
        return readFileBytes(win->file->fileName);
    }
};

// ---- loading ---------------------------------------------------------------------

struct LoadCase {
    const char *what;
    std::string bytes;
    Lines lines;
    long consumed;
    bool tabs;
    bool split; // a line was broken at 255 characters
};

TEST_F(FileIo, LoadingBuildsLinesByTheFormatRules)
{
    std::string a300(300, 'a');
    std::string b255(255, 'b');
    std::string e255;
    for (int i = 0; i < 255; i++)
        e255 += "\xc3\xa9"; // é in UTF-8
    const LoadCase cases[] = {
        {"CR LF and a last line without line end", "one\r\ntwo", {"one", "two"}, 8, false, false},
        {"CR dropped anywhere", "a\rb\r\n", {"ab"}, 5, false, false},
        {"empty lines", "\n\nx\n", {"", "", "x"}, 4, false, false},
        {"tab after three characters", "abc\tx\n", {"abc     x"}, 6, true, false},
        {"tab at a multiple of 8 moves a whole stop", "abcdefgh\tx", {"abcdefgh        x"}, 10, true, false},
        {"300 characters break at 255", a300 + "\n", {std::string(255, 'a'), std::string(45, 'a')}, 301, false, true},
        {"exactly 255 characters and LF stay one line", b255 + "\r\n" + "c", {b255, "c"}, 258, false, false},
        // The text ends at a 1A byte only where nothing, more 1A bytes or a settings
        // block follow it; any other 1A is a character.
        {"end-of-text byte at the end", "a\nb\x1a", {"a", "b"}, 4, false, false},
        {"1A bytes up to the end", "a\n\x1a\x1a\x1a", {"a"}, 3, false, false},
        {"end-of-text byte before a settings block", std::string("a\n\x1a\x08\x04\x00\x50", 7), {"a"}, 3, false, false},
        {"a 1A followed by text", std::string("a\nb\x1a" "junk\n", 9), {"a", "b\x1ajunk"}, 9, false, false},
        {"a 1A first", std::string("\x1a" "x", 2), {"\x1ax"}, 2, false, false},
        {"1A bytes inside a binary file", "\x7f" "ELF\x1a\x1a\x01\n\x1a\x08\x04" "x\x1a", {"\x7f" "ELF\x1a\x1a\x01", "\x1a\x08\x04" "x"}, 13, false, false},
        {"empty file", "", {}, 0, false, false},
        {"255 characters of two bytes each stay one line", e255 + "\n", {std::string(255, '\x82')}, 511, false, false},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.what);
        releaseAllLines();
        EXPECT_EQ(load(c.bytes), c.consumed);
        EXPECT_EQ(tableLines(), c.lines);
        EXPECT_EQ(loaded.tabsFound, c.tabs);
        EXPECT_EQ(loaded.longLinesSplit, c.split);
        closeFile();
    }
    EXPECT_EQ(lastMessageShown, -1);
}

TEST_F(FileIo, EmptyLinesGetNoStorage)
{
    load("\nx\n");
    EXPECT_EQ(win->file->lineTable[0].text, nullptr);
    EXPECT_EQ(win->file->lineTable[0].capacity, 0);
    ASSERT_NE(win->file->lineTable[1].text, nullptr);
}

TEST_F(FileIo, TabNearTheEndNeverMakesALineLongerThan255)
{
    std::string start(250, 'x');
    load(start + "\tyz\n");
    Lines lines = tableLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], start + std::string(5, ' '));
    EXPECT_EQ(lines[1], "yz");
    for (int i = 0; i < win->file->lineCount; i++)
        EXPECT_LE(strlen(win->file->lineTable[i].text), 255u);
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

// A file holds up to maxLines lines: one more is too long.
TEST_F(FileIo, MoreThanMaxLinesLinesAreTooLong)
{
    useTable(4);
    pushKeys("<Esc>");
    EXPECT_EQ(load("a\nb\nc\nd\ne\n"), -1);
    EXPECT_EQ(lastMessageShown, errFileTooLong);
    EXPECT_EQ(win->file->lineCount, 4); // the index reached

    releaseAllLines();
    lastMessageShown = -1;
    closeFile();
    EXPECT_EQ(load("a\nb\nc\nd\n"), 8);
    EXPECT_EQ(win->file->lineCount, 4);
    EXPECT_EQ(lastMessageShown, -1);
}

TEST_F(FileIo, LoadingIntoAFullTableStoresNothing)
{
    useTable(3);
    setLines({"a", "b", "c"});
    writeFileBytes(path("more"), "x\n");
    file = fopen(path("more").c_str(), "r+b");
    pushKeys("<Esc>");
    LoadResult result = loadLines(file, 3, decodeUtf8, readWindowFile);
    EXPECT_EQ(result.consumed, -1);
    EXPECT_EQ(result.end, 3);
    checkReadResult(result.error, path("more"), noMessage); // as a session shows it
    EXPECT_EQ(lastMessageShown, errFileTooLong);
}

TEST_F(FileIo, AFileWithNulBytesIsRefused)
{
    pushKeys("<Esc>");
    EXPECT_EQ(load(std::string("ab\0cd\n", 6)), -1);
    EXPECT_EQ(lastFileErrorShown(), fileHasNulBytes);
    // The refusal comes in the error box, and the screen is put back afterwards.
    EXPECT_EQ(virtRowTrimmed(12), "");
}

// ---- line ends, end mark and encoding ------------------------------------------------

std::string formatText(const TextFormat &f)
{
    const char *encodings[] = {"UTF-8", "UTF-8 kept", "bytes"};
    return std::string(f.lineEnds == lineEndsCrLf ? "CR LF" : "LF") + (f.endMark ? ", end mark, " : ", ") +
           encodings[f.encoding];
}

struct FormatCase {
    const char *what;
    std::string bytes; // the file as read
    Lines lines;       // the text in memory
    TextFormat format; // what reading found
    std::string saved; // the file saved unchanged; "" when it is the bytes read
};

TEST_F(FileIo, AFileIsSavedAgainInItsOwnFormat)
{
    const TextFormat lf{}, crlf{lineEndsCrLf, false, encodingUtf8};
    const TextFormat lfMark{lineEndsLf, true, encodingUtf8}, crlfMark{lineEndsCrLf, true, encodingUtf8};
    const TextFormat kept{lineEndsLf, false, encodingUtf8Kept}, bytes{lineEndsLf, false, encodingBytes};
    const std::string a200(200, 'a'), b200(200, 'b'), c109(109, 'c');
    const FormatCase cases[] = {
        {"LF", "one\ntwo\n", {"one", "two"}, lf, ""},
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}, crlf, ""},
        {"CR LF and the end mark", "one\r\ntwo\r\n\x1a", {"one", "two"}, crlfMark, ""},
        {"LF and the end mark", "one\n\x1a", {"one"}, lfMark, ""},
        {"the first line end decides: CR LF", "a\r\nb\nc\n", {"a", "b", "c"}, crlf, "a\r\nb\r\nc\r\n"},
        {"the first line end decides: LF", "a\nb\r\n", {"a", "b"}, lf, "a\nb\n"},
        {"a CR not before LF", "a\rb\nc\r\n", {"ab", "c"}, lf, "ab\nc\n"},
        {"no final line end", "a\r\nb", {"a", "b"}, crlf, "a\r\nb\r\n"},
        {"no line end at all", "abc", {"abc"}, lf, "abc\n"},
        {"an empty file", "", {}, lf, ""},
        {"UTF-8 in code page 437", "café ╔═╗\n½ π≤\n", {"caf\x82 \xc9\xcd\xbb", "\xab \xe3\xf3"}, lf, ""},
        {"Latin-1", "caf\xe9\r\n", {"caf\xe9"}, {lineEndsCrLf, false, encodingBytes}, ""},
        {"a character outside code page 437", "naïve\n10 €\n", {"na\xc3\xafve", "10 \xe2\x82\xac"}, kept, ""},
        {"a look-alike is outside it too", "β\n", {"\xce\xb2"}, kept, ""},
        {"a glyph of a control byte too", "☺\n", {"\xe2\x98\xba"}, kept, ""},
        {"an overlong form", "\xc0\xaf\n", {"\xc0\xaf"}, bytes, ""},
        {"a surrogate", "\xed\xa0\x80\n", {"\xed\xa0\x80"}, bytes, ""},
        {"a character cut off by the end mark", "caf\xc3\x1a", {"caf\xc3"}, {lineEndsLf, true, encodingBytes},
         "caf\xc3\n\x1a"},
        {"the settings block is not judged", std::string("é\n\x1a\x08\x04\x00\xff", 8), {"\x82"}, lfMark, "é\n\x1a"},
        // Files are read in blocks of 512 bytes.
        {"CR and LF in two blocks", a200 + std::string(312, '\r') + "\n", {a200}, crlf, a200 + "\r\n"},
        {"a character in two blocks", a200 + "\n" + b200 + "\n" + c109 + "é\n", {a200, b200, c109 + "\x82"}, lf, ""},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.what);
        releaseAllLines();
        load(c.bytes);
        readOwnSettings(); // as a session does: compression follows the tabs
        EXPECT_EQ(tableLines(), c.lines);
        EXPECT_EQ(formatText(win->file->format), formatText(c.format));
        closeFile();
        EXPECT_EQ(save(tableLines()), c.saved.empty() ? c.bytes : c.saved);
    }
}

TEST_F(FileIo, ASettingsBlockFollowsTheEndMark)
{
    std::string block = signatureBytes + settingsRecordBytes(defaultSettings) + "Q key\r\n" + blockEndBytes;
    load("x\r\n" + block);
    ASSERT_TRUE(readOwnSettings());
    EXPECT_EQ(save({"x"}, true), "x\r\n" + block);
    EXPECT_EQ(save({"x"}), "x\r\n\x1a") << "the file had its end mark";

    releaseAllLines();
    closeFile();
    load("y\n");
    EXPECT_EQ(save({"y"}, true), "y\n" + block) << "the block brings the end mark";
    EXPECT_EQ(save({"y"}), "y\n");
}

// Types the keys at the start of the first line in insert mode, in the command
// loop; Ctrl+F3 ends it.
void typeAtStart(const std::string &keys)
{
    virtPushKey(82, 0); // Ins
    virtPushText(keys);
    virtPushKey(96, 0); // Ctrl+F3
    editorExit = false;
    ASSERT_TRUE(runEditor(false, false));
    EXPECT_TRUE(virtualConsole.keys.empty());
}

TEST_F(FileIo, TypedCharactersAndTheFileTheyGoInto)
{
    const struct {
        const char *what;
        std::string bytes, typed, saved;
        size_t tones;
    } cases[] = {
        {"UTF-8: é goes in as UTF-8", "naïve café\n½\n", "\x82", "énaïve café\n½\n", 0},
        {"ASCII is UTF-8", "abc\n", "\x82", "éabc\n", 0},
        {"UTF-8 kept: é refused with a beep", "10 €\n", "\x82x", "x10 €\n", 1},
        {"Latin-1: the byte goes in", "caf\xe9\n", "\x82", "\x82" "caf\xe9\n", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        releaseAllLines();
        virtualConsole.tones.clear();
        load(c.bytes);
        closeFile();
        typeAtStart(c.typed);
        EXPECT_EQ(virtualConsole.tones.size(), c.tones);
        knowFileOnDisk();
        pushKeys("<Enter>");
        EXPECT_TRUE(saveLines(0, win->file->lineCount, textOnly, saveUnderFileName));
        EXPECT_EQ(readFileBytes(win->file->fileName), c.saved);
    }
}

// ---- the settings block ------------------------------------------------------------

// A file of many read blocks whose stretches are read differently (plain LF lines
// stored where they were read, a line cut by a block's end, lines with TABs, a block
// of empty lines only, CR LF lines) holds its lines, and a line of it typed in and
// the file saved gives every other byte as it was.
TEST_F(FileIo, AFileOfManyBlocksOfMixedLinesSavesAsItWasRead)
{
    std::string bytes;
    for (int i = 0; i < 1200; i++)
        bytes += "plain line " + std::to_string(i) + std::string(static_cast<size_t>(40 + i % 9), 'p') + "\n";
    for (int i = 0; i < 800; i++)
        bytes += "\ttabbed " + std::to_string(i) + "\n";
    bytes += std::string(70000, '\n');
    for (int i = 0; i < 1000; i++)
        bytes += "crlf line " + std::to_string(i) + "\r\n";
    for (int i = 0; i < 500; i++)
        bytes += "last " + std::to_string(i) + "\n";
    loadWindowFile(bytes);
    ASSERT_EQ(win->file->lineCount, 1200 + 800 + 70000 + 1000 + 500);
    Lines lines = tableLines();
    EXPECT_EQ(lines[1199], "plain line 1199" + std::string(40 + 1199 % 9, 'p'));
    EXPECT_EQ(lines[1200].substr(lines[1200].find_first_not_of(' ')), "tabbed 0");
    EXPECT_EQ(lines[2000 + 69999], "");
    EXPECT_EQ(lines[72000], "crlf line 0");
    EXPECT_EQ(lines.back(), "last 499");

    typeAtStart("X");
    knowFileOnDisk();
    pushKeys("<Enter>");
    EXPECT_TRUE(saveLines(0, win->file->lineCount, textOnly, saveUnderFileName));
    EXPECT_EQ(readFileBytes(win->file->fileName), "X" + bytes);
}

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
    EXPECT_TRUE(readOwnSettings());
    EXPECT_EQ(settingsRecordBytes(win->settings), settingsRecordBytes(s));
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
        win->settings.compressMode = 7;
        load(c.bytes);
        EXPECT_FALSE(readOwnSettings());
        EXPECT_EQ(win->settings.compressMode, c.compress);
        EXPECT_EQ(win->settings.rightMargin, 80);
        closeFile();
    }
}

TEST_F(FileIo, ATruncatedRecordChangesNothing)
{
    strcpy(alternateKeys[0], "kept");
    load("x\r\n" + signatureBytes + std::string(40, '\x01'));
    EXPECT_FALSE(readOwnSettings());
    EXPECT_EQ(win->settings.rightMargin, 80);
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
    load(std::string("\x1a", 1) + signatureBytes.substr(1) + settingsRecordBytes(s) + blockEndBytes);
    EXPECT_TRUE(readOwnSettings());
    EXPECT_EQ(win->settings.rightMargin, 1);
    EXPECT_EQ(win->settings.sortZoneStop, 20);
    EXPECT_EQ(win->settings.tabStops[tabStopCount - 1], -1);
    EXPECT_EQ(win->settings.tabStops[tabStopCount - 2], 1 + 3 * (tabStopCount - 2));
}

TEST_F(FileIo, AlternateKeyLinesAreReadSafely)
{
    std::string longText(100, 'k');
    std::string bytes = signatureBytes + settingsRecordBytes(defaultSettings) + "A " + longText + "\r\n" +
                        "s lower case is no key\r\n" + "Z\r\n" + "1 one\n" + blockEndBytes;
    writeFileBytes(path("Prof.Ini"), bytes);
    file = fopen(path("Prof.Ini").c_str(), "r+b");
    strcpy(alternateKeys[alternateKeyIndex('S')], "cleared");
    EXPECT_TRUE(readSettingsBlock(file, 0, win->settings));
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
    // A new file: LF line ends, no end mark.
    EXPECT_EQ(save({"one", "", "a       b", "keep  "}), "one\n\na\tb\nkeep\n");
    win->settings.compressMode = 0;
    EXPECT_EQ(save({"a       b", "keep  "}), "a       b\nkeep  \n");
    EXPECT_EQ(save({}), "");
}

TEST_F(FileIo, SaveWithTheSettingsAttached)
{
    win->settings.rightMargin = 65;
    strcpy(alternateKeys[alternateKeyIndex('W')], "second");
    strcpy(alternateKeys[alternateKeyIndex('Q')], "first");
    strcpy(alternateKeys[alternateKeyIndex('=')], "last");
    std::string bytes = save({"x"}, true);
    std::string expected = "x\n" + signatureBytes + settingsRecordBytes(win->settings) + "Q first\r\n" +
                           "W second\r\n" + "= last\r\n" + blockEndBytes;
    EXPECT_EQ(bytes, expected);

    // Read back as a file of its own: the same settings and keys.
    resetSettings();
    clearAlternateKeys();
    releaseAllLines();
    load(bytes);
    EXPECT_TRUE(readOwnSettings());
    EXPECT_EQ(win->settings.rightMargin, 65);
    EXPECT_STREQ(alternateKeys[alternateKeyIndex('W')], "second");
    EXPECT_EQ(tableLines(), Lines{"x"});
}

TEST_F(FileIo, ProfileSaveWritesOnlyTheBlock)
{
    setLines({"the text is not written"});
    strcpy(alternateKeys[alternateKeyIndex('A')], "alpha");
    setLastPutName(path("C.Ini"));
    pushKeys("<Enter>");
    EXPECT_TRUE(saveLines(noLines, 0, withSettingsBlock, saveUnderPutName));
    std::string record("\x50\x00\x00\x00\x00\x00", 6);
    const int stops[] = {1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, -1};
    for (int s : stops)
        record += std::string{static_cast<char>(s & 0xff), static_cast<char>((s >> 8) & 0xff)};
    record += std::string(2 * (27 - 18), '\0');
    record += std::string("\x01\x00\x0a\x00\x01\x00\x00\x01\x00\x01", 10) + std::string(18, '\0');
    ASSERT_EQ(record.size(), 88u);
    EXPECT_EQ(readFileBytes(lastPutName()), signatureBytes + record + "A alpha\r\n" + blockEndBytes);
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
        win->file->fileName = path(c.name);
        writeFileBytes(win->file->fileName, "old\r\n\x1a");
        writeFileBytes(path(c.backup), "older");
        EXPECT_EQ(save({"new"}), "new\n");
        EXPECT_EQ(readFileBytes(path(c.backup)), "old\r\n\x1a");
    }
    // Saving a new file makes no backup.
    win->file->fileName = path("fresh.txt");
    save({"n"});
    EXPECT_FALSE(fs::exists(path("fresh.BAK")));
}

TEST_F(FileIo, SavingABackupFileUnderItsOwnNameKeepsIt)
{
    win->file->fileName = path("notes.BAK");
    writeFileBytes(win->file->fileName, "old");
    EXPECT_EQ(save({"new"}), "new\n");
    EXPECT_EQ(fs::directory_iterator(dir)->path().filename(), "notes.BAK");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileIo, SavingKeepsPermissionsAndSymbolicLinks)
{
    writeFileBytes(win->file->fileName, "secret");
    fs::permissions(win->file->fileName, fs::perms::owner_read | fs::perms::owner_write);
    save({"still secret"});
    EXPECT_EQ(fs::status(win->file->fileName).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // Through a link the text reaches the file it names; the link stays.
    fs::create_directory(path("real"));
    writeFileBytes(path("real/notes.txt"), "old");
    fs::create_symlink("real/notes.txt", path("link.txt"));
    win->file->fileName = path("link.txt");
    save({"new"});
    EXPECT_TRUE(fs::is_symlink(path("link.txt")));
    EXPECT_EQ(readFileBytes(path("real/notes.txt")), "new\n");
    EXPECT_EQ(readFileBytes(path("real/notes.BAK")), "old");
}

TEST_F(FileIo, SaveScreenIsPutBackAndTheToneSounds)
{
    writeText("under the box", colours.textColour, 12, 31);
    std::string before = virtRowText(11) + virtRowText(12) + virtRowText(13);
    save({"x"});
    EXPECT_EQ(virtRowText(11) + virtRowText(12) + virtRowText(13), before);
    EXPECT_EQ(virtualConsole.tones.size(), 2u); // before and after
    // The write does not wait, so the box is sent to the terminal before it.
    ASSERT_EQ(virtualConsole.flushes, 1);
    const Cell *shown = virtualConsole.lastFlushed.cells[11];
    std::string text;
    for (int c = 32; c < 47; c++)
        text += static_cast<char>(shown[c].ch);
    EXPECT_EQ(text, "Saving the file");
    win->settings.soundMode = 0;
    save({"x"});
    EXPECT_EQ(virtualConsole.tones.size(), 2u);
}

TEST_F(FileIo, NamesAskedAtThePrompt)
{
    setLines({"x"});
    // Esc cancels and writes nothing.
    pushKeys("<Esc>");
    EXPECT_FALSE(saveLines(0, win->file->lineCount, textOnly, saveUnderFileName));
    EXPECT_FALSE(fs::exists(win->file->fileName));
    // Another name typed in.
    answerSaveName(path("other.txt"));
    EXPECT_TRUE(saveLines(0, win->file->lineCount, textOnly, saveUnderFileName));
    EXPECT_EQ(readFileBytes(path("other.txt")), "x\n");
    // An empty answer, and a name that cannot be created.
    for (const std::string &name : {std::string(), path("no/such/dir")}) {
        lastMessageShown = -1;
        answerSaveName(name);
        pushKeys("<Esc>");
        EXPECT_FALSE(saveLines(0, win->file->lineCount, textOnly, saveUnderFileName));
        EXPECT_EQ(lastMessageShown, errIllegalFilename);
    }
    // A directory is no file name either, and it stays where it was.
    fs::create_directory(path("sub.d"));
    answerSaveName(path("sub.d"));
    pushKeys("<Esc>");
    EXPECT_FALSE(saveLines(0, win->file->lineCount, textOnly, saveUnderFileName));
    EXPECT_TRUE(fs::is_directory(path("sub.d")));
    EXPECT_FALSE(fs::exists(path("sub.BAK")));
}

TEST_F(FileIo, ALongNameAcceptedUnchangedIsUsedWhole)
{
    std::string deep = path(std::string(70, 'd'));
    fs::create_directory(deep);
    win->file->fileName = deep + "/WORK.C";
    ASSERT_GT(win->file->fileName.size(), 64u);
    save({"x"});
    EXPECT_EQ(readFileBytes(win->file->fileName), "x\n");
}

TEST_F(FileIo, AFullDeviceFailsTheSave)
{
    setLines({"one", "two"});
    answerSaveName("/dev/full");
    pushKeys("<Esc>");
    EXPECT_FALSE(saveLines(0, win->file->lineCount, withSettingsBlock, saveUnderFileName));
    EXPECT_EQ(lastFileErrorShown(), fileWriteFailed);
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
    writeFileBytes(win->file->fileName, "old text\r\n\x1a");
    writeFileBytes(path("WORK.BAK"), "older");
    knowFileOnDisk();
    Lines lines(200, std::string(40, 'n'));
    setLines(lines);
    pushKeys("<Enter>");
    pushKeys("<Esc>");
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(saveLines(0, win->file->lineCount, textOnly, saveUnderFileName));
    }
    EXPECT_EQ(lastFileErrorShown(), fileWriteFailed);
    EXPECT_EQ(readFileBytes(win->file->fileName), "old text\r\n\x1a");
    EXPECT_EQ(readFileBytes(path("WORK.BAK")), "older");
    EXPECT_EQ(tableLines(), lines);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(FileIo, AFailedWriteWithoutBackupKeepsThePreviousFile)
{
    // A ".BAK" file is its own backup name: no backup can be made of it.
    win->file->fileName = path("keep.BAK");
    writeFileBytes(win->file->fileName, "only copy");
    setLines(Lines(200, std::string(40, 'n')));
    pushKeys("<Enter>");
    pushKeys("<Esc>");
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(saveLines(0, win->file->lineCount, textOnly, saveUnderFileName));
    }
    EXPECT_EQ(readFileBytes(win->file->fileName), "only copy");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// WORK.C has a second name, so it is rewritten in place; a directory stands where
// its backup would go.
struct SecondName : FileIo {
    void SetUp() override
    {
        FileIo::SetUp();
        writeFileBytes(win->file->fileName, "old text\r\n\x1a");
        fs::create_hard_link(win->file->fileName, path("other.C"));
        fs::create_directories(path("WORK.BAK/kept"));
        knowFileOnDisk();
    }
};

TEST_F(SecondName, TheFileIsRewrittenInPlace)
{
    fs::permissions(win->file->fileName, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(save({"new text"}), "new text\n");
    EXPECT_EQ(readFileBytes(path("other.C")), "new text\n");
    EXPECT_EQ(lastMessageShown, -1);
    EXPECT_EQ(fs::status(win->file->fileName).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_directory(path("WORK.BAK/kept")));
}

TEST_F(SecondName, AFailedRewriteSaysSoAndPutsTheOldTextBack)
{
    setLines(Lines(200, std::string(40, 'n')));
    pushKeys("<Enter>");
    pushKeys("<Esc>");
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(saveLines(0, win->file->lineCount, textOnly, saveUnderFileName));
    }
    EXPECT_EQ(lastFileErrorShown(), fileWriteFailed);
    EXPECT_EQ(lastMessageShown, -1) << "not \"Illegal Filename\"";
    EXPECT_EQ(readFileBytes(win->file->fileName), "old text\r\n\x1a");
}

TEST_F(FileIo, AFailedBlockWriteAndPasteReportFailure)
{
    setLines(Lines(200, std::string(40, 'n')));
    win->blockDefined = 2;
    win->blockStart = 0;
    win->blockStop = 199;
    writeFileBytes(pasteFile.name, "old paste");
    pushKeys("<Esc>");
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(saveBlock(true));
    }
    EXPECT_EQ(lastFileErrorShown(), fileWriteFailed);
    EXPECT_EQ(readFileBytes(pasteFile.name), "old paste");
}

// ---- unchanged lines, and the file on disk ----------------------------------------------

TEST_F(FileIo, AFileSavedWithoutAChangeIsTheFileThatWasRead)
{
    EditorSettings attached = defaultSettings;
    attached.attachSettings = 1;
    const std::string block = signatureBytes + settingsRecordBytes(attached) + blockEndBytes;
    const std::string a250(250, 'a');
    // Past the first block the loader reads (64 KiB): 700 plain lines of 100 bytes.
    std::string plain;
    for (int i = 0; i < 700; i++)
        plain += std::to_string(100000 + i) + std::string(93, 'p') + "\n";
    const struct {
        const char *what;
        std::string bytes;
        std::string saved; // "" when it is the bytes read
    } cases[] = {
        {"a CR LF across the first block's end", plain.substr(0, 65500) + std::string(35, 'c') + "\r\nd\n", ""},
        {"UTF-8, a tab and a CR past the first block", plain + "café\tx\na\rb\n  z  \n", ""},
        {"a 1A inside the text past the first block", plain + "a\x1a" "b\nc\n", ""},
        {"an end mark past the first block", plain + "end\n\x1a", ""},
        {"tabs, blanks at column 8 and trailing blanks, compression on",
         "\tint x;  \nkey:    value\n\"a       b\"\t\n", ""},
        {"line ends of both kinds", "a\r\nb\nc\r\n", ""},
        {"a CR inside a line", "a\rb\nc\n", ""},
        {"no line end after the last line", "one\ntwo", ""},
        {"1A bytes inside a binary file", "\x7f" "ELF\x1a\x01\n\x1a" "x\x1a\x02\n", ""},
        {"UTF-8 in code page 437", "café\t½\n", ""},
        {"an empty file", "", ""},
        {"a settings block", "x  \t\r\n" + block, ""},
        {"a line split on reading gets only its line end", a250 + "\tbc  \n", a250 + "\t\nbc  \n"},
        {"a CR before the split stays out of that line end", a250 + "aaaaa\rb\n", a250 + "aaaaa\nb\n"},
        // The 1A before a (cut-off) settings block ends the text, the one before it is
        // the last line; without the block, that line needs its line end, or the end
        // mark after it would end the text before it.
        {"a last line ending in 1A", std::string("y\n\x1a\x1a\x08\x04\x00", 7), "y\n\x1a\n\x1a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        pushKeys("<Esc>"); // the split is told
        loadWindowFile(c.bytes);
        virtualConsole.keys.clear();
        EXPECT_EQ(saveAsCtrlF1(), c.saved.empty() ? c.bytes : c.saved);
        EXPECT_FALSE(textDiffersFromFile());
    }
}

TEST_F(FileIo, ALongFileIsSavedAndKnownAgainAcrossThePiecesOfTheSave)
{
    // Past the pieces a save passes on (128 KiB): plain lines, a line kept with its
    // bytes (a tab), and a CR LF line of an LF file (its bytes read again each save).
    std::string plain;
    for (int i = 0; i < 1500; i++)
        plain += std::to_string(100000 + i) + std::string(93, 'p') + "\n";
    std::string bytes = plain + "a\tb\nc\r\nd\n" + plain + "end\n";
    loadWindowFile(bytes);
    virtualConsole.keys.clear();
    EXPECT_EQ(saveAsCtrlF1(), bytes);
    EXPECT_FALSE(textDiffersFromFile());
    // The lines now stand for the file written: saved again it is the same, and a
    // line changed in place past the first piece is the one difference.
    EXPECT_EQ(saveAsCtrlF1(), bytes);
    win->file->lineTable[2700].text[10] = 'X';
    EXPECT_TRUE(textDiffersFromFile());
    bytes[plain.size() + 9 + (2700 - 1503) * 100 + 10] = 'X'; // the three short lines take 9 bytes
    EXPECT_EQ(saveAsCtrlF1(), bytes);
    EXPECT_FALSE(textDiffersFromFile());
}

TEST_F(FileIo, OnlyTheLinesChangedSinceReadingAreCompressed)
{
    loadWindowFile("one     1\ntwo     2\nthree   3\n");
    win->settings.compressMode = 1;
    // Typed into, in the command loop.
    win->cursorRow = win->firstTextRow + 1;
    virtPushText("X");
    virtPushKey(96, 0); // Ctrl+F3
    editorExit = false;
    ASSERT_TRUE(runEditor(true, false));
    // Copied: the same line, kept as it was read.
    win->currentLine = 2;
    win->blockDefined = 2;
    win->blockStart = win->blockStop = 0;
    win->file->lineCount += copyBlock();
    // Changed where the line store does not see it: saved from its text all the same.
    win->file->lineTable[2].text[4] = ' ';
    EXPECT_EQ(saveAsCtrlF1(), "one     1\nXwo\t2\nthre\t3\none     1\n");
}

TEST_F(FileIo, ALongFileReadsAsAShortOneDoes)
{
    // The lines of the first block are stored before the rest is read: what comes
    // later still decides the encoding and the end of the text for all of them.
    std::string plain;
    for (int i = 0; i < 700; i++)
        plain += "\xc3" + std::string(98, 'p') + "\n"; // no UTF-8: every byte stays
    const struct {
        const char *what;
        std::string head;
        std::string tail;
        Lines last; // the last lines read
        TextEncoding encoding;
        bool endMark;
    } cases[] = {
        {"UTF-8 only past the first block", std::string(71400, 'a') + "\n", "caf\xc3\xa9\tx\n",
         {std::string(255, 'a'), "caf\x82    x"}, encodingUtf8, false},
        {"no UTF-8 past the first block", std::string(71400, 'a') + "\n", "\xff\n", {"\xff"}, encodingBytes, false},
        {"an end mark past the first block", std::string(71400, 'a') + "\n", "z\n\x1a", {"z"}, encodingUtf8, true},
        {"a 1A that is text past the first block", std::string(71400, 'a') + "\n", "y\x1az\n", {"y\x1az"},
         encodingUtf8, false},
        {"bytes kept from the first line on", plain, "caf\xc3\xa9\n", {"caf\xc3\xa9"}, encodingBytes, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        loadWindowFile(c.head + c.tail);
        Lines lines = tableLines();
        ASSERT_GE(lines.size(), c.last.size());
        EXPECT_EQ(Lines(lines.end() - static_cast<long>(c.last.size()), lines.end()), c.last);
        EXPECT_EQ(loaded.format.encoding, c.encoding);
        EXPECT_EQ(loaded.format.endMark, c.endMark);
        EXPECT_EQ(lines[0], c.head.substr(0, c.head[0] == 'a' ? 255 : 99));
    }
}

TEST_F(FileIo, PlainLinesOfAFileChangedByAnotherProgramCountAsChanged)
{
    loadWindowFile("one     1\ntwo\n");
    win->settings.compressMode = 1;
    EXPECT_FALSE(textDiffersFromFile());
    // Another program writes the file: the lines it held are no longer known.
    writeFileBytes(win->file->fileName, "something else\n");
    EXPECT_TRUE(textDiffersFromFile());
    ASSERT_EQ(writeLines(path("put.txt"), 0, win->file->lineCount, textOnly, replaceSafely, win->file->format, nullptr),
              saveWritten);
    EXPECT_EQ(readFileBytes(path("put.txt")), "one\t1\ntwo\n");
}

TEST_F(FileIo, TheTextDiffersFromItsFileOnlyWhenItsLinesDo)
{
    const struct {
        const char *what;
        void (*edit)();
        bool differs;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a character changed", [] { win->file->lineTable[1].text[0] = 'B'; }, true},
        {"a character changed back",
         [] {
             win->file->lineTable[1].text[0] = 'B';
             win->file->lineTable[1].text[0] = 'b';
         },
         false},
        {"a line deleted", [] { deleteLineAt(2); }, true},
        {"an empty line inserted", [] { insertLineAfter(0); }, true},
        {"the lines in another order", [] { std::swap(win->file->lineTable[0], win->file->lineTable[1]); }, true},
        {"a line typed past the end", [] { win->file->lineCount++; }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        loadWindowFile("a\tb\nb\nc\n");
        c.edit();
        EXPECT_EQ(textDiffersFromFile(), c.differs);
    }
    // Once saved, the text is its file again.
    loadWindowFile("a\tb\nb\nc\n");
    win->file->lineTable[1].text[0] = 'B';
    win->settings.compressMode = 1;
    saveAsCtrlF1();
    EXPECT_FALSE(textDiffersFromFile());
    // An empty file shows one empty line, which is no change.
    loadWindowFile("");
    countEmptyFileAsLine();
    EXPECT_FALSE(textDiffersFromFile());
}

TEST_F(FileIo, AFileChangedOnDiskIsReplacedOnlyAfterAQuestion)
{
    const struct {
        const char *what;
        void (*change)(const std::string &path);
    } changes[] = {
        {"written again", [](const std::string &path) { writeFileBytes(path, "theirs, longer\n"); }},
        {"another file put in its place",
         [](const std::string &path) {
             writeFileBytes(path + ".new", "theirs, longer\n");
             fs::rename(path + ".new", path);
         }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        loadWindowFile("mine\n");
        win->file->lineTable[0].text[0] = 'M';
        c.change(win->file->fileName);
        EXPECT_EQ(saveAsCtrlF1("<Enter>"), "theirs, longer\n") << "N, as offered";
        EXPECT_EQ(saveAsCtrlF1("y<Enter>"), "Mine\n");
        EXPECT_EQ(saveAsCtrlF1(), "Mine\n") << "the file written is the window's: no question";
    }
}

TEST_F(FileIo, AnotherFileIsReplacedOnlyAfterAQuestion)
{
    const struct {
        const char *what;
        bool (*command)();
        const char *written;
    } commands[] = {
        {"Save under another name", [] { return saveLines(0, win->file->lineCount, textOnly, saveUnderFileName); }, "x\n"},
        {"Put", [] { return saveBlock(false); }, "x\n"},
        {"Profile Save", [] { return saveLines(noLines, 0, withSettingsBlock, saveUnderPutName); }, nullptr},
        {"Save of a window that did not read it", nullptr, "x\n"},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.what);
        setLines({"x"});
        win->blockDefined = 2;
        win->blockStart = win->blockStop = 0;
        win->file->original.file = FileIdentity{};
        std::string target = c.command == nullptr ? win->file->fileName : path("t.py");
        bool (*command)() = c.command != nullptr ? c.command : [] {
            return saveLines(0, win->file->lineCount, textOnly, saveUnderFileName);
        };
        writeFileBytes(target, "print(1)\n");
        answerSaveName(target);
        pushKeys("<Enter>"); // N, as offered
        EXPECT_FALSE(command());
        EXPECT_EQ(readFileBytes(target), "print(1)\n");
        answerSaveName(target);
        pushKeys("y<Enter>");
        EXPECT_TRUE(command());
        if (c.written != nullptr)
            EXPECT_EQ(readFileBytes(target), c.written);
        else
            EXPECT_EQ(readFileBytes(target).substr(0, 4), signatureBytes);
        EXPECT_TRUE(virtualConsole.keys.empty());
    }
}

TEST_F(FileIo, ANewFileSavedUnderANameIsThatFileFromThenOn)
{
    setLines({"x"});
    win->file->fileName = "NewFile.Doc";
    win->file->unnamed = true;
    answerSaveName(path("new.txt"));
    runCommand(cmdSave);
    EXPECT_EQ(readFileBytes(path("new.txt")), "x\n");
    win->file->lineTable[0].text[0] = 'y';
    EXPECT_EQ(saveAsCtrlF1(), "y\n") << "its own file: no question";
}

// ---- writing the block --------------------------------------------------------------

TEST_F(FileIo, SaveBlock)
{
    setLines({"a", "b", "c", "d"});
    pushKeys("<Esc>");
    EXPECT_FALSE(saveBlock(false));
    EXPECT_EQ(lastMessageShown, errBlockNotDefined);

    // A one-line block marked with a single F8.
    win->blockDefined = 1;
    win->blockStart = 2;
    answerSaveName(path("put.txt"));
    EXPECT_TRUE(saveBlock(false));
    EXPECT_EQ(win->blockDefined, 2);
    EXPECT_EQ(readFileBytes(path("put.txt")), "c\n");
    EXPECT_EQ(lastPutName(), path("put.txt"));

    // To the paste file: no prompt, no box, no backup.
    win->blockStart = 1;
    win->blockStop = 3;
    writeFileBytes(pasteFile.name, "old");
    EXPECT_TRUE(saveBlock(true));
    EXPECT_EQ(readFileBytes(pasteFile.name), "b\r\nc\r\nd\r\n\x1a");
    EXPECT_FALSE(fs::exists(path("CP000001.BAK")));
    EXPECT_EQ(lastPutName(), path("put.txt"));
    EXPECT_TRUE(virtualConsole.keys.empty());
}

// ---- inserting a file -------------------------------------------------------------------

TEST_F(FileIo, GetDecodesOnlyIntoAUtf8File)
{
    writeFileBytes(path("utf8.txt"), "é\n");
    writeFileBytes(path("other.txt"), "€\n");
    const struct {
        TextEncoding edited;
        const char *file;
        const char *line;
    } cases[] = {
        {encodingUtf8, "utf8.txt", "\x82"},
        {encodingUtf8, "other.txt", "\xe2\x82\xac"},
        {encodingUtf8Kept, "utf8.txt", "\xc3\xa9"},
        {encodingBytes, "utf8.txt", "\xc3\xa9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        setLines({"a"});
        win->file->format.encoding = c.edited;
        insertFile(path(c.file));
        EXPECT_EQ(tableLines(), (Lines{"a", c.line}));
        EXPECT_EQ(win->file->format.encoding, c.edited) << "the file being edited keeps its format";
    }
    // The paste file comes back with its bytes as they stood in memory.
    writeFileBytes(pasteFile.name, "\xc3\xa9\r\n\x1a");
    fileIdentify(pasteFile.name, pasteFile.written); // as if this run had written it
    setLines({"a"});
    win->file->format.encoding = encodingUtf8;
    insertFile(pasteFile.name);
    EXPECT_EQ(tableLines(), (Lines{"a", "\xc3\xa9"}));
}

TEST_F(FileIo, PutFollowsTheFileThePasteFileKeepsTheOwnLayout)
{
    setLines({"caf\x82", "x"});
    win->blockDefined = 2;
    win->blockStart = 0;
    win->blockStop = 1;
    const struct {
        TextFormat format;
        const char *put;
    } cases[] = {
        {TextFormat{}, "café\nx\n"},
        {TextFormat{lineEndsCrLf, true, encodingUtf8}, "café\r\nx\r\n\x1a"},
        {TextFormat{lineEndsLf, false, encodingBytes}, "caf\x82\nx\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.put);
        win->file->format = c.format;
        fs::remove(path("put.txt")); // an existing one is replaced only after a question
        answerSaveName(path("put.txt"));
        EXPECT_TRUE(saveBlock(false));
        EXPECT_EQ(readFileBytes(path("put.txt")), c.put);
        EXPECT_TRUE(saveBlock(true));
        EXPECT_EQ(readFileBytes(pasteFile.name), "caf\x82\r\nx\r\n\x1a");
    }
}

TEST_F(FileIo, InsertFileFollowsTheCurrentLine)
{
    writeFileBytes(path("get.txt"), "x\r\ny\tz\r\n\x1a");
    setLines({"a", "b", "c", "d"});
    win->currentLine = 1;
    win->blockDefined = 2;
    win->blockStart = 2;
    win->blockStop = 3;
    int descriptors = openDescriptorCount();
    insertFile(path("get.txt"));
    EXPECT_EQ(tableLines(), (Lines{"a", "b", "x", "y       z", "c", "d"}));
    EXPECT_EQ(win->blockStart, 4);
    EXPECT_EQ(win->blockStop, 5);
    EXPECT_EQ(openDescriptorCount(), descriptors) << "the file read is closed";
    EXPECT_EQ(virtRowTrimmed(win->firstTextRow + 2 - 1).substr(0, 1), "x"); // 0-based row
}

TEST_F(FileIo, InsertFileAtTheEndOrIntoABlock)
{
    writeFileBytes(path("get.txt"), "x\ny\n");
    setLines({"a", "b"});
    win->currentLine = 1; // the last line
    insertFile(path("get.txt"));
    EXPECT_EQ(tableLines(), (Lines{"a", "b", "x", "y"}));

    // Inside a block, the block grows by the inserted lines.
    setLines({"a", "b", "c"});
    win->currentLine = 0;
    win->blockDefined = 2;
    win->blockStart = 0;
    win->blockStop = 1;
    insertFile(path("get.txt"));
    EXPECT_EQ(tableLines(), (Lines{"a", "x", "y", "b", "c"}));
    EXPECT_EQ(win->blockStart, 0);
    EXPECT_EQ(win->blockStop, 3);
}

TEST_F(FileIo, InsertFileErrors)
{
    setLines({"a"});
    pushKeys("<Esc>");
    insertFile(path("missing"));
    EXPECT_EQ(lastMessageShown, errFileNotFound);
    EXPECT_EQ(tableLines(), Lines{"a"});

    // Too many lines: the lines read so far are kept.
    useTable(4);
    setLines({"a", "b"});
    win->currentLine = 0;
    writeFileBytes(path("get.txt"), "x\ny\nz\n");
    pushKeys("<Esc>");
    insertFile(path("get.txt"));
    EXPECT_EQ(lastMessageShown, errFileTooLong);
    EXPECT_EQ(tableLines(), (Lines{"a", "x", "y", "b"}));
}

// Names show as text does: decoded only when the whole name is UTF-8 within code
// page 437, else byte for byte.
TEST(DisplayName, DecodesAUtf8NameWhoseCharactersAreInCodePage437)
{
    struct Case {
        const char *name;
        const char *shown;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"caf\xc3\xa9.txt", "caf\x82.txt"},                       // café
        {"\xe2\x95\x94\xcf\x80.c", "\xc9\xe3.c"},                // box corner, pi
        {"caf\xc3\xa9 \xe2\x82\xac.txt", "caf\xc3\xa9 \xe2\x82\xac.txt"}, // the euro sign has no byte
        {"caf\xe9.txt", "caf\xe9.txt"},                          // Latin-1: no UTF-8
        {"caf\xc3", "caf\xc3"},                                  // a character cut short
        {"\xc0\xa9", "\xc0\xa9"},                                  // an overlong form
        {"\xc3x", "\xc3x"},                                        // a lead byte before ASCII
    };
    for (const Case &c : cases)
        EXPECT_EQ(displayName(c.name), c.shown) << c.name;
}

} // namespace
