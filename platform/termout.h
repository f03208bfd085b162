// termout: what goes to the terminal, built as text and never written here.
//
// Attributes become SGR sequences (PC colour order to ANSI order, bright foreground
// as 90-97, bright background as 100-107; the monochrome set shows only reverse video
// and bold). The flush compares the cell buffer with what the terminal shows and
// builds one string that brings the terminal up to date: synchronized output around
// it, the cursor hidden meanwhile, changed runs of cells of one attribute as one
// string, a move only where the cursor is not already in place, SGR only when the
// attribute changes, and the cursor put back as wanted. Glyphs go out as UTF-8 through
// the code page 437 table, so no control byte of the text ever reaches the terminal.
//
// Moves are the cheapest of CR (the first column of the same row), CR LF (the first
// column of the next row, above the scroll region's bottom), CHA (another column of
// the same row) and CUP, each of which sets the column absolutely, so a glyph that a
// terminal draws two columns wide misplaces nothing after the next move; and of LF
// and VPA, which keep the column, and BS (a few columns left), where the column is
// known without counting glyphs. The
// backend turns autowrap off before the first flush, so a glyph in the last column
// leaves the cursor there, whatever width the terminal gave the glyphs before it.
//
// Where part of a row only moved sideways (a character typed in insert mode, Delete,
// Backspace, a line scrolled sideways), the terminal moves it itself: ICH (CSI n @)
// or DCH (CSI n P) at the edit, and the opposite one where the moved part ends, so
// that what stands right of it (the scroll bar) stays in place, when that costs less
// than sending the cells again. The blanks these bring in are sent again (terminals
// differ about their colours) unless the terminal erases with the background colour.
// The flush also tries the row of the wanted cursor last, and keeps whichever order
// costs less.
//
// On a terminal whose terminfo entry saves and restores the cursor as ESC 7 and ESC 8
// (DECSC, DECRC), the flush saves it where its output passes the wanted cursor at an
// exact column, and ends with ESC 8 (2 bytes) where that costs no more than the move
// back. ESC 8 also brings back the attribute saved with the position, so the pen
// holds that one afterwards. A save stays known for later flushes (a Delete's cursor
// does not move) until the terminal is forgotten; nothing the flush sends between the
// two changes what ESC 7 saves besides the position and the attribute (the character
// set is never switched, autowrap stays off).
//
// Blanks of one attribute are erased into place where that costs less than sending
// them: EL (CSI K) to the end of the row when what it erases beyond them is sent
// anyway (the scroll bar's cell of a new row), ECH (CSI n X) for a count of cells. In
// colour only on a terminal whose terminfo entry has bce (xterm, VTE, rxvt, the Linux
// console; not screen or tmux, whose entries lack it): another fills erased cells with
// its default background. In monochrome, EL also where a blank has the default look,
// which needs no background.
//
// The flush of the terminal backend (buildChangedFlush) looks only at the rows the
// buffer says changed. When the buffer's scrolls explain the moved rows for less than
// sending them again, it scrolls the terminal itself: a scroll region over the rows,
// line feeds at the region's bottom or reverse index at its top, the region reset;
// then only the cells that still differ go (in monochrome the default colours are set
// first, so the new rows are blanks of the look of attribute 07 and need not be sent;
// on a terminal with bce the colours of most of the new rows' blanks, which then
// need not be sent either).
// A flush small enough to reach the terminal in one piece goes without the
// synchronized output and the hidden cursor, which only guard against a half-drawn
// screen being seen.
#pragma once

#include <string>

#include "platform/cellbuffer.h"
#include "platform/console.h"

// Cursor shapes as the terminal knows them.
enum CursorLook : int {
    cursorLookUnknown = 0,
    cursorLookBlock = 1,
    cursorLookUnderline = 2,
};

// The attribute in effect once SGR 0 set the terminal's default colours.
const int attributeDefault = -2;

