// keydecode: terminal input bytes to keystrokes and mouse reports.
//
// The machine classifies each byte, then one table (state x byte class) names the
// action; the actions are small functions below. Sequences are then looked up in
// two tables: by final byte (arrows, SS3 and CSI F1-F4, ...) and by number (CSI n ~).
#include "platform/keydecode.h"

#include <algorithm>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/keycodes.h"

namespace {

// ---- keys and their scan codes -------------------------------------------------

// The characters of each key of the US layout, unshifted and shifted.
struct TypedKey {
    unsigned char scanCode;
    char plain;
    char shifted;
};
const TypedKey typedKeys[] = {
    {scan1, '1', '!'}, {scan2, '2', '@'}, {scan3, '3', '#'}, {scan4, '4', '$'}, {scan5, '5', '%'},
    {scan6, '6', '^'}, {scan7, '7', '&'}, {scan8, '8', '*'}, {scan9, '9', '('}, {scan0, '0', ')'},
    {scanMinus, '-', '_'}, {scanEquals, '=', '+'},
    {scanQ, 'q', 'Q'}, {scanW, 'w', 'W'}, {scanE, 'e', 'E'}, {scanR, 'r', 'R'}, {scanT, 't', 'T'},
    {scanY, 'y', 'Y'}, {scanU, 'u', 'U'}, {scanI, 'i', 'I'}, {scanO, 'o', 'O'}, {scanP, 'p', 'P'},
    {scanLeftBracket, '[', '{'}, {scanRightBracket, ']', '}'},
    {scanA, 'a', 'A'}, {scanS, 's', 'S'}, {scanD, 'd', 'D'}, {scanF, 'f', 'F'}, {scanG, 'g', 'G'},
    {scanH, 'h', 'H'}, {scanJ, 'j', 'J'}, {scanK, 'k', 'K'}, {scanL, 'l', 'L'}, {scanSemicolon, ';', ':'},
    {scanQuote, '\'', '"'}, {scanBackquote, '`', '~'}, {scanBackslash, '\\', '|'},
    {scanZ, 'z', 'Z'}, {scanX, 'x', 'X'}, {scanC, 'c', 'C'}, {scanV, 'v', 'V'}, {scanB, 'b', 'B'},
    {scanN, 'n', 'N'}, {scanM, 'm', 'M'}, {scanComma, ',', '<'}, {scanPeriod, '.', '>'}, {scanSlash, '/', '?'},
    {scanSpace, ' ', ' '},
};

// Control characters that are keys of their own rather than Ctrl+letter.
struct ControlKey {
    unsigned char byte;
    KeyEvent key;
};
const ControlKey controlKeys[] = {
    {0x00, {scan2, 0}},                     // Ctrl+2 (Ctrl+@)
    {0x08, {scanH, charBackspace}},         // Ctrl+H (Backspace only when it is the erase character)
    {0x09, {scanTab, charTab}},             // Tab
    {0x0D, {scanEnter, charEnter}},         // Enter
    {0x1B, {scanEsc, charEscape}},          // Esc
    {0x1C, {scanBackslash, 0x1C}},          // Ctrl+Backslash
    {0x1D, {scanRightBracket, 0x1D}},       // Ctrl+]
    {0x1E, {scan6, 0x1E}},                  // Ctrl+6
    {0x1F, {scanMinus, 0x1F}},              // Ctrl+minus
    {0x7F, {scanBackspace, charBackspace}}, // the DEL byte of the Backspace key
};

const KeyEvent escKey = {scanEsc, charEscape};
const KeyEvent backspaceKey = {scanBackspace, charBackspace};
const KeyEvent altBackspaceKey = {scanBackspace, 0}; // Alt+Backspace, as the PC gives it

int scanCodeOfCharacter(char c)
{
    for (const TypedKey &k : typedKeys) {
        if (k.plain == c || k.shifted == c)
            return k.scanCode;
    }
    return 0;
}

// Command keys a sequence can name; each has its codes plain and with modifiers.
enum BaseKey : int {
    keyF1, keyF2, keyF3, keyF4, keyF5, keyF6, keyF7, keyF8, keyF9, keyF10,
    keyF11, keyF12, keyHome, keyUp, keyPageUp, keyLeft, keyRight, keyEnd, keyDown,
    keyPageDown, keyInsert, keyDelete, keyShiftTab, baseKeyCount, keyNone = -1,
};

const int modShift = 1;
const int modAlt = 2;
const int modCtrl = 4;

// Scan codes by modifier (0: the combination is not a key and is dropped). With
// several modifiers Alt wins over Ctrl, Ctrl over Shift. Alt with a cursor key is
// dropped: its PC codes would fall among the editor's menu pseudo codes.
struct KeyCodes {
    unsigned char plain;
    unsigned char shift;
    unsigned char ctrl;
    unsigned char alt;
};
const KeyCodes keyCodes[baseKeyCount] = {
    {scanF1, scanShiftF1, scanCtrlF1, scanAltF1},
    {scanF2, scanShiftF2, scanCtrlF2, scanAltF2},
    {scanF3, scanShiftF3, scanCtrlF3, scanAltF3},
    {scanF4, scanShiftF4, scanCtrlF4, scanAltF4},
    {scanF5, scanShiftF5, scanCtrlF5, scanAltF5},
    {scanF6, scanShiftF6, scanCtrlF6, scanAltF6},
    {scanF7, scanShiftF7, scanCtrlF7, scanAltF7},
    {scanF8, scanShiftF8, scanCtrlF8, scanAltF8},
    {scanF9, scanShiftF9, scanCtrlF9, scanAltF9},
    {scanF10, scanShiftF10, scanCtrlF10, scanAltF10},
    {scanF11, scanShiftF11, scanCtrlF11, scanAltF11},
    {scanF12, scanShiftF12, scanCtrlF12, scanAltF12},
    {scanHome, scanHome, scanCtrlHome, 0},
    {scanUp, scanUp, scanCtrlUp, 0},
    {scanPgUp, scanPgUp, scanCtrlPgUp, 0},
    {scanLeft, scanLeft, scanCtrlLeft, 0},
    {scanRight, scanRight, scanCtrlRight, 0},
    {scanEnd, scanEnd, scanCtrlEnd, 0},
    {scanDown, scanDown, scanCtrlDown, 0},
    {scanPgDn, scanPgDn, scanCtrlPgDn, 0},
    {scanIns, scanIns, scanCtrlIns, 0},
    {scanDel, scanDel, scanCtrlDel, 0},
    {scanShiftTab, scanShiftTab, scanShiftTab, 0},
};

// Sequences named by their final byte: ESC [ final, ESC O final (with an optional
// modifier parameter).
struct FinalKey {
    unsigned char introducer;
    unsigned char final;
    int key;
    int impliedModifiers;
};
const FinalKey finalKeys[] = {
    {'[', 'A', keyUp, 0},    {'[', 'B', keyDown, 0},  {'[', 'C', keyRight, 0},
    {'[', 'D', keyLeft, 0},  {'[', 'H', keyHome, 0},  {'[', 'F', keyEnd, 0},
    {'[', 'P', keyF1, 0},    {'[', 'Q', keyF2, 0},    {'[', 'R', keyF3, 0},
    {'[', 'S', keyF4, 0},    {'[', 'Z', keyShiftTab, 0},
    {'[', 'a', keyUp, modShift},   {'[', 'b', keyDown, modShift}, // rxvt Shift+arrows
    {'[', 'c', keyRight, modShift}, {'[', 'd', keyLeft, modShift},
    {'O', 'A', keyUp, 0},    {'O', 'B', keyDown, 0},  {'O', 'C', keyRight, 0},
    {'O', 'D', keyLeft, 0},  {'O', 'H', keyHome, 0},  {'O', 'F', keyEnd, 0},
    {'O', 'P', keyF1, 0},    {'O', 'Q', keyF2, 0},    {'O', 'R', keyF3, 0},
    {'O', 'S', keyF4, 0},
    {'O', 'a', keyUp, modCtrl},    {'O', 'b', keyDown, modCtrl},  // rxvt Ctrl+arrows
    {'O', 'c', keyRight, modCtrl}, {'O', 'd', keyLeft, modCtrl},
};

// Sequences ESC [ n ~ (and the rxvt finals $ ^ @). F13-F20 are Shift+F3 to Shift+F10
// as rxvt and the Linux console send them; on the Linux console F11 and F12 are
// Shift+F1 and Shift+F2 too.
struct NumberKey {
    int number;
    int key;
    int modifiers;
    int linuxKey;
    int linuxModifiers;
};
const NumberKey numberKeys[] = {
    {1, keyHome, 0, keyHome, 0},       {2, keyInsert, 0, keyInsert, 0},
    {3, keyDelete, 0, keyDelete, 0},   {4, keyEnd, 0, keyEnd, 0},
    {5, keyPageUp, 0, keyPageUp, 0},   {6, keyPageDown, 0, keyPageDown, 0},
    {7, keyHome, 0, keyHome, 0},       {8, keyEnd, 0, keyEnd, 0},
    {11, keyF1, 0, keyF1, 0},  {12, keyF2, 0, keyF2, 0},  {13, keyF3, 0, keyF3, 0},
    {14, keyF4, 0, keyF4, 0},  {15, keyF5, 0, keyF5, 0},  {17, keyF6, 0, keyF6, 0},
    {18, keyF7, 0, keyF7, 0},  {19, keyF8, 0, keyF8, 0},  {20, keyF9, 0, keyF9, 0},
    {21, keyF10, 0, keyF10, 0},
    {23, keyF11, 0, keyF1, modShift},        {24, keyF12, 0, keyF2, modShift},
    {25, keyF3, modShift, keyF3, modShift},  {26, keyF4, modShift, keyF4, modShift},
    {28, keyF5, modShift, keyF5, modShift},  {29, keyF6, modShift, keyF6, modShift},
    {31, keyF7, modShift, keyF7, modShift},  {32, keyF8, modShift, keyF8, modShift},
    {33, keyF9, modShift, keyF9, modShift},  {34, keyF10, modShift, keyF10, modShift},
};

int scanCodeOf(int key, int modifiers)
{
    const KeyCodes &codes = keyCodes[key];
    if (modifiers & modAlt)
        return codes.alt;
    if (modifiers & modCtrl)
        return codes.ctrl;
    if (modifiers & modShift)
        return codes.shift;
    return codes.plain;
}

// The Alt form of a character key (letters, digits, minus, equals); 0 when none.
int altScanCode(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return scanCodeOfCharacter(static_cast<char>(c));
    if (c >= '1' && c <= '9')
        return scanAlt1 + (c - '1');
    if (c == '0')
        return scanAlt0;
    if (c == '-')
        return scanAltMinus;
    if (c == '=')
        return scanAltEquals;
    return 0;
}

// ---- the byte machine -------------------------------------------------------------

enum ByteClass : int {
    byteEscape,    // 0x1B
    byteControl,   // other C0 controls
    byteIntermediate, // 0x20-0x2F except '$'
    byteDollar,    // '$' (a final byte for rxvt)
    byteDigit,     // 0-9
    byteSeparator, // ':' ';'
    bytePrivate,   // '<' '=' '>' '?'
    byteBracket,   // '['
    byteLetterO,   // 'O'
    byteFinal,     // other 0x40-0x7E
    byteDelete,    // 0x7F
    byteContinuation, // 0x80-0xBF
    byteLead,      // 0xC2-0xF4: starts a UTF-8 character
    byteHigh,      // 0xC0, 0xC1, 0xF5-0xFF
    byteClassCount,
};

int classOf(unsigned char b)
{
    if (b == 0x1B)
        return byteEscape;
    if (b < 0x20)
        return byteControl;
    if (b == '$')
        return byteDollar;
    if (b < 0x30)
        return byteIntermediate;
    if (b <= '9')
        return byteDigit;
    if (b <= ';')
        return byteSeparator;
    if (b <= '?')
        return bytePrivate;
    if (b == '[')
        return byteBracket;
    if (b == 'O')
        return byteLetterO;
    if (b < 0x7F)
        return byteFinal;
    if (b == 0x7F)
        return byteDelete;
    if (b < 0xC0)
        return byteContinuation;
    if (b >= 0xC2 && b <= 0xF4)
        return byteLead;
    return byteHigh;
}

enum Action : int {
    doKey,          // a typed byte
    doEscape,       // ESC begins an escape
    doSecondEscape, // ESC after ESC
    doAlt,          // ESC then a character: Alt+key
    doEscapeThen,   // ESC then a byte that is no Alt key: Esc, then the byte afresh
    doIntroducer,   // ESC [ or ESC O
    doCollect,      // a parameter or intermediate byte
    doFinal,        // the final byte of a sequence
    doAbort,        // a sequence broken off: drop it, then the byte afresh
    doLinuxKey,     // the letter after ESC [ [
    doMouseByte,    // a byte of an old-style mouse report
    doUtf8Start,    // a UTF-8 lead byte
    doUtf8Next,     // a continuation byte
    doUtf8Break,    // a byte that does not continue the character
    doMeta,         // a lone 8-bit byte: Alt+key when it is one
};

// The machine: the action for each state and byte class.
const unsigned char machine[decodeStateCount][byteClassCount] = {
    // Esc, Control, Intermediate, Dollar, Digit, Separator, Private, Bracket, O, Final,
    // Delete, Continuation, Lead, High
    {doEscape, doKey, doKey, doKey, doKey, doKey, doKey, doKey, doKey, doKey,
     doKey, doMeta, doUtf8Start, doMeta}, // ground
    {doSecondEscape, doEscapeThen, doAlt, doAlt, doAlt, doAlt, doAlt, doIntroducer, doIntroducer, doAlt,
     doAlt, doEscapeThen, doEscapeThen, doEscapeThen}, // escape
    {doAbort, doAbort, doCollect, doFinal, doCollect, doCollect, doCollect, doFinal, doFinal, doFinal,
     doAbort, doAbort, doAbort, doAbort}, // sequence
    {doAbort, doAbort, doLinuxKey, doLinuxKey, doLinuxKey, doLinuxKey, doLinuxKey, doLinuxKey, doLinuxKey, doLinuxKey,
     doAbort, doAbort, doAbort, doAbort}, // Linux F1-F5
    {doMouseByte, doMouseByte, doMouseByte, doMouseByte, doMouseByte, doMouseByte, doMouseByte, doMouseByte, doMouseByte, doMouseByte,
     doMouseByte, doMouseByte, doMouseByte, doMouseByte}, // old mouse report
    {doUtf8Break, doUtf8Break, doUtf8Break, doUtf8Break, doUtf8Break, doUtf8Break, doUtf8Break, doUtf8Break, doUtf8Break, doUtf8Break,
     doUtf8Break, doUtf8Next, doUtf8Break, doUtf8Break}, // UTF-8
};

void emit(KeyDecoder &d, KeyEvent key)
{
    d.keys.push_back(key);
}

void toGround(KeyDecoder &d)
{
    d.state = decodeGround;
    d.escapePrefix = false;
    d.sequenceLength = 0;
    d.sequenceOverflow = false;
}

// The Esc that came before an escape was a key of its own.
void emitPrefixEscape(KeyDecoder &d)
{
    if (d.escapePrefix)
        emit(d, escKey);
}

void emitCommandKey(KeyDecoder &d, int key, int modifiers)
{
    if (d.escapePrefix)
        modifiers |= modAlt;
    int scanCode = scanCodeOf(key, modifiers);
    if (scanCode != 0)
        emit(d, KeyEvent{static_cast<unsigned char>(scanCode), 0});
}

// An 8-bit byte on its own: the meta form of Alt+key, else dropped with a beep.
void emitMeta(KeyDecoder &d, unsigned char b)
{
    int scanCode = altScanCode(b & 0x7F);
    if (scanCode != 0)
        emit(d, KeyEvent{static_cast<unsigned char>(scanCode), 0});
    else
        d.beepWanted = true;
}

// A complete UTF-8 character: its code page 437 byte when it has one there. Glyphs of
// the control bytes are not typed, since those bytes act as keys.
void emitTypedCharacter(KeyDecoder &d, uint32_t codePoint)
{
    int byte = cp437FromUnicode(codePoint);
    if (byte >= 0x80)
        emit(d, KeyEvent{0, static_cast<unsigned char>(byte)});
    else
        d.beepWanted = true;
}

// Parameters of a sequence: an optional private marker, then numbers separated by
// ';' (-1 for an empty one). False when the bytes are not of that form.
struct Parameters {
    unsigned char marker;
    int values[4];
    int count;
};

bool parseParameters(const KeyDecoder &d, Parameters &p)
{
    p.marker = 0;
    p.count = 0;
    if (d.sequenceOverflow)
        return false;
    int i = 0;
    if (d.sequenceLength > 0 && classOf(d.sequence[0]) == bytePrivate) {
        p.marker = d.sequence[0];
        i = 1;
    }
    if (i == d.sequenceLength)
        return true;
    int value = -1;
    for (; i <= d.sequenceLength; i++) {
        unsigned char b = i < d.sequenceLength ? d.sequence[i] : ';';
        if (b >= '0' && b <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (b - '0');
            if (value > 100000)
                return false;
        } else if (b == ';') {
            if (p.count == 4)
                return false;
            p.values[p.count++] = value;
            value = -1;
        } else {
            return false;
        }
    }
    return true;
}

// The modifiers of an xterm modifier parameter (1 + Shift 1, Alt 2, Ctrl 4); -1 when
// the value is not one.
int modifiersOf(int value)
{
    if (value < 0 || value == 1)
        return 0;
    if (value < 1 || value > 16)
        return -1;
    return (value - 1) & (modShift | modAlt | modCtrl);
}

void dispatchMouse(KeyDecoder &d, const Parameters &p, bool release)
{
    if (p.count != 3 || p.values[0] < 0 || p.values[1] < 1 || p.values[2] < 1)
        return;
    emitPrefixEscape(d);
    d.mouseReports.push_back(MouseReport{p.values[0], p.values[1], p.values[2], release});
}

void dispatchNumbered(KeyDecoder &d, const Parameters &p, unsigned char final)
{
    if (d.introducer != '[' || p.count < 1 || p.count > 2)
        return;
    int modifiers = 0;
    if (final == '~') {
        modifiers = modifiersOf(p.count == 2 ? p.values[1] : -1);
    } else if (p.count == 1) {
        modifiers = final == '$' ? modShift : final == '^' ? modCtrl : modCtrl | modShift;
    } else {
        return;
    }
    if (modifiers < 0)
        return;
    for (const NumberKey &k : numberKeys) {
        if (k.number == p.values[0]) {
            if (d.linuxConsole)
                emitCommandKey(d, k.linuxKey, modifiers | k.linuxModifiers);
            else
                emitCommandKey(d, k.key, modifiers | k.modifiers);
            return;
        }
    }
}

void dispatchLettered(KeyDecoder &d, const Parameters &p, unsigned char final)
{
    int modifiers = 0;
    if (p.count == 2 && (p.values[0] == -1 || p.values[0] == 1))
        modifiers = modifiersOf(p.values[1]);
    else if (p.count == 1 && d.introducer == 'O')
        modifiers = modifiersOf(p.values[0]);
    else if (p.count == 1 && p.values[0] == 1)
        modifiers = 0;
    else if (p.count != 0)
        return;
    if (modifiers < 0)
        return;
    for (const FinalKey &k : finalKeys) {
        if (k.introducer == d.introducer && k.final == final) {
            emitCommandKey(d, k.key, modifiers | k.impliedModifiers);
            return;
        }
    }
}

// The final byte of ESC [ ... or ESC O ...: look the sequence up; unknown ones go.
void finishSequence(KeyDecoder &d, unsigned char final)
{
    if (d.introducer == '[' && d.sequenceLength == 0 && final == '[') {
        d.state = decodeLinuxKey;
        return;
    }
    if (d.introducer == '[' && d.sequenceLength == 0 && final == 'M') {
        d.state = decodeMouseBytes;
        d.mouseByteCount = 0;
        return;
    }
    Parameters p;
    if (parseParameters(d, p)) {
        if (p.marker == '<') {
            if (d.introducer == '[' && (final == 'M' || final == 'm'))
                dispatchMouse(d, p, final == 'm');
        } else if (p.marker == 0) {
            if (final == '~' || final == '$' || final == '^' || final == '@')
                dispatchNumbered(d, p, final);
            else
                dispatchLettered(d, p, final);
        }
    }
    toGround(d);
}

void finishOldMouseReport(KeyDecoder &d)
{
    int code = d.mouseBytes[0] - 32;
    int column = d.mouseBytes[1] - 32;
    int row = d.mouseBytes[2] - 32;
    if (code >= 0 && column >= 1 && row >= 1) {
        emitPrefixEscape(d);
        d.mouseReports.push_back(MouseReport{code, column, row, false});
    }
    toGround(d);
}

void startUtf8(KeyDecoder &d, unsigned char b, uint32_t now)
{
    d.state = decodeUtf8;
    d.utf8Lead = b;
    d.utf8Seen = 0;
    d.startTime = now;
    if (b < 0xE0) {
        d.utf8Needed = 1;
        d.codePoint = b & 0x1F;
    } else if (b < 0xF0) {
        d.utf8Needed = 2;
        d.codePoint = b & 0x0F;
    } else {
        d.utf8Needed = 3;
        d.codePoint = b & 0x07;
    }
}

// The second byte of a UTF-8 character has a narrower range after some lead bytes
// (no overlong forms, no surrogates, nothing past U+10FFFF).
bool validSecondByte(unsigned char lead, unsigned char b)
{
    switch (lead) {
    case 0xE0: return b >= 0xA0;
    case 0xED: return b <= 0x9F;
    case 0xF0: return b >= 0x90;
    case 0xF4: return b <= 0x8F;
    default: return true;
    }
}

void continueUtf8(KeyDecoder &d, unsigned char b)
{
    if (d.utf8Seen == 0 && !validSecondByte(d.utf8Lead, b)) {
        d.beepWanted = true;
        toGround(d);
        return;
    }
    d.codePoint = (d.codePoint << 6) | (b & 0x3F);
    d.utf8Seen++;
    if (d.utf8Seen == d.utf8Needed) {
        emitTypedCharacter(d, d.codePoint);
        toGround(d);
    }
}

// A UTF-8 character cut short: a lone lead byte is the 8-bit meta form of a key,
// a partial character is dropped.
void breakUtf8(KeyDecoder &d)
{
    if (d.utf8Seen == 0)
        emitMeta(d, d.utf8Lead);
    else
        d.beepWanted = true;
    toGround(d);
}

void feedByte(KeyDecoder &d, unsigned char b, uint32_t now);

void escapeThen(KeyDecoder &d, unsigned char b, uint32_t now)
{
    emitPrefixEscape(d);
    emit(d, escKey);
    toGround(d);
    feedByte(d, b, now);
}

void feedByte(KeyDecoder &d, unsigned char b, uint32_t now)
{
    switch (machine[d.state][classOf(b)]) {
    case doKey:
        emit(d, keyForTypedByte(b, d.eraseChar));
        if (isBreakCharacter(b))
            d.breakTyped = true;
        break;
    case doEscape:
        d.state = decodeEscape;
        d.escapePrefix = false;
        d.startTime = now;
        break;
    case doSecondEscape:
        emitPrefixEscape(d);
        d.escapePrefix = true;
        d.startTime = now;
        break;
    case doAlt: {
        if (b == 0x7F || b == d.eraseChar) { // Alt+Backspace: the scan code alone, as the PC gives it
            emitPrefixEscape(d);
            emit(d, altBackspaceKey);
            toGround(d);
            break;
        }
        int scanCode = altScanCode(b);
        if (scanCode == 0) {
            escapeThen(d, b, now);
        } else {
            emitPrefixEscape(d);
            emit(d, KeyEvent{static_cast<unsigned char>(scanCode), 0});
            toGround(d);
        }
        break;
    }
    case doEscapeThen:
        if (b == d.eraseChar && d.eraseChar != 0) { // Alt+Backspace where Backspace is a control byte
            emitPrefixEscape(d);
            emit(d, altBackspaceKey);
            toGround(d);
            break;
        }
        escapeThen(d, b, now);
        break;
    case doIntroducer:
        d.state = decodeSequence;
        d.introducer = b;
        d.sequenceLength = 0;
        d.sequenceOverflow = false;
        d.startTime = now;
        break;
    case doCollect:
        if (d.sequenceLength < sequenceBytesMax)
            d.sequence[d.sequenceLength++] = b;
        else
            d.sequenceOverflow = true;
        break;
    case doFinal:
        finishSequence(d, b);
        break;
    case doAbort:
        toGround(d);
        feedByte(d, b, now);
        break;
    case doLinuxKey:
        if (b >= 'A' && b <= 'E')
            emitCommandKey(d, keyF1 + (b - 'A'), 0);
        toGround(d);
        break;
    case doMouseByte:
        d.mouseBytes[d.mouseByteCount++] = b;
        if (d.mouseByteCount == 3)
            finishOldMouseReport(d);
        break;
    case doUtf8Start:
        startUtf8(d, b, now);
        break;
    case doUtf8Next:
        continueUtf8(d, b);
        break;
    case doUtf8Break:
        breakUtf8(d);
        feedByte(d, b, now);
        break;
    case doMeta:
        emitMeta(d, b);
        break;
    }
}

// How long a lone Esc or lead byte waits: its delay, but never less than the rest of
// a key split between two reads takes to come.
int loneByteWait(const KeyDecoder &d)
{
    return d.escapeDelay > splitReadMilliseconds ? d.escapeDelay : splitReadMilliseconds;
}

// How long the pending state may wait for more input.
int allowedWait(const KeyDecoder &d)
{
    switch (d.state) {
    case decodeEscape:
        return loneByteWait(d);
    case decodeUtf8:
        return d.utf8Seen == 0 ? loneByteWait(d) : sequenceTimeoutMilliseconds;
    case decodeGround:
        return -1;
    default:
        return sequenceTimeoutMilliseconds;
    }
}

} // namespace

