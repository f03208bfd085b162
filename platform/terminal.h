// terminal: the state of the console backend on a real tty.
//
// The backend takes the terminal over in conStart (raw mode, alternate screen,
// autowrap off) and gives it back exactly as found on every way out: conEnd, the
// end of the process, and the fatal signals (a restore string prepared in advance is
// written with write(), the saved termios set again, then the signal raised again
// with its default action). Input is read without blocking and decoded by keydecode;
// waits block in poll() on the tty and a self-pipe that SIGWINCH writes to.
#pragma once

#include <deque>
#include <termios.h>

#include "platform/cellbuffer.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/termout.h"

// The notice shown while the terminal is smaller than 80 x 24.
extern const char *const terminalTooSmallNotice;

struct TerminalConsole {
    TerminalShows shows;                 // what the terminal shows
    KeyDecoder decoder;                  // input bytes to keys and mouse reports
    std::deque<MouseEvent> mouseEvents;  // queued mouse events, oldest first
    int pointerRow;                      // pointer position (0-based), as last reported
    int pointerColumn;
    bool buttonHeld;                     // a button press came and no release after it
    bool keyboardTaken;                  // conTakeKeyboard set the input raw (savedTermios is set)
    bool started;                        // between conStart and conEnd
    bool handedOver;                     // a child program has the terminal
    bool monochrome;                     // the monochrome rendering is in use
    bool linuxConsole;                   // TERM=linux
    bool mouseOn;                        // mouOpen succeeded (reporting while we hold the tty)
    struct termios savedTermios;         // the terminal's settings as found
    struct termios rawTermios;           // the settings while the program runs
    int rows;                            // terminal size, 0 when unknown
    int columns;
    bool tooSmall;                       // the notice is shown instead of the screen
    int wakePipe[2];                     // written by SIGWINCH to end a wait
    bool signalsInstalled;               // fatal, resize handlers and exit guard in place
    bool toneSounding;                   // a bell has rung (toneStarted, toneLength are set)
    uint32_t toneStarted;                // when the last bell rang (sysMilliseconds)
    int toneLength;                      // the length of the tone it stood for
};
