// termmodel: the model of a terminal for the tests of the flush and the benchmarks.
#include "tests/support/termmodel.h"

#include <cstdio>
#include <vector>

#include "platform/cp437.h"

namespace {

const uint32_t unknownGlyph = 0xFFFD;

// ANSI colour number of each PC colour (black, blue, green, cyan, red, magenta,
// brown, light grey): the model's own copy, so that a wrong table in the flush shows.
const int ansiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void note(TerminalModel &model, const std::string &what)
{
    model.unexpected += what + "\n";
}

std::string hexOf(const std::string &bytes)
{
    std::string text;
    char part[8];
    for (unsigned char b : bytes) {
        snprintf(part, sizeof part, b >= 0x20 && b < 0x7F ? "%c" : "\\x%02x", b);
        text += part;
    }
    return text;
}

void putGlyph(TerminalModel &model, uint32_t glyph)
{
    if (model.row < 0 || model.column < 0) {
        char text[64];
        snprintf(text, sizeof text, "glyph U+%04X written where the cursor is not known", glyph);
        note(model, text);
        return;
    }
    ModelCell cell = model.pen;
    cell.glyph = glyph;
    model.cells[model.row][model.column] = cell;
    model.glyphsWritten++;
    if (model.cursorShown)
        model.glyphsWhileShown++;
    if (model.syncDepth == 0)
        model.glyphsOutsideSync++;
    if (model.column < model.columns - 1)
        model.column++;
    else if (model.autowrap)
        model.column = -1; // most terminals wrap at the next glyph, some do not
}

// A blank that an erase, an insert, a delete or a scroll brings in.
ModelCell blankOf(const TerminalModel &model)
{
    return ModelCell{' ', 39, model.pen.background, false, false};
}

void blankRow(TerminalModel &model, int row)
{
    for (ModelCell &cell : model.cells[row])
        cell = blankOf(model);
}

// Moves rows top..bottom one up (the top one leaves) or down; a blank row comes in.
void scrollRegion(TerminalModel &model, bool up)
{
    for (int i = model.top; i < model.bottom; i++) {
        int row = up ? i : model.bottom - (i - model.top);
        int from = up ? row + 1 : row - 1;
        model.cells[row] = model.cells[from];
    }
    blankRow(model, up ? model.bottom : model.top);
    model.scrolled += up ? 1 : -1;
}

void lineFeed(TerminalModel &model)
{
    if (model.row < 0)
        note(model, "line feed where the cursor is not known");
    else if (model.row == model.bottom)
        scrollRegion(model, true);
    else if (model.row < model.rows - 1)
        model.row++;
}

void reverseIndex(TerminalModel &model)
{
    if (model.row < 0)
        note(model, "reverse index where the cursor is not known");
    else if (model.row == model.top)
        scrollRegion(model, false);
    else if (model.row > 0)
        model.row--;
}

// ICH and DCH: cells inserted or deleted at the cursor, the rest of the row moving
// right (off the screen) or left (blanks coming in at the end); the cursor stays.
void editCells(TerminalModel &model, int count, bool insert, const std::string &sequence)
{
    if (model.row < 0 || model.column < 0) {
        note(model, "insert or delete where the cursor is not known: " + hexOf(sequence));
        return;
    }
    std::vector<ModelCell> &cells = model.cells[model.row];
    int at = model.column, columns = model.columns;
    if (count >= columns - at && at < columns - 1) {
        // xterm blanks the rest of the row, tmux leaves it as it is.
        note(model, "insert or delete of the whole rest of the row: " + hexOf(sequence));
        return;
    }
    if (count > columns - at)
        count = columns - at;
    if (insert) {
        for (int column = columns - 1; column >= at + count; column--)
            cells[column] = cells[column - count];
        for (int column = at; column < at + count; column++)
            cells[column] = blankOf(model);
    } else {
        for (int column = at; column + count < columns; column++)
            cells[column] = cells[column + count];
        for (int column = columns - count; column < columns; column++)
            cells[column] = blankOf(model);
    }
}

// EL (CSI K, CSI 0 K: from the cursor to the end of the row) and ECH (CSI n X: n
// cells from the cursor, not past the row's end): the cells erased take the
// background in effect, the cursor stays. Only these forms are known.
void eraseCells(TerminalModel &model, int count, const std::string &sequence)
{
    if (model.row < 0 || model.column < 0) {
        note(model, "erase where the cursor is not known: " + hexOf(sequence));
        return;
    }
    int end = model.column + count < model.columns ? model.column + count : model.columns;
    for (int column = model.column; column < end; column++)
        model.cells[model.row][column] = blankOf(model);
}

// ESC 7 and ESC 8: the position and the pen saved and brought back (terminals also
// save the character set and the origin mode, which no output here changes).
void saveCursor(TerminalModel &model)
{
    model.saved = true;
    model.savedRow = model.row;
    model.savedColumn = model.column;
    model.savedPen = model.pen;
    model.savedAutowrap = model.autowrap;
}

void restoreCursor(TerminalModel &model)
{
    if (!model.saved) {
        note(model, "cursor restored with none saved");
        return;
    }
    if (model.savedAutowrap != model.autowrap)
        note(model, "cursor restored after autowrap changed");
    model.row = model.savedRow;
    model.column = model.savedColumn;
    model.pen = model.savedPen;
}

void setRegion(TerminalModel &model, int top, int bottom, const std::string &sequence)
{
    if (top >= bottom || bottom >= model.rows) {
        note(model, "scroll region " + hexOf(sequence));
        return;
    }
    model.top = top;
    model.bottom = bottom;
    model.row = 0;
    model.column = 0;
}

void applySgr(TerminalModel &model, const std::vector<int> &params)
{
    for (int p : params) {
        if (p == 0) {
            model.pen.foreground = 39;
            model.pen.background = 49;
            model.pen.bold = model.pen.reverse = false;
        } else if (p == 1) {
            model.pen.bold = true;
        } else if (p == 22) {
            model.pen.bold = false;
        } else if (p == 7) {
            model.pen.reverse = true;
        } else if (p == 27) {
            model.pen.reverse = false;
        } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97) || p == 39) {
            model.pen.foreground = p;
        } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107) || p == 49) {
            model.pen.background = p;
        } else {
            note(model, "SGR " + std::to_string(p));
        }
    }
}

