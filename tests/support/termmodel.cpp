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
    if (model.column < screenColumns - 1)
        model.column++;
    else
        model.row = model.column = -1; // terminals differ about where the cursor stays
}

// A blank as erasing and scrolling leave it: in the pen's colours.
ModelCell blankCell(const TerminalModel &model)
{
    return ModelCell{' ', model.pen.foreground, model.pen.background, false, false};
}

// The region's rows from `from` to `to` (inclusive) move one row towards `from`,
// and row `to` is blank.
void shiftRows(TerminalModel &model, int from, int to)
{
    int step = from < to ? 1 : -1;
    for (int row = from; row != to; row += step)
        for (int column = 0; column < screenColumns; column++)
            model.cells[row][column] = model.cells[row + step][column];
    for (ModelCell &cell : model.cells[to])
        cell = blankCell(model);
}

// Line feed: down one row, or at the region's bottom its rows move up one.
void lineFeed(TerminalModel &model)
{
    if (model.row < 0) {
        note(model, "line feed where the cursor is not known");
        return;
    }
    if (model.row == model.bottom)
        shiftRows(model, model.top, model.bottom);
    else if (model.row < screenRows - 1)
        model.row++;
}

// Reverse index: up one row, or at the region's top its rows move down one.
void reverseIndex(TerminalModel &model)
{
    if (model.row < 0) {
        note(model, "reverse index where the cursor is not known");
        return;
    }
    if (model.row == model.top)
        shiftRows(model, model.bottom, model.top);
    else if (model.row > 0)
        model.row--;
}

void setScrollRegion(TerminalModel &model, int top, int bottom, const std::string &sequence)
{
    if (top >= bottom || bottom >= screenRows) {
        note(model, "scroll region " + hexOf(sequence));
        return;
    }
    model.top = top;
    model.bottom = bottom;
    model.row = model.column = 0;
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
        if (model.row >= screenRows)
            model.row = screenRows - 1;
        if (model.column >= screenColumns)
            model.column = screenColumns - 1;
    } else if (!privateMarker && intermediate == 0 && final == 'J' && param(0, 0) == 2) {
        for (auto &row : model.cells)
            for (ModelCell &cell : row)
                cell = blankCell(model);
    } else if (!privateMarker && intermediate == 0 && final == 'r') {
        setScrollRegion(model, param(0, 1) - 1, param(1, screenRows) - 1, sequence);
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
// numbers and ';' (after a leading '?') make a sequence the model does not know.
size_t readCsi(TerminalModel &model, const std::string &bytes, size_t at, size_t start)
{
    bool privateMarker = at < bytes.size() && bytes[at] == '?';
    if (privateMarker)
        at++;
    std::vector<int> params;
    bool inParam = false, unknownParams = false;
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
            unknownParams = true;
        }
    }
    char intermediate = 0;
    for (; at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F; at++)
        intermediate = intermediate == 0 ? bytes[at] : 1; // more than one: no sequence the model knows
    if (at >= bytes.size() || bytes[at] < 0x40 || bytes[at] > 0x7E) {
        note(model, "broken sequence " + hexOf(bytes.substr(start, at - start)));
        return at;
    }
    char final = bytes[at++];
    if (unknownParams)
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

// An absolute move as the flush writes it (the column left out for the first).
long moveBytes(int row, int column)
{
    return column == 0 ? 3 + digits(row + 1) : 4 + digits(row + 1) + digits(column + 1);
}

} // namespace

bool sameModelCell(const ModelCell &a, const ModelCell &b)
{
    return a.glyph == b.glyph && a.foreground == b.foreground && a.background == b.background &&
           a.bold == b.bold && a.reverse == b.reverse;
}

void termModelReset(TerminalModel &model)
{
    for (auto &row : model.cells)
        for (ModelCell &cell : row)
            cell = ModelCell{unknownGlyph, -1, -1, false, false};
    model.row = model.column = -1;
    model.pen = ModelCell{0, -1, -1, false, false};
    model.cursorShown = true;
    model.cursorShape = -1;
    model.autowrap = true;
    model.top = 0;
    model.bottom = screenRows - 1;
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
            } else {
                note(model, "escape " + hexOf(bytes.substr(at, 2)));
                at += 2;
            }
            continue;
        }
        if (b == '\n') {
            lineFeed(model);
            at++;
            continue;
        }
        if (b == '\r') {
            if (model.row >= 0)
                model.column = 0;
            else
                note(model, "carriage return where the cursor is not known");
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
    std::string report;
    int shown = 0;
    for (int row = 0; row < screenRows; row++)
        for (int column = 0; column < screenColumns; column++) {
            ModelCell want = expectedCell(cells[row][column], monochrome);
            const ModelCell &got = model.cells[row][column];
            if (sameModelCell(want, got))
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
    for (int r = 0; r < screenRows; r++) {
        for (int c = 0; c < screenColumns; c++) {
            if (sameModelCell(before.cells[r][c], after.cells[r][c]))
                continue;
            if (r != row || c != column) {
                long move = moveBytes(r, c);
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
            column = c + 1;
        }
    }
    if (row != after.row || column != after.column)
        total += moveBytes(after.row, after.column);
    return total;
}
