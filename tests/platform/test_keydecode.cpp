// The key decoder: byte sequences of real terminals to keys and mouse reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keydecode.h"

namespace {

// Expected result of one byte sequence. linuxConsole is part of the case because the same bytes
// can mean different keys: CSI 23~ is F11 (133) on other terminals but Shift+F1 (84) on the Linux
// console.
struct DecodeCase {
    const char *name;
    std::string bytes;
    std::vector<KeyEvent> keys;
    bool beep;
    bool linuxConsole;
};

// Turns keys into text so that one comparison covers their number, order and both codes, and a
// failure prints them readably. std::to_string() shows the codes as numbers: a typed 'a' becomes
// "(30,97)".
std::string describe(const std::deque<KeyEvent> &keys)
{
    std::string text;
    for (KeyEvent k : keys)
        text += "(" + std::to_string(k.scanCode) + "," + std::to_string(k.charCode) + ")";
    return text;
}

// Expected keys are held in vectors and decoded ones in a deque; passing both through the same
// formatter keeps the texts comparable.
std::string describe(const std::vector<KeyEvent> &keys)
{
    return describe(std::deque<KeyEvent>(keys.begin(), keys.end()));
}

// With DEL as the erase character, byte 0x08 is Ctrl+H, (35,8), in the table below.
// EraseCharacterDecidesBackspace covers the other choice.
const unsigned char erase = 0x7F;

// How the bytes reach the decoder: all in one read, one read per byte, or one read
// per byte with a little time passing (less than any time-out) between them.
enum Split { wholeRead, bytePerRead, bytePerReadWithTime };

// Runs a fresh decoder over the bytes and returns it whole, so callers can check keys, mouse
// reports and the beep and break flags. The escape delay is 40 ms.
KeyDecoder decodeAll(const std::string &bytes, bool linuxConsole, Split split)
{
    KeyDecoder d;
    keyDecoderInit(d, erase, linuxConsole, 40);
    uint32_t now = 1000;
    // The decoder takes unsigned bytes; plain char may be signed, which would make bytes from 0x80
    // up negative.
    const unsigned char *data = reinterpret_cast<const unsigned char *>(bytes.data());
    if (split == wholeRead) {
        keyDecoderFeed(d, data, static_cast<int>(bytes.size()), now);
    } else {
        for (size_t i = 0; i < bytes.size(); i++) {
            keyDecoderFeed(d, data + i, 1, now);
            if (split == bytePerReadWithTime) {
                // The clock moves on 5 ms per byte, well under the 40 ms delay, so an Esc still
                // waits for the byte that follows it.
                now += 5;
                keyDecoderTimePassed(d, now);
            }
        }
    }
    // A long pause settles whatever is still waiting: a lone Esc becomes a key, a lone 0xE1
    // becomes Alt+A, and an unfinished sequence is dropped. Without it those cases would end with
    // input still pending.
    keyDecoderTimePassed(d, now + 5000);
    return d;
}

// Builds an expected key. A character code of 0 marks keys that type nothing, such as cursor keys
// and Alt combinations. The casts are needed because braces do not allow narrowing an int to
// unsigned char.
KeyEvent k(int scan, int ch = 0)
{
    return KeyEvent{static_cast<unsigned char>(scan), static_cast<unsigned char>(ch)};
}

// F1 to F10 are 59 to 68; Shift adds 25, Ctrl 35 and Alt 45, so Ctrl+F6 is 64 + 35 = 99. A
// modifier parameter is 1 plus Shift 1, Alt 2 and Ctrl 4: 6 means Ctrl+Shift and counts as Ctrl, 7
// means Ctrl+Alt and counts as Alt. Characters decoded from UTF-8 have scan code 0. Literals such
// as "\x1b" "a" are split because a hex escape takes in all hex digits that follow, so 'a' would
// become part of the number.
const std::vector<DecodeCase> decodeCases = {
    // Function keys: SS3, CSI 1;m P..S, CSI n ~ and the rxvt CSI 11~..14~.
    {"F1 SS3", "\x1bOP", {k(59)}, false, false},
    {"F2 SS3", "\x1bOQ", {k(60)}, false, false},
    {"F3 SS3", "\x1bOR", {k(61)}, false, false},
    {"F4 SS3", "\x1bOS", {k(62)}, false, false},
    {"F1 rxvt", "\x1b[11~", {k(59)}, false, false},
    {"F4 rxvt", "\x1b[14~", {k(62)}, false, false},
    {"F5", "\x1b[15~", {k(63)}, false, false},
    {"F6", "\x1b[17~", {k(64)}, false, false},
    {"F7", "\x1b[18~", {k(65)}, false, false},
    {"F8", "\x1b[19~", {k(66)}, false, false},
    {"F9", "\x1b[20~", {k(67)}, false, false},
    {"F10", "\x1b[21~", {k(68)}, false, false},
    {"Shift+F1", "\x1b[1;2P", {k(84)}, false, false},
    {"Shift+F4", "\x1b[1;2S", {k(87)}, false, false},
    {"Shift+F5", "\x1b[15;2~", {k(88)}, false, false},
    {"Shift+F10", "\x1b[21;2~", {k(93)}, false, false},
    {"Shift+F1 SS3 modifier", "\x1bO2P", {k(84)}, false, false},
    {"Ctrl+F1", "\x1b[1;5P", {k(94)}, false, false},
    {"Ctrl+F6", "\x1b[17;5~", {k(99)}, false, false},
    {"Ctrl+F10", "\x1b[21;5~", {k(103)}, false, false},
    {"Alt+F1", "\x1b[1;3P", {k(104)}, false, false},
    {"Alt+F10", "\x1b[21;3~", {k(113)}, false, false},
    {"Ctrl+Shift+F3 is Ctrl+F3", "\x1b[1;6R", {k(96)}, false, false},
    {"Ctrl+Alt+F2 is Alt+F2", "\x1b[1;7Q", {k(105)}, false, false},
    {"Alt+F1 by Esc prefix", "\x1b\x1b[11~", {k(104)}, false, false},
    {"rxvt Ctrl+F1", "\x1b[11^", {k(94)}, false, false},
    {"rxvt Shift+F3 (F13)", "\x1b[25~", {k(86)}, false, false},
    {"rxvt Shift+F10 (F20)", "\x1b[34~", {k(93)}, false, false},
    {"rxvt Ctrl+Shift+F5", "\x1b[15@", {k(98)}, false, false},
    {"rxvt Shift+F11", "\x1b[23$", {k(135)}, false, false},
    {"F11", "\x1b[23~", {k(133)}, false, false},
    {"F12", "\x1b[24~", {k(134)}, false, false},
    // The Linux console.
    {"Linux F1", "\x1b[[A", {k(59)}, false, true},
    {"Linux F3", "\x1b[[C", {k(61)}, false, true},
    {"Linux F5", "\x1b[[E", {k(63)}, false, true},
    {"Linux F6", "\x1b[17~", {k(64)}, false, true},
    {"Linux Shift+F1 (F11)", "\x1b[23~", {k(84)}, false, true},
    {"Linux Shift+F2 (F12)", "\x1b[24~", {k(85)}, false, true},
    {"Linux Shift+F3 (F13)", "\x1b[25~", {k(86)}, false, true},
    {"Linux Shift+F10 (F20)", "\x1b[34~", {k(93)}, false, true},
    {"Linux unknown letter", "\x1b[[Zx", {k(45, 'x')}, false, true},
    // Cursor and editing keys.
    {"Up", "\x1b[A", {k(72)}, false, false},
    {"Down", "\x1b[B", {k(80)}, false, false},
    {"Right", "\x1b[C", {k(77)}, false, false},
    {"Left", "\x1b[D", {k(75)}, false, false},
    {"Up SS3", "\x1bOA", {k(72)}, false, false},
    {"Left SS3", "\x1bOD", {k(75)}, false, false},
    {"Home CSI H", "\x1b[H", {k(71)}, false, false},
    {"End CSI F", "\x1b[F", {k(79)}, false, false},
    {"Home SS3", "\x1bOH", {k(71)}, false, false},
    {"End SS3", "\x1bOF", {k(79)}, false, false},
    {"Home 1~", "\x1b[1~", {k(71)}, false, false},
    {"End 4~", "\x1b[4~", {k(79)}, false, false},
    {"Home 7~", "\x1b[7~", {k(71)}, false, false},
    {"End 8~", "\x1b[8~", {k(79)}, false, false},
    {"Ins", "\x1b[2~", {k(82)}, false, false},
    {"Del", "\x1b[3~", {k(83)}, false, false},
    {"PgUp", "\x1b[5~", {k(73)}, false, false},
    {"PgDn", "\x1b[6~", {k(81)}, false, false},
    {"Ctrl+Left", "\x1b[1;5D", {k(115)}, false, false},
    {"Ctrl+Right", "\x1b[1;5C", {k(116)}, false, false},
    {"Ctrl+End", "\x1b[1;5F", {k(117)}, false, false},
    {"Ctrl+PgDn", "\x1b[6;5~", {k(118)}, false, false},
    {"Ctrl+Home", "\x1b[1;5H", {k(119)}, false, false},
    {"Ctrl+PgUp", "\x1b[5;5~", {k(132)}, false, false},
    {"Ctrl+Up", "\x1b[1;5A", {k(141)}, false, false},
    {"Ctrl+Down", "\x1b[1;5B", {k(145)}, false, false},
    {"Ctrl+Ins", "\x1b[2;5~", {k(146)}, false, false},
    {"Ctrl+Del", "\x1b[3;5~", {k(147)}, false, false},
    {"Ctrl+Left SS3 modifier", "\x1bO5D", {k(115)}, false, false},
    {"rxvt Ctrl+Left", "\x1bOd", {k(115)}, false, false},
    {"rxvt Ctrl+Home", "\x1b[7^", {k(119)}, false, false},
    {"rxvt Ctrl+End", "\x1b[8^", {k(117)}, false, false},
    {"Shift+Up is Up", "\x1b[1;2A", {k(72)}, false, false},
    {"rxvt Shift+Up is Up", "\x1b[a", {k(72)}, false, false},
    {"rxvt Shift+Home is Home", "\x1b[7$", {k(71)}, false, false},
    {"Alt+Up is dropped", "\x1b[1;3A", {}, false, false},
    {"Alt+Del is dropped", "\x1b[3;3~", {}, false, false},
    {"Shift+Tab", "\x1b[Z", {k(15)}, false, false},
    // Alt with letters, digits, minus and equals: Esc prefix and 8-bit meta.
    {"Alt+A", "\x1b" "a", {k(30)}, false, false},
    {"Alt+Shift+A", "\x1b" "A", {k(30)}, false, false},
    {"Alt+Q", "\x1bq", {k(16)}, false, false},
    {"Alt+M", "\x1bm", {k(50)}, false, false},
    {"Alt+X", "\x1bx", {k(45)}, false, false},
    {"Alt+1", "\x1b" "1", {k(120)}, false, false},
    {"Alt+9", "\x1b" "9", {k(128)}, false, false},
    {"Alt+0", "\x1b" "0", {k(129)}, false, false},
    {"Alt+minus", "\x1b-", {k(130)}, false, false},
    {"Alt+equals", "\x1b=", {k(131)}, false, false},
    {"Alt+O alone", "\x1bO", {k(24)}, false, false},
    {"Alt+Backspace", "\x1b\x7f", {k(14)}, false, false},
    {"Esc then a key with no Alt form", "\x1b.", {k(1, 27), k(52, '.')}, false, false},
    {"meta Alt+A", "\xe1", {k(30)}, false, false},
    {"meta Alt+Shift+A", "\xc1", {k(30)}, false, false},
    {"meta Alt+M", "\xed", {k(50)}, false, false},
    {"meta Alt+1", "\xb1", {k(120)}, false, false},
    {"meta Alt+0", "\xb0", {k(129)}, false, false},
    {"meta Alt+minus", "\xad", {k(130)}, false, false},
    {"meta Alt+equals", "\xbd", {k(131)}, false, false},
    {"meta Alt+A then a", "\xe1" "a", {k(30), k(30, 'a')}, false, false},
    // Typed characters and control characters.
    {"a", "a", {k(30, 'a')}, false, false},
    {"A", "A", {k(30, 'A')}, false, false},
    {"1", "1", {k(2, '1')}, false, false},
    {"!", "!", {k(2, '!')}, false, false},
    {"space", " ", {k(57, ' ')}, false, false},
    {"backquote", "`", {k(41, '`')}, false, false},
    {"slash", "/", {k(53, '/')}, false, false},
    {"backslash", "\\", {k(43, '\\')}, false, false},
    {"Enter", "\r", {k(28, 13)}, false, false},
    {"Tab", "\t", {k(15, 9)}, false, false},
    {"Backspace (erase DEL)", "\x7f", {k(14, 8)}, false, false},
    {"Ctrl+H", "\x08", {k(35, 8)}, false, false},
    {"Ctrl+A", "\x01", {k(30, 1)}, false, false},
    {"Ctrl+Z", "\x1a", {k(44, 26)}, false, false},
    {"Ctrl+Q", "\x11", {k(16, 17)}, false, false},
    {"lone Esc", "\x1b", {k(1, 27)}, false, false},
    {"two lone Escs", "\x1b\x1b", {k(1, 27), k(1, 27)}, false, false},
    {"Esc then Alt+A", "\x1b\x1b" "a", {k(1, 27), k(30)}, false, false},
    {"text", "ab1", {k(30, 'a'), k(48, 'b'), k(2, '1')}, false, false},
    // Unknown and broken sequences are dropped whole.
    {"unknown CSI n ~", "\x1b[99~x", {k(45, 'x')}, false, false},
    {"device attributes answer", "\x1b[?1;2cx", {k(45, 'x')}, false, false},
    {"too many parameters", "\x1b[1;3;5;7;9Q", {}, false, false},
    {"bad modifier", "\x1b[1;99A", {}, false, false},
    {"intermediate byte", "\x1b[1 qx", {k(45, 'x')}, false, false},
    {"overlong sequence",
     "\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1~b", {k(48, 'b')}, false, false},
    {"broken by Esc", "\x1b[1;\x1b" "a", {k(30)}, false, false},
    {"broken by a control", "\x1b[1\x01", {k(30, 1)}, false, false},
    {"unknown SS3", "\x1bOzx", {k(45, 'x')}, false, false},
    {"mouse report is no key", "\x1b[<0;1;1Mx", {k(45, 'x')}, false, false},
    // UTF-8 characters become code page 437 bytes, or are dropped with a beep.
    {"e acute", "\xc3\xa9", {k(0, 0x82)}, false, false},
    {"sharp s", "\xc3\x9f", {k(0, 0xE1)}, false, false},
    {"light shade", "\xe2\x96\x91", {k(0, 0xB0)}, false, false},
    {"no-break space", "\xc2\xa0", {k(0, 0xFF)}, false, false},
    {"Greek beta looks like sharp s", "\xce\xb2", {k(0, 0xE1)}, false, false},
    {"euro sign has no glyph", "\xe2\x82\xac" "a", {k(30, 'a')}, true, false},
    {"emoji has no glyph", "\xf0\x9f\x98\x80", {}, true, false},
    {"smiley is a control byte", "\xe2\x98\xba", {}, true, false},
    {"cut character", "\xe2\x82(", {k(10, '(')}, true, false},
    {"overlong form", "\xe0\x80\x80", {}, true, false},
    {"surrogate", "\xed\xa0\x80", {}, true, false},
    {"lone continuation byte", "\x80", {}, true, false},
};

TEST(KeyDecoder, TableOfSequencesInEveryReadSplit)
{
    for (const DecodeCase &c : decodeCases) {
        // The result must not depend on where reads end: e acute is C3 A9, and its second byte may
        // come in a later read. Each split gets a decoder of its own, so nothing carries over.
        for (Split split : {wholeRead, bytePerRead, bytePerReadWithTime}) {
            KeyDecoder d = decodeAll(c.bytes, c.linuxConsole, split);
            EXPECT_EQ(describe(d.keys), describe(c.keys)) << c.name << " (split " << split << ")";
            // Checked for every case, so a beep that was not expected fails as well.
            EXPECT_EQ(d.beepWanted, c.beep) << c.name << " (split " << split << ")";
        }
    }
}

// Ctrl+C and Ctrl+\ arrive as keys and ask for a break; nothing else does, not even
// their bytes inside a sequence or a mouse report.
TEST(KeyDecoder, BreakKeysAreKeysThatAskForABreak)
{
    struct BreakCase {
        const char *name;
        std::string bytes;
        std::vector<KeyEvent> keys;
        bool breakTyped;
    };
    // Esc has no Alt form with Ctrl+C, so both stay separate keys, but inside a sequence Ctrl+C
    // discards what was begun. In the old mouse report the three bytes after CSI M are data, so
    // its 0x1C is neither a key nor a break.
    const BreakCase cases[] = {
        {"Ctrl+C", "\x03", {k(46, 3)}, true},
        {"Ctrl+Backslash", "\x1c", {k(43, 0x1C)}, true},
        {"Esc then Ctrl+C", "\x1b\x03", {k(1, 27), k(46, 3)}, true},
        {"a sequence broken by Ctrl+C", "\x1b[1\x03", {k(46, 3)}, true},
        {"Ctrl+C between letters", "a\x03" "b", {k(30, 'a'), k(46, 3), k(48, 'b')}, true},
        {"c and backslash", "c\\", {k(46, 'c'), k(43, '\\')}, false},
        {"other control characters", "\x13\x11\x1d", {k(31, 0x13), k(16, 0x11), k(27, 0x1D)}, false},
        {"old mouse report bytes", "\x1b[M\x23\x1c\x21", {}, false},
    };
    for (const BreakCase &c : cases) {
        for (Split split : {wholeRead, bytePerRead, bytePerReadWithTime}) {
            KeyDecoder d = decodeAll(c.bytes, false, split);
            EXPECT_EQ(describe(d.keys), describe(c.keys)) << c.name << " (split " << split << ")";
            EXPECT_EQ(d.breakTyped, c.breakTyped) << c.name << " (split " << split << ")";
        }
    }
}

TEST(KeyDecoder, TakingTheBreakKeysKeepsTheOthersInOrder)
{
    std::deque<KeyEvent> keys = {k(30, 'a'), k(46, 3), k(72), k(43, 0x1C), k(48, 'b')};
    // The two break keys are taken out of the queue in place, and the result tells whether there
    // were any. Of five keys, three remain.
    EXPECT_TRUE(takeBreakKeys(keys));
    EXPECT_EQ(describe(keys), "(30,97)(72,0)(48,98)");
    // A second call finds no break key, returns false and leaves the remaining three alone.
    EXPECT_FALSE(takeBreakKeys(keys));
    EXPECT_EQ(keys.size(), 3u);
}

TEST(KeyDecoder, EraseCharacterDecidesBackspace)
{
    KeyDecoder d;
    keyDecoderInit(d, 0x08, false, 40);
    // With 0x08 as the erase character, both 0x08 and 0x7F give Backspace; after an Esc each gives
    // Alt+Backspace, which has character code 0.
    const unsigned char bytes[] = {0x08, 0x7F, 0x1B, 0x08, 0x1B, 0x7F};
    // No time has to pass here, since each Esc is settled by the byte right after it.
    keyDecoderFeed(d, bytes, 6, 0);
    EXPECT_EQ(describe(d.keys), "(14,8)(14,8)(14,0)(14,0)") << "Backspace twice, then Alt+Backspace in both forms";
}

TEST(KeyDecoder, LoneEscWaitsOnlyItsDelay)
{
    KeyDecoder d;
    keyDecoderInit(d, erase, false, 40);
    const unsigned char esc = 0x1B, a = 'a';
    keyDecoderFeed(d, &esc, 1, 100);
    // The Esc came at 100 and its delay is 40, so it is due at 140; at 110 there are 30 ms left.
    EXPECT_EQ(keyDecoderTimeLeft(d, 110), 30);
    keyDecoderTimePassed(d, 139);
    EXPECT_TRUE(d.keys.empty()) << "still within the delay";
    // The limit is inclusive: at 139 the Esc is still held, at exactly 140 it becomes a key.
    keyDecoderTimePassed(d, 140);
    EXPECT_EQ(describe(d.keys), "(1,27)");
    // -1 means that nothing is waiting, so no time-out is needed.
    EXPECT_EQ(keyDecoderTimeLeft(d, 140), -1);
    // An 'a' after the delay is a key of its own, not Alt+A.
    keyDecoderFeed(d, &a, 1, 150);
    EXPECT_EQ(describe(d.keys), "(1,27)(30,97)");
}

TEST(KeyDecoder, BegunSequenceWaitsUpToOneSecond)
{
    KeyDecoder d;
    keyDecoderInit(d, erase, false, 40);
    // The first four bytes begin a sequence that can still become a key; the other two complete it
    // as CSI 1;5D, Ctrl+Left.
    const unsigned char start[] = {0x1B, '[', '1', ';'}, rest[] = {'5', 'D'};
    keyDecoderFeed(d, start, 4, 0);
    // The 40 ms delay applies to an Esc on its own. Once more of a sequence has come, it is still
    // held after 900 ms.
    keyDecoderTimePassed(d, 900);
    EXPECT_TRUE(d.keys.empty());
    keyDecoderFeed(d, rest, 2, 900);
    // The final byte completes the key at once, without any further call for time passing.
    EXPECT_EQ(describe(d.keys), "(115,0)");

    // Decoded keys stay in the queue until they are taken out, so Ctrl+Left has to go before the
    // next check for an empty queue.
    d.keys.clear();
    keyDecoderFeed(d, start, 4, 1000);
    // Exactly one second after the start the sequence is given up, and not even its Esc is
    // delivered as a key.
    keyDecoderTimePassed(d, 2000);
    EXPECT_TRUE(d.keys.empty()) << "an incomplete sequence is dropped";
    const unsigned char x = 'x';
    keyDecoderFeed(d, &x, 1, 2000);
    // The decoder is back in its starting state: 'x' is typed text, not the continuation of the
    // dropped sequence.
    EXPECT_EQ(describe(d.keys), "(45,120)");
}

TEST(KeyDecoder, EscapeDelayFromEnvironment)
{
    // Without a usable first argument the delay is 40 ms, or 100 ms when the second argument is
    // given.
    EXPECT_EQ(escapeDelayFor(nullptr, nullptr), 40);
    EXPECT_EQ(escapeDelayFor(nullptr, "10.0.0.1 22 10.0.0.2 22"), 100);
    EXPECT_EQ(escapeDelayFor("25", nullptr), 25);
    // Zero is a valid setting and must not be mistaken for a missing one.
    EXPECT_EQ(escapeDelayFor("0", "ssh"), 0);
    EXPECT_EQ(escapeDelayFor("fast", nullptr), 40);
    // An empty first argument counts as unset, so the second one decides.
    EXPECT_EQ(escapeDelayFor("", "ssh"), 100);
}

TEST(KeyDecoder, MouseReportsSgrAndOldForm)
{
    // Three SGR reports, where a final M is a press and m a release, and one in the old form. Its
    // three bytes each carry an offset of 32: a space gives button 0, and "!" (33) gives column 1
    // and row 1.
    KeyDecoder d = decodeAll("\x1b[<0;10;5M\x1b[<2;80;25m\x1b[<64;3;4M\x1b[M !!", false, bytePerRead);
    // This has to be fatal, because the loop below indexes four reports.
    ASSERT_EQ(d.mouseReports.size(), 4u);
    struct { int button, column, row; bool release; } expected[] = {
        {0, 10, 5, false}, {2, 80, 25, true}, {64, 3, 4, false}, {0, 1, 1, false}};
    for (int i = 0; i < 4; i++) {
        const MouseReport &r = d.mouseReports[i];
        EXPECT_EQ(r.button, expected[i].button) << i;
        EXPECT_EQ(r.column, expected[i].column) << i;
        EXPECT_EQ(r.row, expected[i].row) << i;
        EXPECT_EQ(r.release, expected[i].release) << i;
    }
    // No byte of a report may leak through as typed text.
    EXPECT_TRUE(d.keys.empty());
}

TEST(KeyDecoder, MouseReportMeaning)
{
    struct Case {
        const char *name;
        // Button bits follow the xterm encoding: the low two bits name the button, with 3 as the
        // release of the old form; 16 is Ctrl, 32 marks movement and 64 the wheel. So 16 is still
        // a left press, and 65 is the wheel turned down.
        MouseReport report;
        int action;
        int kind;
        // Reports count from 1 with the column first, events from 0: column 10, row 5 becomes row
        // 4, column 9. The screen has 80 by 25 cells. A press outside it is ignored, but drags and
        // releases are moved to the nearest cell, so a button pressed inside still gets its
        // release.
        int row, column;
    } cases[] = {
        {"left press", {0, 10, 5, false}, mouseQueued, mouseLeftDown, 4, 9},
        {"right press", {2, 1, 1, false}, mouseQueued, mouseRightDown, 0, 0},
        {"left press with Ctrl", {16, 2, 2, false}, mouseQueued, mouseLeftDown, 1, 1},
        {"middle press", {1, 5, 5, false}, mouseIgnored, 0, 0, 0},
        {"left release", {0, 80, 25, true}, mouseQueued, mouseRelease, 24, 79},
        {"middle release", {1, 5, 5, true}, mouseIgnored, 0, 0, 0},
        {"old-form release", {3, 5, 5, false}, mouseQueued, mouseRelease, 4, 4},
        {"drag", {32, 7, 3, false}, mousePointerOnly, 0, 2, 6},
        {"drag beyond the screen", {32, 120, 40, false}, mousePointerOnly, 0, 24, 79},
        {"wheel up", {64, 3, 4, false}, mouseQueued, mouseWheelUp, 3, 2},
        {"wheel down", {65, 3, 4, false}, mouseQueued, mouseWheelDown, 3, 2},
        {"press beyond the screen", {0, 81, 5, false}, mouseIgnored, 0, 0, 0},
        {"release beyond the screen", {0, 100, 30, true}, mouseQueued, mouseRelease, 24, 79},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so values from the previous report cannot satisfy the checks.
        MouseEvent event = {};
        int action = interpretMouseReport(c.report, 1234, event);
        EXPECT_EQ(action, c.action) << c.name;
        // For an ignored report only the action counts; the zeros in the table are fillers.
        if (action == mouseIgnored)
            continue;
        // A drag only moves the pointer, so its kind and time are not checked, but its position is
        // checked below.
        if (action == mouseQueued) {
            EXPECT_EQ(event.kind, c.kind) << c.name;
            EXPECT_EQ(event.time, 1234u) << c.name;
        }
        EXPECT_EQ(event.row, c.row) << c.name;
        EXPECT_EQ(event.column, c.column) << c.name;
    }
}

TEST(KeyDecoder, EveryPrintableCharacterHasItsKeysScanCode)
{
    // Each printable ASCII character comes with a US-layout scan code; characters of
    // one key share it.
    const char *pairs[] = {"1!", "2@", "3#", "4$", "5%", "6^", "7&", "8*", "9(", "0)", "-_", "=+", "[{", "]}",
                           ";:", "'\"", "`~", "\\|", ",<", ".>", "/?"};
    for (const char *pair : pairs) {
        KeyEvent plain = keyForTypedByte(static_cast<unsigned char>(pair[0]), erase);
        KeyEvent shifted = keyForTypedByte(static_cast<unsigned char>(pair[1]), erase);
        // Checked before the comparison, since two characters without a scan code would both give
        // 0 and pass as equal.
        EXPECT_NE(plain.scanCode, 0) << pair;
        EXPECT_EQ(plain.scanCode, shifted.scanCode) << pair;
        EXPECT_EQ(shifted.charCode, static_cast<unsigned char>(pair[1])) << pair;
    }
    // Covers letters and space too, which the pairs leave out. The range stops at 0x7E because
    // 0x7F is the erase character here.
    for (int c = 0x20; c < 0x7F; c++)
        EXPECT_NE(keyForTypedByte(static_cast<unsigned char>(c), erase).scanCode, 0) << c;
}

} // namespace