void applyPrivateMode(TerminalModel &model, int mode, bool set, const std::string &sequence)
{
    if (mode == 2026) {
        if (set) {
            model.syncDepth++;
            model.syncBegins++;
        } else if (model.syncDepth > 0) {
            model.syncDepth--;
        } else {
            note(model, "synchronized output ended without a begin");
        }
    } else if (mode == 25) {
        model.cursorShown = set;
    } else if (mode == 7) {
        model.autowrap = set;
    } else {
        note(model, "private mode " + hexOf(sequence));
    }
}

// Applies one control sequence CSI [?] params [intermediate] final.
void applyCsi(TerminalModel &model, bool privateMarker, const std::vector<int> &params, char intermediate,
              char final, const std::string &sequence)
{
    auto param = [&params](size_t i, int otherwise) {
        return i < params.size() && params[i] > 0 ? params[i] : otherwise;
    };
    if (!privateMarker && intermediate == 0 && final == 'H') {
        model.row = param(0, 1) - 1;
        model.column = param(1, 1) - 1;
        if (model.row >= model.rows)
            model.row = model.rows - 1;
        if (model.column >= model.columns)
            model.column = model.columns - 1;
    } else if (!privateMarker && intermediate == 0 && final == 'd') {
        model.row = param(0, 1) - 1 < model.rows ? param(0, 1) - 1 : model.rows - 1;
    } else if (!privateMarker && intermediate == 0 && final == 'G') {
        model.column = param(0, 1) - 1 < model.columns ? param(0, 1) - 1 : model.columns - 1;
    } else if (!privateMarker && intermediate == 0 && (final == '@' || final == 'P')) {
        editCells(model, param(0, 1), final == '@', sequence);
    } else if (!privateMarker && intermediate == 0 && final == 'K' && param(0, 0) == 0 && params.size() <= 1) {
        eraseCells(model, model.columns, sequence);
    } else if (!privateMarker && intermediate == 0 && final == 'X' && params.size() <= 1) {
        eraseCells(model, param(0, 1), sequence);
    } else if (!privateMarker && intermediate == 0 && final == 'r') {
        setRegion(model, param(0, 1) - 1, param(1, model.rows) - 1, sequence);
    } else if (!privateMarker && intermediate == 0 && final == 'J' && param(0, 0) == 2) {
        for (int row = 0; row < model.rows; row++)
            blankRow(model, row);
    } else if (!privateMarker && intermediate == 0 && final == 'm') {
        applySgr(model, params.empty() ? std::vector<int>{0} : params);
    } else if (privateMarker && intermediate == 0 && (final == 'h' || final == 'l') && params.size() == 1) {
        applyPrivateMode(model, params[0], final == 'h', sequence);
    } else if (!privateMarker && intermediate == ' ' && final == 'q') {
        model.cursorShape = param(0, 0);
    } else if (privateMarker && intermediate == 0 && final == 'c') {
        model.cursorShape = param(0, 0);
    } else {
        note(model, "sequence " + hexOf(sequence));
    }
}

