// The code page 437 glyph table, its UTF-8 texts, the UTF-8 decoder and the way back
// from Unicode.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp437.h"

namespace {

TEST(Cp437, GlyphsOfEachRange)
{
    struct { unsigned char byte; uint32_t codePoint; } spots[] = {
        {0x00, 0x0020}, // blank
        {0x01, 0x263A}, {0x08, 0x25D8}, {0x0D, 0x266A}, {0x1B, 0x2190}, {0x1F, 0x25BC},
        {0x20, 0x0020}, {0x41, 0x0041}, {0x7E, 0x007E},
        {0x7F, 0x2302}, // house
        {0x80, 0x00C7}, {0x9E, 0x20A7}, {0xA9, 0x2310}, {0xB0, 0x2591}, {0xB3, 0x2502},
        {0xC4, 0x2500}, {0xC9, 0x2554}, {0xCD, 0x2550}, {0xDB, 0x2588}, {0xE1, 0x00DF},
        {0xE6, 0x00B5}, {0xFE, 0x25A0},
        {0xFF, 0x00A0}, // no-break space
    };
    for (auto spot : spots)
        EXPECT_EQ(cp437ToUnicode(spot.byte), spot.codePoint) << std::hex << int(spot.byte);
}

TEST(Cp437, Utf8TextsCarryNoControlBytes)
{
    EXPECT_STREQ(cp437Utf8(0x00), " ");
    EXPECT_STREQ(cp437Utf8('A'), "A");
    EXPECT_STREQ(cp437Utf8(0xC4), "\xe2\x94\x80");
    EXPECT_STREQ(cp437Utf8(0x82), "\xc3\xa9");
    for (int byte = 0; byte < 256; byte++) {
        std::string text = cp437Utf8(static_cast<unsigned char>(byte));
        ASSERT_FALSE(text.empty()) << byte;
        for (unsigned char c : text)
            EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "byte " << byte << " sends control byte " << int(c);
    }
}

TEST(Cp437, EveryByteComesBackFromItsGlyph)
{
    // All glyphs are distinct except the blank of 0x00, which is the space's.
    std::set<uint32_t> seen;
    for (int byte = 1; byte < 256; byte++) {
        uint32_t codePoint = cp437ToUnicode(static_cast<unsigned char>(byte));
        EXPECT_TRUE(seen.insert(codePoint).second) << "glyph of " << byte << " is not unique";
        EXPECT_EQ(cp437FromUnicode(codePoint), byte);
    }
    EXPECT_EQ(cp437FromUnicode(0x20), 0x20);
}

TEST(Cp437, CharactersWithoutGlyphAndLookAlikes)
{
    EXPECT_EQ(cp437FromUnicode(0x20AC), -1); // euro sign
    EXPECT_EQ(cp437FromUnicode(0x1F600), -1);
    EXPECT_EQ(cp437FromUnicode(0x00C0), -1); // A grave is not in the code page
    EXPECT_EQ(cp437FromUnicode(0x03B2), 0xE1); // Greek beta
    EXPECT_EQ(cp437FromUnicode(0x03BC), 0xE6); // Greek mu
    EXPECT_EQ(cp437FromUnicode(0x2126), 0xEA); // ohm sign
}

TEST(Cp437, UpperByteOnlyForTheExactGlyphsOfTheUpperHalf)
{
    for (int byte = 0x80; byte < 256; byte++)
        EXPECT_EQ(cp437UpperByte(cp437ToUnicode(static_cast<unsigned char>(byte))), byte);
    const uint32_t none[] = {
        'A', 0x20,      // ASCII is no byte of the upper half
        0x263A, 0x2302, // glyphs of a control byte and of 0x7F
        0x03B2, 0x2126, // look-alikes: Greek beta, ohm sign
        0x20AC, 0x00C0, 0x0000, 0x10FFFF,
    };
    for (uint32_t codePoint : none)
        EXPECT_EQ(cp437UpperByte(codePoint), -1) << std::hex << codePoint;
}

TEST(Cp437, Utf8EncodingBoundaries)
{
    struct { uint32_t codePoint; const char *utf8; } cases[] = {
        {0x7F, "\x7f"}, {0x80, "\xc2\x80"}, {0x7FF, "\xdf\xbf"}, {0x800, "\xe0\xa0\x80"},
        {0xFFFD, "\xef\xbf\xbd"}, {0x10000, "\xf0\x90\x80\x80"}, {0x10FFFF, "\xf4\x8f\xbf\xbf"},
        {0xD800, ""}, {0x110000, ""},
    };
    for (auto c : cases) {
        std::string out;
        appendUtf8(out, c.codePoint);
        EXPECT_EQ(out, c.utf8) << std::hex << c.codePoint;
    }
}

// A character read at a position: each valid length gives its code point and moves
// past it; every invalid form gives false and leaves the position where it was.
TEST(Cp437, Utf8CharactersAndInvalidForms)
{
    struct {
        const char *text;
        uint32_t codePoint;
        size_t length; // 0: no character
    } cases[] = {
        {"A", 'A', 1}, {"\t", '\t', 1}, {"\x7f", 0x7F, 1},
        {"\xc3\xa9x", 0xE9, 2}, {"\xe2\x80\x98", 0x2018, 3},
        {"\xf0\x9f\x98\x80", 0x1F600, 4}, {"\xf4\x8f\xbf\xbf", 0x10FFFF, 4},
        {"\xc0\xaf", 0, 0},             // overlong forms
        {"\xe0\x81\x81", 0, 0},
        {"\xed\xa0\x80", 0, 0},         // a surrogate
        {"\xf4\x90\x80\x80", 0, 0},     // past U+10FFFF
        {"\xf5\x80\x80\x80", 0, 0},
        {"\xf8\x88\x80\x80\x80", 0, 0}, // no lead byte
        {"\x80", 0, 0},                 // a continuation byte alone
        {"\xe2\x80", 0, 0},             // cut short by the end
        {"\xe2x\x98", 0, 0},            // broken by ASCII
        {"", 0, 0},
    };
    for (auto c : cases) {
        std::string text = std::string("ab") + c.text;
        size_t i = 2;
        uint32_t codePoint = 0;
        bool read = readUtf8Character(text, i, codePoint);
        EXPECT_EQ(read, c.length > 0) << text;
        EXPECT_EQ(i, 2 + c.length) << text;
        if (read) {
            EXPECT_EQ(codePoint, c.codePoint) << text;
        }
    }
}

} // namespace
