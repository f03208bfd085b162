// menucont: the file manager's command reader: menus, the list keys, Esc.
#include "editor/filemgr/menucont.h"

#include <iterator>

#include "editor/core/kbdmou.h"
#include "editor/core/layout.h"
#include "editor/core/runstate.h"
#include "editor/filemgr/filefunc.h"
#include "editor/filemgr/scrfunc.h"
#include "editor/ui/mouedit.h"
#include "editor/ui/pulldown.h"
#include "platform/keycodes.h"

namespace {

// What each pull-down of the file manager's bar does when it is left without a
// choice, or when a key that is no command follows it, in the order of the titles.
const Command noChoiceCommands[] = {
    cmdFileNoChoice,  // " File "
    cmdEraseNoChoice, // " Erase "
    noCommand,        // " Run "
    cmdShowDirectory, // " Directory "
    noCommand,        // " Print "
};
static_assert(std::size(noChoiceCommands) == managerTitleCount, "one entry for each title of the bar");

Command noChoiceOfActiveMenu()
{
    for (int i = 0; i < managerTitleCount; i++)
        if (managerTitles[i].hotScan == activeMenu)
            return noChoiceCommands[i];
    return noCommand;
}

// Waits for a key or a mouse action that hands one back. F10 and Alt with a letter
// open the menu bar (F10 at " File ") and give the chosen item's command, with
// activeMenu naming the title it came from. A letter key or another character key
// of the letter rows is read past.
CommandInput readManagerInput()
{
    showPointer();
    CommandInput input{noCommand, KeyEvent{0, 0}};
    for (;;) {
        // The mouse first: it may act itself or hand back a list key or a command
        // (a menu item's, with activeMenu set), which is then taken as it stands.
        handleManagerMouse(input);
        if (input.command != noCommand || input.key.scanCode != 0 || input.key.charCode != 0)
            break;
        if (!keyAvailable())
            continue;
        KeyEvent key;
        readKey(key);
        if (key.scanCode == 0 && key.charCode == 0)
            continue;
        bool letterRow = key.scanCode >= firstLetterKey && key.scanCode <= lastLetterKey;
        if (key.charCode == 0 && (letterRow || key.scanCode == scanF10)) {
            int titleScan = letterRow ? key.scanCode : static_cast<int>(scanF);
            activeMenu = titleScan;
            Command chosen = noCommand;
            if (openMenuBar(titleScan, managerMenus, chosen)) {
                input.command = chosen != noCommand ? chosen : noChoiceOfActiveMenu();
                break;
            }
        } else if (letterRow) {
            continue; // a letter, Enter or punctuation key is no command: wait on
        }
        input.key = key;
        break;
    }
    hidePointer();
    return input;
}

} // namespace

Command readManagerCommand()
{
    for (;;) {
        // A resize (read here, or taken as Esc by a box, prompt or menu that it
        // closed) lays the screen out again.
        if (takeScreenLayout())
            drawManagerScreen();
        drawThumb();
        CommandInput input = readManagerInput();
        if (input.command != noCommand)
            return input.command;
        KeyEvent key = input.key;
        if (isResizeKey(key.scanCode, key.charCode))
            continue;
        if (key.charCode == charEscape) {
            // The program ends, unless the user keeps it for the text in memory.
            if (!saveTextInMemoryFirst())
                continue;
            programExit = true;
            return noCommand;
        }
        if (key.scanCode < scanUp || key.scanCode > scanPgDn)
            return noChoiceOfActiveMenu();
        moveSelection(key.scanCode);
    }
}
