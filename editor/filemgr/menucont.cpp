// menucont: the file manager's command reader.
#include "editor/filemgr/menucont.h"

#include "editor/core/kbdmou.h"
#include "editor/core/velmar.h"
#include "editor/ui/pulldown.h"
#include "platform/keycodes.h"

int readManagerCommand()
{
    // The menus and list keys come with the file manager; until then only Esc acts.
    for (;;) {
        showPointer();
        KeyEvent key{0, 0};
        while (!keyAvailable()) {
        }
        readKey(key);
        hidePointer();
        if (key.charCode == charEscape) {
            programExit = true;
            activeMenu = 0;
            return 0;
        }
    }
}
