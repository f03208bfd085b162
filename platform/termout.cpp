// termout: what goes to the terminal, built as text and never written here.
#include "platform/termout.h"

#include <cstddef>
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
const char clearAll[] = "\x1b[0m\x1b[r\x1b[H\x1b[2J";
const char saveCursor[] = "\x1b" "7";
const char restoreCursor[] = "\x1b" "8";

bool sameCell(Cell a, Cell b)
{
    return a.ch == b.ch && a.attr == b.attr;
}

// `value` kept within 0..below-1.
int clampBelow(int value, int below)
{
    return value < 0 ? 0 : value >= below ? below - 1 : value;
}

// ---- moves ---------------------------------------------------------------------------

// A number in decimal, written by hand: the flush weighs moves for every run it
// sends, and formatting them through printf was most of its time.
void appendDecimal(std::string &out, int value)
{
    char digits[12];
    int n = 0;
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0)
        out += digits[--n];
}

// CSI number final, as in "\x1b[12G".
void appendSequence(std::string &out, int number, char final)
{
    out += "\x1b[";
    appendDecimal(out, number);
    out += final;
}

// The cheapest move from the pen's cursor to (row, column), "" when it is there. A line
// feed goes only from a row above the region's bottom, where it scrolls nothing; it,
// VPA and BS (a few columns left, cheaper than CHA) go only from an exact column.
std::string moveText(const TerminalPen &pen, int row, int column)
{
    if (pen.row == row && pen.column == column)
        return "";
    if (pen.row == row && column == 0)
        return "\r";
    if (pen.row == row && pen.columnExact && column < pen.column && pen.column - column <= 3)
        return std::string(static_cast<size_t>(pen.column - column), '\b');
    bool sameColumn = pen.columnExact && pen.column == column;
    if (pen.row >= 0 && pen.row + 1 == row && pen.row != pen.regionBottom) {
        if (sameColumn)
            return "\n";
        if (column == 0)
            return "\r\n";
    }
    std::string text;
    if (pen.row == row)
        appendSequence(text, column + 1, 'G');
    else if (sameColumn && column != 0) // VPA, shorter than the absolute move
        appendSequence(text, row + 1, 'd');
    else
        appendMove(text, row, column);
    return text;
}

// Moves the cursor; the column is then exact unless it was already there by counting.
void moveTo(std::string &out, TerminalPen &pen, int row, int column)
{
    std::string move = moveText(pen, row, column);
    out += move;
    pen.columnExact = pen.columnExact || !move.empty();
    pen.row = row;
    pen.column = column;
}

// Saves the cursor (ESC 7), at most once a flush, where the output has it at the
// wanted place in an exact column (a column only counted may be off where a terminal
// drew a glyph two columns wide) and no save there is known, so that the flush may
// end with ESC 8.
void saveWhereWanted(std::string &out, TerminalPen &pen, int row, int column, bool exact)
{
    if (pen.wantedRow < 0 || pen.savedNow || !exact || row != pen.wantedRow || column != pen.wantedColumn ||
        (pen.savedRow == row && pen.savedColumn == column))
        return;
    out += saveCursor;
    pen.savedNow = true;
    pen.savedRow = row;
    pen.savedColumn = column;
    pen.savedAttribute = pen.attribute;
}

// ---- one row -----------------------------------------------------------------------------

// A row as the terminal shows it while the flush brings it up to date: its cells and
// which of them are known. A blank that ICH or DCH brought in is known only on a
// terminal that erases with the background colour: xterm gives it the colours in
// effect, tmux only their background, others the default colours.
struct ShownRow {
    Cell cells[maxScreenColumns];
    bool known[maxScreenColumns];
    int columns;          // the terminal's width
    bool backgroundErase; // the terminal erases with the background in effect
    bool editBlanksKnown; // and the flush is in colour: ICH and DCH bring in blanks of
                          // the attribute in effect
};

ShownRow shownRowOf(const TerminalShows &shows, int row)
{
    ShownRow shown;
    shown.columns = shows.columns;
    shown.backgroundErase = shows.backgroundErase;
    shown.editBlanksKnown = false;
    bool known = shows.cellsKnown && shows.rowKnown[row];
    for (int column = 0; column < shows.columns; column++) {
        shown.cells[column] = shows.cells[row][column];
        shown.known[column] = known;
    }
    return shown;
}

bool shownAs(const ShownRow &shown, int column, Cell cell)
{
    return shown.known[column] && sameCell(shown.cells[column], cell);
}

