// termout: what goes to the terminal, built as text and never written here.
#include "platform/termout.h"

#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

namespace {

// ANSI colour number of each PC colour (black, blue, green, cyan, red, magenta,
// brown, light grey).
const int ansiOfPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

const char syncBegin[] = "\x1b[?2026h";
const char syncEnd[] = "\x1b[?2026l";
const char hideCursor[] = "\x1b[?25l";
const char showCursor[] = "\x1b[?25h";
const char clearAll[] = "\x1b[0m\x1b[H\x1b[2J";

bool sameCell(Cell a, Cell b)
{
    return a.ch == b.ch && a.attr == b.attr;
}

bool cellShown(const TerminalShows &shows, int row, int column, Cell cell)
{
    return shows.cellsKnown && shows.rowKnown[row] && sameCell(shows.cells[row][column], cell);
}

int digitsOf(int n)
{
    return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// True when the unchanged cells from column up to the next changed one are cheaper to
// send again than a move past them: plain ASCII in the attribute already in effect,
// no more of them than the move's own bytes.
bool bridgeGap(const TerminalShows &shows, const Cell *cells, int row, int column)
{
    int next = column;
    while (next < screenColumns && cellShown(shows, row, next, cells[next]))
        next++;
    if (next >= screenColumns)
        return false;
    int moveBytes = 4 + digitsOf(row + 1) + digitsOf(next + 1); // a move to a later column
    if (next - column > moveBytes)
        return false;
    for (int c = column; c < next; c++)
        if (cells[c].attr != shows.attribute || cells[c].ch < 0x20 || cells[c].ch > 0x7E)
            return false;
    return true;
}

// Appends the changed cells of one row; a run goes on over a short unchanged gap
// when sending the gap costs less than moving past it.
void appendRow(std::string &out, TerminalShows &shows, const Cell *cells, int row, bool monochrome)
{
    int column = 0;
    while (column < screenColumns) {
        if (cellShown(shows, row, column, cells[column])) {
            column++;
            continue;
        }
        if (shows.row != row || shows.column != column)
            appendMove(out, row, column);
        while (column < screenColumns &&
               (!cellShown(shows, row, column, cells[column]) || bridgeGap(shows, cells, row, column))) {
            Cell cell = cells[column];
            if (shows.attribute != cell.attr) {
                out += sgrForChange(shows.attribute, cell.attr, monochrome);
                shows.attribute = cell.attr;
            }
            out += cp437Utf8(cell.ch);
            shows.cells[row][column] = cell;
            column++;
        }
        // After the last column terminals differ about where the cursor stays.
        shows.row = column < screenColumns ? row : -1;
        shows.column = column < screenColumns ? column : -1;
    }
    shows.rowKnown[row] = true;
}

// ---- repeating a scroll on the terminal ---------------------------------------------

const Cell plainBlank = {' ', 0x07};

// Cells of rows top..bottom that would go again if the terminal's rows were first
// moved by `lines` (up when positive; 0: not moved). A row the move brings in shows
// default-colour blanks, which are blanks of attribute 07 only in monochrome.
int cellsToSend(const TerminalShows &shows, const Cell (*cells)[screenColumns], int top, int bottom, int lines,
                bool monochrome)
{
    int count = 0;
    for (int row = top; row <= bottom; row++) {
        int from = row + lines;
        bool brought = from < top || from > bottom;
        if ((brought && !monochrome) || (!brought && !shows.rowKnown[from])) {
            count += screenColumns;
            continue;
        }
        for (int column = 0; column < screenColumns; column++)
            if (!sameCell(brought ? plainBlank : shows.cells[from][column], cells[row][column]))
                count++;
    }
    return count;
}

// The bytes of the scroll itself: the region, a move, default colours, one line feed
// or reverse index a line, and the reset.
int scrollBytes(int lines)
{
    return 24 + 2 * (lines < 0 ? -lines : lines);
}

// True when repeating the buffer's scroll on the terminal costs less than sending the
// moved rows again.
bool scrollPays(const TerminalShows &shows, const Cell (*cells)[screenColumns], const BufferChanges &changes,
                bool monochrome)
{
    int lines = changes.scrollLines;
    int height = changes.scrollBottom - changes.scrollTop + 1;
    if (lines == 0 || changes.scrollsDiffer || lines >= height || -lines >= height)
        return false;
    int top = changes.scrollTop, bottom = changes.scrollBottom;
    return cellsToSend(shows, cells, top, bottom, lines, monochrome) + scrollBytes(lines) <
           cellsToSend(shows, cells, top, bottom, 0, monochrome);
}

// What the terminal shows after its rows top..bottom moved by `lines`.
void moveShownRows(TerminalShows &shows, int top, int bottom, int lines, bool monochrome)
{
    int height = bottom - top + 1;
    for (int i = 0; i < height; i++) {
        int row = lines > 0 ? top + i : bottom - i;
        int from = row + lines;
        if (from >= top && from <= bottom) {
            for (int column = 0; column < screenColumns; column++)
                shows.cells[row][column] = shows.cells[from][column];
            shows.rowKnown[row] = shows.rowKnown[from];
            continue;
        }
        for (Cell &cell : shows.cells[row])
            cell = plainBlank;
        shows.rowKnown[row] = monochrome;
    }
}

// Scrolls rows top..bottom of the terminal by `lines` inside a scroll region, which
// stays set until appendRegionReset; the cursor is left at the first new row.
void appendScroll(std::string &out, TerminalShows &shows, const BufferChanges &changes, bool monochrome)
{
    int top = changes.scrollTop, bottom = changes.scrollBottom, lines = changes.scrollLines;
    char region[32];
    snprintf(region, sizeof region, "\x1b[%d;%dr", top + 1, bottom + 1);
    out += region;
    appendMove(out, lines > 0 ? bottom : top, 0);
    out += "\x1b[0m";
    for (int i = 0; i < (lines > 0 ? lines : -lines); i++)
        out += lines > 0 ? "\n" : "\x1bM";
    moveShownRows(shows, top, bottom, lines, monochrome);
    shows.attribute = monochrome ? 0x07 : attributeDefault; // in monochrome 07 is the default look
    shows.row = lines > 0 ? bottom : top;
    shows.column = 0;
}

// The region is reset once the cells are sent (absolute moves ignore it meanwhile);
// the reset leaves the cursor at the top-left.
void appendRegionReset(std::string &out, TerminalShows &shows)
{
    out += "\x1b[r";
    shows.row = 0;
    shows.column = 0;
}

void appendCursor(std::string &out, TerminalShows &shows, const CursorWanted &cursor, bool linuxConsole)
{
    if (!cursor.visible) {
        if (shows.cursorVisible)
            out += hideCursor;
        shows.cursorVisible = false;
        return;
    }
    if (cursor.look != shows.cursorLook && cursor.look != cursorLookUnknown) {
        out += cursorLookSequence(cursor.look, linuxConsole);
        shows.cursorLook = cursor.look;
    }
    int row = cursor.row < 0 ? 0 : cursor.row >= screenRows ? screenRows - 1 : cursor.row;
    int column = cursor.column < 0 ? 0 : cursor.column >= screenColumns ? screenColumns - 1 : cursor.column;
    if (shows.row != row || shows.column != column) {
        appendMove(out, row, column);
        shows.row = row;
        shows.column = column;
    }
    if (!shows.cursorVisible)
        out += showCursor;
    shows.cursorVisible = true;
}

// The cells and moves of a flush: everything after a clear when nothing is known,
// else the rows `changes` names, after the scroll when repeating it pays.
std::string flushBody(TerminalShows &shows, const Cell (*cells)[screenColumns], const BufferChanges &changes,
                      bool monochrome)
{
    std::string body;
    bool everything = !shows.cellsKnown;
    bool scrolled = !everything && scrollPays(shows, cells, changes, monochrome);
    if (everything) {
        body += clearAll;
        shows.attribute = -1;
        shows.row = 0;
        shows.column = 0;
    } else if (scrolled) {
        // The new rows first, from where the scroll left the cursor.
        appendScroll(body, shows, changes, monochrome);
        for (int row = 0; row < screenRows; row++)
            if (!shows.rowKnown[row])
                appendRow(body, shows, cells[row], row, monochrome);
    }
    for (int row = 0; row < screenRows; row++)
        if (everything || changes.rowChanged[row] || !shows.rowKnown[row])
            appendRow(body, shows, cells[row], row, monochrome);
    if (scrolled)
        appendRegionReset(body, shows);
    shows.cellsKnown = true;
    return body;
}

// The whole flush: a body larger than `unwrappedMax` goes inside synchronized output
// with the cursor hidden.
std::string flushText(TerminalShows &shows, const Cell (*cells)[screenColumns], const BufferChanges &changes,
                      const CursorWanted &cursor, bool monochrome, bool linuxConsole, size_t unwrappedMax)
{
    std::string body = flushBody(shows, cells, changes, monochrome);
    bool wrapped = body.size() > unwrappedMax;
    std::string out;
    if (wrapped) {
        out += syncBegin;
        if (shows.cursorVisible)
            out += hideCursor;
        shows.cursorVisible = false;
    }
    out += body;
    appendCursor(out, shows, cursor, linuxConsole);
    if (wrapped)
        out += syncEnd;
    return out;
}

} // namespace

void forgetTerminalShows(TerminalShows &shows)
{
    shows.cellsKnown = false;
    shows.attribute = -1;
    shows.row = -1;
    shows.column = -1;
    shows.cursorVisible = true;
    shows.cursorLook = cursorLookUnknown;
}

std::string sgrForAttribute(unsigned char attribute, bool monochrome)
{
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    char text[48];
    if (monochrome) {
        snprintf(text, sizeof text, "\x1b[0%s%sm", (foreground & 8) ? ";1" : "", background == 7 ? ";7" : "");
    } else {
        int fg = (foreground & 8 ? 90 : 30) + ansiOfPcColour[foreground & 7];
        int bg = (attribute & 0x80 ? 100 : 40) + ansiOfPcColour[background];
        snprintf(text, sizeof text, "\x1b[0;%d;%dm", fg, bg);
    }
    return text;
}

std::string sgrForChange(int from, unsigned char to, bool monochrome)
{
    if (from == attributeDefault && !monochrome) {
        // Nothing but the colours to set: no reset first.
        std::string full = sgrForAttribute(to, false);
        return "\x1b[" + full.substr(4);
    }
    if (from < 0 || monochrome)
        return sgrForAttribute(to, monochrome);
    // Only the colour that differs is sent; foreground and background codes each set
    // their colour whole, so nothing else needs resetting.
    std::string full = sgrForAttribute(to, false);
    int fromForeground = from & 0x0F, toForeground = to & 0x0F;
    int fromBackground = from & 0xF0, toBackground = to & 0xF0;
    size_t firstSemicolon = full.find(';'), secondSemicolon = full.find(';', firstSemicolon + 1);
    std::string foreground = full.substr(firstSemicolon + 1, secondSemicolon - firstSemicolon - 1);
    std::string background = full.substr(secondSemicolon + 1, full.size() - secondSemicolon - 2);
    std::string parts;
    if (fromForeground != toForeground)
        parts = foreground;
    if (fromBackground != toBackground)
        parts += (parts.empty() ? "" : ";") + background;
    return "\x1b[" + parts + "m";
}

std::string cursorLookSequence(int look, bool linuxConsole)
{
    if (linuxConsole)
        return look == cursorLookBlock ? "\x1b[?8c" : "\x1b[?2c";
    return look == cursorLookBlock ? "\x1b[2 q" : "\x1b[4 q";
}

std::string cursorDefaultSequence(bool linuxConsole)
{
    return linuxConsole ? "\x1b[?0c" : "\x1b[0 q";
}

void appendMove(std::string &out, int row, int column)
{
    // Still an absolute move: the column is left out when it is the first.
    char text[48];
    if (column == 0)
        snprintf(text, sizeof text, "\x1b[%dH", row + 1);
    else
        snprintf(text, sizeof text, "\x1b[%d;%dH", row + 1, column + 1);
    out += text;
}

std::string buildFlush(TerminalShows &shows, const Cell (*cells)[screenColumns], const CursorWanted &cursor,
                       bool monochrome, bool linuxConsole)
{
    return flushText(shows, cells, cellBufferAllChanged(), cursor, monochrome, linuxConsole, 0);
}

std::string buildChangedFlush(TerminalShows &shows, const Cell (*cells)[screenColumns],
                              const BufferChanges &changes, const CursorWanted &cursor, bool monochrome,
                              bool linuxConsole)
{
    return flushText(shows, cells, changes, cursor, monochrome, linuxConsole, unwrappedFlushMax);
}

bool terminalLacksColours(const char *term, const char *noColor)
{
    if (noColor != nullptr && *noColor != '\0')
        return true;
    if (term == nullptr || *term == '\0')
        return true;
    return strcmp(term, "dumb") == 0 || strcmp(term, "vt100") == 0 || strcmp(term, "vt220") == 0;
}
