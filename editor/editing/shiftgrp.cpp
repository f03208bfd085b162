// shiftgrp: the commands on the Shift+F1 to Shift+F10 keys. The sort of the marked
// block gives the order of an exchange sort of whole line records (capacity and text
// pointer) in O(n log n): it copies no text, only reorders the records, so it can
// never lose, copy or cut a line.
// Previous and Next Error step through the build error list (the alarm without it).
#include "editor/editing/shiftgrp.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "editor/core/fileio.h"
#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/editing/blkmoves.h"
#include "editor/editing/disped.h"
#include "editor/ui/reports.h"
#include "platform/diskfile.h"
#include "platform/files.h"

static char getName[shiftAnswerLength + 1];     // the name last got, offered again by Get
static char profileName[shiftAnswerLength + 1]; // the profile last asked for, offered again

const char *lastGetName() { return getName; }

void setLastGetName(const char *name) {
    snprintf(getName, sizeof getName, "%s", name);
}

namespace {

// The sort zone of the live settings: its first text position and its length. A
// length of 0 makes every zone compare equal; a negative one reaches to the end of
// each line.
struct SortZone {
    int offset;
    int length;
};

// A line's zone, measured once: its first 16 bytes as two big-endian numbers (zeros
// past its end: a zone holds no zero byte, so the numbers order as the zones do
// wherever they differ), its bytes and how many (-1: the line has no storage, and
// sorts below every line with it).
struct ZoneKey {
    uint64_t head;
    uint64_t next;
    const char *bytes;
    int length;
};

// The 8 bytes of zone from byte from on as a big-endian number, zeros past count.
uint64_t zoneWord(const char *zone, int count, int from)
{
    uint64_t word = 0;
    if (count >= from + 8) {
        memcpy(&word, zone + from, 8);
        return __builtin_bswap64(word); // the first byte the highest
    }
    for (int k = from; k < from + 8; k++)
        word = word << 8 | (k < count ? static_cast<unsigned char>(zone[k]) : 0u);
    return word;
}

ZoneKey zoneKey(const char *text, const SortZone &zone)
{
    if (text == nullptr)
        return ZoneKey{0, 0, nullptr, -1};
    size_t length = strlen(text);
    size_t start = std::min(length, static_cast<size_t>(zone.offset));
    size_t limit = zone.length < 0 ? lineWorkSize : static_cast<size_t>(zone.length);
    int count = static_cast<int>(std::min(length - start, limit));
    const char *bytes = text + start;
    return ZoneKey{zoneWord(bytes, count, 0), zoneWord(bytes, count, 8), bytes, count};
}

// Compares two zones byte by byte as unsigned characters; a zone that ends first
// compares smaller, as a line without storage does against one with it.
int compareKeys(const ZoneKey &a, const ZoneKey &b)
{
    if (a.head != b.head)
        return a.head < b.head ? -1 : 1;
    if (a.next != b.next)
        return a.next < b.next ? -1 : 1;
    // Both zones agree in their first 16 bytes; past them only a longer zone has more.
    int common = std::min(a.length, b.length);
    int order = common <= 16 ? 0 : memcmp(a.bytes + 16, b.bytes + 16, static_cast<size_t>(common - 16));
    return order != 0 ? order : a.length - b.length;
}

// The sort's order: below 0 when line key a belongs before b. Lines without storage
// come first in ascending order and last in descending order.
int sortOrder(const ZoneKey &a, const ZoneKey &b, bool ascending)
{
    return ascending ? compareKeys(a, b) : compareKeys(b, a);
}

// A line being sorted: its zone's first 8 bytes beside its place, small to move.
struct Ranked {
    uint64_t head;
    int at;
};

// Whether line a goes before b in the sort's order (keys holds their zones).
template <bool ascending>
bool sortsBefore(const Ranked &a, const Ranked &b, const ZoneKey *keys)
{
    if (a.head != b.head) // most lines differ here
        return ascending ? a.head < b.head : b.head < a.head;
    return sortOrder(keys[a.at], keys[b.at], ascending) < 0;
}

// A Fenwick tree of counts over positions 0 to n - 1.
struct Counts {
    std::vector<int> tree;
    explicit Counts(size_t n) : tree(n + 1, 0) {}
    void add(int position, int amount)
    {
        for (size_t i = static_cast<size_t>(position) + 1; i < tree.size(); i += i & (~i + 1))
            tree[i] += amount;
    }
    // How many counted positions lie below position.
    int below(int position) const
    {
        int sum = 0;
        for (size_t i = static_cast<size_t>(position); i > 0; i -= i & (~i + 1))
            sum += tree[i];
        return sum;
    }
    // The position of the (k+1)-th counted position (k from 0).
    int find(int k) const
    {
        size_t at = 0, step = 1;
        while (step * 2 < tree.size())
            step *= 2;
        for (; step > 0; step /= 2)
            if (at + step < tree.size() && tree[at + step] <= k) {
                at += step;
                k -= tree[at];
            }
        return static_cast<int>(at);
    }
};

// The order in which the exchange sort leaves a run of equal lines (positions
// ascending, of the lines still to be sorted), where `earlier` counts the positions
// of the lines that sort before them. A pass whose smallest line lies before them
// moves only the first of them, and then onto the place of the first earlier line
// after it: taken over the whole block, the equal lines form a queue in which each
// earlier line after the queue's start sends the first of the queue to its end.
// The order comes from where each line joins that queue (as a rotated list), each
// put in its place from the last one back.
// Room orderTies works in, kept from one run of ties to the next.
struct TieRoom {
    std::vector<int> run, joinAt, list;
    Counts free{0};
};

void orderTies(TieRoom &room, const Counts &earlier, int total, int *out)
{
    const std::vector<int> &run = room.run;
    int m = static_cast<int>(run.size());
    room.joinAt.resize(static_cast<size_t>(m));
    long head = 0;
    for (int j = 0; j < m; j++) {
        room.joinAt[static_cast<size_t>(j)] = static_cast<int>(head);
        int size = j + 1;
        int next = j + 1 < m ? earlier.below(run[static_cast<size_t>(j) + 1]) : total;
        long turns = next - earlier.below(run[static_cast<size_t>(j)]);
        head = (head + 1 + turns) % size;
    }
    Counts &free = room.free;
    free.tree.assign(static_cast<size_t>(m) + 1, 0);
    for (int k = 0; k < m; k++)
        free.add(k, 1);
    room.list.resize(static_cast<size_t>(m));
    for (int j = m - 1; j >= 0; j--) {
        int slot = free.find(room.joinAt[static_cast<size_t>(j)]);
        room.list[static_cast<size_t>(slot)] = run[static_cast<size_t>(j)];
        free.add(slot, -1);
    }
    for (int k = 0; k < m; k++)
        out[k] = room.list[static_cast<size_t>((head + k) % m)];
}

// The order the exchange sort (each line compared with every later one and
// exchanged when they stand in the wrong order) gives the n lines with these keys,
// in O(n log n): order[k] is the place of the line that ends at place k.
void exchangeOrder(const ZoneKey *keys, int n, bool ascending, int *order)
{
    // Equal keys stay in the order of their places.
    std::vector<Ranked> ranked(static_cast<size_t>(n));
    for (int k = 0; k < n; k++)
        ranked[static_cast<size_t>(k)] = Ranked{keys[k].head, k};
    if (ascending)
        std::stable_sort(ranked.begin(), ranked.end(),
                         [keys](const Ranked &a, const Ranked &b) { return sortsBefore<true>(a, b, keys); });
    else
        std::stable_sort(ranked.begin(), ranked.end(),
                         [keys](const Ranked &a, const Ranked &b) { return sortsBefore<false>(a, b, keys); });
    for (int k = 0; k < n; k++)
        order[k] = ranked[static_cast<size_t>(k)].at;
    // The places of the lines that sort before a run of ties are counted only when
    // a run needs them.
    Counts earlier(0);
    int counted = 0;
    TieRoom room;
    for (int k = 0; k < n;) {
        int end = k + 1;
        while (end < n && compareKeys(keys[order[k]], keys[order[end]]) == 0)
            end++;
        if (end - k > 1) {
            if (earlier.tree.size() <= static_cast<size_t>(n))
                earlier = Counts(static_cast<size_t>(n));
            for (; counted < k; counted++)
                earlier.add(order[counted], 1);
            room.run.assign(order + k, order + end);
            orderTies(room, earlier, k, order + k);
        }
        k = end;
    }
}

// One pass of the exchange sort over lines first to last: the line that belongs at
// first ends there.
void exchangePass(std::vector<ZoneKey> &keys, std::vector<int> &places, bool ascending)
{
    for (size_t j = 1; j < keys.size(); j++)
        if (sortOrder(keys[0], keys[j], ascending) > 0) {
            std::swap(keys[0], keys[j]);
            std::swap(places[0], places[j]);
        }
}

} // namespace

