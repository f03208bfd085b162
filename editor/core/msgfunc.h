// msgfunc: the numbered table of every error message and prompt, and the error box
// that shows a message until the user acknowledges it. Prompts and the field editor
// come with the prompt panel.
#pragma once

// Error message numbers used by name in the code.
enum ErrorNumber : int {
    errDirectoryExists = 0,
    errFileNotFound = 4,
    errFileTooLarge = 5,
    errNotEnoughMemory = 6,
    errFileTooLong = 7,
    errIllegalLine = 9,
    errIllegalFilename = 12,
    errBlockNotDefined = 16,
    errInternalError = 21,
    errCannotEditProgram = 22,
    errNoMoreLines = 24,
};

const int messageCount = 57;    // 0..28 errors, 29..56 prompts
const int firstPromptMessage = 29;

extern const char *const messageTable[messageCount]; // every message text by number
extern int lastMessageShown;                         // number of the last error box, -1 none

extern bool inputAccepted; // the last field ended with Enter or a right-button press
extern bool inputEscaped;  // the last field ended with Esc or a left-button press
extern bool inputEmpty;    // the last numeric prompt got an allowed empty answer

// Shows error message n in the error box (with its tone) and returns when the user
// has acknowledged it with Esc or a mouse press; the screen is left as it was.
void showMessage(int n);
// The same box for a text that is not in the table.
void showMessageText(const char *text);

// Saves and draws the prompt panel (rows 15 to 20); closing it puts the rows back.
void openPromptPanel();
void closePromptPanel();
// Asks prompt p with buffer as the initial answer; the answer comes back in buffer
// (at most maximum characters). True when confirmed with Enter.
bool askText(int p, char *buffer, int maximum);
// Asks prompt p for a number from smallest to largest (commas are removed); true
// only for a number in range, false after Esc or an empty answer.
bool askNumber(int p, int smallest, int largest, int &number);
// Edits one field of at most maximum characters at row, column in attribute;
// dest (at least maximum + 1 bytes) receives the text. Result 1 (Enter, Tab, Down),
// -1 (Up, Shift+Tab) or 0 (Esc).
int lineInput(char *dest, const char *initial, unsigned char attribute, int row, int column, int maximum);
