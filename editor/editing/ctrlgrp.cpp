// ctrlgrp: the commands on the Ctrl+F1 to Ctrl+F10 keys. The file commands are
// here; the span, line and block commands come with the block commands.
#include "editor/editing/ctrlgrp.h"

#include "editor/core/editor.h"
#include "editor/core/fileio.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"

void handleCtrlFunctionKey(int scanCode)
{
    switch (scanCode) {
    case 94: // Ctrl+F1 Save
        saveLines(0, lineCount, editorSettings.attachSettings != 0, true);
        break;
    case 95: // Ctrl+F2 Save & Exit: the session ends only when the file was written
        editorExit = saveLines(0, lineCount, editorSettings.attachSettings != 0, true);
        break;
    case 96: // Ctrl+F3 Exit, without saving and without a question
        editorExit = true;
        break;
    case 97: // Ctrl+F4 Profile Save: a file holding only the settings block
        editorExit = saveLines(-1, 0, true, false);
        break;
    default: // Ctrl+F5 .. Ctrl+F10
        break;
    }
}
