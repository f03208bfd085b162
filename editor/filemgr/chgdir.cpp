// chgdir: the Directory commands of the file manager. The names chosen or typed are
// handed to the system as they stand, each as one name.
#include "editor/filemgr/chgdir.h"

#include <string>

#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/video.h"
#include "editor/filemgr/dirlist.h"
#include "editor/filemgr/filefunc.h"
#include "editor/filemgr/scrfunc.h"
#include "platform/files.h"

// The labels of the Change Drive box; fillDriveLabels puts the existing drives in.
static DriveLabel driveLabels[driveLabelCount] = {
    {7, 10, "A:"}, {11, 14, "B:"}, {15, 18, "C:"}, {19, 22, "D:"}, {23, 26, "E:"},
    {27, 30, "F:"}, {31, 34, "G:"}, {35, 38, "H:"}, {39, 42, "I:"}, {43, 46, "J:"},
    {47, 50, "K:"}, {51, 54, "L:"}, {55, 58, "M:"}, {59, 62, "N:"}, {63, 66, "O:"},
    {67, 70, "P:"}, {71, 74, "Q:"},
};

const DriveLabel &driveLabel(int k)
{
    return driveLabels[k];
}

namespace {

const int nameFieldWidth = 76; // a directory name of this system, not 8.3

// Fills the labels with the existing drives A to Y (at most the box's 17); the count.
int fillDriveLabels()
{
    uint32_t map = driveMap();
    int found = 0;
    for (int i = 0; i < 25 && found < driveLabelCount; i++)
        if (map & (1u << i))
            driveLabels[found++].label[0] = static_cast<char>('A' + i);
    return found;
}

void drawDriveBox(int drives)
{
    drawBox(centredRow(10), centredColumn(6), centredRow(16), centredColumn(75),
            boxDouble, colours.menuFrameColour, colours.promptColour);
    drawBox(centredRow(12), centredColumn(7), centredRow(14), centredColumn(74),
            boxSingle, colours.promptColour, colours.promptColour);
    blankRow(centredRow(11), centredColumn(7), 68, colours.selectColour);
    writeText("Enter Drive or Select from List Below:", colours.selectColour, centredRow(11), centredColumn(8));
    for (int k = 0; k < drives; k++)
        writeText(driveLabels[k].label, colours.promptColour, centredRow(15), centredColumn(8 + 4 * k));
}

// The label under the pointer after a click ended the field; -1 when none. The box
// stands over the middle of the screen: the labels' columns are those at 80 columns,
// moved with the centre.
int clickedLabel(int drives)
{
    int row, column;
    getPointer(row, column);
    if (row != centredRow(15))
        return -1;
    column -= layout.centreColumnShift;
    for (int k = 0; k < drives; k++)
        if (column > driveLabels[k].leftColumn && column < driveLabels[k].rightColumn)
            return k;
    return -1;
}

// Runs the field of the box; the answer, with a clicked label taking its place.
void readDriveAnswer(int drives, char *answer)
{
    mouseState.leftPressed = false;
    mouseState.rightPressed = false;
    lineInput(answer, "", colours.promptColour, centredRow(13), centredColumn(8), 3);
    int k = mouseState.leftPressed || mouseState.rightPressed ? clickedLabel(drives) : -1;
    if (k < 0)
        return;
    snprintf(answer, 4, "%s", driveLabels[k].label);
    fieldState.escaped = false;
    setAttributes(4, colours.messageColour, centredRow(15), centredColumn(driveLabels[k].leftColumn));
    pause(250);
}

} // namespace

int selectDrive(char letter)
{
    return driveSelect(letter);
}

bool changeDirectory()
{
    std::string name;
    if (!selectedEntryName(name)) {
        showMessage(errNoSubDirectories);
        return false;
    }
    if (!dirChange(name)) {
        showMessageWithReason(errCannotChangeDirectory, fileFailureReason());
        return false;
    }
    return true;
}

bool makeDirectory()
{
    char name[nameFieldWidth + 1] = "";
    if (!askText(promptNewDirectory, name, nameFieldWidth))
        return false;
    int result = dirMake(name);
    if (result == fileErrorExists)
        showMessage(errDirectoryExists);
    else if (result != fileOk)
        showMessageWithReason(errCannotMakeDirectory, fileFailureReason());
    return result == fileOk;
}

bool removeDirectory()
{
    std::string name;
    if (!selectedEntryName(name))
        return false;
    if (!askYesNo(promptRemoveDirectory))
        return false;
    if (name == "..") {
        showMessage(errCannotRemovePreviousDir);
        return false;
    }
    if (!dirRemove(name)) {
        showMessage(errDirectoryNotEmpty);
        return false;
    }
    return true;
}

bool changeDrive()
{
    int drives = fillDriveLabels();
    SavedArea saved;
    saveArea(saved, centredRow(10), centredColumn(6), centredRow(16), centredColumn(75));
    drawDriveBox(drives);
    char answer[4];
    readDriveAnswer(drives, answer);
    restoreArea(saved);
    bool selected = false;
    if (!fieldState.escaped) {
        selected = answer[1] == ':' && selectDrive(answer[0]) == 0;
        if (!selected)
            showMessage(errInvalidDrive);
    }
    showDirectoryInfo(directoryList.directoryMode);
    return selected;
}

namespace {

// ChDir, RmDir and MkDir act on the subdirectories listed: while files are listed
// they only say so.
bool directoryListShown()
{
    if (directoryList.directoryMode)
        return true;
    showMessage(errDirectoryListNotSelected);
    return false;
}

// Every Directory command ends with the list of the kind it leaves read again from
// its start.
void showListOf(bool directories)
{
    readDirectory(directories ? findDirectoriesAttribute : findFilesAttribute, resetListPosition);
    directoryList.directoryMode = directories;
    drawList(true);
    showDirectoryInfo(directories);
}

} // namespace

void changeDirectoryCommand()
{
    if (!directoryListShown())
        return;
    changeDirectory();
    showListOf(true);
}

void removeDirectoryCommand()
{
    if (!directoryListShown())
        return;
    removeDirectory();
    showListOf(true);
}

void makeDirectoryCommand()
{
    if (!directoryListShown())
        return;
    makeDirectory();
    showListOf(true);
}

void changeDriveCommand()
{
    changeDrive();
    showListOf(directoryList.directoryMode);
}

void showDirectories()
{
    showListOf(true);
}

void showFileArea()
{
    showListOf(false);
}
