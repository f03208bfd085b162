// terminal: the console backend on a real tty.
//
// Writes go to the cell buffer only; the buffer reaches the terminal in one write
// when the program is about to wait (conYield, kbdWait, sysPause, sysTone) or asks
// for it (conFlush). Input is read without blocking whenever the program looks at the
// keyboard or the mouse, and waits block in poll() so that an idle program uses no
// processor time. Every way out gives the terminal back as it was found.
#include "platform/terminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/keycodes.h"
#include "platform/process.h"
#include "platform/terminfo.h"

static TerminalConsole terminalConsole;

const char *const terminalTooSmallNotice = "Please make the terminal at least 80 x 24.";

namespace {

// ---- state the signal handlers use (plain data only) ------------------------------

// The string that gives the terminal back, prepared before it can be needed.
char restoreText[256];
int restoreLength = 0;
// The terminal is ours (not handed to a child): a fatal signal must restore it.
volatile sig_atomic_t restoreArmed = 0;
// Only the keyboard is ours so far: a fatal signal must restore the termios.
volatile sig_atomic_t keyboardArmed = 0;
// A resize arrived and has not been handled.
volatile sig_atomic_t resizePending = 0;
// SIGHUP, SIGTERM and a hang-up are noted instead of ending the program at once.
volatile sig_atomic_t endCatching = 0;
// The signal that asked for the end (SIGHUP for a hang-up seen), 0 while none did.
volatile sig_atomic_t endSignal = 0;
// The flag of the break handler.
volatile sig_atomic_t *breakFlag = nullptr;
// Signal stack, so a stack overflow still gives the terminal back.
char signalStack[64 * 1024];

const int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP};