void keyDecoderInit(KeyDecoder &decoder, unsigned char eraseChar, bool linuxConsole, int escapeDelay)
{
    decoder.eraseChar = eraseChar;
    decoder.linuxConsole = linuxConsole;
    decoder.escapeDelay = escapeDelay;
    decoder.keys.clear();
    decoder.mouseReports.clear();
    decoder.beepWanted = false;
    decoder.breakTyped = false;
    decoder.startTime = 0;
    toGround(decoder);
}

void keyDecoderDropPending(KeyDecoder &decoder)
{
    toGround(decoder);
}

void keyDecoderFeed(KeyDecoder &decoder, const unsigned char *bytes, int count, uint32_t now)
{
    for (int i = 0; i < count; i++)
        feedByte(decoder, bytes[i], now);
}

void keyDecoderTimePassed(KeyDecoder &decoder, uint32_t now)
{
    int allowed = allowedWait(decoder);
    if (allowed < 0 || now - decoder.startTime < static_cast<uint32_t>(allowed))
        return;
    switch (decoder.state) {
    case decodeEscape:
        emitPrefixEscape(decoder);
        emit(decoder, escKey);
        break;
    case decodeSequence:
        // ESC O alone is Alt+O (Alt+Shift+O); any other unfinished sequence goes.
        if (decoder.introducer == 'O' && decoder.sequenceLength == 0) {
            emitPrefixEscape(decoder);
            emit(decoder, KeyEvent{scanO, 0});
        }
        break;
    case decodeUtf8:
        breakUtf8(decoder);
        break;
    default:
        break;
    }
    toGround(decoder);
}

