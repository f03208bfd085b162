// keycodes: the names of the key codes: the scan codes of the keys and the
// character codes that act as keys.
//
// A KeyEvent (console.h) with a character code other than 0 is a typed character;
// with character code 0 it is a command key named by its scan code. The scan codes
// are those of the PC keyboard: every key has its own, Shift, Ctrl and Alt with the
// function and cursor keys give codes of their own, and Alt with a letter gives the
// letter key's own code. The decoder, the command table, the menus, the help viewer
// and the tests all name keys by these names.
#pragma once

enum ScanCode : unsigned char {
    // The keys of the main block (US layout).
    scanEsc = 1,
    scan1 = 2, scan2 = 3, scan3 = 4, scan4 = 5, scan5 = 6,
    scan6 = 7, scan7 = 8, scan8 = 9, scan9 = 10, scan0 = 11,
    scanMinus = 12, scanEquals = 13,
    scanBackspace = 14,
    scanTab = 15,
    scanShiftTab = 15, // the Tab key with character code 0
    scanQ = 16, scanW = 17, scanE = 18, scanR = 19, scanT = 20,
    scanY = 21, scanU = 22, scanI = 23, scanO = 24, scanP = 25,
    scanLeftBracket = 26, scanRightBracket = 27,
    scanEnter = 28,
    scanA = 30, scanS = 31, scanD = 32, scanF = 33, scanG = 34,
    scanH = 35, scanJ = 36, scanK = 37, scanL = 38,
    scanSemicolon = 39, scanQuote = 40, scanBackquote = 41, scanBackslash = 43,
    scanZ = 44, scanX = 45, scanC = 46, scanV = 47, scanB = 48, scanN = 49, scanM = 50,
    scanComma = 51, scanPeriod = 52, scanSlash = 53,
    scanSpace = 57,

    // Function keys and their Shift, Ctrl and Alt forms.
    scanF1 = 59, scanF2 = 60, scanF3 = 61, scanF4 = 62, scanF5 = 63,
    scanF6 = 64, scanF7 = 65, scanF8 = 66, scanF9 = 67, scanF10 = 68,
    scanShiftF1 = 84, scanShiftF2 = 85, scanShiftF3 = 86, scanShiftF4 = 87, scanShiftF5 = 88,
    scanShiftF6 = 89, scanShiftF7 = 90, scanShiftF8 = 91, scanShiftF9 = 92, scanShiftF10 = 93,
    scanCtrlF1 = 94, scanCtrlF2 = 95, scanCtrlF3 = 96, scanCtrlF4 = 97, scanCtrlF5 = 98,
    scanCtrlF6 = 99, scanCtrlF7 = 100, scanCtrlF8 = 101, scanCtrlF9 = 102, scanCtrlF10 = 103,
    scanAltF1 = 104, scanAltF2 = 105, scanAltF3 = 106, scanAltF4 = 107, scanAltF5 = 108,
    scanAltF6 = 109, scanAltF7 = 110, scanAltF8 = 111, scanAltF9 = 112, scanAltF10 = 113,
    scanF11 = 133, scanF12 = 134, scanShiftF11 = 135, scanShiftF12 = 136,
    scanCtrlF11 = 137, scanCtrlF12 = 138, scanAltF11 = 139, scanAltF12 = 140,

    // Cursor and editing keys (Shift gives the plain codes).
    scanHome = 71, scanUp = 72, scanPgUp = 73, scanLeft = 75, scanRight = 77,
    scanEnd = 79, scanDown = 80, scanPgDn = 81, scanIns = 82, scanDel = 83,
    scanCtrlLeft = 115, scanCtrlRight = 116, scanCtrlEnd = 117, scanCtrlPgDn = 118,
    scanCtrlHome = 119, scanCtrlPgUp = 132,
    scanCtrlUp = 141, scanCtrlDown = 145, scanCtrlIns = 146, scanCtrlDel = 147,

    // Alt with the keys of the digit row.
    scanAlt1 = 120, scanAlt2 = 121, scanAlt3 = 122, scanAlt4 = 123, scanAlt5 = 124,
    scanAlt6 = 125, scanAlt7 = 126, scanAlt8 = 127, scanAlt9 = 128, scanAlt0 = 129,
    scanAltMinus = 130, scanAltEquals = 131,

    // Not a key: the screen changed its size (see keyResize).
    scanResize = 255,
};

// The letter keys lie from Q to M; Alt with any key of that range opens a menu
// title or names an alternate key.
const ScanCode firstLetterKey = scanQ;
const ScanCode lastLetterKey = scanM;

// Character codes that act as keys rather than being typed.
enum CharCode : unsigned char {
    charCtrlC = 3,     // Ctrl+C: a break key
    charBackspace = 8, // Backspace; also Ctrl+H with the H key's scan code
    charTab = 9,
    charEnter = 13,
    charCtrlP = 16,    // Ctrl+P: the next key's character is typed as it is
    charCtrlY = 25,    // Ctrl+Y: Redo
    charCtrlZ = 26,    // Ctrl+Z: Undo
    charEscape = 27,
    charCtrlBackslash = 28, // Ctrl+\, standing in for Ctrl+Break: a break key
    charSpace = 32,
};

// What the keyboard gives once when the screen changed its size. It carries Esc's
// character, so that whatever waits for a key in a box, a prompt or a menu closes as
// Esc closes it; the command loops look at the scan code and lay the screen out again.
inline bool isResizeKey(unsigned char scanCode, unsigned char charCode)
{
    return scanCode == scanResize && charCode == charEscape;
}

// The break keys, Ctrl+C and Ctrl+\: the console sets the break flag when it reads
// either, and neither is ever typed.
inline bool isBreakCharacter(unsigned char c)
{
    return c == charCtrlC || c == charCtrlBackslash;
}

// A control character other than Backspace, Tab, Enter and Esc, which act as keys:
// Ctrl with a letter (or \ ] ^ _). None of them is typed as it stands.
inline bool isControlCharacter(unsigned char c)
{
    return c != 0 && c < charSpace && c != charBackspace && c != charTab && c != charEnter && c != charEscape;
}