// Reads a control sequence starting at `at` (just after CSI): parameter bytes,
// intermediate bytes, a final byte. Returns where it ends. Parameters other than
// numbers and ';' (after a leading '?') make a sequence the model does not know, and
// so do two intermediates; either is read whole all the same.
size_t readCsi(TerminalModel &model, const std::string &bytes, size_t at, size_t start)
{
    bool privateMarker = at < bytes.size() && bytes[at] == '?';
    if (privateMarker)
        at++;
    std::vector<int> params;
    bool inParam = false, unknown = false;
    for (; at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x3F; at++) {
        char c = bytes[at];
        if (c == ';') {
            if (!inParam)
                params.push_back(0);
            inParam = false;
        } else if (c >= '0' && c <= '9') {
            if (!inParam)
                params.push_back(0);
            params.back() = params.back() * 10 + (c - '0');
            inParam = true;
        } else {
            unknown = true;
        }
    }
    char intermediate = 0;
    for (; at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F; at++) {
        unknown = unknown || intermediate != 0;
        intermediate = bytes[at];
    }
    if (at >= bytes.size() || bytes[at] < 0x40 || bytes[at] > 0x7E) {
        note(model, "broken sequence " + hexOf(bytes.substr(start, at - start)));
        return at;
    }
    char final = bytes[at++];
    if (unknown)
        note(model, "sequence " + hexOf(bytes.substr(start, at - start)));
    else
        applyCsi(model, privateMarker, params, intermediate, final, bytes.substr(start, at - start));
    return at;
}

// Decodes one UTF-8 character at `at`; returns where it ends, 0 in glyph when broken.
size_t readUtf8(const std::string &bytes, size_t at, uint32_t &glyph)
{
    unsigned char lead = static_cast<unsigned char>(bytes[at]);
    int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    glyph = 0;
    if (length == 0 || at + length > bytes.size())
        return at + 1;
    glyph = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; i++) {
        unsigned char next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xC0) != 0x80) {
            glyph = 0;
            return at + 1;
        }
        glyph = (glyph << 6) | (next & 0x3F);
    }
    return at + length;
}

std::string describeCell(const ModelCell &cell)
{
    char text[64];
    snprintf(text, sizeof text, "U+%04X fg %d bg %d%s%s", cell.glyph, cell.foreground, cell.background,
             cell.bold ? " bold" : "", cell.reverse ? " reverse" : "");
    return text;
}

// What a cell of the buffer should look like on the terminal.
ModelCell expectedCell(Cell cell, bool monochrome)
{
    int foreground = cell.attr & 0x0F, background = (cell.attr >> 4) & 0x07;
    if (monochrome)
        return ModelCell{cp437ToUnicode(cell.ch), 39, 49, (foreground & 8) != 0, background == 7};
    return ModelCell{cp437ToUnicode(cell.ch), (foreground & 8 ? 90 : 30) + ansiOfPc[foreground & 7],
                     (cell.attr & 0x80 ? 100 : 40) + ansiOfPc[background], false, false};
}