// True when the unchanged cells from column up to the next changed one are cheaper to
// send again than a move past them: plain ASCII in the attribute already in effect,
// no more of them than the move's own bytes.
bool bridgeGap(const TerminalPen &pen, const ShownRow &shown, const Cell *cells, int row, int column)
{
    int next = column;
    while (next < shown.columns && shownAs(shown, next, cells[next]))
        next++;
    if (next >= shown.columns)
        return false;
    TerminalPen there = pen;
    there.row = row;
    there.column = column;
    if (next - column > static_cast<int>(moveText(there, row, next).size()))
        return false;
    for (int c = column; c < next; c++)
        if (cells[c].attr != pen.attribute || cells[c].ch < 0x20 || cells[c].ch > 0x7E)
            return false;
    return true;
}

// ---- erasing a row's blanks ---------------------------------------------------------

// A blank is erased into place, not sent, where the terminal fills erased cells with
// the background colour in effect (its terminfo entry has bce), and in monochrome
// where the blank has the default look (no reverse video): there SGR never sets a
// background, so every terminal erases with the right one. An erased cell gets the
// terminal's choice of foreground (xterm the one in effect, tmux the default), which
// a blank never shows. EL erases to the end of the row; ECH (a VT220 sequence, as old
// as bce) erases a count of cells and is used only where bce is.
bool isBlank(Cell cell)
{
    return cp437ToUnicode(cell.ch) == ' ';
}

bool erasable(const ShownRow &shown, Cell cell, bool monochrome)
{
    if (!isBlank(cell))
        return false;
    return monochrome ? ((cell.attr >> 4) & 7) != 7 : shown.backgroundErase;
}

// For each column of a row, what erasing from there needs: where its blanks of one
// attribute end, the last of them the terminal does not show yet (-1: none), and the
// first cell from there on that it does not show (columns: none) and whether all of
// them from there on are such (then EL loses nothing the row keeps).
struct RowErase {
    int blanksEnd[maxScreenColumns + 1];
    int lastToSend[maxScreenColumns + 1];
    int nextToSend[maxScreenColumns + 1];
    bool restToSend[maxScreenColumns + 1];
};

void measureErase(RowErase &erase, const ShownRow &shown, const Cell *cells)
{
    int columns = shown.columns;
    erase.blanksEnd[columns] = columns;
    erase.lastToSend[columns] = -1;
    erase.nextToSend[columns] = columns;
    erase.restToSend[columns] = true;
    for (int c = columns - 1; c >= 0; c--) {
        bool toSend = !shownAs(shown, c, cells[c]);
        bool sameBlanks = c + 1 < columns && isBlank(cells[c]) && isBlank(cells[c + 1]) &&
                          cells[c].attr == cells[c + 1].attr;
        erase.blanksEnd[c] = sameBlanks ? erase.blanksEnd[c + 1] : c + 1;
        int later = sameBlanks ? erase.lastToSend[c + 1] : -1;
        erase.lastToSend[c] = later >= 0 ? later : toSend ? c : -1;
        erase.nextToSend[c] = toSend ? c : erase.nextToSend[c + 1];
        erase.restToSend[c] = toSend && erase.restToSend[c + 1];
    }
}

// The bytes from the cursor at (row, column) to the next cell to send from `from` on,
// none when there is none.
size_t bytesToNext(const RowErase &erase, const ShownRow &shown, const TerminalPen &pen, int row, int column,
                   int from)
{
    int next = erase.nextToSend[from];
    if (next >= shown.columns || next == column)
        return 0;
    TerminalPen there = pen;
    there.row = row;
    there.column = column;
    return moveText(there, row, next).size();
}

// The erase that brings the blanks from `column` (where the cursor is, by counting
// glyphs unless `exact`) into place for fewer bytes than sending them, "" when none
// does. Where the column is only counted, a CHA goes first.
std::string eraseText(const RowErase &erase, const ShownRow &shown, const Cell *cells, const TerminalPen &pen,
                      int row, int column, bool exact, bool monochrome)
{
    int last = erase.lastToSend[column];
    if (last < 0 || !erasable(shown, cells[column], monochrome))
        return "";
    int end = erase.blanksEnd[column];
    std::string text = "\x1b[K";
    if (!erase.restToSend[end]) {
        if (!shown.backgroundErase)
            return "";
        int count = end - column;
        text = count == 1 ? "\x1b[X" : "\x1b[" + std::to_string(count) + "X";
    }
    if (!exact)
        text = "\x1b[" + std::to_string(column + 1) + "G" + text;
    size_t sendBytes = static_cast<size_t>(last - column + 1) + bytesToNext(erase, shown, pen, row, last + 1, end);
    size_t eraseBytes = text.size() + bytesToNext(erase, shown, pen, row, column, end);
    return eraseBytes < sendBytes ? text : "";
}

