// keydecode: terminal input bytes to keystrokes and mouse reports.
//
// One table-driven byte state machine, with no input or output of its own: the
// backend feeds it the bytes it read (with the time they were read) and tells it
// when time has passed without input; keystrokes in the PC convention (scan code,
// character) and mouse reports come out in two queues, with a flag for the bell and
// one for a break key (Ctrl+C, Ctrl+\, which still come out as keys). The result
// never depends on how the input was split between reads: a sequence is decoded the
// same whether it arrives in one piece or byte by byte, and only time without input
// ends one (a lone Esc, an incomplete sequence).
#pragma once

#include <cstdint>
#include <deque>

#include "platform/console.h"

// A mouse report as the terminal sent it.
struct MouseReport {
    int button;   // the button code: 0 left, 1 middle, 2 right, 3 release (old form),
                  // +32 motion, 64/65 wheel; +4/+8/+16 modifier keys
    int column;   // 1-based
    int row;      // 1-based
    bool release; // the report ended in 'm' (a button went up)
};

// States of the byte machine.
enum DecoderState : int {
    decodeGround,     // between keys
    decodeEscape,     // after ESC: a lone Esc, Alt+key or the start of a sequence
    decodeSequence,   // after ESC [ or ESC O: parameters up to the final byte
    decodeLinuxKey,   // after ESC [ [: F1-F5 of the Linux console
    decodeMouseBytes, // after ESC [ M: the three bytes of an old-style mouse report
    decodeUtf8,       // inside a UTF-8 character (or an 8-bit meta byte)
    decodeStateCount,
};

// How long the rest of a begun sequence may take to arrive.
const int sequenceTimeoutMilliseconds = 1000;
// The least a lone Esc (or a lone lead byte) waits for a next byte, whatever ESCDELAY
// says: the rest of a key that a read split off comes within it, so no delay, not even
// 0, splits a key in two.
const int splitReadMilliseconds = 25;
// Parameter bytes kept of one sequence; a longer one is dropped whole.
const int sequenceBytesMax = 32;

struct KeyDecoder {
    // Parameters.
    unsigned char eraseChar; // the terminal's erase character (Backspace); 0 when none
    bool linuxConsole;       // the codes of F11 and F12 are Shift+F1 and Shift+F2
    int escapeDelay;         // milliseconds a lone Esc waits for the next byte
    // State of the byte machine.
    int state;                              // DecoderState
    bool escapePrefix;                      // an Esc came before this escape (ESC ESC ...)
    unsigned char introducer;               // '[' or 'O'
    unsigned char sequence[sequenceBytesMax]; // parameter and intermediate bytes
    int sequenceLength;
    bool sequenceOverflow;                  // more bytes than kept: drop at the end
    uint32_t codePoint;                     // UTF-8 character so far
    int utf8Needed;                         // continuation bytes the lead byte asks for
    int utf8Seen;                           // continuation bytes read
    unsigned char utf8Lead;                 // the lead byte (an 8-bit meta key when alone)
    unsigned char mouseBytes[3];            // old-style mouse report bytes
    int mouseByteCount;
    uint32_t startTime;                     // when the pending bytes began (milliseconds)
    // Output.
    std::deque<KeyEvent> keys;              // decoded keystrokes, oldest first
    std::deque<MouseReport> mouseReports;   // decoded mouse reports, oldest first
    bool beepWanted;                        // a typed character was dropped; ring the bell
    bool breakTyped;                        // a break key was decoded; set the break flag
};

// Prepares a decoder with its parameters and empty queues.
void keyDecoderInit(KeyDecoder &decoder, unsigned char eraseChar, bool linuxConsole, int escapeDelay);
// Forgets a partly read sequence (the queues are kept).
void keyDecoderDropPending(KeyDecoder &decoder);
// Decodes bytes read at time `now`. Never ends a sequence by time.
void keyDecoderFeed(KeyDecoder &decoder, const unsigned char *bytes, int count, uint32_t now);
// Tells the decoder that no further input had arrived by `now`: a lone Esc becomes
// the Esc key, an incomplete sequence whose time is up is dropped.
void keyDecoderTimePassed(KeyDecoder &decoder, uint32_t now);
// Milliseconds from `now` until a pending sequence's time is up; -1 when none pends.
int keyDecoderTimeLeft(const KeyDecoder &decoder, uint32_t now);

// Takes the break keys (Ctrl+C, Ctrl+\) out of a key queue, keeping the others in
// order; true when there was one.
bool takeBreakKeys(std::deque<KeyEvent> &keys);

// The delay of a lone Esc: ESCDELAY milliseconds when given, else 40 (100 over SSH).
int escapeDelayFor(const char *escDelayValue, const char *sshConnection);
// The keystroke of one typed ASCII byte (0x00-0x7F) with its US-layout scan code.
KeyEvent keyForTypedByte(unsigned char byte, unsigned char eraseChar);

// What a mouse report means for the mouse queue.
enum MouseAction : int {
    mouseIgnored,     // nothing to do (middle button, outside the screen, ...)
    mouseQueued,      // `event` is to be queued (and the pointer moved)
    mousePointerOnly, // only the pointer position moves (motion with a button held)
};
// Turns a report into an event stamped `now`, positions 0-based; presses and wheel
// notches outside the screen of `rows` x `columns` are ignored, other positions are
// kept inside it.
int interpretMouseReport(const MouseReport &report, uint32_t now, MouseEvent &event, int rows = screenRows,
                         int columns = screenColumns);
