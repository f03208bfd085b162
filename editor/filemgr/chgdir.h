// chgdir: the commands of the file manager's Directory pull-down: the list kind
// (files or subdirectories), ChDir, MkDir, RmDir and Change Drive with its box of
// drive labels.
#pragma once

// One label of the Change Drive box: the cells it stands on and its text.
struct DriveLabel {
    int leftColumn;  // 7 + 4k for label k
    int rightColumn; // 10 + 4k
    char label[3];   // a drive letter and ":"
};
const int driveLabelCount = 17; // labels the box has room for
extern DriveLabel driveLabels[driveLabelCount];

// The Directory pull-down's handler: runs the command, then reads the list of the
// kind it leaves (from its start) and shows it.
void directoryCommand(int code);
// Makes the drive of that letter (either case) current: 0, or -1 on failure.
int selectDrive(char letter);
// Makes the selected subdirectory current; a refusal says so with the system's reason.
bool changeDirectory();
// Asks for a name and creates that directory ("Directory Already Exists" when the
// name is taken, the system's reason when refused otherwise).
bool makeDirectory();
// Asks, then removes the selected subdirectory.
bool removeDirectory();
// The Change Drive box: a typed drive "X:" or a clicked label; true when selected.
bool changeDrive();
