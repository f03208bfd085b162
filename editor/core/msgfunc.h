// msgfunc: the numbered table of every error message and prompt, and the error box
// that shows a message until the user acknowledges it. Prompts and the field editor
// come with the prompt panel.
#pragma once

#include <string>

// The error messages by number, each named after its text.
enum ErrorNumber : int {
    errDirectoryExists = 0,           // "Directory Already Exists"
    errCannotRemovePreviousDir = 1,   // "Cannot Remove "previous dir""
    errDirectoryNotEmpty = 2,         // "Directory Not Empty"
    errInvalidDrive = 3,              // "Invalid Drive Designation"
    errFileNotFound = 4,              // "File Not Found"
    errFileTooLarge = 5,              // "File too Large"
    errNotEnoughMemory = 6,           // "Not Enough Memory"
    errFileTooLong = 7,               // "File too Long"
    errNoFileInMemory = 8,            // "No File In Memory"
    errIllegalLine = 9,               // "Illegal Line"
    errBlockDefined = 10,             // "Block Defined"
    errCopyBlockOnSelf = 11,          // "Can't Copy Block on Self"
    errIllegalFilename = 12,          // "Illegal Filename"
    errStringNotFound = 13,           // "String Not Found"
    errIllegalAlternateKey = 14,      // "Illegal Alternate Key"
    errFileCannotBeDeleted = 15,      // "File Can't Be Deleted"
    errBlockNotDefined = 16,          // "Block Not Defined"
    errNoSubDirectories = 17,         // "No Sub-Directories Available"
    errMoveBlockOnSelf = 18,          // "Can't Move Block on Self"
    errHelpFileNotFound = 19,         // "Help File Not Found"
    errFileExists = 20,               // "File Already Exists"
    errInternalError = 21,            // "INTERNAL ERROR: Contact Quorvane Software"
    errCannotEditProgram = 22,        // "Cannot Edit .EXE or .COM Files"
    errCannotResetProfile = 23,       // "File Not Found, Cannot Reset Profile"
    errNoMoreLines = 24,              // "Cannot Insert Line, No More Lines Available"
    errCannotUpdateTimeDate = 25,     // "Cannot Update Time/Date of File"
    errCannotOpenHelp = 26,           // "Cannot Open Help File, Not Enough Memory"
    errDirectoryListNotSelected = 27, // "Directory List Not Selected"
    errFileListNotSelected = 28,      // "File List Not Selected"
    errCannotChangeDirectory = 29,    // "Cannot Change Directory" (with the system's reason)
    errCannotRenameFile = 30,         // "Cannot Rename File" (with the system's reason)
    errCannotMakeDirectory = 31,      // "Cannot Make Directory" (with the system's reason)
    errIsDirectory = 32,              // "NAME is a Directory" (showMessageAbout)
    errNotRegularFile = 33,           // "NAME is Not a Regular File" (showMessageAbout)
    errFileIsReadOnly = 34,           // "File is Read-Only"
    errorCount = 35,
};

// The prompts by prompt number, each named after its text.
enum PromptNumber : int {
    promptSearch = 0,                 // "Enter String to Search for:"
    promptReplace = 1,                // "Enter String to Replace with:"
    promptReplaceYesNo = 2,           // "Enter y or n to Replace:"
    promptMoveToLine = 3,             // "Enter Line to Move to:"
    promptSaveName = 4,               // "Enter Name to Save File Under:"
    promptFileToGet = 5,              // "Enter Name of File to Get:"
    promptProfileToGet = 6,           // "Enter Name of Profile to Get:"
    promptRightMargin = 7,            // "Enter Right Margin:"
    promptSortZoneStart = 8,          // "Enter Sort Zone Starting Column:"
    promptSortZoneEnd = 9,            // "Enter Sort Zone Ending Column:"
    promptTabStops = 10,              // "Enter New Tab Stop Positions:"
    promptAlternateKey = 11,          // "Enter Alternate Key:"
    promptLinesToInsert = 12,         // "Enter Number of Lines to Insert:"
    promptLinesToDelete = 13,         // "Enter Number of Lines to Delete:"
    promptSelectItem = 14,            // "Select Item from List:"
    promptAlternateKeyValue = 15,     // "Enter Alternate Key Value:"
    promptTargetPath = 16,            // "Enter Target Drive/Path:"
    promptSourceAndTarget = 17,       // "Enter Source and Target Drive/Path:"
    promptSwitches = 18,              // "Enter Switches:"
    promptSystemCommand = 19,         // "Enter Operating System Command:"
    promptProgramParameters = 20,     // "Enter Program Parameters:"
    promptFilePath = 21,              // "Enter File Drive/Path:"
    promptReleaseDate = 22,           // "Enter Release Date:"
    promptReleaseTime = 23,           // "Enter Release Time:"
    promptNewDirectory = 24,          // "Enter New Directory Name:"
    promptRemoveDirectory = 25,       // "Remove Directory (y/n)?"
    promptDrive = 26,                 // "Enter Drive:"
    promptNewFileName = 27,           // "Enter New File Name:"
    promptEraseFile = 28,             // "Erase File (y/n)?"
    promptEraseBackups = 29,          // "Erase Backups (y/n)?"
    promptSaveChanges = 30,           // "Save Changes to NAME? (y/n)" (askTextAbout)
    promptFileExists = 31,            // "File Exists, Overwrite? (y/n)"
    promptFileChanged = 32,           // "File Changed on Disk, Overwrite? (y/n)"
    promptCount = 33,
};