int keyDecoderTimeLeft(const KeyDecoder &decoder, uint32_t now)
{
    int allowed = allowedWait(decoder);
    if (allowed < 0)
        return -1;
    uint32_t waited = now - decoder.startTime;
    return waited >= static_cast<uint32_t>(allowed) ? 0 : allowed - static_cast<int>(waited);
}

bool takeBreakKeys(std::deque<KeyEvent> &keys)
{
    auto breakKey = [](const KeyEvent &key) { return isBreakCharacter(key.charCode); };
    auto kept = std::remove_if(keys.begin(), keys.end(), breakKey);
    bool taken = kept != keys.end();
    keys.erase(kept, keys.end());
    return taken;
}

int escapeDelayFor(const char *escDelayValue, const char *sshConnection)
{
    if (escDelayValue != nullptr && *escDelayValue != '\0') {
        char *end = nullptr;
        long value = strtol(escDelayValue, &end, 10);
        if (*end == '\0' && value >= 0 && value <= 10000)
            return static_cast<int>(value);
    }
    return sshConnection != nullptr ? 100 : 40;
}

KeyEvent keyForTypedByte(unsigned char byte, unsigned char eraseChar)
{
    if (eraseChar != 0 && byte == eraseChar)
        return backspaceKey;
    for (const ControlKey &k : controlKeys) {
        if (k.byte == byte)
            return k.key;
    }
    if (byte < 0x20)
        return KeyEvent{static_cast<unsigned char>(scanCodeOfCharacter(static_cast<char>('a' + byte - 1))), byte};
    return KeyEvent{static_cast<unsigned char>(scanCodeOfCharacter(static_cast<char>(byte))), byte};
}

int interpretMouseReport(const MouseReport &report, uint32_t now, MouseEvent &event, int rows, int columns)
{
    int row = report.row - 1;
    int column = report.column - 1;
    bool inside = row < rows && column < columns;
    event.row = row < rows ? row : rows - 1;
    event.column = column < columns ? column : columns - 1;
    event.time = now;
    int code = report.button & ~(4 | 8 | 16);
    int button = code & 3;
    if (code & 128)
        return mouseIgnored;
    if (code & 64) {
        if (report.release || !inside || button > 1)
            return mouseIgnored;
        event.kind = button == 0 ? mouseWheelUp : mouseWheelDown;
        return mouseQueued;
    }
    if (code & 32)
        return mousePointerOnly;
    if (report.release || button == 3) {
        if (button == 1 && report.release)
            return mouseIgnored;
        event.kind = mouseRelease;
        return mouseQueued;
    }
    if (button == 1 || !inside)
        return mouseIgnored;
    event.kind = button == 0 ? mouseLeftDown : mouseRightDown;
    return mouseQueued;
}
