// menucont: the file manager's command reader: menus, the list keys, Esc.
#include "editor/filemgr/menucont.h"

#include "editor/core/kbdmou.h"
#include "editor/core/runstate.h"
#include "editor/filemgr/filefunc.h"
#include "editor/filemgr/scrfunc.h"
#include "editor/ui/mouedit.h"
#include "editor/ui/pulldown.h"
#include "platform/keycodes.h"

namespace {

// Waits for a key or a mouse action that hands one back; F10 and Alt with a letter open the menu bar (F10 at " File ") and
// become the chosen item's code, with activeMenu naming the title it came from. A
// letter key or another character key of the letter rows is read past.
KeyEvent readManagerKey()
{
    showPointer();
    KeyEvent key{0, 0};
    while (key.scanCode == 0 && key.charCode == 0) {
        // The mouse first: it may act itself or hand back a key (a menu command
        // with activeMenu set, PgUp or PgDn), which is then taken as it stands.
        handleManagerMouse(key);
        if (key.scanCode != 0 || key.charCode != 0)
            break;
        if (!keyAvailable())
            continue;
        readKey(key);
        bool letterRow = key.scanCode >= firstLetterKey && key.scanCode <= lastLetterKey;
        if (key.charCode == 0 && (letterRow || key.scanCode == scanF10)) {
            int titleScan = letterRow ? key.scanCode : static_cast<int>(scanF);
            activeMenu = titleScan;
            openMenuBar(key, titleScan, managerMenus);
        } else if (letterRow) {
            // A letter, Enter or punctuation key is no command: wait on.
            key = KeyEvent{0, 0};
        }
    }
    hidePointer();
    return key;
}

} // namespace

int readManagerCommand()
{
    for (;;) {
        drawThumb();
        KeyEvent key = readManagerKey();
        if (key.charCode == charEscape) {
            // The program ends, unless the user keeps it for the text in memory.
            if (!saveTextInMemoryFirst())
                continue;
            programExit = true;
            return 0;
        }
        if (key.scanCode < scanUp || key.scanCode > scanPgDn)
            return key.scanCode;
        moveSelection(key.scanCode);
    }
}