// Shift+F1: the block's lines within the file sorted by their zones. Lines of the
// block beyond the file's last line are left out: they have no text, and sorting
// them in would push text out of the file. The order is the exchange sort's (ties
// included), reached in O(n log n): its first pass runs as such, and a break key
// typed by then stops the sort there, with the line that belongs first in its
// place and none lost; the passes after it take a moment even on a whole file.
void sortBlock()
{
    if (win->blockDefined == 0) {
        showMessage(errBlockNotDefined);
        return;
    }
    win->blockDefined = 2;
    const EditorSettings &s = win->settings;
    SortZone zone{std::max(s.sortZoneStart - 1, 0), s.sortZoneStop - s.sortZoneStart + 1};
    bool ascending = s.sortAscending != 0; // as the status line's arrow shows it
    int first = std::max(win->blockStart, 0);
    int last = std::min(win->blockStop, win->file->lineCount - 1);
    clearBreak();
    if (first < last) {
        int count = last - first + 1;
        std::vector<ZoneKey> keys(static_cast<size_t>(count));
        std::vector<int> places(static_cast<size_t>(count));
        for (int k = 0; k < count; k++) {
            keys[static_cast<size_t>(k)] = zoneKey(lineText(first + k), zone);
            places[static_cast<size_t>(k)] = k;
        }
        exchangePass(keys, places, ascending);
        if (!pollBreak()) {
            // The lines after the first, in the order the passes after it leave them.
            std::vector<int> order(static_cast<size_t>(count - 1));
            exchangeOrder(keys.data() + 1, count - 1, ascending, order.data());
            for (int k = 0; k < count - 1; k++)
                order[static_cast<size_t>(k)] = places[static_cast<size_t>(order[static_cast<size_t>(k)]) + 1];
            std::copy(order.begin(), order.end(), places.begin() + 1);
        }
        reorderLines(first, places.data(), count);
    }
    refreshCurrentLine();
    redrawIfBlockVisible();
}

namespace {

// Asks prompt p with the answer last given; the answer is kept (and true) only when
// confirmed and not empty, so Esc leaves the remembered name as it was.
bool askRemembered(int p, char *remembered)
{
    char answer[shiftAnswerLength + 1];
    strcpy(answer, remembered);
    if (!askText(p, answer, shiftAnswerLength) || answer[0] == '\0')
        return false;
    strcpy(remembered, answer);
    return true;
}

} // namespace

// Shift+F7: the file's lines go in after the current line.
void getFile()
{
    if (askRemembered(promptFileToGet, getName))
        insertFile(getName);
}

// Shift+F8: the block written to a file asked for.
void putBlock()
{
    saveBlock(false);
}

// Shift+F9: the settings and alternate keys of a profile replace the live ones. A
// file without a settings block changes nothing.
void profileGet()
{
    if (!askRemembered(promptProfileToGet, profileName))
        return;
    OpenedFile opened = openTextFile(profileName, "rb");
    if (!checkReadResult(opened.error, profileName, errCannotResetProfile))
        return;
    readSettingsBlock(opened.stream, 0, win->settings);
    fclose(opened.stream);
    drawRuler();
    drawModeIndicators();
    drawMarginField();
}
