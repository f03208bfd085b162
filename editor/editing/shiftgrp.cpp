// shiftgrp: the commands on the Shift+F1 to Shift+F10 keys. The sort of the marked
// block is an exchange sort of whole line records (capacity and text pointer): it
// copies no text and needs no memory, so it can never lose, copy or cut a line.
// Previous and Next Error step through the build error list (the alarm without it).
#include "editor/editing/shiftgrp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "editor/core/fileio.h"
#include "editor/core/kbdmou.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/undo.h"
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

// The zone of a line from its text: empty when the line ends before the zone.
const char *zoneText(const char *text, int offset)
{
    size_t length = strlen(text);
    return text + std::min(length, static_cast<size_t>(offset));
}

// Compares two zones byte by byte as unsigned characters, at most zone.length of
// them; a text that ends first compares smaller.
int compareZones(const char *a, const char *b, const SortZone &zone)
{
    size_t limit = zone.length < 0 ? lineWorkSize : static_cast<size_t>(zone.length);
    return strncmp(zoneText(a, zone.offset), zoneText(b, zone.offset), limit);
}

// True when line records a (earlier) and b (later) stand in the wrong order. Lines
// without storage come first in ascending order and last in descending order.
bool outOfOrder(const LineEntry &a, const LineEntry &b, const SortZone &zone, bool ascending)
{
    if (a.text == nullptr || b.text == nullptr) {
        const char *stored = ascending ? a.text : b.text;
        const char *empty = ascending ? b.text : a.text;
        return stored != nullptr && empty == nullptr;
    }
    int order = compareZones(a.text, b.text, zone);
    return ascending ? order > 0 : order < 0;
}

} // namespace

// Shift+F1: the block's lines within the file sorted by their zones. Lines of the
// block beyond the file's last line are left out: they have no text, and sorting
// them in would push text out of the file.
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
    LineEntry *table = win->file->lineTable;
    noteLinesArranging(first, last - first + 1);
    clearBreak();
    // Each pass puts the next line in its place; a break key stops the sort between
    // passes, with the lines sorted so far at the block's start and none lost.
    for (int i = first; i < last; i++) {
        for (int j = i + 1; j <= last; j++)
            if (outOfOrder(table[i], table[j], zone, ascending))
                std::swap(table[i], table[j]);
        if (pollBreak())
            break;
    }
    noteLinesArranged();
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
