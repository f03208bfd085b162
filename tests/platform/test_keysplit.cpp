// Keys whose bytes come in two reads: the rest of a key split after its Esc (or after
// the lead byte of a UTF-8 character) is taken from the next read whatever ESCDELAY
// says, even 0; a lone Esc still ends after its delay.
#include <gtest/gtest.h>

#include <string>

#include "platform/keydecode.h"

namespace {

std::string describe(const std::deque<KeyEvent> &keys)
{
    std::string text;
    for (KeyEvent k : keys)
        text += "(" + std::to_string(k.scanCode) + "," + std::to_string(k.charCode) + ")";
    return text;
}

// The first `split` bytes in one read, the rest in a second read `gap` ms later, the
// backend telling the decoder of the time between, as it does after every read.
std::string decodeSplit(const std::string &bytes, size_t split, int escapeDelay, int gap)
{
    KeyDecoder d;
    keyDecoderInit(d, 0x7F, false, escapeDelay);
    const unsigned char *data = reinterpret_cast<const unsigned char *>(bytes.data());
    keyDecoderFeed(d, data, static_cast<int>(split), 1000);
    keyDecoderTimePassed(d, 1000);
    for (int t = 1; t <= gap; t++)
        keyDecoderTimePassed(d, static_cast<uint32_t>(1000 + t));
    keyDecoderFeed(d, data + split, static_cast<int>(bytes.size() - split), static_cast<uint32_t>(1000 + gap));
    keyDecoderTimePassed(d, static_cast<uint32_t>(1000 + gap + 5000));
    return describe(d.keys);
}

TEST(KeySplit, TheRestOfAKeyComesFromTheNextReadWhateverTheDelay)
{
    struct { const char *name; std::string bytes; size_t split; const char *keys; } cases[] = {
        {"Down after its Esc", "\x1b[B", 1, "(80,0)"},
        {"Down in the middle", "\x1b[B", 2, "(80,0)"},
        {"Ctrl+Right after its Esc", "\x1b[1;5C", 1, "(116,0)"},
        {"F1 of SS3 after its Esc", "\x1bOP", 1, "(59,0)"},
        {"Alt+X after its Esc", "\x1bx", 1, "(45,0)"},
        {"Alt+F1 of rxvt after both Escs", "\x1b\x1b[11~", 2, "(104,0)"},
        {"a UTF-8 e acute after its lead byte", "\xc3\xa9", 1, "(0,130)"},
    };
    for (auto c : cases) {
        for (int delay : {0, 10, 40}) {
            for (int gap : {0, 3, 12}) {
                EXPECT_EQ(decodeSplit(c.bytes, c.split, delay, gap), c.keys)
                    << c.name << ", ESCDELAY " << delay << ", " << gap << " ms between the reads";
            }
        }
    }
}

TEST(KeySplit, ALoneEscStillEndsAfterItsDelay)
{
    for (int delay : {0, 10, 40, 100}) {
        KeyDecoder d;
        keyDecoderInit(d, 0x7F, false, delay);
        const unsigned char esc = 0x1B;
        keyDecoderFeed(d, &esc, 1, 0);
        int waited = delay > splitReadMilliseconds ? delay : splitReadMilliseconds;
        EXPECT_EQ(keyDecoderTimeLeft(d, 0), waited) << "ESCDELAY " << delay;
        keyDecoderTimePassed(d, static_cast<uint32_t>(waited - 1));
        EXPECT_TRUE(d.keys.empty()) << "ESCDELAY " << delay;
        keyDecoderTimePassed(d, static_cast<uint32_t>(waited));
        EXPECT_EQ(describe(d.keys), "(1,27)") << "ESCDELAY " << delay;
    }
}

} // namespace