// The terminal's cursor and what it writes with, as far as they are known.
struct TerminalPen {
    int attribute;    // the attribute whose SGR is in effect, -1 when not known,
                      // attributeDefault after SGR 0
    int row;          // cursor position, -1 when not known
    int column;
    bool columnExact; // the column is known without counting glyphs: a move set it,
                      // or a glyph in the last column left the cursor there
    int regionBottom; // the last row of the scroll region in effect
    int regionTop;    // its first row (a region set by a scroll stays set until a
                      // scroll wants another one, or everything is sent again)
    int savedRow;     // where ESC 7 saved the cursor, in an exact column; -1 when no
    int savedColumn;  // save is known
    int savedAttribute; // the attribute saved with it, which ESC 8 brings back too
    int wantedRow;    // while a flush is built: where it leaves the cursor, -1 when it
    int wantedColumn; // saves none (a hidden cursor, a terminal without ESC 7 and ESC 8)
    bool savedNow;    // the flush being built saved the cursor
};

// What the terminal shows, as far as it is known.
struct TerminalShows {
    int rows = screenRows;       // the terminal's size
    int columns = screenColumns;
    Cell cells[maxScreenRows][maxScreenColumns]; // the cells last sent
    bool cellsKnown;    // false: the next flush clears the screen and sends every cell
    bool rowKnown[maxScreenRows]; // false: the row shows the blanks a scroll brought in,
                               // and all of its cells go again
    TerminalPen pen;
    bool cursorVisible; // as last set (a hidden cursor is assumed when not known)
    int cursorLook;     // CursorLook last set
    bool backgroundErase = false; // the terminal erases with the background colour in
                                  // effect (its terminfo entry has bce)
    bool saveRestore = false;     // the terminal saves and restores the cursor with
                                  // ESC 7 and ESC 8 (its terminfo entry's sc and rc)
};

// The cursor the program wants to be seen after a flush.
struct CursorWanted {
    int row;
    int column;
    bool visible;
    int look; // CursorLook
};

// Forgets what the terminal shows, so that the next flush sends everything.
void forgetTerminalShows(TerminalShows &shows);
// A terminal of a new size (kept within 1 to the largest screen), whose cells are
// not known.
void sizeTerminalShows(TerminalShows &shows, int rows, int columns);
// The SGR sequence of a PC attribute byte.
std::string sgrForAttribute(unsigned char attribute, bool monochrome);
// The shortest SGR from attribute `from` (-1: unknown; attributeDefault: the default
// colours) to `to`: in colour only the foreground or background that differs, both
// colours without a reset from the default ones; the full form otherwise.
std::string sgrForChange(int from, unsigned char to, bool monochrome);
// The sequence of a cursor shape (DECSCUSR, or the Linux console's own form).
std::string cursorLookSequence(int look, bool linuxConsole);
// The sequence that gives the cursor its default shape back.
std::string cursorDefaultSequence(bool linuxConsole);
// Appends an absolute move to a 0-based row and column.
void appendMove(std::string &out, int row, int column);
// Builds the one string that brings the terminal from `shows` to `cells` and
// `cursor`, and records the result in `shows`. Empty when nothing changed. Every row
// is compared, and cells go inside synchronized output with the cursor hidden. The
// cells are rows of 80 (a terminal of the standard size) or rows of a cell buffer;
// the terminal's size (`shows`) says how many of them are used.
std::string buildFlush(TerminalShows &shows, const Cell (*cells)[screenColumns], const CursorWanted &cursor,
                       bool monochrome, bool linuxConsole);
std::string buildFlush(TerminalShows &shows, const Cell (*cells)[maxScreenColumns], const CursorWanted &cursor,
                       bool monochrome, bool linuxConsole);
// The largest flush that goes without synchronized output and the hidden cursor: a
// write this small reaches the terminal in one read, so no half of it is ever shown.
const size_t unwrappedFlushMax = 512;
// The same for the rows `changes` names only, repeating its scroll on the terminal
// where that costs less; a flush of at most unwrappedFlushMax bytes of cells and
// moves goes unwrapped.
std::string buildChangedFlush(TerminalShows &shows, const Cell (*cells)[screenColumns],
                              const BufferChanges &changes, const CursorWanted &cursor, bool monochrome,
                              bool linuxConsole);
std::string buildChangedFlush(TerminalShows &shows, const Cell (*cells)[maxScreenColumns],
                              const BufferChanges &changes, const CursorWanted &cursor, bool monochrome,
                              bool linuxConsole);
// True when a terminal of this TERM (or NO_COLOR) shows no colours: TERM unset, dumb,
// vt100 or vt220, or NO_COLOR set to a non-empty value.
bool terminalLacksColours(const char *term, const char *noColor);
