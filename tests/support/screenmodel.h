// screenmodel: a small model of a terminal of any size, enough for what velmar sends
// (absolute moves, CHA, VPA, CR, BS and LF, SGR, UTF-8 text, scroll regions with line feed and
// reverse index, inserting and deleting cells, erasing the screen). Tests apply two
// flushes to two models and compare what they show; the benchmarks tell from it which
// cells a flush changed and what the least it could have sent is.
#pragma once

#include <string>
#include <vector>

struct ScreenCell {
    std::string glyph;   // the UTF-8 text of the cell
    int foreground;      // SGR colour code in effect when it was written (0: default)
    int background;
    int flags;           // 1 bold, 2 reverse
};

struct ScreenModel {
    int rows;
    int columns;
    std::vector<std::vector<ScreenCell>> cells; // rows x columns
    int row;             // cursor, 0-based
    int column;
    int top;             // scroll region, 0-based inclusive
    int bottom;
    int scrolled;        // lines the region has moved so far: up (a line feed at its
                         // bottom) counts +1, down (a reverse index at its top) -1
    ScreenCell pen;       // the attributes new text gets
};

// A blank screen of rows x columns, the cursor at the top-left, no scroll region.
void modelReset(ScreenModel &model, int rows = 25, int columns = 80);
// Applies what the program sent.
void modelApply(ScreenModel &model, const std::string &bytes);
bool sameScreenCell(const ScreenCell &a, const ScreenCell &b);

// The least a flush from `before` to `after` must send under the flush's own rules:
// the glyph bytes of every changed cell, and for each run of changed cells the cheaper
// of the cheapest move (CR, BS, LF, CR LF, CHA, VPA or CUP) and sending the unchanged cells between
// again, then the move that puts the cursor where `after` has it. Attribute changes
// are not counted.
long leastFlushBytes(const ScreenModel &before, const ScreenModel &after);