// Erases from `column` with the attribute of its blanks; what the row then shows.
void appendErase(std::string &out, TerminalPen &pen, ShownRow &shown, const Cell *cells, const RowErase &erase,
                 int column, const std::string &text, bool monochrome)
{
    Cell blank = cells[column];
    if (pen.attribute != blank.attr) {
        out += sgrForChange(pen.attribute, blank.attr, monochrome);
        pen.attribute = blank.attr;
    }
    out += text;
    bool toRowEnd = text.back() == 'K';
    int end = erase.blanksEnd[column], erasedEnd = toRowEnd ? shown.columns : end;
    for (int c = column; c < erasedEnd; c++) {
        shown.cells[c] = c < end ? cells[c] : Cell{' ', blank.attr};
        shown.known[c] = true;
    }
}

// ---- sending a row's cells ---------------------------------------------------------------

// Appends the cells of one row that differ from what it shows; a run goes on over a
// short unchanged gap when sending the gap costs less than moving past it, and blanks
// of one attribute are erased into place where that costs less than sending them. An
// erase goes where the column is exact (after a move, or after plain ASCII from one),
// else after a CHA: a glyph drawn two columns wide would misplace it.
void appendRowCells(std::string &out, TerminalPen &pen, ShownRow &shown, const Cell *cells, int row,
                    bool monochrome)
{
    RowErase erase;
    measureErase(erase, shown, cells);
    int column = 0;
    while (column < shown.columns) {
        if (shownAs(shown, column, cells[column])) {
            column++;
            continue;
        }
        moveTo(out, pen, row, column);
        saveWhereWanted(out, pen, row, column, pen.columnExact);
        bool exact = pen.columnExact, erased = false;
        while (column < shown.columns &&
               (!shownAs(shown, column, cells[column]) || bridgeGap(pen, shown, cells, row, column))) {
            Cell cell = cells[column];
            std::string eraseBytes = eraseText(erase, shown, cells, pen, row, column, exact, monochrome);
            if (!eraseBytes.empty()) {
                pen.column = column;
                pen.columnExact = true;
                appendErase(out, pen, shown, cells, erase, column, eraseBytes, monochrome);
                column = erase.blanksEnd[column];
                erased = true;
                break;
            }
            if (pen.attribute != cell.attr) {
                out += sgrForChange(pen.attribute, cell.attr, monochrome);
                pen.attribute = cell.attr;
            }
            out += cp437Utf8(cell.ch);
            exact = exact && cell.ch >= 0x20 && cell.ch <= 0x7E;
            shown.cells[column] = cell;
            shown.known[column] = true;
            column++;
            saveWhereWanted(out, pen, row, column < shown.columns ? column : shown.columns - 1,
                            exact || column >= shown.columns);
        }
        if (erased)
            continue;
        // Autowrap is off: after the last column the cursor stays in it.
        pen.column = column < shown.columns ? column : shown.columns - 1;
        pen.columnExact = column >= shown.columns;
    }
}

// ---- moving part of a row sideways ---------------------------------------------------------

// A part of a row the terminal can move sideways itself: from `column` on the cells
// go `count` cells right (ICH there) or left (DCH there, count < 0), and the next
// `length` cells after the edit then hold the moved part; `gain` is how many more of
// them show what the buffer holds than before the move.
struct RowShift {
    int column;
    int count;
    int length;
    int gain;
};

// The stretch of cells that a move by `count` puts right, at most: each cell from
// `first` on counts one when the move puts it right and minus one when the move puts
// it wrong, and the stretch with the largest sum is taken.
void measureShift(const ShownRow &shown, const Cell *cells, int first, int count, RowShift &best)
{
    int moved = count > 0 ? count : -count;
    int sum = 0, start = first;
    for (int at = first; at + moved < shown.columns; at++) {
        int target = count > 0 ? at + moved : at;
        int source = count > 0 ? at : at + moved;
        bool rightMoved = shownAs(shown, source, cells[target]);
        bool rightNow = shownAs(shown, target, cells[target]);
        sum += (rightMoved ? 1 : 0) - (rightNow ? 1 : 0);
        if (sum <= 0) {
            sum = 0;
            start = at + 1;
        } else if (sum > best.gain) {
            best = RowShift{start, count, at - start + 1, sum};
        }
    }
}

