// cp437: the code page 437 glyph table, UTF-8 encoding and decoding, and the way back
// from a Unicode character to its code page 437 byte.
//
// Every byte 0-255 has a glyph: 0x00 shows as a blank, 0x01-0x1F as the graphic
// characters of the IBM PC (smileys, card suits, arrows...), 0x7F as the house, and
// 0x80-0xFF as the usual Unicode mapping of code page 437 (0xFF a no-break space).
// Text bytes are only ever shown through this table; they are never changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point shown for a byte.
uint32_t cp437ToUnicode(unsigned char byte);
// The UTF-8 text of a byte's glyph (NUL-terminated, 1 to 3 bytes).
const char *cp437Utf8(unsigned char byte);
// The byte whose glyph is `codePoint`, or -1 when code page 437 has none. ASCII maps
// to itself; a few look-alike characters (Greek beta, micro, ohm...) find their glyph.
int cp437FromUnicode(uint32_t codePoint);
// The byte 0x80-0xFF whose glyph is exactly `codePoint`, or -1: the characters a
// byte of the upper half stands for in a text file, where a look-alike or the glyph
// of a control byte would not come back as the same character.
int cp437UpperByte(uint32_t codePoint);
// Appends the UTF-8 form of a code point (nothing for a surrogate or one past U+10FFFF).
void appendUtf8(std::string &out, uint32_t codePoint);

// One UTF-8 character being read byte by byte.
struct Utf8Reader {
    uint32_t codePoint; // the bits gathered so far
    int pending;        // continuation bytes still to come
    uint32_t smallest;  // the smallest code point of its length (longer forms are invalid)
};
// What one byte did to the character being read.
enum Utf8Step { utf8Ascii, utf8Partial, utf8Complete, utf8Invalid };
// Takes one byte of UTF-8 text. Overlong forms, surrogates and code points past
// U+10FFFF are invalid; after an invalid byte the reader starts afresh.
Utf8Step stepUtf8(Utf8Reader &reader, unsigned char byte);
// The character that starts at text[i] (an ASCII byte is one): true with its code
// point and i moved past it; false, i unchanged, when no valid UTF-8 character
// starts there (a stray or invalid byte, or one cut short by the end of the text).
bool readUtf8Character(std::string_view text, size_t &i, uint32_t &codePoint);