// The bytes of a glyph in UTF-8.
long utf8Bytes(uint32_t glyph)
{
    return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

int digits(int n)
{
    return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// The cheapest move the flush makes from (fromRow, fromColumn) to (row, column): CR
// to the first column of the row, BS a few columns left, LF to the next row in the
// same column, CR LF to the first column of the next row, CHA along the row, VPA up
// or down the column, CUP (the column left out for the first).
long moveBytes(int fromRow, int fromColumn, int row, int column)
{
    if (row == fromRow && column == 0)
        return 1;
    if (row == fromRow && column < fromColumn && fromColumn - column <= 3)
        return fromColumn - column;
    if (row == fromRow + 1 && (column == 0 || column == fromColumn))
        return column == fromColumn ? 1 : 2;
    if (row == fromRow)
        return 3 + digits(column + 1);
    if (column == fromColumn)
        return 3 + digits(row + 1);
    return column == 0 ? 3 + digits(row + 1) : 4 + digits(row + 1) + digits(column + 1);
}

} // namespace

bool sameModelCell(const ModelCell &a, const ModelCell &b)
{
    return a.glyph == b.glyph && a.foreground == b.foreground && a.background == b.background &&
           a.bold == b.bold && a.reverse == b.reverse;
}

bool modelCellsLookSame(const ModelCell &a, const ModelCell &b)
{
    if (a.glyph == ' ' && b.glyph == ' ' && !a.reverse && !b.reverse)
        return a.background == b.background && a.background != -1;
    return sameModelCell(a, b);
}

void termModelReset(TerminalModel &model, int rows, int columns)
{
    model.rows = rows;
    model.columns = columns;
    model.cells.assign(static_cast<size_t>(rows),
                       std::vector<ModelCell>(static_cast<size_t>(columns), ModelCell{unknownGlyph, -1, -1, false, false}));
    model.row = model.column = -1;
    model.top = 0;
    model.bottom = rows - 1;
    model.scrolled = 0;
    model.pen = ModelCell{0, -1, -1, false, false};
    model.cursorShown = true;
    model.cursorShape = -1;
    model.autowrap = true;
    model.saved = false;
    model.savedRow = model.savedColumn = -1;
    model.savedPen = model.pen;
    model.savedAutowrap = true;
    model.syncDepth = 0;
    model.unexpected.clear();
    termModelClearCounts(model);
}

void termModelClearCounts(TerminalModel &model)
{
    model.syncBegins = 0;
    model.glyphsWritten = model.glyphsWhileShown = model.glyphsOutsideSync = 0;
}

void termModelApply(TerminalModel &model, const std::string &bytes)
{
    size_t at = 0;
    while (at < bytes.size()) {
        unsigned char b = static_cast<unsigned char>(bytes[at]);
        if (b == 0x1B) {
            size_t start = at;
            if (at + 1 < bytes.size() && bytes[at + 1] == '[') {
                at = readCsi(model, bytes, at + 2, start);
            } else if (at + 1 < bytes.size() && bytes[at + 1] == 'M') {
                reverseIndex(model);
                at += 2;
            } else if (at + 1 < bytes.size() && (bytes[at + 1] == '7' || bytes[at + 1] == '8')) {
                if (bytes[at + 1] == '7')
                    saveCursor(model);
                else
                    restoreCursor(model);
                at += 2;
            } else {
                note(model, "escape " + hexOf(bytes.substr(at, 2)));
                at += 2;
            }
            continue;
        }
        if (b == '\r' || b == '\n' || b == '\b') {
            if (b == '\n')
                lineFeed(model);
            else if (b == '\b' && model.column >= 0)
                model.column = model.column > 0 ? model.column - 1 : 0;
            else if (b == '\b')
                note(model, "backspace where the column is not known");
            else if (model.row >= 0)
                model.column = 0;
            else
                note(model, "carriage return where the row is not known");
            at++;
            continue;
        }
        if (b < 0x20 || b == 0x7F) {
            note(model, "control byte " + hexOf(bytes.substr(at, 1)));
            at++;
            continue;
        }
        uint32_t glyph;
        size_t next = readUtf8(bytes, at, glyph);
        if (glyph == 0)
            note(model, "broken UTF-8 " + hexOf(bytes.substr(at, next - at)));
        else
            putGlyph(model, glyph);
        at = next;
    }
}

std::string termModelDifferences(const TerminalModel &model, const Cell (*cells)[screenColumns], bool monochrome)
{
    if (model.rows != screenRows || model.columns != screenColumns)
        return "a model of " + std::to_string(model.columns) + " x " + std::to_string(model.rows) +
               " compared with the cells\n";
    std::string report;
    int shown = 0;
    for (int row = 0; row < screenRows; row++)
        for (int column = 0; column < screenColumns; column++) {
            ModelCell want = expectedCell(cells[row][column], monochrome);
            const ModelCell &got = model.cells[row][column];
            if (modelCellsLookSame(want, got))
                continue;
            if (shown++ < 10)
                report += "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) + ": want " +
                          describeCell(want) + ", shows " + describeCell(got) + "\n";
        }
    if (shown > 10)
        report += "... " + std::to_string(shown - 10) + " more\n";
    return report;
}

long leastFlushBytes(const TerminalModel &before, const TerminalModel &after)
{
    long total = 0;
    int row = before.row, column = before.column;
    for (int r = 0; r < after.rows; r++) {
        for (int c = 0; c < after.columns; c++) {
            if (modelCellsLookSame(before.cells[r][c], after.cells[r][c]))
                continue;
            if (r != row || c != column) {
                long move = moveBytes(row, column, r, c);
                if (r == row && c > column) {
                    long gap = 0;
                    for (int g = column; g < c; g++)
                        gap += utf8Bytes(after.cells[r][g].glyph);
                    move = gap < move ? gap : move;
                }
                total += move;
            }
            total += utf8Bytes(after.cells[r][c].glyph);
            row = r;
            column = c + 1 < after.columns ? c + 1 : c; // autowrap off: the last column holds it
        }
    }
    if (row != after.row || column != after.column) {
        // ESC 8 where the cursor ends where it was saved before the flush.
        long move = moveBytes(row, column, after.row, after.column);
        bool restored = before.saved && before.savedRow == after.row && before.savedColumn == after.column;
        total += restored && move > 2 ? 2 : move;
    }
    return total;
}