// True when a move by `count` puts one of the few cells from `first` on right: a move
// whose stretch starts farther on pays too seldom to look for, on every row of every
// flush.
bool shiftStartsNear(const ShownRow &shown, const Cell *cells, int first, int count)
{
    int moved = count > 0 ? count : -count;
    for (int at = first; at < first + 4 && at + moved < shown.columns; at++)
        if (shownAs(shown, count > 0 ? at : at + moved, cells[count > 0 ? at + moved : at]))
            return true;
    return false;
}

// The sideways move that puts most cells of the row right, after its first changed
// cell; none for a row the terminal is not known to show.
RowShift findRowShift(const ShownRow &shown, const Cell *cells)
{
    RowShift best = {0, 0, 0, 0};
    int first = 0;
    while (first < shown.columns && shownAs(shown, first, cells[first]))
        first++;
    if (first >= shown.columns || !shown.known[first])
        return best;
    for (int count = 1; first + count < shown.columns; count++) {
        if (shiftStartsNear(shown, cells, first, count))
            measureShift(shown, cells, first, count, best);
        if (shiftStartsNear(shown, cells, first, -count))
            measureShift(shown, cells, first, -count, best);
    }
    return best;
}

// The sideways moves found for the rows of a flush, kept for its second order: each
// row shows the same before it in both.
struct RowShifts {
    RowShift shift[maxScreenRows];
    bool found[maxScreenRows];
};

// The blanks an edit brings in at `column` on: known where the terminal erases with
// the background colour, in colour (in monochrome the pen may be reverse video, which
// no erase copies) and when the edit moves at least as many cells as it brings in
// (tmux leaves some old glyphs where ICH inserts more).
void blanksBroughtIn(ShownRow &shown, const TerminalPen &pen, int editColumn, int column, int count)
{
    bool known = shown.editBlanksKnown && pen.attribute >= 0 && 2 * count <= shown.columns - editColumn;
    for (int at = column; at < column + count; at++) {
        shown.cells[at] = known ? Cell{' ', static_cast<unsigned char>(pen.attribute)} : shown.cells[at];
        shown.known[at] = known;
    }
}

void insertShown(ShownRow &shown, const TerminalPen &pen, int column, int count)
{
    for (int at = shown.columns - 1; at >= column + count; at--) {
        shown.cells[at] = shown.cells[at - count];
        shown.known[at] = shown.known[at - count];
    }
    blanksBroughtIn(shown, pen, column, column, count);
}

void deleteShown(ShownRow &shown, const TerminalPen &pen, int column, int count)
{
    for (int at = column; at + count < shown.columns; at++) {
        shown.cells[at] = shown.cells[at + count];
        shown.known[at] = shown.known[at + count];
    }
    blanksBroughtIn(shown, pen, column, shown.columns - count, count);
}

// ICH (final '@') or DCH (final 'P') of `count` cells at (row, column); the cursor stays.
void appendCharacterEdit(std::string &out, TerminalPen &pen, ShownRow &shown, int row, int column, int count,
                         char final)
{
    moveTo(out, pen, row, column);
    char text[24];
    if (count == 1)
        snprintf(text, sizeof text, "\x1b[%c", final);
    else
        snprintf(text, sizeof text, "\x1b[%d%c", count, final);
    out += text;
    if (final == '@')
        insertShown(shown, pen, column, count);
    else
        deleteShown(shown, pen, column, count);
    saveWhereWanted(out, pen, row, column, pen.columnExact);
}

// Moves the part of the row, and with `keepTail` the opposite edit where the moved part
// ends puts what stands right of it back in place (an insert deletes there first, a
// delete inserts there after).
void appendShift(std::string &out, TerminalPen &pen, ShownRow &shown, int row, const RowShift &shift,
                 bool keepTail)
{
    int moved = shift.count > 0 ? shift.count : -shift.count;
    int end = shift.column + shift.length; // where the moved part ends before an insert, after a delete
    if (shift.count > 0) {
        if (keepTail)
            appendCharacterEdit(out, pen, shown, row, end, moved, 'P');
        appendCharacterEdit(out, pen, shown, row, shift.column, moved, '@');
    } else {
        appendCharacterEdit(out, pen, shown, row, shift.column, moved, 'P');
        if (keepTail)
            appendCharacterEdit(out, pen, shown, row, end, moved, '@');
    }
}

