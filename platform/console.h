// console: the screen, keyboard, mouse, clock and sound services of the platform.
//
// The editor's screen, keyboard and mouse services are built on these calls alone;
// nothing above them talks to the terminal. Rows and columns are 0-based here
// (row 0..24, column 0..79 at the standard size); the editor's own services add the
// 1-based convention on top.
//
// The screen calls (vio*) write one cell buffer of the terminal's size, `screenBuffer` of
// cellbuffer, shared by both backends. Everything else is implemented by one of two
// backends chosen at link time: `terminal` (a real tty) and `virtual` (memory only,
// for tests and benchmarks; its extra hooks are in virtual.h). The terminal backend
// sends the cells that changed when the program is about to wait (conYield,
// sysPause, kbdWait) or asks for it (conFlush).
#pragma once

#include <csignal>
#include <cstdint>

// The standard screen: 25 rows of 80 columns. A terminal of this size shows every
// screen at its standard positions; the virtual console starts at it.
const int screenRows = 25;
const int screenColumns = 80;
// The smallest screen the editor runs on: a smaller terminal shows a notice instead.
const int minimumScreenRows = 24;
const int minimumScreenColumns = 80;
// The largest screen the buffer holds: a larger terminal shows it in its top-left part.
const int maxScreenRows = 128;
const int maxScreenColumns = 320;

// One screen cell: a code page 437 character byte and a PC attribute byte.
struct Cell {
    unsigned char ch;
    unsigned char attr;
};

// A keystroke in the PC convention: scan code and character (0 for command keys).
struct KeyEvent {
    unsigned char scanCode;
    unsigned char charCode;
};

// Mouse event kinds as queued by the backends.
enum MouseKind : int {
    mouseRelease = 0,   // an event without a button (release)
    mouseLeftDown = 1,  // first button pressed
    mouseRightDown = 2, // second button pressed
    mouseWheelUp = 3,
    mouseWheelDown = 4,
};

struct MouseEvent {
    int kind;            // MouseKind
    int row;             // 0-based
    int column;          // 0-based
    uint32_t time;       // milliseconds, as sysMilliseconds
};

// ---- life of the console -------------------------------------------------------

// True when standard input and standard output are both a terminal, which the
// editor needs for its screen and keys (the virtual backend: always true).
bool conHasTerminal();
// Takes the keyboard before the screen: the terminal's input goes raw (Ctrl+C, Ctrl+\,
// Ctrl+S, Ctrl+Q and Ctrl+Z are keys and raise no signal, nothing echoes) while output
// is still processed, so the lines printed before conStart come out as ordinary
// lines. conStart completes the take-over; conEnd and every way out give the
// keyboard back. Does nothing when standard input or output is no terminal.
void conTakeKeyboard();
// Takes over the terminal: raw mode, alternate screen, autowrap off, cursor hidden
// during flushes, fatal-signal restore installed. `monochrome` asks for the
// monochrome rendering (reverse video / bold only). Returns false when standard
// input or output is not a terminal (the virtual backend always succeeds).
bool conStart(bool monochrome);
// Gives the terminal back exactly as found (mouse off, alternate screen left, cursor
// shown and its shape reset, autowrap on, termios restored). Safe to call twice.
void conEnd();
// Hands the terminal to a child program and takes it back afterwards (input left by
// the child is thrown away, the whole buffer is sent again). The calls nest: only the
// outermost pair gives the terminal away and takes it back, so a caller can keep the
// terminal handed over around a child and a wait for a key under its output (kbdWait
// then reads one key from the terminal as the child left it).
void conHandOver();
void conTakeBack();
// Runs a program found by the command search (see process.h) on the terminal: hands
// the terminal over, starts and waits, takes the terminal back. Returns the child's
// exit code as procRunAndWait does (-1 when it cannot be started).
int conRunProgram(const char *program, const char *arguments);
// Runs a command line through the command processor the same way.
int conRunCommand(const char *commandLine);
// True when the terminal cannot show colours (TERM dumb, vt100, vt220, or NO_COLOR).
bool conTerminalIsMonochrome();
// True on the Linux console (TERM=linux).
bool conIsLinuxConsole();
// Sends the buffer to the terminal now (only the cells that changed).
void conFlush();
// Gives up the processor: flushes, then waits for input (keys, mouse, resize) and
// decodes what arrived into the key and mouse queues. The terminal backend waits until
// something comes (or a begun key sequence's time is up), and for at most
// `milliseconds` only while a mouse button is held; the virtual one lets its clock
// run on by `milliseconds` when nothing is queued.
void conYield(int milliseconds);

