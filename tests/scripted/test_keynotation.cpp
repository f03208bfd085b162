// The key notation of the scripted cases: names, typed text, the repeat form and
// the tokens it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scripted/keynotation.h"

namespace {

std::string describe(const std::vector<KeyEvent> &keys)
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

} // namespace
