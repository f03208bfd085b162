// kbdmou: the editor's keyboard and mouse services.
#include "editor/core/kbdmou.h"

#include "editor/core/recover.h"
#include "platform/keycodes.h"

bool mouseEnabled = true;
bool mouseOpen = false;
bool pointerShown = false;
bool leftPressed = false;
bool rightPressed = false;
bool buttonHeld = false;
int wheelNotch = 0;
uint32_t lastClickTime = 0;
volatile sig_atomic_t breakRequested = 0;
uint32_t thisClickTime = 0;

namespace {

// How long one idle poll gives the processor away; input ends the wait at once.
const int idleWaitMilliseconds = 100;

} // namespace

bool keyAvailable()
{
    KeyEvent key;
    if (kbdPeek(key))
        return true;
    conYield(idleWaitMilliseconds);
    endIfRequested();
    return false;
}

bool inputWaiting()
{
    KeyEvent key;
    return kbdPeek(key) || (mouseEnabled && mouPending());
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
    key = KeyEvent{0, 0};
    bool pressed = false;
    while (!pressed && key.scanCode == 0 && key.charCode == 0) {
        if (mouseEnabled && pollMouseButton())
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
    mouseOpen = true;
    return true;
}

void closeMouse()
{
    if (!mouseOpen)
        return;
    mouClose();
    mouseOpen = false;
    pointerShown = false;
}

void showPointer()
{
    if (mouseEnabled)
        pointerShown = true;
}

void hidePointer()
{
    if (mouseEnabled)
        pointerShown = false;
}

void setPointer(int row, int column)
{
    if (mouseEnabled)
        mouSetPointer(row - 1, column - 1);
}

void getPointer(int &row, int &column)
{
    if (!mouseEnabled)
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
    wheelNotch = 0;
    if (!mouPending()) {
        conYield(idleWaitMilliseconds);
        endIfRequested();
        return false;
    }
    MouseEvent event;
    mouRead(event);
    leftPressed = false;
    rightPressed = false;
    if (isWheel(event)) {
        // A notch is no button event: the click times and the held button stay.
        wheelNotch = event.kind == mouseWheelUp ? -1 : 1;
        return false;
    }
    if (event.kind == mouseLeftDown) {
        leftPressed = true;
        buttonHeld = true;
        lastClickTime = thisClickTime;
    } else if (event.kind == mouseRightDown) {
        rightPressed = true;
        buttonHeld = true;
    }
    thisClickTime = event.time;
    if (leftPressed || rightPressed)
        return true;
    buttonHeld = false;
    return false;
}

void readMouseState(bool &left, bool &right, int &row, int &column)
{
    left = false;
    right = false;
    row = 0;
    column = 0;
    MouseEvent event;
    if (mouPending() && mouRead(event) && !isWheel(event)) {
        left = event.kind == mouseLeftDown;
        right = event.kind == mouseRightDown;
        getPointer(row, column);
        if (!left && !right)
            buttonHeld = false;
        return;
    }
    if (!buttonHeld)
        return; // a wait now would last until the next input: the release has been read
    getPointer(row, column);
    left = true;
    conYield(idleWaitMilliseconds);
    endIfRequested();
}

void flushMouse()
{
    mouFlush();
    buttonHeld = false;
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
