// virtual: test hooks of the in-memory console backend.
//
// The virtual backend keeps the buffer in memory (25 x 80 unless a test sets another
// size, or resizes it as a terminal is resized), takes keys and mouse
// events from scripted queues, runs a clock that pauses advance at once, and
// records tones and programs run. A script that runs out of input does not hang:
// after `virtualConsole.starvationLimit` idle polls (conYield, or kbdWait with no key)
// without an event taken, it prints a message to standard error and ends the process
// with exit code `starvationExitCode` (tests run such cases in a forked child).
// Every scripted key counts as typed already: a break key sets the installed break
// flag when it is read, and kbdCheckBreak takes every break key of the queue.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/cellbuffer.h"
#include "platform/console.h"

// Exit code of a script that ran out of input.
const int starvationExitCode = 86;

struct VirtualTone {
    int hertz;
    int milliseconds;
};

struct VirtualProgram {
    std::string program;   // the program, or the command line of a command
    std::string arguments; // empty for a command
    bool command;          // run through the command processor (conRunCommand)
    int result;            // what the run returned
};

// A scripted mouse event; `stamped` events get the clock's time when they are read.
struct VirtualMouseEvent {
    MouseEvent event;
    bool stamped;
};

// A screen size a scripted resize brings.
struct VirtualSize {
    int rows;
    int columns;
};

struct VirtualConsole {
    std::deque<KeyEvent> keys;                // scripted keys, next first
    std::deque<VirtualSize> sizes;            // the sizes of the resize keys queued, next first
    std::deque<VirtualMouseEvent> mouseEvents; // scripted mouse events, next first
    uint32_t clock;                           // milliseconds of the virtual clock
    std::vector<VirtualTone> tones;           // tones sounded, in order
    std::vector<VirtualProgram> programs;     // programs and commands run, in order
    bool started;                             // between conStart and conEnd
    bool monochrome;                          // conStart asked for the monochrome set
    bool monochromeTerminal;                  // what conTerminalIsMonochrome reports
    bool mousePresent;                        // mouOpen succeeds
    bool mouseOpen;                           // between mouOpen and mouClose
    int pointerRow;                           // pointer position (0-based)
    int pointerColumn;
    volatile sig_atomic_t *breakFlag;         // the flag of the installed break handler
    int idlePolls;                            // idle polls since an event was taken
    int starvationLimit;                      // idle polls allowed (10000 after reset)
    int handOvers;                            // conHandOver calls
    int takeBacks;                            // conTakeBack calls
    bool runRealPrograms;                     // conRunProgram/Command really start them
    std::string starvationScreenFile;         // when set, a starved script writes the screen there
    int flushes;                              // conFlush calls (a screen sent without a wait)
    CellBuffer lastFlushed;                   // the buffer as the last conFlush sent it
    int pauses;                               // sysPause calls with a positive time
    CellBuffer lastPaused;                    // the buffer as the last pause showed it
};
extern VirtualConsole virtualConsole;

// Back to the state of a fresh process: blank screen (attribute 07), cursor visible at
// 0,0, empty queues, clock 0, no tones or programs, mouse present and closed, colour
// terminal, no break handler, programs really run.
void virtReset();

// The screen's size, set before the program starts (no resize key).
void virtSetSize(int rows, int columns);
// A resize while the program runs, queued after the keys already queued, as a
// terminal's resize comes between keys: when the program reads its resize key, the
// screen takes the new size (and is blank).
void virtResize(int rows, int columns);

// ---- reading the screen ----------------------------------------------------------
// The character bytes of a row (as many as the screen has columns).
std::string virtRowText(int row);
// The row's text with trailing blanks removed.
std::string virtRowTrimmed(int row);
Cell virtCell(int row, int column);
// The whole screen as text: every row as UTF-8 glyphs, trailing blanks removed, each
// ended by a line feed.
std::string virtScreenText();
void virtCursor(int &row, int &column);
void virtCursorShape(int &start, int &end);
bool virtCursorVisible();

// ---- scripting input -------------------------------------------------------------
void virtPushKey(KeyEvent key);
void virtPushKey(unsigned char scanCode, unsigned char charCode);
// Pushes each byte as the key that types it (US-layout scan codes; "\n" and "\r" are
// Enter, "\t" Tab, "\x1b" Esc, other control bytes Ctrl+letter; bytes from 0x80 as
// characters with scan code 0).
void virtPushText(const std::string &text);
// A mouse event stamped with the clock at the moment it is read.
void virtPushMouse(int kind, int row, int column);
// A mouse event exactly as given (its own time stamp).
void virtPushMouseEvent(const MouseEvent &event);
void virtSetMousePresent(bool present);
// What a Ctrl+C or Ctrl+Break would do: sets the installed break flag (if any).
void virtSimulateBreak();
void virtAdvanceClock(uint32_t milliseconds);