const char enterScreen[] = "\x1b[?1049h";
// xterm's "Meta sends Escape", saved, then set, so Alt+key comes as ESC key rather
// than as a Latin-1 letter in UTF-8 (which would type an accented letter). The saved
// value comes back on the way out; terminals without the mode ignore both.
const char metaSendsEscapeOn[] = "\x1b[?1036s\x1b[?1036h";
const char metaSendsEscapeBack[] = "\x1b[?1036r";
const char autowrapOff[] = "\x1b[?7l";
const char mouseOnText[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
const char mouseOffText[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
const char bell[] = "\a";

// When the program started: the zero of sysMilliseconds.
struct timespec startTime()
{
    struct timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}
const struct timespec programStart = startTime();

// How long kbdWait blocks at a time; input, a resize or a pending time-out end it sooner.
const int keyWaitMilliseconds = 1000;
// How long a wait without end sleeps when the program does not hold the terminal.
const int idleWithoutTerminalMilliseconds = 100;

// ---- output ---------------------------------------------------------------------------

void writeAll(const char *text, size_t length)
{
    while (length > 0) {
        ssize_t written = write(STDOUT_FILENO, text, length);
        if (written > 0) {
            text += written;
            length -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            struct pollfd out = {STDOUT_FILENO, POLLOUT, 0};
            poll(&out, 1, 100);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

void writeText(const std::string &text)
{
    writeAll(text.data(), text.size());
}

bool holdsTerminal()
{
    return terminalConsole.started && !terminalConsole.handedOver;
}

// ---- signals ----------------------------------------------------------------------------

void onFatalSignal(int signalNumber)
{
    if (restoreArmed) {
        ssize_t ignored = write(STDOUT_FILENO, restoreText, static_cast<size_t>(restoreLength));
        (void)ignored;
    }
    if (restoreArmed || keyboardArmed)
        tcsetattr(STDIN_FILENO, TCSADRAIN, &terminalConsole.savedTermios);
    restoreArmed = 0;
    keyboardArmed = 0;
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void wakeWait()
{
    char byte = 'w';
    ssize_t ignored = write(terminalConsole.wakePipe[1], &byte, 1);
    (void)ignored;
}

// SIGHUP and SIGTERM: noted for the program while it catches end requests, else the
// fatal path.
void onEndSignal(int signalNumber)
{
    if (!endCatching) {
        onFatalSignal(signalNumber);
        return;
    }
    int savedErrno = errno;
    endSignal = signalNumber;
    wakeWait();
    errno = savedErrno;
}

void onResize(int)
{
    int savedErrno = errno;
    resizePending = 1;
    wakeWait();
    errno = savedErrno;
}

void onBreak(int)
{
    if (breakFlag != nullptr)
        *breakFlag = 1;
}

void restoreAtExit()
{
    conEnd();
}

void installSignals()
{
    TerminalConsole &t = terminalConsole;
    if (t.signalsInstalled)
        return;
    t.signalsInstalled = true;
    if (pipe(t.wakePipe) == 0) {
        for (int fd : t.wakePipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    } else {
        t.wakePipe[0] = t.wakePipe[1] = -1;
    }
    stack_t stack = {};
    stack.ss_sp = signalStack;
    stack.ss_size = sizeof signalStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    struct sigaction endAction = {};
    sigemptyset(&endAction.sa_mask);
    endAction.sa_handler = onEndSignal;
    endAction.sa_flags = SA_ONSTACK | SA_RESTART; // a second one while the program ends is noted again
    for (int signalNumber : fatalSignals) {
        struct sigaction previous = {};
        sigaction(signalNumber, nullptr, &previous);
        bool endSignalKind = signalNumber == SIGHUP || signalNumber == SIGTERM;
        // A hang-up or termination the user chose to ignore (nohup) stays ignored.
        if (previous.sa_handler == SIG_IGN && endSignalKind)
            continue;
        sigaction(signalNumber, endSignalKind ? &endAction : &action, nullptr);
    }
    struct sigaction resize = {};
    sigemptyset(&resize.sa_mask);
    resize.sa_handler = onResize;
    resize.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &resize, nullptr);
    atexit(restoreAtExit);
}

// ---- terminal modes -----------------------------------------------------------------------

// Raw input as the keyboard needs it: bytes as typed, no echo, no translation, no
// flow control, reads that never wait, and no signals from keys. A signal the
// terminal makes of a key goes to the whole foreground process group, so the quit
// key would end the shell script that started the editor: Ctrl+C and Ctrl+\ arrive
// as keys instead, and reading either sets the break flag (Ctrl+Z is a key too).
struct termios rawModeOf(const struct termios &saved)
{
    struct termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                          IXOFF | IXANY | INPCK);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    return raw;
}

void buildRestoreText()
{
    TerminalConsole &t = terminalConsole;
    std::string text = mouseOffText;
    text += "\x1b[?2026l\x1b[0m\x1b[r"; // a scroll region the flush kept set goes too
    if (t.linuxConsole)
        text += "\x1b[H\x1b[2J\x1b[10]\x1b[11]"; // no alternate screen: clear; default bell
    else
        text += std::string(metaSendsEscapeBack) + "\x1b[?1049l";
    text += cursorDefaultSequence(t.linuxConsole);
    text += "\x1b[?25h\x1b[?7h";
    restoreLength = static_cast<int>(text.size() < sizeof restoreText ? text.size() : sizeof restoreText);
    memcpy(restoreText, text.data(), static_cast<size_t>(restoreLength));
}

void readSize()
{
    TerminalConsole &t = terminalConsole;
    struct winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        t.rows = size.ws_row;
        t.columns = size.ws_col;
    } else {
        t.rows = 0;
        t.columns = 0;
    }
    t.tooSmall = t.rows > 0 && (t.rows < minimumScreenRows || t.columns < minimumScreenColumns);
}

// The screen takes the terminal's size (the standard size while it is not known); a
// new size blanks the buffer. True when the size changed.
bool takeSize()
{
    TerminalConsole &t = terminalConsole;
    if (t.tooSmall)
        return false;
    int rows = t.rows > 0 ? t.rows : screenRows;
    int columns = t.columns > 0 ? t.columns : screenColumns;
    rows = rows > maxScreenRows ? maxScreenRows : rows;
    columns = columns > maxScreenColumns ? maxScreenColumns : columns;
    if (rows != t.shows.rows || columns != t.shows.columns)
        sizeTerminalShows(t.shows, rows, columns);
    if (rows == screenBuffer.rows && columns == screenBuffer.columns)
        return false;
    cellBufferSetSize(screenBuffer, rows, columns);
    return true;
}

// A size that changed while the program runs: the keyboard gives the resize key
// before the keys typed after it, so that the program lays its screen out again and
// draws it whole. Set by takeTerminal, taken by the one who called it.
bool sizeChanged = false;

void tellResize()
{
    if (!sizeChanged || terminalConsole.tooSmall)
        return;
    terminalConsole.decoder.keys.push_back(KeyEvent{scanResize, charEscape});
    sizeChanged = false;
}

void giveTerminal()
{
    restoreArmed = 0;
    keyboardArmed = 0;
    writeAll(restoreText, static_cast<size_t>(restoreLength));
    tcsetattr(STDIN_FILENO, TCSADRAIN, &terminalConsole.savedTermios);
}

// The notice of a terminal too small for the screen, cut to the terminal's width.
void showTooSmallNotice()
{
    TerminalConsole &t = terminalConsole;
    std::string text = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    std::string notice = terminalTooSmallNotice;
    if (t.columns > 0 && notice.size() > static_cast<size_t>(t.columns))
        notice.resize(static_cast<size_t>(t.columns));
    text += notice;
    writeText(text);
    forgetTerminalShows(t.shows);
}

// While the notice is up nobody sees the screen, so nothing typed may act: keys and
// mouse events are dropped, not kept for later, when the screen shows again.
void dropInputWhileTooSmall()
{
    TerminalConsole &t = terminalConsole;
    if (!t.tooSmall)
        return;
    for (const KeyEvent &key : t.decoder.keys)
        if (isResizeKey(key.scanCode, key.charCode))
            sizeChanged = true; // still to be told once the screen fits
    t.decoder.keys.clear();
    t.mouseEvents.clear();
}

// A resize: read the new size; the whole screen goes out again (or the notice).
void handleResize()
{
    TerminalConsole &t = terminalConsole;
    char drain[64];
    while (t.wakePipe[0] >= 0 && read(t.wakePipe[0], drain, sizeof drain) > 0) {
    }
    if (!resizePending)
        return;
    resizePending = 0;
    readSize();
    forgetTerminalShows(t.shows);
    dropInputWhileTooSmall();
    sizeChanged = takeSize() || sizeChanged;
    tellResize();
    if (t.tooSmall)
        showTooSmallNotice();
}

// Takes the terminal: raw mode, alternate screen, autowrap off, mouse reporting; a
// terminal too small for the screen shows its notice from the start.
void takeTerminal()
{
    TerminalConsole &t = terminalConsole;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &t.rawTermios);
    std::string text = t.linuxConsole ? "" : std::string(enterScreen) + metaSendsEscapeOn;
    text += autowrapOff;
    if (t.mouseOn)
        text += mouseOnText;
    writeText(text);
    restoreArmed = 1;
    resizePending = 0;
    t.buttonHeld = false; // a release given to a child program is not ours to see
    readSize();
    forgetTerminalShows(t.shows);
    dropInputWhileTooSmall();
    sizeChanged = takeSize() || sizeChanged;
    if (t.tooSmall)
        showTooSmallNotice();
}

// ---- input --------------------------------------------------------------------------------

// A hang-up while the program catches end requests is one of them; otherwise the
// program ends at once, as by SIGHUP.
void hangUp()
{
    if (endCatching) {
        if (endSignal == 0)
            endSignal = SIGHUP;
        return;
    }
    conEnd();
    signal(SIGHUP, SIG_DFL);
    raise(SIGHUP);
    _exit(128 + SIGHUP);
}

void takeMouseReports()
{
    TerminalConsole &t = terminalConsole;
    while (!t.decoder.mouseReports.empty()) {
        MouseReport report = t.decoder.mouseReports.front();
        t.decoder.mouseReports.pop_front();
        MouseEvent event;
        int action = interpretMouseReport(report, sysMilliseconds(), event, screenBuffer.rows, screenBuffer.columns);
        if (action == mouseIgnored || !t.mouseOn)
            continue;
        t.pointerRow = event.row;
        t.pointerColumn = event.column;
        if (action != mouseQueued)
            continue;
        t.mouseEvents.push_back(event);
        if (event.kind == mouseLeftDown || event.kind == mouseRightDown)
            t.buttonHeld = true;
        else if (event.kind == mouseRelease)
            t.buttonHeld = false;
    }
}

// Reads whatever input is waiting, without blocking, and decodes it. When poll said
// the terminal is readable and yet nothing comes, its other side has gone: a read of
// a hung-up terminal gives 0 bytes, as one with nothing typed does.
void pumpInput(bool saidReadable = false)
{
    TerminalConsole &t = terminalConsole;
    if (!holdsTerminal())
        return;
    // A resize that made the screen fit again comes before the keys typed after it.
    if (resizePending)
        handleResize();
    unsigned char bytes[512];
    for (bool first = true;; first = false) {
        ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count > 0) {
            keyDecoderFeed(t.decoder, bytes, static_cast<int>(count), sysMilliseconds());
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if ((count < 0 && errno == EIO) || (count == 0 && first && saidReadable))
            hangUp();
        break;
    }
    // Only now, with nothing more to read, may time end a pending sequence.
    keyDecoderTimePassed(t.decoder, sysMilliseconds());
    takeMouseReports();
    dropInputWhileTooSmall();
    if (t.decoder.breakTyped) {
        t.decoder.breakTyped = false;
        if (breakFlag != nullptr)
            *breakFlag = 1;
    }
    if (t.decoder.beepWanted) {
        t.decoder.beepWanted = false;
        writeAll(bell, 1);
    }
}

bool inputQueued()
{
    return !terminalConsole.decoder.keys.empty() || !terminalConsole.mouseEvents.empty();
}

void sleepMilliseconds(int milliseconds)
{
    struct timespec span = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&span, &span) != 0 && errno == EINTR) {
    }
}

// Blocks until input, a resize, a signal or the time-out (-1: none; never longer
// than a pending sequence may wait), then reads and decodes what came.
void waitForInput(int milliseconds)
{
    TerminalConsole &t = terminalConsole;
    if (endSignal != 0)
        return; // the program is about to end: nothing more is waited for
    if (!holdsTerminal()) {
        // No input can come: a wait without end sleeps a while, so no caller spins.
        sleepMilliseconds(milliseconds < 0 ? idleWithoutTerminalMilliseconds : milliseconds);
        return;
    }
    int pendingLeft = keyDecoderTimeLeft(t.decoder, sysMilliseconds());
    if (pendingLeft >= 0 && (milliseconds < 0 || pendingLeft < milliseconds))
        milliseconds = pendingLeft;
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {t.wakePipe[0], POLLIN, 0}};
    int ready = poll(fds, t.wakePipe[0] >= 0 ? 2 : 1, milliseconds);
    // A hung-up terminal reports POLLHUP or POLLERR, with POLLIN beside them.
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)))
        hangUp();
    if (resizePending || (ready > 0 && (fds[1].revents & POLLIN))) {
        handleResize();
        conFlush();
    }
    pumpInput(ready > 0 && (fds[0].revents & POLLIN));
}

