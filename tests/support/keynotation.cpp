// keynotation: the notation of keys of the scripted cases and the C++ tests.
#include "tests/support/keynotation.h"

#include <cctype>
#include <cstring>

#include "platform/keycodes.h"

namespace {

// Turns key notation into KeyEvent values, each a scan code paired with a character code.
// parseKeys walks the text once: a plain character gets its scan code from characterScan, while a
// bracketed token goes through splitRepeat for its count and then namedKey, which tries the table,
// then functionKey, then modifiedKey. A single character with a count that namedKey does not know
// is taken as typed text. The helpers keep no state and report failure by returning false.
struct NamedKey {
    const char *name;
    unsigned char scanCode;
    unsigned char charCode;
};

// Names match exactly, case included, and are searched before the general forms: "C-h" is found
// here, while "C-H" falls through to modifiedKey.
const NamedKey namedKeys[] = {
    {"Esc", scanEsc, charEscape},
    {"Enter", scanEnter, charEnter},
    {"Tab", scanTab, charTab},
    {"BS", scanBackspace, charBackspace},
    {"A-BS", scanBackspace, 0},
    {"S-Tab", scanShiftTab, 0},
    {"Space", scanSpace, charSpace},
    {"lt", scanComma, '<'},
    {"C-h", scanH, charBackspace},
    {"C-\\", scanBackslash, charCtrlBackslash},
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
    // At most one modifier has been stripped, so "S-C-F1" arrives here as "C-F1" and is refused.
    if (rest.size() < 2 || rest[0] != 'F')
        return false;
    for (size_t i = 1; i < rest.size(); i++)
        if (!isdigit(static_cast<unsigned char>(rest[i])))
            return false;
    int n = atoi(rest.c_str() + 1);
    if (n < 1 || n > 10)
        return false;
    // Relies on the ten scan codes of each group being consecutive: "S-F3" gives scanShiftF1 + 2.
    key = KeyEvent{static_cast<unsigned char>(base + n - 1), 0};
    return true;
}

// Alt+letter (<A-x>), Alt+digit/minus/equals, Ctrl+letter (<C-x>).
bool modifiedKey(const std::string &name, KeyEvent &key)
{
    if (name.size() != 3 || name[1] != '-')
        return false;
    // Case is folded, so <A-X> and <A-x> give the same event.
    char c = static_cast<char>(tolower(static_cast<unsigned char>(name[2])));
    if (name[0] == 'A') {
        if (c >= 'a' && c <= 'z') {
            key = KeyEvent{letterScan[c - 'a'], 0};
            return true;
        }
        const char *row = "1234567890-=";
        const char *at = strchr(row, c);
        // strchr also finds the terminating NUL of the row, so a NUL character has to be ruled out
        // separately. The offset follows the order of the row: "A-0" is at index 9 and gives
        // scanAlt1 + 9.
        if (at != nullptr && c != '\0') {
            key = KeyEvent{static_cast<unsigned char>(scanAlt1 + (at - row)), 0};
            return true;
        }
    }
    if (name[0] == 'C' && c >= 'a' && c <= 'z') {
        // Ctrl with a letter carries the control codes 1 to 26, so "C-c" has character code 3.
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
    if (const char *at = strchr(digits, c); at != nullptr && c != 0)
        return static_cast<unsigned char>(scan1 + (at - digits));
    if (c == ' ')
        return scanSpace;
    // Other characters, punctuation included, get scan code 0 and are told apart by their
    // character code alone.
    return 0;
}

// Splits "name*count" into the name and the count; a token without a count is the
// name once. False for a count that is 0 or more than 100000.
bool splitRepeat(const std::string &token, std::string &name, int &count)
{
    name = token;
    count = 1;
    // The last star separates the count, so "**5" is a star five times. A star at either end, or
    // one followed by anything but digits, belongs to the name.
    size_t star = token.rfind('*');
    if (star == std::string::npos || star == 0 || star + 1 == token.size())
        return true;
    for (size_t i = star + 1; i < token.size(); i++)
        if (!isdigit(static_cast<unsigned char>(token[i])))
            return true;
    // Limits the digits to six before atoi, which therefore cannot overflow.
    if (token.size() - star - 1 > 6)
        return false;
    name = token.substr(0, star);
    count = atoi(token.c_str() + star + 1);
    return count >= 1 && count <= 100000;
}

} // namespace

bool parseKeys(const std::string &text, std::vector<KeyEvent> &keys, std::string &error)
{
    size_t i = 0;
    bool lineStart = true;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A "#" further along a line is an ordinary key. The skip stops at the newline, which the
        // branch below then consumes.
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
                error = text.substr(i);
                return false;
            }
            std::string token = text.substr(i + 1, close - i - 1), name;
            int count = 1;
            KeyEvent key;
            bool known = splitRepeat(token, name, count) && namedKey(name, key);
            // The name differs from the token only when a count was split off, so <x> is an
            // unknown key while <x*1> is one x.
            if (!known && name.size() == 1 && name != token) {
                // A character repeated, as in <x*5>.
                unsigned char typed = static_cast<unsigned char>(name[0]);
                key = KeyEvent{characterScan(typed), typed};
                known = count >= 1;
            }
            if (!known) {
                error = "<" + token + ">";
                return false;
            }
            keys.insert(keys.end(), static_cast<size_t>(count), key);
            i = close + 1;
            continue;
        }
        // Works byte by byte, so a multibyte character becomes several events.
        keys.push_back(KeyEvent{characterScan(c), c});
        i++;
    }
    return true;
}
