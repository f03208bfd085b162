// msgfunc: the message table and the error box.
#include "editor/core/msgfunc.h"

#include <cstring>

#include "editor/core/kbdmou.h"
#include "editor/core/video.h"

const char *const messageTable[messageCount] = {
    "Directory Already Exists",
    "Cannot Remove \"previous dir\"",
    "Directory Not Empty",
    "Invalid Drive Designation",
    "File Not Found",
    "File too Large",
    "Not Enough Memory",
    "File too Long",
    "No File In Memory",
    "Illegal Line",
    "Block Defined",
    "Can't Copy Block on Self",
    "Illegal Filename",
    "String Not Found",
    "Illegal Alternate Key",
    "File Can't Be Deleted",
    "Block Not Defined",
    "No Sub-Directories Available",
    "Can't Move Block on Self",
    "Help File Not Found",
    "File Already Exists",
    "INTERNAL ERROR: Contact Quorvane Software",
    "Cannot Edit .EXE or .COM Files",
    "File Not Found, Cannot Reset Profile",
    "Cannot Insert Line, No More Lines Available",
    "Cannot Update Time/Date of File",
    "Cannot Open Help File, Not Enough Memory",
    "Directory List Not Selected",
    "File List Not Selected",
    // prompts 0..27
    "Enter String to Search for:",
    "Enter String to Replace with:",
    "Enter y or n to Replace:",
    "Enter Line to Move to:",
    "Enter Name to Save File Under:",
    "Enter Name of File to Get:",
    "Enter Name of Profile to Get:",
    "Enter Right Margin:",
    "Enter Sort Zone Starting Column:",
    "Enter Sort Zone Ending Column:",
    "Enter New Tab Stop Positions:",
    "Enter Alternate Key:",
    "Enter Number of Lines to Insert:",
    "Enter Number of Lines to Delete:",
    "Select Item from List:",
    "Enter Alternate Key Value:",
    "Enter Target Drive/Path:",
    "Enter Source and Target Drive/Path:",
    "Enter Switches:",
    "Enter Operating System Command:",
    "Enter Program Parameters:",
    "Enter File Drive/Path:",
    "Enter Release Date:",
    "Enter Release Time:",
    "Enter New Directory Name:",
    "Remove Directory (y/n)?",
    "Enter Drive:",
    "Enter New File Name:",
};

int lastMessageShown = -1;

namespace {

const int boxTop = 10, boxLeft = 12, boxBottom = 15, boxRight = 67;
const int boxWidth = boxRight - boxLeft + 1;
const int boxHeight = boxBottom - boxTop + 1;

// Waits until Esc is typed or a mouse button is pressed; other keys are ignored.
void waitForEscape()
{
    showPointer();
    for (;;) {
        if (mouseEnabled && pollMouseButton())
            break;
        if (keyAvailable()) {
            KeyEvent key;
            readKey(key);
            if (key.charCode == 27)
                break;
        }
    }
    hidePointer();
}

} // namespace

void showMessage(int n)
{
    if (n < 0 || n >= messageCount)
        return;
    lastMessageShown = n;
    saveCursor();
    setCursorShape(cursorStartNormal, cursorEnd);
    Cell saved[boxHeight][boxWidth];
    for (int r = 0; r < boxHeight; r++)
        readCells(saved[r], boxTop + r, boxLeft, boxWidth);

    drawBox(boxTop, boxLeft, boxBottom, boxRight, 1, colours.menuFrameColour, colours.alertColour);
    writeText("E r r o r", colours.alertColour, 11, 34);
    int length = static_cast<int>(strlen(messageTable[n]));
    writeText(messageTable[n], colours.messageColour, 13, 13 + (54 - length) / 2);
    writeText("Hit Esc Key to Continue... ", colours.hintColour, 14, 27);
    placeCursor(14, 53);
    tone(100, 4);
    waitForEscape();

    for (int r = 0; r < boxHeight; r++)
        writeCells(saved[r], boxTop + r, boxLeft, boxWidth);
    restoreCursor();
}