CursorWanted cursorWanted()
{
    const CellBuffer &s = screenBuffer;
    return CursorWanted{s.cursorRow, s.cursorColumn, s.cursorVisible,
                        cellBufferBlockCursor(s) ? cursorLookBlock : cursorLookUnderline};
}

// Waits `milliseconds` in all, keeping keys typed meanwhile.
void waitKeepingKeys(int milliseconds)
{
    uint32_t start = sysMilliseconds();
    for (;;) {
        uint32_t waited = sysMilliseconds() - start;
        if (milliseconds <= 0 || waited >= static_cast<uint32_t>(milliseconds) || endSignal != 0)
            break;
        int left = milliseconds - static_cast<int>(waited);
        waitForInput(left);
    }
    pumpInput();
}

} // namespace

// ---- life of the console -------------------------------------------------------------

bool conHasTerminal()
{
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

void conTakeKeyboard()
{
    TerminalConsole &t = terminalConsole;
    if (t.started || t.keyboardTaken || !conHasTerminal())
        return;
    if (tcgetattr(STDIN_FILENO, &t.savedTermios) != 0)
        return;
    installSignals();
    struct termios keyboard = rawModeOf(t.savedTermios);
    keyboard.c_oflag = t.savedTermios.c_oflag;
    t.keyboardTaken = true;
    keyboardArmed = 1;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &keyboard);
}

