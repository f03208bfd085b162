// virtual: the in-memory console backend for tests and benchmarks.
//
// The screen is a cell buffer that tests read; keys and mouse events come from
// scripted queues; the clock is virtual (pauses and waits advance it at once);
// tones and programs run are recorded. Programs are still really run, through the
// process services, so their effects can be tested.
#include "platform/virtual.h"

#include <cstdio>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/keycodes.h"
#include "platform/keydecode.h"
#include "platform/process.h"

// Input, output and time all pass through this one object and the shared screenBuffer. Tests fill
// its queues through the virt functions; the con, kbd, mou and sys functions take events from
// them, move the clock and count or record what the program did. The idle count ties the two sides
// together: a pushed or read event clears it, and a poll that finds nothing raises it until the
// process is ended. Tests that share a process call virtReset between scripts, since everything
// here persists.
VirtualConsole virtualConsole;

namespace {

// A poll that found nothing: count it, and end a script that has run dry.
void idlePoll(const char *where)
{
    VirtualConsole &v = virtualConsole;
    v.idlePolls++;
    // The count is raised before the test, so with a limit of 10000 the 10000th idle poll in a row
    // ends the process and the 9999th still returns.
    if (v.idlePolls < v.starvationLimit)
        return;
    fprintf(stderr,
            "virtual console: out of scripted input (%d idle polls in %s without a key or mouse event)\n",
            v.idlePolls, where);
    fflush(stderr);
    if (!v.starvationScreenFile.empty()) {
        if (FILE *out = fopen(v.starvationScreenFile.c_str(), "w")) {
            std::string screen = virtScreenText();
            fwrite(screen.data(), 1, screen.size(), out);
            // The close must come before _exit, which does not flush stdio buffers; without it the
            // screen text could be lost.
            fclose(out);
        }
    }
    _exit(starvationExitCode);
}

// Runs when most scripted events are pushed as well as when one is read, so the limit applies to
// polls in a row, not to the total of a long script. virtResize and kbdPeek leave the count alone.
void eventTaken()
{
    virtualConsole.idlePolls = 0;
}

bool queuesEmpty()
{
    return virtualConsole.keys.empty() && virtualConsole.mouseEvents.empty();
}

} // namespace

void virtReset()
{
    VirtualConsole &v = virtualConsole;
    // The size is set back first, so a test that resized the screen does not pass its size on to
    // the next one.
    cellBufferSetSize(screenBuffer, screenRows, screenColumns);
    cellBufferReset(screenBuffer);
    v.keys.clear();
    v.sizes.clear();
    v.mouseEvents.clear();
    v.clock = 0;
    v.tones.clear();
    v.programs.clear();
    v.started = false;
    v.monochrome = false;
    v.monochromeTerminal = false;
    v.mousePresent = true;
    v.mouseOpen = false;
    v.pointerRow = 0;
    v.pointerColumn = 0;
    v.breakFlag = nullptr;
    v.idlePolls = 0;
    v.starvationLimit = 10000;
    v.handOvers = 0;
    v.takeBacks = 0;
    v.runRealPrograms = true;
    v.starvationScreenFile.clear();
    v.flushes = 0;
    v.pauses = 0;
    cellBufferReset(v.lastFlushed);
    cellBufferReset(v.lastPaused);
}

namespace {

// The state of a fresh process, before any test calls virtReset.
struct VirtualStart {
    VirtualStart() { virtReset(); }
};
// Must stay below virtualConsole: objects of one source file are constructed in order of
// definition. Without this run starvationLimit would still be zero, and the very first idle poll
// would end the process.
VirtualStart virtualStart;

} // namespace

// ---- test hooks ------------------------------------------------------------------

std::string virtRowText(int row)
{
    std::string text;
    if (row < 0 || row >= screenBuffer.rows)
        return text;
    for (int column = 0; column < screenBuffer.columns; column++)
        text += static_cast<char>(screenBuffer.cells[row][column].ch);
    return text;
}

