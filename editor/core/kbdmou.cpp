// kbdmou: the editor's keyboard and mouse services.
#include "editor/core/kbdmou.h"

#include "editor/core/recover.h"
#include "platform/keycodes.h"

// Keys and mouse events are taken from the console here, and each idle wait is short and followed
// by a check for a requested end. mouseState is shared: pollMouseButton and readMouseState both
// consume queued events and keep buttonHeld, so a drag can follow a press that either has read.
// Long work polls breakRequested, which is cleared as it is read.
MouseState mouseState;
static bool pointerShown = false; // the pointer is drawn
volatile sig_atomic_t breakRequested = 0;

namespace {

// How long one idle poll gives the processor away; input ends the wait at once.
const int idleWaitMilliseconds = 100;

} // namespace

bool keyAvailable()
{
    KeyEvent key;
    if (kbdPeek(key))
        return true;
    // Only an empty queue costs a wait, so a caller may loop on this without spinning.
    conYield(idleWaitMilliseconds);
    endIfRequested();
    return false;
}

bool inputWaiting()
{
    KeyEvent key;
    return kbdPeek(key) || (mouseState.enabled && mouPending());
}

void readKey(KeyEvent &key)
{
    kbdRead(key);
}

void waitKey(KeyEvent &key)
{
    kbdWait(key);
    endIfRequested();
}

unsigned char readQuotedCharacter()
{
    KeyEvent key;
    waitKey(key);
    return isBreakCharacter(key.charCode) ? 0 : key.charCode;
}

bool waitKeyOrPress(KeyEvent &key)
{
    showPointer();
    // A zeroed key means none yet, so the loop runs until either field is set, and a press returns
    // with both still zero. A wheel notch does not end it.
    key = KeyEvent{0, 0};
    bool pressed = false;
    while (!pressed && key.scanCode == 0 && key.charCode == 0) {
        if (mouseState.enabled && pollMouseButton())
            pressed = true;
        else if (keyAvailable())
            readKey(key);
    }
    hidePointer();
    return pressed;
}

bool openMouse(bool wanted)
{
    if (!wanted || !mouOpen())
        return false;
    mouseState.open = true;
    return true;
}

void closeMouse()
{
    if (!mouseState.open)
        return;
    mouClose();
    mouseState.open = false;
    pointerShown = false;
}

void showPointer()
{
    if (mouseState.enabled)
        pointerShown = true;
}

void hidePointer()
{
    if (mouseState.enabled)
        pointerShown = false;
}

void setPointer(int row, int column)
{
    // The console counts from 0: row 1, column 1 here is 0, 0 there.
    if (mouseState.enabled)
        mouSetPointer(row - 1, column - 1);
}

void getPointer(int &row, int &column)
{
    // With the mouse off the caller's row and column stay as they were, so they need values
    // beforehand.
    if (!mouseState.enabled)
        return;
    mouGetPointer(row, column);
    row++;
    column++;
}

namespace {

bool isWheel(const MouseEvent &event)
{
    return event.kind == mouseWheelUp || event.kind == mouseWheelDown;
}

} // namespace

bool pollMouseButton()
{
    // Cleared even when nothing is queued, so a notch is seen by one poll only; the pressed flags
    // stay until the next event is read.
    mouseState.wheelNotch = 0;
    if (!mouPending()) {
        conYield(idleWaitMilliseconds);
        endIfRequested();
        return false;
    }
    MouseEvent event;
    mouRead(event);
    mouseState.leftPressed = false;
    mouseState.rightPressed = false;
    if (isWheel(event)) {
        // A notch is no button event: the click times and the held button stay.
        mouseState.wheelNotch = event.kind == mouseWheelUp ? -1 : 1;
        return false;
    }
    if (event.kind == mouseLeftDown) {
        mouseState.leftPressed = true;
        mouseState.buttonHeld = true;
        // Must come before thisClickTime takes this event's stamp below, or both would be equal.
        mouseState.lastClickTime = mouseState.thisClickTime;
    } else if (event.kind == mouseRightDown) {
        mouseState.rightPressed = true;
        mouseState.buttonHeld = true;
    }
    mouseState.thisClickTime = event.time;
    if (mouseState.leftPressed || mouseState.rightPressed)
        return true;
    mouseState.buttonHeld = false;
    return false;
}

void readMouseState(bool &left, bool &right, int &row, int &column)
{
    left = false;
    right = false;
    row = 0;
    column = 0;
    MouseEvent event;
    // A wheel notch is consumed here and falls through to the held-button case.
    if (mouPending() && mouRead(event) && !isWheel(event)) {
        left = event.kind == mouseLeftDown;
        right = event.kind == mouseRightDown;
        getPointer(row, column);
        if (!left && !right)
            mouseState.buttonHeld = false;
        return;
    }
    if (!mouseState.buttonHeld)
        return; // a wait now would last until the next input: the release has been read
    getPointer(row, column);
    // buttonHeld does not tell which button is down, so a held second button is reported as left
    // too.
    left = true;
    conYield(idleWaitMilliseconds);
    endIfRequested();
}

void flushMouse()
{
    mouFlush();
    mouseState.buttonHeld = false;
}

bool pollBreak()
{
    kbdCheckBreak();
    bool requested = breakRequested != 0;
    breakRequested = 0;
    return requested;
}

bool pollBreakAfterLines(int done)
{
    return (done == 1 || done % 64 == 0) && pollBreak();
}

void clearBreak()
{
    breakRequested = 0;
}
