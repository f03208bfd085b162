// termmodel: the model of a terminal for the tests of the flush and the benchmarks.
// It applies the bytes platform/termout builds (or a whole program's output) to a
// grid of glyphs and colours (80 x 25 unless given), so that a test compares what a
// terminal would show with the cell buffer, or with what another flush shows,
// instead of comparing bytes; the benchmarks tell from it which cells a flush changed
// and what the least it could have sent is. The model is strict: a byte or sequence
// it does not know, a glyph written where the cursor position is not known and a
// broken UTF-8 sequence are recorded in `unexpected`; a control sequence it does not
// know is still read whole, so that what follows it is read as it is meant.
//
// Known: UTF-8 text; CR, BS, LF (down a row, scrolling the region at its bottom row),
// ESC M (up a row, scrolling the region down at its top row); ESC 7 and ESC 8 (save
// and restore the cursor's position and the SGR colours and flags; a restore with no
// save before it, or with autowrap changed since the save, which terminals treat
// differently, is not known); CSI row;col H; CSI col
// G; CSI row d; CSI K and CSI 0 K (erase to the end of the row) and CSI n X (erase n
// cells, not past the row's end), the cursor staying; CSI n @ and CSI n P (insert and
// delete cells at the cursor, the rest of the row moving, the cursor staying; a count
// that covers the whole rest of the row, which terminals treat differently, is not
// known); CSI top;bottom r (the scroll region, the cursor to the top-left); CSI 2 J;
// SGR 0, 1, 7, 22, 27, 30-37, 39, 40-47, 49, 90-97, 100-107; CSI ? 2026 h/l
// (synchronized output), ? 25 h/l (cursor shown), ? 7 h/l (autowrap); CSI n SP q
// (cursor shape); CSI ? n c (the Linux console's cursor shape).
//
// A glyph in the last column leaves the cursor there when autowrap is off; when it is
// on the row stays known and the column does not (terminals differ: most wrap at the
// next glyph). Blanks that an erase, an insert, a delete or a scroll brings in take
// the background in effect (unknown while it is) and the default foreground, as tmux
// gives them (xterm gives them the foreground in effect too, a terminal without bce
// the default background; tmux leaves some old glyphs where ICH inserts more cells
// than it moves, and does not always give the rows a scroll brings in the background
// in effect), so a flush that trusts their colours where they may differ, or their
// glyphs, is caught. A blank shows no foreground: the comparisons with the cells take
// blanks of one background (without reverse video) as alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"

// One cell as the terminal shows it: a code point and the SGR colours and flags.
struct ModelCell {
    uint32_t glyph;
    int foreground; // SGR code: 30-37, 90-97, 39 default; -1 not known
    int background; // SGR code: 40-47, 100-107, 49 default; -1 not known
    bool bold;
    bool reverse;
};

struct TerminalModel {
    int rows, columns;        // its size
    std::vector<std::vector<ModelCell>> cells; // rows x columns
    int row, column;          // 0-based cursor; -1 when not known
    int top, bottom;          // the scroll region, 0-based and inclusive
    int scrolled;             // lines the region has moved so far: up (a line feed at its
                              // bottom) counts +1, down (a reverse index at its top) -1
    ModelCell pen;            // colours and flags that the next glyph gets (glyph unused)
    bool saved;               // ESC 7 saved the cursor: where, with which pen and autowrap
    int savedRow, savedColumn;
    ModelCell savedPen;
    bool savedAutowrap;
    bool cursorShown;
    int cursorShape;          // parameter of the last cursor-shape sequence, -1 none
    bool autowrap;
    int syncDepth;            // synchronized-output begins not yet ended
    int syncBegins;           // synchronized-output begins so far
    int glyphsWritten;        // glyphs written so far
    int glyphsWhileShown;     // of them, written while the cursor was shown
    int glyphsOutsideSync;    // of them, written outside synchronized output
    std::string unexpected;   // what the model did not understand, one item a line
};

// A terminal of rows x columns whose screen is not known (every cell U+FFFD in
// unknown colours), the cursor shown at an unknown place, no SGR known, autowrap on,
// no scroll region, no cursor saved.
void termModelReset(TerminalModel &model, int rows = screenRows, int columns = screenColumns);
// Applies the bytes as the terminal would.
void termModelApply(TerminalModel &model, const std::string &bytes);
// Clears the counts of glyphs and synchronized output (before the next flush).
void termModelClearCounts(TerminalModel &model);
// The cells where the model (of 80 x 25) does not look as `cells` should, one line
// each (at most ten), "" when it shows them all. Colour: an attribute's foreground
// and background in ANSI order, bright ones as 90-97 and 100-107; monochrome:
// default colours, bold for foreground bit 3, reverse for background 7.
std::string termModelDifferences(const TerminalModel &model, const Cell (*cells)[screenColumns], bool monochrome);
// The two cells are the same: glyph, colours and flags.
bool sameModelCell(const ModelCell &a, const ModelCell &b);
// The two cells look the same: the same, or both blanks without reverse video on the
// same known background (a blank shows no foreground, nor bold).
bool modelCellsLookSame(const ModelCell &a, const ModelCell &b);

// The least a flush from `before` to `after` must send by sending cells: the glyph
// bytes (UTF-8) of every changed cell (one that looks the same is not), and for each
// run of changed cells the cheaper of the cheapest move (CR, BS, LF, CR LF, CHA, VPA
// or CUP) and sending the unchanged cells between again, then the move that puts the
// cursor where `after` has it (ESC 8 where `before` has it saved there). Attribute
// changes are not counted, nor is an erase (which can send less for a run of blanks).
long leastFlushBytes(const TerminalModel &before, const TerminalModel &after);