// The message lines by number: short notes shown on the screen's last row rather
// than in a box.
enum MessageLineNumber : int {
    lineNoCommand = 0,     // "That key has no command: Ctrl+F1 Save, Ctrl+F3 Exit, F10 Menus, Ctrl+H Help"
    lineNothingToUndo = 1, // "Nothing to Undo"
    lineNothingToRedo = 2, // "Nothing to Redo"
    messageLineCount = 3,
};

// Shown (with showMessageText) when the printer cannot be opened or does not take a
// whole job; it stands outside the numbered table, whose numbers are fixed.
const char printerNotReadyText[] = "Printer Not Ready";

const int noMessage = -1; // a message number that shows nothing

// The table holds the errors first, then the prompts (message number = prompt
// number + firstPromptMessage), then the message lines (line number +
// firstLineMessage).
const int firstPromptMessage = errorCount;
const int firstLineMessage = firstPromptMessage + promptCount;
const int messageCount = firstLineMessage + messageLineCount;

extern const char *const messageTable[messageCount]; // every message text by number
extern int lastMessageShown;                         // number of the last error box, -1 none

// How the input fields behave and how the last one ended.
struct FieldState {
    bool showNoCommand = false; // a control key in a field shows lineNoCommand (while the editor runs)
    bool accepted = false;      // the last field ended with Enter or a right-button press
    bool escaped = false;       // the last field ended with Esc or a left-button press
    bool empty = false;         // the last numeric prompt got an allowed empty answer
};
extern FieldState fieldState;

// Shows error message n in the error box (with its tone) and returns when the user
// has acknowledged it with Esc or a mouse press; the screen is left as it was.
void showMessage(int n);
// The same box for a text that is not in the table.
void showMessageText(const char *text);
// Error message n followed by the reason the system gave ("Cannot Rename File:
// Permission denied"); the reason is left out when empty.
void showMessageWithReason(int n, const std::string &reason);
// The text of message n with the name in place of its "%s", the name cut from the
// left ("..." and its end) so that the whole text holds at most width characters.
std::string messageAbout(int n, const std::string &name, int width);
// Shows error message n about a name (as messageAbout, cut to the error box).
void showMessageAbout(int n, const std::string &name);

// Message line n: shown over the screen's last row from the next wait for input
// (drawMessageLine) until input comes (removeMessageLine puts the row back as it
// was), so it stands after whatever the command loop draws before it waits.
void showMessageLine(int n);
// For the waits for input: draws the line asked for, if any (true then), before the
// wait, and takes it away once a key or a mouse event has come.
bool drawMessageLine();
void removeMessageLine();

// Saves and draws the prompt panel (rows 15 to 20 at 25 x 80, moved with the centre on
// other sizes); closing it puts the rows back.
void openPromptPanel();
void closePromptPanel();
// Asks prompt p with buffer as the initial answer; the answer comes back in buffer
// (at most maximum characters). True when confirmed with Enter.
bool askText(int p, char *buffer, int maximum);
// The same for a prompt about a name: the name in place of the prompt's "%s", cut
// from the left when the prompt row cannot hold it whole.
bool askTextAbout(int p, const std::string &name, char *buffer, int maximum);
// Asks a (y/n) prompt pre-filled with "N"; true only for an answer starting with y.
bool askYesNo(int prompt);
// Asks prompt p for a number from smallest to largest (commas are removed); true
// only for a number in range, false after Esc or an empty answer.
bool askNumber(int p, int smallest, int largest, int &number);
// Edits one field of at most maximum characters at row, column in attribute;
// dest (at least maximum + 1 bytes) receives the text. Result 1 (Enter, Tab, Down),
// -1 (Up, Shift+Tab) or 0 (Esc). A control character types nothing (with
// fieldState.showNoCommand it shows lineNoCommand); Ctrl+P types the next key's character
// as it is.
int lineInput(char *dest, const char *initial, unsigned char attribute, int row, int column, int maximum);
