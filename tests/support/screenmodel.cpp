// screenmodel: a small model of a terminal for the benchmarks and the scroll tests.
#include "tests/support/screenmodel.h"

#include <cstdlib>
#include <vector>

namespace {

ScreenCell blank()
{
    return ScreenCell{" ", 0, 0, 0};
}

// A blank that an erase, an insert, a delete or a scroll brings in: the background in
// effect, the default foreground.
ScreenCell erased(const ScreenModel &m)
{
    return ScreenCell{" ", 0, m.pen.background, 0};
}

void clearRow(ScreenModel &m, int row)
{
    for (ScreenCell &cell : m.cells[row])
        cell = erased(m);
}

void clearAll(ScreenModel &m)
{
    for (int row = 0; row < m.rows; row++)
        clearRow(m, row);
}

// Line feed: down one row, or the region moves up one at its bottom.
void lineFeed(ScreenModel &m)
{
    if (m.row != m.bottom) {
        if (m.row < m.rows - 1)
            m.row++;
        return;
    }
    for (int row = m.top; row < m.bottom; row++)
        m.cells[row] = m.cells[row + 1];
    clearRow(m, m.bottom);
    m.scrolled++;
}

// Reverse index: up one row, or the region moves down one at its top.
void reverseIndex(ScreenModel &m)
{
    if (m.row != m.top) {
        if (m.row > 0)
            m.row--;
        return;
    }
    for (int row = m.bottom; row > m.top; row--)
        m.cells[row] = m.cells[row - 1];
    clearRow(m, m.top);
    m.scrolled--;
}

// ICH and DCH: cells inserted or deleted at the cursor, the rest of the row moving
// right (off the screen) or left (blanks coming in at the end); the cursor stays.
void editCells(ScreenModel &m, int count, bool insert)
{
    if (m.row < 0 || m.row >= m.rows || m.column < 0 || m.column >= m.columns)
        return;
    std::vector<ScreenCell> &cells = m.cells[m.row];
    if (count > m.columns - m.column)
        count = m.columns - m.column;
    if (insert) {
        cells.insert(cells.begin() + m.column, static_cast<size_t>(count), erased(m));
        cells.resize(static_cast<size_t>(m.columns));
    } else {
        cells.erase(cells.begin() + m.column, cells.begin() + m.column + count);
        cells.resize(static_cast<size_t>(m.columns), erased(m));
    }
}

void applySgr(ScreenModel &m, const std::vector<int> &parameters)
{
    if (parameters.empty()) {
        m.pen = blank();
        return;
    }
    for (int p : parameters) {
        if (p == 0)
            m.pen = blank();
        else if (p == 1)
            m.pen.flags |= 1;
        else if (p == 7)
            m.pen.flags |= 2;
        else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97) || p == 39)
            m.pen.foreground = p == 39 ? 0 : p;
        else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107) || p == 49)
            m.pen.background = p == 49 ? 0 : p;
    }
}

int parameter(const std::vector<int> &parameters, size_t index, int fallback)
{
    return index < parameters.size() && parameters[index] > 0 ? parameters[index] : fallback;
}

void applyCsi(ScreenModel &m, const std::string &body, char final)
{
    if (!body.empty() && (body[0] == '?' || body[0] == '>'))
        return; // modes: synchronized output, cursor, screens, mouse
    std::vector<int> parameters;
    size_t at = 0;
    while (at < body.size()) {
        size_t end = body.find(';', at);
        if (end == std::string::npos)
            end = body.size();
        parameters.push_back(atoi(body.substr(at, end - at).c_str()));
        at = end + 1;
    }
    if (final == 'H') {
        m.row = parameter(parameters, 0, 1) - 1;
        m.column = parameter(parameters, 1, 1) - 1;
    } else if (final == 'G') {
        m.column = parameter(parameters, 0, 1) - 1;
    } else if (final == 'd') {
        m.row = parameter(parameters, 0, 1) - 1;
    } else if (final == '@' || final == 'P') {
        editCells(m, parameter(parameters, 0, 1), final == '@');
    } else if (final == 'J' && parameter(parameters, 0, 0) == 2) {
        clearAll(m);
    } else if (final == 'm') {
        applySgr(m, parameters);
    } else if (final == 'r') {
        m.top = parameter(parameters, 0, 1) - 1;
        m.bottom = parameter(parameters, 1, m.rows) - 1;
        m.row = 0;
        m.column = 0;
    }
}

void putGlyph(ScreenModel &m, const std::string &glyph)
{
    if (m.row >= 0 && m.row < m.rows && m.column >= 0 && m.column < m.columns) {
        m.cells[m.row][m.column] = m.pen;
        m.cells[m.row][m.column].glyph = glyph;
    }
    if (m.column < m.columns - 1)
        m.column++;
}

size_t utf8Length(unsigned char lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

int digits(int n)
{
    return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// The cheapest move the flush makes from (fromRow, fromColumn) to (row, column): CR
// to the first column of the row, BS a few columns left, LF to the next row in the same column, CR LF to the
// first column of the next row, CHA along the row, VPA up or down the column, CUP
// (the column left out for the first).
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

void modelReset(ScreenModel &model, int rows, int columns)
{
    model.rows = rows;
    model.columns = columns;
    model.pen = blank();
    model.cells.assign(static_cast<size_t>(rows), std::vector<ScreenCell>(static_cast<size_t>(columns), blank()));
    model.row = 0;
    model.column = 0;
    model.top = 0;
    model.bottom = rows - 1;
    model.scrolled = 0;
    model.pen = blank();
}

void modelApply(ScreenModel &m, const std::string &bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            size_t j = i + 2;
            while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7E))
                j++;
            if (j < bytes.size())
                applyCsi(m, bytes.substr(i + 2, j - i - 2), bytes[j]);
            i = j + 1;
        } else if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
            reverseIndex(m);
            i += 2;
        } else if (b == 0x1b) {
            i += 2;
        } else if (b == '\n') {
            lineFeed(m);
            i++;
        } else if (b == '\r') {
            m.column = 0;
            i++;
        } else if (b == '\b') {
            m.column = m.column > 0 ? m.column - 1 : 0;
            i++;
        } else if (b < 0x20) {
            i++;
        } else {
            size_t length = utf8Length(b);
            putGlyph(m, bytes.substr(i, length));
            i += length;
        }
    }
}

bool sameScreenCell(const ScreenCell &a, const ScreenCell &b)
{
    return a.glyph == b.glyph && a.foreground == b.foreground && a.background == b.background &&
           a.flags == b.flags;
}

long leastFlushBytes(const ScreenModel &before, const ScreenModel &after)
{
    long total = 0;
    int row = before.row, column = before.column;
    for (int r = 0; r < after.rows; r++) {
        for (int c = 0; c < after.columns; c++) {
            if (sameScreenCell(before.cells[r][c], after.cells[r][c]))
                continue;
            if (r != row || c != column) {
                long move = moveBytes(row, column, r, c);
                if (r == row && c > column) {
                    long gap = 0;
                    for (int g = column; g < c; g++)
                        gap += static_cast<long>(after.cells[r][g].glyph.size());
                    move = gap < move ? gap : move;
                }
                total += move;
            }
            total += static_cast<long>(after.cells[r][c].glyph.size());
            row = r;
            column = c + 1 < after.columns ? c + 1 : c; // autowrap off: the last column holds it
        }
    }
    if (row != after.row || column != after.column)
        total += moveBytes(row, column, after.row, after.column);
    return total;
}