// One way to bring a row up to date: its bytes, and the row and pen they leave.
struct RowUpdate {
    std::string text;
    ShownRow shown;
    TerminalPen pen;
};

// The row's cells sent where they differ, after the sideways move `shift` if given.
RowUpdate rowUpdate(const TerminalShows &shows, const Cell *cells, int row, bool monochrome,
                    const RowShift *shift, bool keepTail)
{
    RowUpdate update = {"", shownRowOf(shows, row), shows.pen};
    update.shown.editBlanksKnown = shows.backgroundErase && !monochrome;
    if (shift != nullptr)
        appendShift(update.text, update.pen, update.shown, row, *shift, keepTail);
    appendRowCells(update.text, update.pen, update.shown, cells, row, monochrome);
    return update;
}

// The row's sideways move, found once a flush.
RowShift rowShiftOf(RowShifts &shifts, const TerminalShows &shows, const Cell *cells, int row)
{
    if (!shifts.found[row]) {
        shifts.shift[row] = findRowShift(shownRowOf(shows, row), cells);
        shifts.found[row] = true;
    }
    return shifts.shift[row];
}

// Brings one row up to date the cheapest way: its cells sent again, or part of it
// moved sideways first (with and without its tail kept in place).
void appendRow(std::string &out, TerminalShows &shows, const Cell *cells, int row, bool monochrome,
               RowShifts &shifts)
{
    RowUpdate best = rowUpdate(shows, cells, row, monochrome, nullptr, false);
    RowShift shift = rowShiftOf(shifts, shows, cells, row);
    int moved = shift.count > 0 ? shift.count : -shift.count;
    bool tail = shift.column + shift.length + moved < shows.columns;
    // An edit costs at least three bytes: fewer cells put right never pay for it.
    for (int keepTail = 0; shift.gain > 3 && keepTail <= (tail ? 1 : 0); keepTail++) {
        RowUpdate other = rowUpdate(shows, cells, row, monochrome, &shift, keepTail != 0);
        if (other.text.size() < best.text.size())
            best = other;
    }
    out += best.text;
    shows.pen = best.pen;
    for (int column = 0; column < shows.columns; column++)
        shows.cells[row][column] = best.shown.cells[column];
    shows.rowKnown[row] = true;
}

// ---- repeating a scroll on the terminal ---------------------------------------------

const Cell plainBlank = {' ', 0x07};

// The cells a flush brings the terminal to: rows of `stride` cells, of which the
// terminal's size is used.
struct CellGrid {
    const Cell *first;
    int stride;
};

const Cell *gridRow(const CellGrid &grid, int row)
{
    return grid.first + static_cast<ptrdiff_t>(row) * grid.stride;
}

// The blanks the rows a scroll brings in show: the default colours' in monochrome,
// where SGR 0 goes first and they look as blanks of attribute 07; on a terminal that
// erases with the background colour, the blanks of the attribute set first, the one
// most of the new rows' blanks have; else none is known (tmux, among others, does
// not always give them the background in effect).
bool broughtBlank(const TerminalShows &shows, const CellGrid &cells, const BufferChanges &changes,
                  bool monochrome, Cell &blank)
{
    blank = plainBlank;
    if (monochrome)
        return true;
    if (!shows.backgroundErase)
        return false;
    int lines = changes.scrollLines < 0 ? -changes.scrollLines : changes.scrollLines;
    int first = changes.scrollLines > 0 ? changes.scrollBottom - lines + 1 : changes.scrollTop;
    int count[256] = {};
    int most = -1;
    for (int row = first; row < first + lines; row++)
        for (int column = 0; column < shows.columns; column++) {
            Cell cell = gridRow(cells, row)[column];
            if (isBlank(cell) && (most < 0 || ++count[cell.attr] > count[most]))
                most = cell.attr;
        }
    blank = Cell{' ', static_cast<unsigned char>(most < 0 ? 0x07 : most)};
    return most >= 0;
}

