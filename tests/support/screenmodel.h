// screenmodel: a small model of an 80 x 25 terminal, enough for what velmar sends
// (absolute moves, SGR, UTF-8 text, scroll regions with line feed and reverse index,
// erasing the screen). Tests apply two flushes to two models and compare what they
// show; the benchmarks tell from it which cells a flush changed and what the least
// it could have sent is.
#pragma once

#include <string>

const int modelRows = 25;
const int modelColumns = 80;

struct ScreenCell {
    std::string glyph;   // the UTF-8 text of the cell
    int foreground;      // SGR colour code in effect when it was written (0: default)
    int background;
    int flags;           // 1 bold, 2 reverse
};

struct ScreenModel {
    ScreenCell cells[modelRows][modelColumns];
    int row;             // cursor, 0-based
    int column;
    int top;             // scroll region, 0-based inclusive
    int bottom;
    ScreenCell pen;       // the attributes new text gets
};

void modelReset(ScreenModel &model);
// Applies what the program sent.
void modelApply(ScreenModel &model, const std::string &bytes);
bool sameScreenCell(const ScreenCell &a, const ScreenCell &b);

// The least a flush from `before` to `after` must send under the flush's own rules:
// the glyph bytes of every changed cell, and for each run of changed cells the cheaper
// of an absolute move and sending the unchanged cells between again, then the move
// that puts the cursor where `after` has it. Attribute changes are not counted.
long leastFlushBytes(const ScreenModel &before, const ScreenModel &after);
