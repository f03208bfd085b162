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
// Label k (0 to driveLabelCount - 1) of the Change Drive box as it was last drawn.
const DriveLabel &driveLabel(int k);

// The commands of the Directory pull-down. Each ends with the list of the kind it
// leaves read again from its start and shown. ChDir, RmDir and MkDir need the
// subdirectories listed: while files are listed they only say "Directory List Not
// Selected".
void changeDirectoryCommand(); // ChDir: changeDirectory
void removeDirectoryCommand(); // RmDir: removeDirectory
void makeDirectoryCommand();   // MkDir: makeDirectory
void changeDriveCommand();     // Change Drive: changeDrive; the list kind stays
void showDirectories();        // Show Directory (also what a key that is no command does after this pull-down)
void showFileArea();           // Show File Area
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