bool conStart(bool monochrome)
{
    TerminalConsole &t = terminalConsole;
    if (t.started)
        return true;
    if (!conHasTerminal())
        return false;
    // The termios as found: read now, unless the keyboard was taken before.
    if (!t.keyboardTaken && tcgetattr(STDIN_FILENO, &t.savedTermios) != 0)
        return false;
    t.rawTermios = rawModeOf(t.savedTermios);
    t.monochrome = monochrome;
    t.linuxConsole = conIsLinuxConsole();
    TerminfoTraits traits = terminfoTraits(getenv("TERM"));
    t.shows.backgroundErase = traits.backgroundErase;
    t.shows.saveRestore = traits.saveRestore;
    unsigned char erase = t.savedTermios.c_cc[VERASE];
    keyDecoderInit(t.decoder, erase == _POSIX_VDISABLE ? 0 : erase, t.linuxConsole,
                   escapeDelayFor(getenv("ESCDELAY"), getenv("SSH_CONNECTION")));
    buildRestoreText();
    installSignals();
    t.started = true;
    t.handedOver = false;
    takeTerminal();
    sizeChanged = false; // the program lays its first screen out after this
    return true;
}

// Hand-overs nest: a child run inside an explicit hand-over (a command and the key
// awaited under its output) leaves the terminal with the children until the outer
// conTakeBack.
static int handOverDepth = 0;

