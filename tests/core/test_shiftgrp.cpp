// The Shift function keys: the block sort's zone rules (empty, zero and negative
// zones, lines without storage, unsigned bytes), the records it exchanges and the
// marks it keeps, a block reaching past the file, the redraw; the alarm keys; the
// tab-stop entry; Esc at Get keeping the remembered name; Profile Get with a
// missing file and with a file that holds no settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "editor/driver/editor.h"
#include "editor/core/fileio.h"
#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/editing/shiftgrp.h"
#include "platform/virtual.h"
#include "tests/support/processes.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/pushkeys.h"
#include "tests/support/scratchdir.h"

namespace {

// "-" stands for a line without storage in these tables.
void loadLines(const Lines &texts)
{
    Lines stored;
    for (const std::string &text : texts)
        stored.push_back(text == "-" ? "" : text);
    loadSession(stored);
    mouseState.enabled = false;
    win->settings.soundMode = 0;
}

Lines storedLines()
{
    Lines all;
    for (int i = 0; i < win->file->lineCount; i++)
        all.push_back(win->file->lineTable[i].text == nullptr ? "-" : win->file->lineTable[i].text);
    return all;
}

void markAll()
{
    win->blockDefined = 2;
    win->blockStart = 0;
    win->blockStop = win->file->lineCount - 1;
}

struct Restore : ::testing::Test {
    void TearDown() override { mouseState.enabled = true; }
};
using Sort = Restore;
using ShiftKeys = Restore;

TEST_F(Sort, ZoneRules)
{
    struct Case {
        const char *name;
        Lines lines;
        int zoneStart, zoneStop, ascending;
        Lines expected;
    } cases[] = {
        {"capitals first", {"b", "B", "a", "A"}, 1, 10, 1, {"A", "B", "a", "b"}},
        {"bytes unsigned", {"\x82", "z", "\x7f"}, 1, 10, 1, {"z", "\x7f", "\x82"}},
        {"descending", {"b", "c", "a"}, 1, 10, 0, {"c", "b", "a"}},
        {"any direction but 0 ascends", {"b", "a"}, 1, 10, 2, {"a", "b"}},
        {"shorter text first", {"ab", "a", "abc"}, 1, 10, 1, {"a", "ab", "abc"}},
        {"past the zone ignored", {"ab9", "ab1"}, 1, 2, 1, {"ab9", "ab1"}},
        {"empty zones first", {"abcz", "ab", "abca", "abc"}, 4, 6, 1, {"ab", "abc", "abca", "abcz"}},
        {"no storage first", {"b", "-", "a", "-"}, 1, 10, 1, {"-", "-", "a", "b"}},
        {"no storage last", {"-", "b", "-", "a"}, 1, 10, 0, {"b", "a", "-", "-"}},
        {"zero length", {"b", "-", "a"}, 3, 2, 1, {"-", "b", "a"}},
        {"negative length", {"xxb9", "xxa", "xxb1"}, 3, 1, 1, {"xxa", "xxb1", "xxb9"}},
        {"start before 1", {"b", "a"}, 0, 5, 1, {"a", "b"}},
    };
    for (const Case &c : cases) {
        loadLines(c.lines);
        markAll();
        win->settings.sortZoneStart = static_cast<int16_t>(c.zoneStart);
        win->settings.sortZoneStop = static_cast<int16_t>(c.zoneStop);
        win->settings.sortAscending = static_cast<uint8_t>(c.ascending);
        pushKeys("<S-F1>");
        runPushedKeys();
        EXPECT_EQ(storedLines(), c.expected) << c.name;
    }
}

TEST_F(Sort, ExchangesTheRecordsAndKeepsTheMarks)
{
    loadLines({"top", "d", "-", "b", "c", "a", "bottom"});
    win->blockDefined = 1; // a block of one F8 is completed by the sort
    win->blockStart = 1;
    win->blockStop = 5;
    std::vector<std::pair<char *, int>> before;
    for (int i = 1; i <= 5; i++)
        before.emplace_back(win->file->lineTable[i].text, win->file->lineTable[i].capacity);
    pushKeys("<S-F1>");
    runPushedKeys();
    EXPECT_EQ(storedLines(), Lines({"top", "-", "a", "b", "c", "d", "bottom"}));
    std::vector<std::pair<char *, int>> after;
    for (int i = 1; i <= 5; i++)
        after.emplace_back(win->file->lineTable[i].text, win->file->lineTable[i].capacity);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "the same texts in the same blocks, only reordered";
    EXPECT_EQ(win->blockDefined, 2);
    EXPECT_EQ(win->blockStart, 1);
    EXPECT_EQ(win->blockStop, 5);
}

TEST_F(Sort, BlockPastTheLastLineSortsOnlyTheFile)
{
    loadLines({"c", "b", "a"});
    win->blockDefined = 2;
    win->blockStart = 0;
    win->blockStop = 6; // marked below the last line
    pushKeys("<S-F1>");
    runPushedKeys();
    EXPECT_EQ(storedLines(), Lines({"a", "b", "c"}));
    EXPECT_EQ(win->file->lineCount, 3);
}

// A break key typed during the sort stops it between two passes: the lines sorted
// so far stand at the block's start, and no line is lost.
TEST_F(Sort, ABreakKeyStopsItBetweenPassesWithEveryLineKept)
{
    loadLines({"d", "c", "e", "a", "b"});
    sysInstallBreakHandler(&breakRequested);
    markAll();
    pushKeys("<S-F1><C-c>");
    runPushedKeys();
    Lines lines = storedLines();
    EXPECT_EQ(lines[0], "a") << "the first pass ran";
    EXPECT_NE(lines, Lines({"a", "b", "c", "d", "e"})) << "no further pass ran";
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, Lines({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(breakRequested, 0);
}

// The sort as it was first written: every line compared with every later one and
// exchanged when they stand in the wrong order. Quadratic, but its order (ties
// included) is the one the sort must give.
struct ExchangeSort {
    int zoneOffset, zoneLength;
    bool ascending;
    int compare(const char *a, const char *b) const
    {
        size_t limit = zoneLength < 0 ? 256 : static_cast<size_t>(zoneLength);
        const char *za = a + std::min(strlen(a), static_cast<size_t>(zoneOffset));
        const char *zb = b + std::min(strlen(b), static_cast<size_t>(zoneOffset));
        return strncmp(za, zb, limit);
    }
    bool outOfOrder(const char *a, const char *b) const
    {
        if (a == nullptr || b == nullptr) {
            const char *stored = ascending ? a : b;
            const char *empty = ascending ? b : a;
            return stored != nullptr && empty == nullptr;
        }
        int order = compare(a, b);
        return ascending ? order > 0 : order < 0;
    }
    void sort(std::vector<const char *> &lines) const
    {
        for (size_t i = 0; i + 1 < lines.size(); i++)
            for (size_t j = i + 1; j < lines.size(); j++)
                if (outOfOrder(lines[i], lines[j]))
                    std::swap(lines[i], lines[j]);
    }
};

// Sorts lines 0 to count - 1 of the loaded table with the zone and direction given.
void sortWholeTable(int zoneStart, int zoneStop, int ascending)
{
    markAll();
    win->settings.sortZoneStart = static_cast<int16_t>(zoneStart);
    win->settings.sortZoneStop = static_cast<int16_t>(zoneStop);
    win->settings.sortAscending = static_cast<uint8_t>(ascending);
    pushKeys("<S-F1>");
    runPushedKeys();
}

struct Zone {
    int start, stop;
};

// Loads the lines, sorts them with the zone and direction given, and checks the
// table against the exchange sort's order of the same lines.
void expectExchangeSortOrder(const Lines &texts, Zone zone, int ascending, int round)
{
    loadLines(texts);
    std::vector<const char *> expected;
    for (size_t i = 0; i < texts.size(); i++)
        expected.push_back(win->file->lineTable[i].text);
    ExchangeSort{std::max(zone.start - 1, 0), zone.stop - zone.start + 1, ascending != 0}.sort(expected);
    sortWholeTable(zone.start, zone.stop, ascending);
    for (size_t i = 0; i < texts.size(); i++)
        ASSERT_EQ(win->file->lineTable[i].text, expected[i]) << "round " << round << ", line " << i;
}

// Random blocks full of ties (a small alphabet, short lines, lines without storage,
// lines ending inside the zone): every zone, direction and tie as the exchange sort
// leaves it. Each line is told apart by what follows its zone.
TEST_F(Sort, GivesTheExchangeSortsOrderTiesIncluded)
{
    std::mt19937 random(21);
    const Zone zones[] = {{1, 1}, {1, 2}, {2, 3}, {3, 2}, {2, 1}, {4, 9}};
    for (int round = 0; round < 300; round++) {
        int count = 2 + static_cast<int>(random() % 40);
        Lines texts;
        for (int k = 0; k < count; k++) {
            if (random() % 7 == 0) {
                texts.push_back("-");
                continue;
            }
            std::string text;
            for (int c = static_cast<int>(random() % 4); c > 0; c--)
                text += "ab\x90"[random() % 3];
            texts.push_back(text + "#" + std::to_string(k));
        }
        expectExchangeSortOrder(texts, zones[round % 6], round % 2, round);
        if (HasFatalFailure())
            return;
    }
}

// Wide zones whose lines share their first 7 to 20 bytes, so that they differ
// around the 8th and 16th byte and past them, or end there: still the exchange
// sort's order. Half the lines carry what tells them apart beyond column 24, so
// ties remain in the narrower zones.
TEST_F(Sort, GivesTheExchangeSortsOrderInZonesWiderThanTheirCommonStart)
{
    std::mt19937 random(16);
    const int shared[] = {0, 7, 8, 9, 15, 16, 17, 20};
    const Zone zones[] = {{1, 24}, {1, 17}, {2, 24}, {1, 16}, {5, 2}, {9, 40}};
    for (int round = 0; round < 240; round++) {
        int count = 2 + static_cast<int>(random() % 40);
        Lines texts;
        for (int k = 0; k < count; k++) {
            if (random() % 9 == 0) {
                texts.push_back("-");
                continue;
            }
            std::string text(static_cast<size_t>(shared[random() % 8]), 'a');
            for (int c = static_cast<int>(random() % 3); c > 0; c--)
                text += "ab\x90"[random() % 3];
            if (random() % 2 == 0)
                text.resize(24, 'a');
            texts.push_back(text + "#" + std::to_string(k));
        }
        expectExchangeSortOrder(texts, zones[round % 6], round / 6 % 2, round);
        if (HasFatalFailure())
            return;
    }
}

// A block of 50,000 lines with a two-column zone over three letters: thousands of
// ties in each of nine runs, in the exchange sort's order, both ways.
TEST_F(Sort, FiftyThousandLinesInTheExchangeSortsOrder)
{
    std::mt19937 random(50000);
    Lines texts;
    for (int k = 0; k < 50000; k++) {
        std::string text = {"abc"[random() % 3], "abc"[random() % 3]};
        texts.push_back(text + std::to_string(k));
    }
    for (int ascending : {1, 0}) {
        loadLines(texts);
        // The exchange sort on the zones' ranks, which it compares as it would the zones.
        std::vector<std::pair<int, const char *>> ranked;
        for (int i = 0; i < 50000; i++) {
            const char *text = win->file->lineTable[i].text;
            int rank = (text[0] - 'a') * 3 + (text[1] - 'a');
            ranked.emplace_back(ascending ? rank : -rank, text);
        }
        for (size_t i = 0; i + 1 < ranked.size(); i++) {
            std::pair<int, const char *> smallest = ranked[i];
            for (size_t j = i + 1; j < ranked.size(); j++)
                if (smallest.first > ranked[j].first)
                    std::swap(smallest, ranked[j]);
            ranked[i] = smallest;
        }
        sortWholeTable(1, 2, ascending);
        int differing = 0;
        for (int i = 0; i < 50000; i++)
            differing += win->file->lineTable[i].text != ranked[static_cast<size_t>(i)].second;
        EXPECT_EQ(differing, 0) << (ascending ? "ascending" : "descending");
    }
}

TEST_F(Sort, WithoutABlockIsRefused)
{
    loadLines({"b", "a"});
    pushKeys("<S-F1><Esc>");
    runPushedKeys();
    EXPECT_EQ(lastMessageShown, errBlockNotDefined);
    EXPECT_EQ(storedLines(), Lines({"b", "a"}));
}

TEST_F(Sort, RedrawsAWindowTheBlockCovers)
{
    Lines texts;
    for (int i = 99; i >= 0; i--)
        texts.push_back("n" + std::to_string(100 + i));
    loadLines(texts);
    markAll();
    win->topLine = 40;
    pushKeys("<S-F1>");
    runPushedKeys();
    EXPECT_EQ(virtRowText(win->firstTextRow - 1).substr(0, 4), "n140");
}

TEST_F(ShiftKeys, ErrorKeysAndKeysWithoutACommandSoundTheAlarm)
{
    for (const char *key : {"<S-F3>", "<S-F4>", "<S-F5>", "<S-F6>"}) {
        loadLines({"one"});
        pushKeys(key);
        runPushedKeys();
        EXPECT_FALSE(virtualConsole.tones.empty()) << key;
        EXPECT_EQ(storedLines(), Lines({"one"})) << key;
    }
}

TEST_F(ShiftKeys, TabStopsEntered)
{
    struct Case {
        const char *answer;
        std::vector<int> stops;
    } cases[] = {
        {"300, 20,0,x,12", {1, 20, 12, -1}},
        {" -5,254,255", {1, 254, -1}},
        {"", {1, -1}},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27",
         {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1}},
        {"8,16,24", {1, 8, 16, 24, -1}},
    };
    for (const Case &c : cases) {
        loadLines({"one"});
        pushKeys(std::string("<S-F2>") + c.answer + "<Enter>");
        runPushedKeys();
        std::vector<int> stops;
        for (int i = 0; i < tabStopCount; i++) {
            stops.push_back(win->settings.tabStops[i]);
            if (stops.back() == -1)
                break;
        }
        EXPECT_EQ(stops, c.stops) << c.answer;
    }
    EXPECT_EQ(virtRowText(23).substr(0, 30), ".......^.......^.......^......") << "the ruler shows the stops";

    loadLines({"one"});
    pushKeys("<S-F2>8<Esc>");
    runPushedKeys();
    EXPECT_EQ(win->settings.tabStops[1], 5) << "Esc keeps the stops";
}

// A session in a fresh current directory.
struct ShiftFiles : Restore {
    std::string dir;
    DirectoryVisit visit;
    void SetUp() override
    {
        dir = makeTestDirectory("velmar-shift");
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(enterDirectory(visit, dir));
    }
    void TearDown() override
    {
        Restore::TearDown();
        leaveDirectory(visit);
        removeTestDirectory(dir);
    }
    void writeFile(const char *name, const char *bytes)
    {
        FILE *file = fopen(name, "wb");
        ASSERT_NE(file, nullptr);
        fputs(bytes, file);
        fclose(file);
    }
};

TEST_F(ShiftFiles, EscAtGetKeepsTheRememberedName)
{
    writeFile("part.txt", "got\r\n");
    loadLines({"one"});
    setLastGetName("");
    pushKeys("<S-F7>part.txt<Enter><S-F7>other<Esc><S-F7><Enter>");
    runPushedKeys();
    EXPECT_STREQ(lastGetName(), "part.txt");
    EXPECT_EQ(storedLines(), Lines({"one", "got", "got"}));
}

TEST_F(ShiftFiles, ProfileGetKeepsTheSettingsWithoutAProfile)
{
    writeFile("plain.txt", "no settings here\r\n");
    for (const char *name : {"missing.pro", "plain.txt"}) {
        loadLines({"one"});
        win->settings.compressMode = 0;
        win->settings.rightMargin = 40;
        int descriptors = openDescriptorCount();
        pushKeys(std::string("<S-F9><C-End>") + name + "<Enter><Esc>");
        runPushedKeys();
        EXPECT_EQ(lastMessageShown, name[0] == 'm' ? errCannotResetProfile : -1) << name;
        EXPECT_EQ(win->settings.compressMode, 0) << name;
        EXPECT_EQ(win->settings.rightMargin, 40) << name;
        EXPECT_EQ(openDescriptorCount(), descriptors) << name << ": the profile is closed";
    }
}

} // namespace
