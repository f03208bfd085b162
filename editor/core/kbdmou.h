// kbdmou: the editor's keyboard and mouse services: peeking at and reading keys
// without spinning, the mouse pointer state, and the two mouse readers (a click
// reader and a drag reader with its held-button rule). Every wait ends the program,
// keeping the text (recover), once an end was asked for from outside.
#pragma once

#include <csignal>
#include <cstdint>

#include "platform/console.h"

// The mouse: whether it is used and open, and what the last pollMouseButton read.
struct MouseState {
    bool enabled = true;        // the mouse is used (switch "M" turns it off; false without one)
    bool open = false;          // the mouse device is open
    bool leftPressed = false;   // the last pollMouseButton read a first-button press
    bool rightPressed = false;  // the last pollMouseButton read a second-button press
    bool buttonHeld = false;    // a press that no later event has ended
    int wheelNotch = 0;         // the last pollMouseButton read a wheel notch: -1 up, 1 down; else 0
    uint32_t lastClickTime = 0; // time stamp of the previous first-button press
    uint32_t thisClickTime = 0; // time stamp of the latest button event
};
extern MouseState mouseState;
extern volatile sig_atomic_t breakRequested; // set by the break keys (Ctrl+C, Ctrl+\), polled by long work

// Keyboard.
bool keyAvailable();
// True when a key or a mouse event is queued; never waits.
bool inputWaiting();
void readKey(KeyEvent &key);
void waitKey(KeyEvent &key);
// Ctrl+P: waits for the next key and gives its character as it is, to be typed
// (Ctrl+L gives a form feed); 0 for a key without one and for the break keys, which
// are never typed.
unsigned char readQuotedCharacter();
// Waits, with the pointer shown, for a keystroke or a mouse button press. True for
// a press (mouseState.leftPressed / mouseState.rightPressed tell which); false with the key in key.
bool waitKeyOrPress(KeyEvent &key);

// Mouse. Rows and columns are 1-based.
bool openMouse(bool wanted);
void closeMouse();
void showPointer();
void hidePointer();
void setPointer(int row, int column);
void getPointer(int &row, int &column);
// Reads one queued event: true for a press (mouseState.leftPressed / mouseState.rightPressed tell which);
// a wheel notch sets mouseState.wheelNotch and leaves the held button as it was.
bool pollMouseButton();
// The drag reader: the next event's buttons and the pointer, or, with no event and a
// press not yet ended, the held (left) button at the pointer, after a wait of at most
// a time slice for the pointer to move. With no event and no button held it returns
// at once, all four results 0: nothing can come that a drag would follow. Wheel
// notches are passed over: turning the wheel during a drag does not end it.
void readMouseState(bool &left, bool &right, int &row, int &column);
void flushMouse();

// Break, for long work between two of its steps: pollBreak looks at the keyboard
// (a break key typed meanwhile, or still queued, counts; other keys stay queued for
// the command loop), then reads and clears breakRequested. clearBreak clears it
// without reading, before the work starts.
bool pollBreak();
void clearBreak();
// pollBreak for work over many lines, after `done` of them: the keyboard is looked
// at after the first line and then after every 64th, so that a search through a long
// file costs no look at the terminal for each line; false between.
bool pollBreakAfterLines(int done);