void conEnd()
{
    TerminalConsole &t = terminalConsole;
    if (!t.started && t.keyboardTaken) {
        keyboardArmed = 0;
        tcsetattr(STDIN_FILENO, TCSADRAIN, &t.savedTermios);
    }
    t.keyboardTaken = false;
    if (!t.started)
        return;
    if (!t.handedOver)
        giveTerminal();
    t.started = false;
    t.handedOver = false;
    handOverDepth = 0;
}

void conHandOver()
{
    TerminalConsole &t = terminalConsole;
    if (!t.started)
        return;
    if (handOverDepth++ > 0)
        return;
    giveTerminal();
    t.handedOver = true;
}

void conTakeBack()
{
    TerminalConsole &t = terminalConsole;
    if (!t.started || handOverDepth == 0 || --handOverDepth > 0)
        return;
    t.handedOver = false;
    takeTerminal();
    // Input the child left unread is not meant for us.
    tcflush(STDIN_FILENO, TCIFLUSH);
    keyDecoderDropPending(t.decoder);
    tellResize();
    conFlush();
}

int conRunProgram(const char *program, const char *arguments)
{
    conHandOver();
    int result = procRunOnTerminal(program, arguments);
    conTakeBack();
    return result;
}

int conRunCommand(const char *commandLine)
{
    conHandOver();
    int result = procRunCommandOnTerminal(commandLine);
    conTakeBack();
    return result;
}

bool conTerminalIsMonochrome()
{
    return terminalLacksColours(getenv("TERM"), getenv("NO_COLOR"));
}

bool conIsLinuxConsole()
{
    const char *term = getenv("TERM");
    return term != nullptr && strcmp(term, "linux") == 0;
}

void conFlush()
{
    TerminalConsole &t = terminalConsole;
    if (!holdsTerminal())
        return;
    if (resizePending)
        handleResize();
    if (t.tooSmall)
        return;
    BufferChanges changes = cellBufferTakeChanges(screenBuffer);
    writeText(buildChangedFlush(t.shows, screenBuffer.cells, changes, cursorWanted(), t.monochrome,
                                t.linuxConsole));
}

// Idle, the program sleeps until input, a resize or a signal comes, or a begun key
// sequence's time is up: the editor's waiting loops only ask again and again, and
// nothing changes meanwhile. Only while a mouse button is held does the wait end after
// `milliseconds`, for the loops that act on a held button (auto-repeat, the clock).
void conYield(int milliseconds)
{
    conFlush();
    pumpInput();
    if (inputQueued())
        return;
    waitForInput(terminalConsole.buttonHeld ? milliseconds : -1);
}

// ---- screen --------------------------------------------------------------------------------

// The display is the terminal's own: a "BW" start does not change what it reports.
int vioAdapterType()
{
    return conTerminalIsMonochrome() ? 0 : 3;
}

int vioModeType()
{
    return conTerminalIsMonochrome() ? 0 : 1;
}

// ---- keyboard --------------------------------------------------------------------------------

bool kbdPeek(KeyEvent &key)
{
    pumpInput();
    if (terminalConsole.decoder.keys.empty())
        return false;
    key = terminalConsole.decoder.keys.front();
    return true;
}

bool kbdRead(KeyEvent &key)
{
    pumpInput();
    if (terminalConsole.decoder.keys.empty()) {
        key = KeyEvent{0, 0};
        return false;
    }
    key = terminalConsole.decoder.keys.front();
    terminalConsole.decoder.keys.pop_front();
    return true;
}

void kbdCheckBreak()
{
    pumpInput();
    if (takeBreakKeys(terminalConsole.decoder.keys) && breakFlag != nullptr)
        *breakFlag = 1;
}