std::string virtRowTrimmed(int row)
{
    std::string text = virtRowText(row);
    size_t end = text.find_last_not_of(' ');
    // A row of blanks only has no last character and gives an empty string. For "AB" followed by
    // blanks, end is 1 and two characters are kept.
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string virtScreenText()
{
    std::string text;
    for (int row = 0; row < screenBuffer.rows; row++) {
        for (unsigned char byte : virtRowTrimmed(row))
            text += cp437Utf8(byte);
        text += '\n';
    }
    return text;
}

Cell virtCell(int row, int column)
{
    // A position off the screen reads as a blank with attribute 07, so a test cannot index outside
    // the cells.
    if (row < 0 || row >= screenBuffer.rows || column < 0 || column >= screenBuffer.columns)
        return Cell{' ', 0x07};
    return screenBuffer.cells[row][column];
}

void virtSetSize(int rows, int columns)
{
    cellBufferSetSize(screenBuffer, rows, columns);
}

void virtResize(int rows, int columns)
{
    // Key and size are queued together because kbdRead pairs them by order alone: the first resize
    // key read takes the first size. A resize key pushed by virtPushKey brings no size and would
    // use up one meant for a later key.
    virtualConsole.keys.push_back(KeyEvent{scanResize, charEscape});
    virtualConsole.sizes.push_back(VirtualSize{rows, columns});
}

void virtCursor(int &row, int &column)
{
    row = screenBuffer.cursorRow;
    column = screenBuffer.cursorColumn;
}

void virtCursorShape(int &start, int &end)
{
    start = screenBuffer.cursorStart;
    end = screenBuffer.cursorEnd;
}

bool virtCursorVisible()
{
    return screenBuffer.cursorVisible;
}

void virtPushKey(KeyEvent key)
{
    virtualConsole.keys.push_back(key);
    eventTaken();
}

void virtPushKey(unsigned char scanCode, unsigned char charCode)
{
    virtPushKey(KeyEvent{scanCode, charCode});
}

void virtPushText(const std::string &text)
{
    // The loop variable is unsigned so that bytes from 0x80 reach the second branch even where
    // char is signed. Each line-end byte is its own Enter, so "\r\n" types two.
    for (unsigned char c : text) {
        if (c == '\n' || c == '\r')
            virtPushKey(KeyEvent{scanEnter, charEnter});
        else if (c >= 0x80)
            virtPushKey(KeyEvent{0, c});
        else
            virtPushKey(keyForTypedByte(c, 0x7F));
    }
}

void virtPushMouse(int kind, int row, int column)
{
    // The time of 0 is only a filler; mouRead replaces it because the event is marked as stamped.
    virtualConsole.mouseEvents.push_back(VirtualMouseEvent{MouseEvent{kind, row, column, 0}, true});
    eventTaken();
}

void virtPushMouseEvent(const MouseEvent &event)
{
    virtualConsole.mouseEvents.push_back(VirtualMouseEvent{event, false});
    eventTaken();
}

void virtSetMousePresent(bool present)
{
    virtualConsole.mousePresent = present;
}

void virtSimulateBreak()
{
    // Before a handler is installed, a break has no effect and is not remembered for later.
    if (virtualConsole.breakFlag != nullptr)
        *virtualConsole.breakFlag = 1;
}

void virtAdvanceClock(uint32_t milliseconds)
{
    virtualConsole.clock += milliseconds;
}

// ---- life of the console -----------------------------------------------------------

bool conHasTerminal()
{
    return true;
}

void conTakeKeyboard()
{
}

bool conStart(bool monochrome)
{
    virtualConsole.started = true;
    virtualConsole.monochrome = monochrome;
    return true;
}

void conEnd()
{
    virtualConsole.started = false;
}

void conHandOver()
{
    virtualConsole.handOvers++;
}

void conTakeBack()
{
    virtualConsole.takeBacks++;
}

int conRunProgram(const char *program, const char *arguments)
{
    conHandOver();
    // With runRealPrograms off nothing is started and the result is 0, but the hand-over, the
    // take-back and the record still happen, so tests can check them either way.
    int result = virtualConsole.runRealPrograms ? procRunAndWait(program, arguments, -1) : 0;
    conTakeBack();
    virtualConsole.programs.push_back(VirtualProgram{program, arguments, false, result});
    return result;
}

int conRunCommand(const char *commandLine)
{
    conHandOver();
    int result = virtualConsole.runRealPrograms ? procRunCommand(commandLine, -1) : 0;
    conTakeBack();
    virtualConsole.programs.push_back(VirtualProgram{commandLine, "", true, result});
    return result;
}

bool conTerminalIsMonochrome()
{
    return virtualConsole.monochromeTerminal;
}

bool conIsLinuxConsole()
{
    return false;
}

void conFlush()
{
    virtualConsole.flushes++;
    virtualConsole.lastFlushed = screenBuffer;
}

void conYield(int milliseconds)
{
    // Time passes only when no key or mouse event is waiting, since a real wait would end at once
    // on input. The poll below is counted in both cases, so a program that keeps yielding without
    // reading its queued events also reaches the limit.
    if (queuesEmpty() && milliseconds > 0)
        virtualConsole.clock += static_cast<uint32_t>(milliseconds);
    idlePoll("conYield");
}

// ---- screen --------------------------------------------------------------------------

// The display is the terminal's own: a "BW" start does not change what it reports.
int vioAdapterType()
{
    return virtualConsole.monochromeTerminal ? 0 : 3;
}

int vioModeType()
{
    return virtualConsole.monochromeTerminal ? 0 : 1;
}

// ---- keyboard ------------------------------------------------------------------------

bool kbdPeek(KeyEvent &key)
{
    // Peeking leaves the key queued and has no side effects: the break flag, the screen size and
    // the idle count change only in kbdRead.
    if (virtualConsole.keys.empty())
        return false;
    key = virtualConsole.keys.front();
    return true;
}

bool kbdRead(KeyEvent &key)
{
    if (virtualConsole.keys.empty()) {
        // The caller's key is cleared on failure, so no earlier key is left in it. The idle poll
        // is not counted here but by kbdWait.
        key = KeyEvent{0, 0};
        return false;
    }
    key = virtualConsole.keys.front();
    virtualConsole.keys.pop_front();
    eventTaken();
    if (isBreakCharacter(key.charCode))
        virtSimulateBreak();
    // The new size takes effect only now, so keys queued before the resize are handled on the old
    // screen. A resize key without a queued size leaves the screen as it is.
    if (isResizeKey(key.scanCode, key.charCode) && !virtualConsole.sizes.empty()) {
        VirtualSize size = virtualConsole.sizes.front();
        virtualConsole.sizes.pop_front();
        cellBufferSetSize(screenBuffer, size.rows, size.columns);
    }
    return true;
}

void kbdWait(KeyEvent &key)
{
    // Only a key ends this loop; queued mouse events do not. Nothing in the loop adds keys, so an
    // empty queue leads to the starvation exit, and the clock stands still meanwhile.
    while (!kbdRead(key))
        idlePoll("kbdWait");
}

// Every scripted key counts as typed already: a break key anywhere in the queue is
// one typed during the work.
void kbdCheckBreak()
{
    if (takeBreakKeys(virtualConsole.keys))
        virtSimulateBreak();
}

// ---- mouse ----------------------------------------------------------------------------

bool mouOpen()
{
    if (!virtualConsole.mousePresent)
        return false;
    virtualConsole.mouseOpen = true;
    return true;
}

void mouClose()
{
    virtualConsole.mouseOpen = false;
}

bool mouPending()
{
    return !virtualConsole.mouseEvents.empty();
}

bool mouRead(MouseEvent &event)
{
    if (virtualConsole.mouseEvents.empty())
        return false;
    // Copied out before the pop, which destroys the queue's front element.
    VirtualMouseEvent next = virtualConsole.mouseEvents.front();
    virtualConsole.mouseEvents.pop_front();
    event = next.event;
    if (next.stamped)
        event.time = virtualConsole.clock;
    // The pointer follows the events as they are read, so mouGetPointer gives the position of the
    // last one read unless mouSetPointer has moved it since.
    virtualConsole.pointerRow = event.row;
    virtualConsole.pointerColumn = event.column;
    eventTaken();
    return true;
}

void mouGetPointer(int &row, int &column)
{
    row = virtualConsole.pointerRow;
    column = virtualConsole.pointerColumn;
}

void mouSetPointer(int row, int column)
{
    virtualConsole.pointerRow = row;
    virtualConsole.pointerColumn = column;
}

void mouFlush()
{
    // Dropped events neither move the pointer nor clear the idle count.
    virtualConsole.mouseEvents.clear();
}

// ---- clock, sound, break ----------------------------------------------------------------

uint32_t sysMilliseconds()
{
    return virtualConsole.clock;
}

// A pause shows the screen as the terminal does when it begins; the clock advances
// at once.
void sysPause(int milliseconds)
{
    // A zero or negative pause is not counted and leaves lastPaused alone; a negative value cast
    // to unsigned would throw the clock far ahead.
    if (milliseconds <= 0)
        return;
    virtualConsole.pauses++;
    virtualConsole.lastPaused = screenBuffer;
    virtualConsole.clock += static_cast<uint32_t>(milliseconds);
}

// A tone returns at once, as on the terminal: it is only recorded.
void sysTone(int hertz, int milliseconds)
{
    virtualConsole.tones.push_back(VirtualTone{hertz, milliseconds});
}

void sysInstallBreakHandler(volatile sig_atomic_t *flag)
{
    // The first flag installed stays until virtReset; later calls are ignored. The pointer is
    // kept, so the flag must outlive its use here.
    if (virtualConsole.breakFlag == nullptr)
        virtualConsole.breakFlag = flag;
}

// No signal or hang-up reaches the virtual console: no end is ever asked for.
void conCatchEndRequests()
{
}

bool conEndRequested()
{
    return false;
}

void conEndOnRequest()
{
    conEnd();
    // The exit code follows the shell's convention for a process ended by a signal: 128 plus
    // SIGHUP, which is 1, gives 129.
    _exit(128 + SIGHUP);
}
