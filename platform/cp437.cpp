// cp437: the code page 437 glyph table, UTF-8 encoding and decoding, and the way back
// from a Unicode character to its code page 437 byte. One UTF-8 decoder serves every
// reader of text: files, file names and compiler messages.
#include "platform/cp437.h"

#include <algorithm>
#include <utility>

namespace {

// Glyphs of the bytes 0x00-0x1F: a blank, then IBM's graphic characters.
const uint16_t lowGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// The house glyph of 0x7F.
const uint16_t houseGlyph = 0x2302;

// Glyphs of the bytes 0x80-0xFF.
const uint16_t highGlyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters that look like a glyph of the table but have another code point.
struct GlyphAlias {
    uint32_t codePoint;
    unsigned char byte;
};
const GlyphAlias aliases[] = {
    {0x03B2, 0xE1}, // Greek small beta, shown by the sharp s
    {0x03BC, 0xE6}, // Greek small mu, shown by the micro sign
    {0x2126, 0xEA}, // ohm sign, shown by capital omega
    {0x2211, 0xE4}, // n-ary summation, shown by capital sigma
    {0x2208, 0xEE}, // element of, shown by small epsilon
};

// UTF-8 of every glyph, built once.
struct GlyphTexts {
    char text[256][4];
    bool built;
};
GlyphTexts glyphTexts;

void buildGlyphTexts()
{
    for (int byte = 0; byte < 256; byte++) {
        std::string utf8;
        appendUtf8(utf8, cp437ToUnicode(static_cast<unsigned char>(byte)));
        for (size_t i = 0; i < 4; i++)
            glyphTexts.text[byte][i] = i < utf8.size() ? utf8[i] : '\0';
    }
    glyphTexts.built = true;
}

// The glyphs of the upper half sorted by code point, each with its byte, for the way
// back from a text file's characters; built once.
struct UpperHalfIndex {
    std::pair<uint32_t, unsigned char> entries[128];
    bool built;
};
UpperHalfIndex upperHalf;

void buildUpperHalfIndex()
{
    for (int i = 0; i < 128; i++) {
        unsigned char byte = static_cast<unsigned char>(0x80 + i);
        upperHalf.entries[i] = {cp437ToUnicode(byte), byte};
    }
    std::sort(upperHalf.entries, upperHalf.entries + 128);
    upperHalf.built = true;
}

// Starts a character at its lead byte: the lead's bits, the continuation bytes to
// follow and the smallest code point of that length.
Utf8Step startUtf8(Utf8Reader &reader, unsigned char byte)
{
    if (byte < 0x80)
        return utf8Ascii;
    if ((byte & 0xE0) == 0xC0)
        reader = Utf8Reader{byte & 0x1Fu, 1, 0x80};
    else if ((byte & 0xF0) == 0xE0)
        reader = Utf8Reader{byte & 0x0Fu, 2, 0x800};
    else if ((byte & 0xF8) == 0xF0)
        reader = Utf8Reader{byte & 0x07u, 3, 0x10000};
    else
        return utf8Invalid;
    return utf8Partial;
}

} // namespace

uint32_t cp437ToUnicode(unsigned char byte)
{
    if (byte < 0x20)
        return lowGlyphs[byte];
    if (byte < 0x7F)
        return byte;
    if (byte == 0x7F)
        return houseGlyph;
    return highGlyphs[byte - 0x80];
}

const char *cp437Utf8(unsigned char byte)
{
    if (!glyphTexts.built)
        buildGlyphTexts();
    return glyphTexts.text[byte];
}

int cp437FromUnicode(uint32_t codePoint)
{
    if (codePoint >= 0x20 && codePoint < 0x7F)
        return static_cast<int>(codePoint);
    for (int byte = 1; byte < 256; byte++) {
        if (byte >= 0x20 && byte < 0x7F)
            continue;
        if (cp437ToUnicode(static_cast<unsigned char>(byte)) == codePoint)
            return byte;
    }
    for (const GlyphAlias &alias : aliases) {
        if (alias.codePoint == codePoint)
            return alias.byte;
    }
    return -1;
}

int cp437UpperByte(uint32_t codePoint)
{
    if (!upperHalf.built)
        buildUpperHalfIndex();
    const std::pair<uint32_t, unsigned char> *begin = upperHalf.entries, *end = begin + 128;
    const auto *found = std::lower_bound(begin, end, std::make_pair(codePoint, static_cast<unsigned char>(0)));
    if (found == end || found->first != codePoint)
        return -1;
    return found->second;
}

void appendUtf8(std::string &out, uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            return;
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

Utf8Step stepUtf8(Utf8Reader &reader, unsigned char byte)
{
    if (reader.pending == 0)
        return startUtf8(reader, byte);
    if ((byte & 0xC0) != 0x80) {
        reader.pending = 0;
        return utf8Invalid;
    }
    reader.codePoint = (reader.codePoint << 6) | (byte & 0x3Fu);
    if (--reader.pending > 0)
        return utf8Partial;
    uint32_t c = reader.codePoint;
    bool valid = c >= reader.smallest && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    return valid ? utf8Complete : utf8Invalid;
}

bool readUtf8Character(std::string_view text, size_t &i, uint32_t &codePoint)
{
    Utf8Reader reader{};
    for (size_t k = i; k < text.size(); k++) {
        unsigned char byte = static_cast<unsigned char>(text[k]);
        Utf8Step step = stepUtf8(reader, byte);
        if (step == utf8Partial)
            continue;
        if (step == utf8Invalid)
            return false;
        codePoint = step == utf8Ascii ? byte : reader.codePoint;
        i = k + 1;
        return true;
    }
    return false;
}