// While the terminal is handed over (a wait under a child's output): one keystroke
// read from the terminal in the mode the child left it, with canonical input, echo
// and signals off for the read. Keys typed before the wait began were meant for the
// child and are thrown away; the rest of a key sequence goes at conTakeBack.
static bool readHandedOverKey(KeyEvent &key)
{
    struct termios before;
    if (!terminalConsole.handedOver || tcgetattr(STDIN_FILENO, &before) != 0)
        return false;
    struct termios single = before;
    single.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
    single.c_cc[VMIN] = 1;
    single.c_cc[VTIME] = 0;
    tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetattr(STDIN_FILENO, TCSANOW, &single);
    unsigned char byte = 0;
    ssize_t count;
    while ((count = read(STDIN_FILENO, &byte, 1)) < 0 && errno == EINTR) {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &before);
    key = KeyEvent{0, byte};
    return count == 1;
}

void kbdWait(KeyEvent &key)
{
    if (readHandedOverKey(key))
        return;
    // Without the terminal no key can come: Esc, the key that backs out of anything.
    if (!holdsTerminal()) {
        key = KeyEvent{scanEsc, charEscape};
        return;
    }
    while (!kbdRead(key)) {
        if (endSignal != 0) {
            key = KeyEvent{0, 0};
            return;
        }
        conYield(keyWaitMilliseconds);
    }
}

// ---- mouse ------------------------------------------------------------------------------------

bool mouOpen()
{
    TerminalConsole &t = terminalConsole;
    const char *term = getenv("TERM");
    if (!isatty(STDIN_FILENO) || term == nullptr || strcmp(term, "linux") == 0 || strcmp(term, "dumb") == 0)
        return false;
    if (!t.mouseOn && holdsTerminal())
        writeAll(mouseOnText, sizeof mouseOnText - 1);
    t.mouseOn = true;
    return true;
}

void mouClose()
{
    TerminalConsole &t = terminalConsole;
    if (t.mouseOn && holdsTerminal())
        writeAll(mouseOffText, sizeof mouseOffText - 1);
    t.mouseOn = false;
    t.buttonHeld = false;
    t.mouseEvents.clear();
}

bool mouPending()
{
    pumpInput();
    return !terminalConsole.mouseEvents.empty();
}

bool mouRead(MouseEvent &event)
{
    pumpInput();
    if (terminalConsole.mouseEvents.empty())
        return false;
    event = terminalConsole.mouseEvents.front();
    terminalConsole.mouseEvents.pop_front();
    return true;
}

void mouGetPointer(int &row, int &column)
{
    pumpInput();
    row = terminalConsole.pointerRow;
    column = terminalConsole.pointerColumn;
}

void mouSetPointer(int row, int column)
{
    terminalConsole.pointerRow = row;
    terminalConsole.pointerColumn = column;
}

void mouFlush()
{
    pumpInput();
    terminalConsole.mouseEvents.clear();
}

// ---- clock, sound, break -------------------------------------------------------------------

uint32_t sysMilliseconds()
{
    struct timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long ms = (now.tv_sec - programStart.tv_sec) * 1000LL + (now.tv_nsec - programStart.tv_nsec) / 1000000LL;
    return static_cast<uint32_t>(ms);
}

void sysPause(int milliseconds)
{
    conFlush();
    waitKeepingKeys(milliseconds);
}

// The bell rings and the program goes on at once: a terminal plays its own bell and
// cannot play a tone's length, so waiting it out would only hold the user up. A tone
// asked for while the one before would still be sounding (the two of an alarm, the
// beeps before and after a quick save) rings no second bell.
void sysTone(int hertz, int milliseconds)
{
    TerminalConsole &t = terminalConsole;
    conFlush();
    uint32_t now = sysMilliseconds();
    if (t.toneSounding && now - t.toneStarted < static_cast<uint32_t>(t.toneLength))
        return;
    t.toneSounding = true;
    t.toneStarted = now;
    t.toneLength = milliseconds;
    if (holdsTerminal() && t.linuxConsole) {
        std::string text = "\x1b[10;" + std::to_string(hertz) + "]\x1b[11;" + std::to_string(milliseconds) + "]";
        writeText(text + bell);
    } else if (holdsTerminal() || isatty(STDOUT_FILENO)) {
        writeAll(bell, 1);
    }
}

void sysInstallBreakHandler(volatile sig_atomic_t *flag)
{
    if (breakFlag != nullptr)
        return;
    breakFlag = flag;
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onBreak;
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGQUIT, &action, nullptr);
}

void conCatchEndRequests()
{
    endCatching = 1;
}

bool conEndRequested()
{
    return endSignal != 0;
}

void conEndOnRequest()
{
    int signalNumber = endSignal != 0 ? static_cast<int>(endSignal) : SIGHUP;
    conEnd();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
    _exit(128 + signalNumber);
}