// Cells of rows top..bottom that would go again if the terminal's rows were first
// moved by `lines` (up when positive; 0: not moved). A row the move brings in shows
// `blank` where that is known, and all of its cells go where it is not.
int cellsToSend(const TerminalShows &shows, const CellGrid &cells, int top, int bottom, int lines,
                const Cell *blank)
{
    int count = 0;
    for (int row = top; row <= bottom; row++) {
        int from = row + lines;
        bool brought = from < top || from > bottom;
        if ((brought && blank == nullptr) || (!brought && !shows.rowKnown[from])) {
            count += shows.columns;
            continue;
        }
        for (int column = 0; column < shows.columns; column++)
            if (!sameCell(brought ? *blank : shows.cells[from][column], gridRow(cells, row)[column]))
                count++;
    }
    return count;
}

// The bytes of the scroll itself: the region, a move, one line feed or reverse index
// a line, and the reset.
int scrollBytes(int lines)
{
    return 20 + 2 * (lines < 0 ? -lines : lines);
}

// True when repeating the buffer's scroll on the terminal costs less than sending the
// moved rows again.
bool scrollPays(const TerminalShows &shows, const CellGrid &cells, const BufferChanges &changes,
                bool monochrome)
{
    int lines = changes.scrollLines;
    int height = changes.scrollBottom - changes.scrollTop + 1;
    if (lines == 0 || changes.scrollsDiffer || lines >= height || -lines >= height)
        return false;
    int top = changes.scrollTop, bottom = changes.scrollBottom;
    Cell blank;
    bool known = broughtBlank(shows, cells, changes, monochrome, blank);
    return cellsToSend(shows, cells, top, bottom, lines, known ? &blank : nullptr) + scrollBytes(lines) <
           cellsToSend(shows, cells, top, bottom, 0, nullptr);
}

// What the terminal shows after its rows top..bottom moved by `lines`; the rows
// brought in show `blank` where that is known.
void moveShownRows(TerminalShows &shows, int top, int bottom, int lines, const Cell *blank)
{
    int height = bottom - top + 1;
    for (int i = 0; i < height; i++) {
        int row = lines > 0 ? top + i : bottom - i;
        int from = row + lines;
        if (from >= top && from <= bottom) {
            for (int column = 0; column < shows.columns; column++)
                shows.cells[row][column] = shows.cells[from][column];
            shows.rowKnown[row] = shows.rowKnown[from];
            continue;
        }
        for (int column = 0; column < shows.columns; column++)
            shows.cells[row][column] = blank != nullptr ? *blank : plainBlank;
        shows.rowKnown[row] = blank != nullptr;
    }
}

// Scrolls rows top..bottom of the terminal by `lines` inside a scroll region; the
// cursor is left at the first new row. The region stays set for the next scroll of
// the same rows (absolute moves ignore it, and a line feed as a move is never made
// at its bottom): it is set only when another one is wanted, and reset by a whole
// redraw and whenever the terminal is given back. The colours of the new rows'
// blanks go first where the terminal gives those blanks the colours in effect (in
// monochrome the default ones, the look of attribute 07); elsewhere every cell of a
// new row goes anyway.
void appendScroll(std::string &out, TerminalShows &shows, const CellGrid &cells, const BufferChanges &changes,
                  bool monochrome)
{
    int top = changes.scrollTop, bottom = changes.scrollBottom, lines = changes.scrollLines;
    if (shows.pen.regionTop != top || shows.pen.regionBottom != bottom) {
        char region[32];
        snprintf(region, sizeof region, "\x1b[%d;%dr", top + 1, bottom + 1);
        out += region;
        // Setting the region puts the cursor at the top-left.
        shows.pen.row = 0;
        shows.pen.column = 0;
        shows.pen.columnExact = true;
        shows.pen.regionTop = top;
        shows.pen.regionBottom = bottom;
    }
    moveTo(out, shows.pen, lines > 0 ? bottom : top, 0);
    Cell blank;
    bool known = broughtBlank(shows, cells, changes, monochrome, blank);
    if (monochrome) {
        out += "\x1b[0m";
        shows.pen.attribute = 0x07; // in monochrome 07 is the default look
    } else if (known && shows.pen.attribute != blank.attr) {
        out += sgrForChange(shows.pen.attribute, blank.attr, false);
        shows.pen.attribute = blank.attr;
    }
    for (int i = 0; i < (lines > 0 ? lines : -lines); i++)
        out += lines > 0 ? "\n" : "\x1bM";
    moveShownRows(shows, top, bottom, lines, known ? &blank : nullptr);
    saveWhereWanted(out, shows.pen, shows.pen.row, shows.pen.column, shows.pen.columnExact);
}

