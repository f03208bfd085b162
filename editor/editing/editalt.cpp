// editalt: the alternate keys: the key table, the definition command and the
// insertion of a key's text at the cursor.
#include "editor/editing/editalt.h"

#include <cstring>

#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/editing/cursor.h"
#include "platform/keycodes.h"

const unsigned char alternateKeyScans[alternateKeyCount] = {
    scanQ, scanW, scanE, scanR, scanT, scanY, scanU, scanI, scanO, scanP,
    scanA, scanS, scanD, scanF, scanG, scanH, scanJ, scanK, scanL,
    scanZ, scanX, scanC, scanV, scanB, scanN, scanM,
    scanAlt1, scanAlt2, scanAlt3, scanAlt4, scanAlt5, scanAlt6, scanAlt7, scanAlt8, scanAlt9, scanAlt0,
    scanAltMinus, scanAltEquals,
};

namespace {

const int answerLength = 78; // both prompts take up to 78 characters

// The index of the key named by the first character of a name, -1 when none.
int namedKey(const char *name)
{
    char letter = name[0];
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    return alternateKeyIndex(letter);
}

} // namespace

void defineAlternateKey()
{
    char name[answerLength + 1] = "";
    if (!askText(promptAlternateKey, name, answerLength))
        return;
    int i = namedKey(name);
    if (i < 0) {
        showMessage(errIllegalAlternateKey);
        return;
    }
    char value[answerLength + 1];
    strncpy(value, alternateKeys[i], answerLength);
    value[answerLength] = '\0';
    if (!askText(promptAlternateKeyValue, value, answerLength))
        return;
    // A stored text longer than the prompt takes, accepted unchanged, stays whole.
    if (strncmp(value, alternateKeys[i], answerLength) == 0)
        return;
    strcpy(alternateKeys[i], value);
}

void insertAlternateKey(int scanCode)
{
    for (int i = 0; i < alternateKeyCount; i++) {
        if (alternateKeyScans[i] != scanCode)
            continue;
        int n = static_cast<int>(strlen(alternateKeys[i]));
        if (n > 0)
            putTextAtCursor(alternateKeys[i], n);
        return;
    }
}

void insertNamedAlternateKey()
{
    KeyEvent next;
    waitKey(next);
    if ((next.scanCode >= firstLetterKey && next.scanCode <= lastLetterKey) ||
        (next.scanCode >= scanAlt1 && next.scanCode <= scanAltEquals))
        insertAlternateKey(next.scanCode);
}
