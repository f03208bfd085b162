// The key notation of the scripted cases and the C++ tests: names, typed text, the
// repeat form and the tokens it refuses; its keys are those a terminal's bytes
// decode to; pushKeys queues them or fails the test.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/keydecode.h"
#include "platform/virtual.h"
#include "tests/support/keynotation.h"
#include "tests/support/pushkeys.h"

namespace {

// Checks the key notation from three sides: against written-out scan and character codes, against
// the keys KeyDecoder makes of terminal bytes, and through pushKeys into the virtual console's
// queue. describe turns any sequence of KeyEvents into text such as "(30,97)", so that lists from
// different containers compare as strings and a failure shows both in full. The tests are tables
// of cases run in a loop; only the last one uses the global console, which it resets itself.
template <typename Keys>
std::string describe(const Keys &keys)
{
    std::string text;
    for (KeyEvent k : keys)
        text += "(" + std::to_string(k.scanCode) + "," + std::to_string(k.charCode) + ")";
    return text;
}

std::string times(int n, const std::string &key)
{
    std::string text;
    for (int i = 0; i < n; i++)
        text += key;
    return text;
}

TEST(KeyNotation, TextNamesAndRepeats)
{
    // 'a' and 'Z' show that the scan code names the key and the character code keeps the case.
    // <S-F10> is 93, nine above Shift+F1 at 84. In <**3> the first star is the key and the second
    // starts the count. A '<' written as <<*1> has scan code 0, while <lt> carries that of the
    // comma key, 51.
    struct { const char *notation; std::string keys; } cases[] = {
        {"aZ1 ", "(30,97)(44,90)(2,49)(57,32)"},
        {"# a comment\na\r\n<Esc>", "(30,97)(1,27)"},
        {"<lt><C-h><S-F10><A-x><C-PgUp>", "(51,60)(35,8)(93,0)(45,0)(132,0)"},
        {"<Down*3>", times(3, "(80,0)")},
        {"<PgDn*250>", times(250, "(81,0)")},
        {"<C-F3*2><A-F1*1>", "(96,0)(96,0)(104,0)"},
        {"<x*5>y", times(5, "(45,120)") + "(21,121)"},
        {"<#*2><**3><<*1>", "(0,35)(0,35)(0,42)(0,42)(0,42)(0,60)"},
        {"<lt*2>", "(51,60)(51,60)"},
    };
    for (auto c : cases) {
        std::vector<KeyEvent> keys;
        std::string error;
        EXPECT_TRUE(parseKeys(c.notation, keys, error)) << c.notation << ": " << error;
        EXPECT_EQ(describe(keys), c.keys) << c.notation;
    }
}

TEST(KeyNotation, RefusedTokens)
{
    // The error must be the refused token alone, without the text before it: "ab<Nope>" reports
    // "<Nope>". An unclosed token is reported up to the end of the text. A single character in
    // brackets needs a count, so <x> is refused although <x*5> is a key.
    struct { const char *notation, *error; } cases[] = {
        {"ab<Nope>", "<Nope>"},    {"<x>", "<x>"},             {"<Down*0>", "<Down*0>"},
        {"<Down*>", "<Down*>"},    {"<Down*x>", "<Down*x>"},   {"<Nope*3>", "<Nope*3>"},
        {"<ab*2>", "<ab*2>"},      {"<x*0>", "<x*0>"},         {"<Down*1000000>", "<Down*1000000>"},
        {"<Down*100001>", "<Down*100001>"}, {"a<Down*3", "<Down*3"},
    };
    for (auto c : cases) {
        std::vector<KeyEvent> keys;
        std::string error;
        EXPECT_FALSE(parseKeys(c.notation, keys, error)) << c.notation;
        EXPECT_EQ(error, c.error) << c.notation;
    }
}

// A key pushed in the notation must be the key a real terminal gives, or the cases
// would test keys nobody can press.
TEST(KeyNotation, KeysAreWhatATerminalsBytesDecodeTo)
{
    // Some byte strings are split in two because a hex escape takes in every hex digit that
    // follows: "\x1ba" would be one escape, not Esc and 'a'. No split is needed before 'x' or '-',
    // which are not hex digits.
    struct { const char *notation, *bytes; } cases[] = {
        {"az09 <Space><lt>", "az09  <"},
        {"<Esc>", "\x1b"},          {"<Enter>", "\r"},            {"<Tab>", "\t"},
        {"<BS>", "\x7f"},           {"<S-Tab>", "\x1b[Z"},        {"<C-h>", "\x08"},
        {"<C-a><C-z>", "\x01\x1a"},               {"<C-c><C-\\>", "\x03\x1c"},
        {"<Home><End>", "\x1b[H\x1b[F"},                        {"<Ins><Del>", "\x1b[2~\x1b[3~"},
        {"<Up><Down><Left><Right>", "\x1b[A\x1b[B\x1b[D\x1b[C"}, {"<PgUp><PgDn>", "\x1b[5~\x1b[6~"},
        {"<C-Left><C-Right>", "\x1b[1;5D\x1b[1;5C"},            {"<C-Home><C-End>", "\x1b[1;5H\x1b[1;5F"},
        {"<C-PgUp><C-PgDn>", "\x1b[5;5~\x1b[6;5~"},
        {"<F1><F5><F10>", "\x1bOP\x1b[15~\x1b[21~"},
        {"<S-F1><S-F10>", "\x1b[1;2P\x1b[21;2~"},               {"<C-F1><C-F10>", "\x1b[1;5P\x1b[21;5~"},
        {"<A-F1><A-F10>", "\x1b[1;3P\x1b[21;3~"},
        {"<A-a><A-x><A-1><A-0><A--><A-=>", "\x1b" "a\x1bx\x1b" "1\x1b" "0\x1b-\x1b="},
    };
    for (auto c : cases) {
        std::vector<KeyEvent> keys;
        std::string error;
        // An ASSERT, since comparing a half-parsed list with the decoded keys would say nothing.
        ASSERT_TRUE(parseKeys(c.notation, keys, error)) << c.notation << ": " << error;
        KeyDecoder decoder;
        keyDecoderInit(decoder, 0x7F, false, 40);
        std::string bytes = c.bytes;
        // One byte at a time, so that each Esc prefix stays with its own key.
        uint32_t now = 0;
        for (unsigned char b : bytes)
            keyDecoderFeed(decoder, &b, 1, now);
        // The byte of <Esc> also begins longer sequences such as "\x1b[A", so the clock is moved
        // on by 5000 before the comparison to let a waiting Esc become a key of its own.
        keyDecoderTimePassed(decoder, now + 5000);
        EXPECT_EQ(describe(keys), describe(decoder.keys)) << c.notation;
    }
}

TEST(KeyNotation, PushKeysQueuesTheKeysOrFailsTheTest)
{
    virtReset();
    pushKeys("<F1>a<Down*2>");
    EXPECT_EQ(describe(virtualConsole.keys), "(59,0)(30,97)(80,0)(80,0)");
    // The queue is emptied again so that the last check sees only what the refused texts below
    // might add.
    virtReset();
    // This macro passes only if the statement gives exactly one non-fatal failure whose message
    // contains the given text. The 'a' before the bad token must not be queued either, which the
    // final check confirms.
    EXPECT_NONFATAL_FAILURE(pushKeys("a<Nope>"), "<Nope>");
    // The notation ignores line ends, so a raw "\r" would press nothing; the message has to point
    // to <Enter> instead.
    EXPECT_NONFATAL_FAILURE(pushKeys("y\r"), "write <Enter>");
    // At the start of a line # opens a comment, so "#1" would queue no keys and the test using it
    // would go on without them.
    EXPECT_NONFATAL_FAILURE(pushKeys("#1"), "comment");
    EXPECT_TRUE(virtualConsole.keys.empty()) << "nothing is queued from a bad text";
}

} // namespace