// ---- screen (cell buffer) ------------------------------------------------------

// The screen's size in rows and columns. When it changes (a resize that leaves at
// least the minimum), the screen is blank and the keyboard gives the resize key once
// (keycodes.h).
void vioGetSize(int &rows, int &columns);
// How many times the screen has taken a new size, and so been blanked: a size that
// comes back to the one before between two looks still counts.
unsigned vioSizeChanges();

// All writes are clipped to the screen; none wraps to the next row.
void vioWriteCells(int row, int column, const Cell *cells, int count);
void vioWriteText(int row, int column, const unsigned char *text, int count, unsigned char attr);
void vioWriteAttributes(int row, int column, int count, unsigned char attr);
void vioFillCells(int row, int column, int count, Cell cell);
void vioReadCells(int row, int column, Cell *cells, int count);
// Scrolls the rectangle by `lines` rows, up when `up`, else down; freed rows get `fill`.
void vioScroll(int top, int left, int bottom, int right, int lines, bool up, Cell fill);

void vioSetCursorPosition(int row, int column);
void vioGetCursorPosition(int &row, int &column);
// Cursor shape in scan lines of the cell; a shape starting at line 0 is a block.
void vioSetCursorShape(int start, int end);
void vioGetCursorShape(int &start, int &end);
void vioSetCursorVisible(bool visible);
bool vioCursorVisible();

// Display adapter the editor asks about: 3 (VGA) in colour, 0 (monochrome) otherwise.
int vioAdapterType();
// Mode type bits of the current mode: 1 (colour text) or 0 (monochrome text).
int vioModeType();

// ---- keyboard ------------------------------------------------------------------

// True when a keystroke is queued (copied into `key` without removing it).
bool kbdPeek(KeyEvent &key);
// Takes a queued keystroke; false (and key 0,0) when none is queued. Never waits.
bool kbdRead(KeyEvent &key);
// Waits for a keystroke and takes it.
void kbdWait(KeyEvent &key);
// Looks at the keyboard without waiting, for long work between two of its steps:
// what was typed meanwhile is read, the break keys (Ctrl+C, Ctrl+\) are taken out
// of the queue and set the break flag, and every other key stays queued, in order,
// for the command loop. Reading a break key anywhere else sets the flag too, and
// the key then arrives as a key.
void kbdCheckBreak();

// ---- mouse ---------------------------------------------------------------------

// Switches mouse reporting on; false when there is no mouse.
bool mouOpen();
void mouClose();
// True when a mouse event is queued.
bool mouPending();
// Takes one queued event without waiting; false when none is queued.
bool mouRead(MouseEvent &event);
// The pointer position (0-based) as last reported, including motion while held.
void mouGetPointer(int &row, int &column);
void mouSetPointer(int row, int column);
// Throws away all queued mouse events.
void mouFlush();

// ---- clock, sound, break -------------------------------------------------------

// Milliseconds since the program started.
uint32_t sysMilliseconds();
// Sleeps, keeping keys typed meanwhile (the terminal backend flushes first).
void sysPause(int milliseconds);
// Sounds a tone of `hertz` for `milliseconds` and returns at once: the terminal rings
// its bell (on the Linux console with that pitch and length), the virtual backend
// records the tone. A pause between tones is the caller's (sysPause).
void sysTone(int hertz, int milliseconds);
// Installs the break flag: SIGINT and SIGQUIT (sent by another process; the keys
// themselves arrive as keys) and the break keys read set *flag to 1, and never end
// the program. A second call does nothing.
void sysInstallBreakHandler(volatile sig_atomic_t *flag);

// ---- an end asked for from outside ---------------------------------------------

// From now on SIGHUP and SIGTERM (unless ignored when the program started), and a
// hang-up seen on the terminal, no longer end the program at once: they are noted,
// every wait returns at once (kbdWait with key 0,0), and the program, which polls
// conEndRequested where it waits, keeps what it must and then calls conEndOnRequest.
void conCatchEndRequests();
// True once such an end was asked for.
bool conEndRequested();
// Gives the terminal back as conEnd does and ends the process by the signal that
// asked for the end (SIGHUP for a hang-up), raised again with its default action.
[[noreturn]] void conEndOnRequest();