// The way back to the wanted cursor: ESC 8 where the cursor is saved there and that
// costs no more than the move (a save this flush made counts with it: at a tie, the
// save and the attribute it brings back serve the next flushes), else the move. A save
// that ESC 8 does not use is taken out of the body again (nothing the flush built
// depends on it), and the save known before it holds again.
std::string cursorReturn(std::string &body, TerminalPen &pen, const TerminalPen &before)
{
    int row = pen.wantedRow, column = pen.wantedColumn;
    if (row < 0)
        return "";
    std::string move = moveText(pen, row, column);
    if (pen.savedRow == row && pen.savedColumn == column && move.size() >= (pen.savedNow ? 4u : 2u)) {
        pen.row = row;
        pen.column = column;
        pen.columnExact = true;
        pen.attribute = pen.savedAttribute;
        pen.savedNow = false;
        return restoreCursor;
    }
    if (pen.savedNow) {
        body.erase(body.find(saveCursor), strlen(saveCursor));
        pen.savedRow = before.savedRow;
        pen.savedColumn = before.savedColumn;
        pen.savedAttribute = before.savedAttribute;
        pen.savedNow = false;
    }
    return "";
}

// The cursor as wanted, after the cells; `back` is the way back to it when known.
void appendCursor(std::string &out, TerminalShows &shows, const CursorWanted &cursor, bool linuxConsole,
                  const std::string &back)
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
    out += back;
    moveTo(out, shows.pen, clampBelow(cursor.row, shows.rows), clampBelow(cursor.column, shows.columns));
    if (!shows.cursorVisible)
        out += showCursor;
    shows.cursorVisible = true;
}

// The rows a flush must look at, top to bottom, or with the row of the wanted cursor
// last, so that the last cells sent may leave the cursor where it is wanted.
void appendChangedRows(std::string &body, TerminalShows &shows, const CellGrid &cells,
                       const BufferChanges &changes, bool monochrome, int lastRow, RowShifts &shifts)
{
    for (int row = 0; row < shows.rows; row++)
        if (row != lastRow && (changes.rowChanged[row] || !shows.rowKnown[row]))
            appendRow(body, shows, gridRow(cells, row), row, monochrome, shifts);
    if (lastRow >= 0 && (changes.rowChanged[lastRow] || !shows.rowKnown[lastRow]))
        appendRow(body, shows, gridRow(cells, lastRow), lastRow, monochrome, shifts);
}

// The cells and moves of a flush: everything after a clear when nothing is known,
// else the rows `changes` names, after the scroll when repeating it pays; `lastRow`
// (or -1) goes last.
std::string flushBody(TerminalShows &shows, const CellGrid &cells, const BufferChanges &changes,
                      bool monochrome, int lastRow, RowShifts &shifts)
{
    std::string body;
    if (!shows.cellsKnown) {
        // The region reset also undoes one that a program run meanwhile left set.
        body += clearAll;
        shows.pen = TerminalPen{-1, 0, 0, true, shows.rows - 1, 0, -1, -1, -1, shows.pen.wantedRow,
                                shows.pen.wantedColumn, false};
        for (int row = 0; row < shows.rows; row++)
            appendRow(body, shows, gridRow(cells, row), row, monochrome, shifts);
        shows.cellsKnown = true;
        return body;
    }
    bool scrolled = scrollPays(shows, cells, changes, monochrome);
    if (scrolled) {
        // The new rows first, from where the scroll left the cursor, and any the
        // terminal is not known to show.
        appendScroll(body, shows, cells, changes, monochrome);
        int lines = changes.scrollLines > 0 ? changes.scrollLines : -changes.scrollLines;
        int firstNew = changes.scrollLines > 0 ? changes.scrollBottom - lines + 1 : changes.scrollTop;
        for (int row = 0; row < shows.rows; row++)
            if (!shows.rowKnown[row] || (row >= firstNew && row < firstNew + lines))
                appendRow(body, shows, gridRow(cells, row), row, monochrome, shifts);
    }
    appendChangedRows(body, shows, cells, changes, monochrome, lastRow, shifts);
    return body;
}

