// keynotation: the notation of the scripted cases' keys.
#include "tests/scripted/keynotation.h"

#include <cctype>
#include <cstring>

#include "platform/keycodes.h"

namespace {

// Turns the written form of key presses into KeyEvent pairs of scan code and character code.
// parseKeys walks the text once: it drops comment lines and line ends, hands what stands between <
// and > to namedKey, and makes a key of any other byte through characterScan. namedKey tries the
// fixed table first, then functionKey, then modifiedKey, and the first that knows the name fills
// in the key. Nothing is kept between calls; the tables are constant.
struct NamedKey {
    const char *name;
    unsigned char scanCode;
    unsigned char charCode;
};

const NamedKey namedKeys[] = {
    {"Esc", scanEsc, charEscape},
    {"Enter", scanEnter, charEnter},
    {"Tab", scanTab, charTab},
    {"BS", scanBackspace, charBackspace},
    {"S-Tab", scanShiftTab, 0},
    {"Space", scanSpace, charSpace},
    {"lt", scanComma, '<'},
    {"C-h", scanH, charBackspace},
    {"Home", scanHome, 0},
    {"Up", scanUp, 0},
    {"PgUp", scanPgUp, 0},
    {"Left", scanLeft, 0},
    {"Right", scanRight, 0},
    {"End", scanEnd, 0},
    {"Down", scanDown, 0},
    {"PgDn", scanPgDn, 0},
    {"Ins", scanIns, 0},
    {"Del", scanDel, 0},
    {"C-Left", scanCtrlLeft, 0},
    {"C-Right", scanCtrlRight, 0},
    {"C-End", scanCtrlEnd, 0},
    {"C-PgDn", scanCtrlPgDn, 0},
    {"C-Home", scanCtrlHome, 0},
    {"C-PgUp", scanCtrlPgUp, 0},
};

// US-layout scan codes of the letter keys, a to z.
const unsigned char letterScan[26] = {scanA, scanB, scanC, scanD, scanE, scanF, scanG, scanH, scanI,
                                      scanJ, scanK, scanL, scanM, scanN, scanO, scanP, scanQ, scanR,
                                      scanS, scanT, scanU, scanV, scanW, scanX, scanY, scanZ};

// Function keys: F1..F10 and their Shift, Ctrl and Alt forms.
bool functionKey(const std::string &name, KeyEvent &key)
{
    std::string rest = name;
    int base = scanF1;
    if (rest.rfind("S-", 0) == 0) {
        base = scanShiftF1;
        rest = rest.substr(2);
    } else if (rest.rfind("C-", 0) == 0) {
        base = scanCtrlF1;
        rest = rest.substr(2);
    } else if (rest.rfind("A-", 0) == 0) {
        base = scanAltF1;
        rest = rest.substr(2);
    }
    // At most one prefix has been taken off, so "C-S-F1" arrives here as "S-F1" and is refused.
    // "C-F" arrives as a bare "F", too short for a function key, and is left to modifiedKey, which
    // reads it as Ctrl+F.
    if (rest.size() < 2 || rest[0] != 'F')
        return false;
    for (size_t i = 1; i < rest.size(); i++)
        if (!isdigit(static_cast<unsigned char>(rest[i])))
            return false;
    int n = atoi(rest.c_str() + 1);
    if (n < 1 || n > 10)
        return false;
    // This relies on the ten codes of each group being consecutive: "S-F10" gives n = 10 and so
    // scanShiftF1 + 9.
    key = KeyEvent{static_cast<unsigned char>(base + n - 1), 0};
    return true;
}

// Alt+letter (<A-x>), Alt+digit/minus/equals, Ctrl+letter (<C-x>).
bool modifiedKey(const std::string &name, KeyEvent &key)
{
    if (name.size() != 3 || name[1] != '-')
        return false;
    // Lower-casing makes <A-X> and <A-x> the same key; the prefix letter itself must be a capital.
    char c = static_cast<char>(tolower(static_cast<unsigned char>(name[2])));
    if (name[0] == 'A') {
        if (c >= 'a' && c <= 'z') {
            key = KeyEvent{letterScan[c - 'a'], 0};
            return true;
        }
        const char *row = "1234567890-=";
        const char *at = strchr(row, c);
        // strchr also finds the terminating zero, so a zero byte as the last character has to be
        // shut out here. For '-' the index is 10, which gives scanAlt1 + 10.
        if (at != nullptr && c != '\0') {
            key = KeyEvent{static_cast<unsigned char>(scanAlt1 + (at - row)), 0};
            return true;
        }
    }
    if (name[0] == 'C' && c >= 'a' && c <= 'z') {
        // Control characters count from 1: 'c' lies 2 places after 'a' and gives 3.
        key = KeyEvent{letterScan[c - 'a'], static_cast<unsigned char>(c - 'a' + 1)};
        return true;
    }
    return false;
}

bool namedKey(const std::string &name, KeyEvent &key)
{
    for (const NamedKey &k : namedKeys)
        if (name == k.name) {
            key = KeyEvent{k.scanCode, k.charCode};
            return true;
        }
    return functionKey(name, key) || modifiedKey(name, key);
}

// The scan code of a typed character's key (US layout).
unsigned char characterScan(unsigned char c)
{
    if (isalpha(c))
        return letterScan[tolower(c) - 'a'];
    const char *digits = "1234567890";
    // '0' stands last in the row, so it gives scan1 + 9 and not a code below scan1.
    if (const char *at = strchr(digits, c); at != nullptr && c != 0)
        return static_cast<unsigned char>(scan1 + (at - digits));
    if (c == ' ')
        return scanSpace;
    return 0;
}

} // namespace

bool parseKeys(const std::string &text, std::vector<KeyEvent> &keys, std::string &error)
{
    size_t i = 0;
    bool lineStart = true;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The newline is left for the next round, which sets lineStart again, so comment lines in
        // a row are all skipped. A # later in a line is typed as it stands.
        if (lineStart && c == '#') {
            while (i < text.size() && text[i] != '\n')
                i++;
            continue;
        }
        lineStart = false;
        if (c == '\n' || c == '\r') {
            lineStart = true;
            i++;
            continue;
        }
        if (c == '<') {
            size_t close = text.find('>', i);
            if (close == std::string::npos) {
                // With no closing bracket the token has no end, so the whole rest of the text is
                // reported. Keys parsed before the error stay in the caller's vector.
                error = text.substr(i);
                return false;
            }
            std::string name = text.substr(i + 1, close - i - 1);
            KeyEvent key;
            if (!namedKey(name, key)) {
                error = "<" + name + ">";
                return false;
            }
            keys.push_back(key);
            i = close + 1;
            continue;
        }
        keys.push_back(KeyEvent{characterScan(c), c});
        i++;
    }
    return true;
}