// The whole flush around a body: one larger than `unwrappedMax` goes inside
// synchronized output with the cursor hidden; then the cursor as wanted. `before` is
// the pen as the flush found it.
std::string finishFlush(TerminalShows &shows, std::string body, const CursorWanted &cursor, bool linuxConsole,
                        size_t unwrappedMax, const TerminalPen &before)
{
    std::string back = cursorReturn(body, shows.pen, before);
    bool wrapped = body.size() > unwrappedMax;
    std::string out;
    if (wrapped) {
        out += syncBegin;
        if (shows.cursorVisible)
            out += hideCursor;
        shows.cursorVisible = false;
    }
    out += body;
    appendCursor(out, shows, cursor, linuxConsole, back);
    if (wrapped)
        out += syncEnd;
    return out;
}

// The flush with the rows top to bottom, and again with the wanted cursor's row last
// (its last cells then often leave the cursor in place, or the attribute of the
// other rows is the one in effect): the shorter one goes.
std::string flushText(TerminalShows &shows, const CellGrid &cells, const BufferChanges &changes,
                      const CursorWanted &cursor, bool monochrome, bool linuxConsole, size_t unwrappedMax)
{
    bool tryCursorRowLast = shows.cellsKnown && cursor.visible;
    int cursorRow = clampBelow(cursor.row, shows.rows);
    shows.pen.wantedRow = shows.saveRestore && cursor.visible ? cursorRow : -1;
    shows.pen.wantedColumn = clampBelow(cursor.column, shows.columns);
    shows.pen.savedNow = false;
    TerminalPen before = shows.pen;
    TerminalShows other;
    if (tryCursorRowLast)
        other = shows;
    RowShifts shifts = {};
    std::string body = flushBody(shows, cells, changes, monochrome, -1, shifts);
    std::string out = finishFlush(shows, body, cursor, linuxConsole, unwrappedMax, before);
    if (!tryCursorRowLast)
        return out;
    std::string second = finishFlush(other, flushBody(other, cells, changes, monochrome, cursorRow, shifts), cursor,
                                     linuxConsole, unwrappedMax, before);
    if (second.size() >= out.size())
        return out;
    shows = other;
    return second;
}

} // namespace

void forgetTerminalShows(TerminalShows &shows)
{
    shows.cellsKnown = false;
    shows.pen = TerminalPen{-1, -1, -1, false, shows.rows - 1, 0, -1, -1, -1, -1, -1, false};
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
    if (column == 0) {
        appendSequence(out, row + 1, 'H');
        return;
    }
    out += "\x1b[";
    appendDecimal(out, row + 1);
    out += ';';
    appendDecimal(out, column + 1);
    out += 'H';
}

void sizeTerminalShows(TerminalShows &shows, int rows, int columns)
{
    shows.rows = rows < 1 ? 1 : rows > maxScreenRows ? maxScreenRows : rows;
    shows.columns = columns < 1 ? 1 : columns > maxScreenColumns ? maxScreenColumns : columns;
    forgetTerminalShows(shows);
}

std::string buildFlush(TerminalShows &shows, const Cell (*cells)[screenColumns], const CursorWanted &cursor,
                       bool monochrome, bool linuxConsole)
{
    return flushText(shows, CellGrid{cells[0], screenColumns}, cellBufferAllChanged(), cursor, monochrome,
                     linuxConsole, 0);
}

std::string buildFlush(TerminalShows &shows, const Cell (*cells)[maxScreenColumns], const CursorWanted &cursor,
                       bool monochrome, bool linuxConsole)
{
    return flushText(shows, CellGrid{cells[0], maxScreenColumns}, cellBufferAllChanged(), cursor, monochrome,
                     linuxConsole, 0);
}

std::string buildChangedFlush(TerminalShows &shows, const Cell (*cells)[screenColumns],
                              const BufferChanges &changes, const CursorWanted &cursor, bool monochrome,
                              bool linuxConsole)
{
    return flushText(shows, CellGrid{cells[0], screenColumns}, changes, cursor, monochrome, linuxConsole,
                     unwrappedFlushMax);
}

std::string buildChangedFlush(TerminalShows &shows, const Cell (*cells)[maxScreenColumns],
                              const BufferChanges &changes, const CursorWanted &cursor, bool monochrome,
                              bool linuxConsole)
{
    return flushText(shows, CellGrid{cells[0], maxScreenColumns}, changes, cursor, monochrome, linuxConsole,
                     unwrappedFlushMax);
}

bool terminalLacksColours(const char *term, const char *noColor)
{
    if (noColor != nullptr && *noColor != '\0')
        return true;
    if (term == nullptr || *term == '\0')
        return true;
    return strcmp(term, "dumb") == 0 || strcmp(term, "vt100") == 0 || strcmp(term, "vt220") == 0;
}
