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
    errInternalError = 21,
    errCannotEditProgram = 22,
    errNoMoreLines = 24,
};

const int messageCount = 57;    // 0..28 errors, 29..56 prompts
const int firstPromptMessage = 29;

extern const char *const messageTable[messageCount]; // every message text by number
extern int lastMessageShown;                         // number of the last error box, -1 none

// Shows error message n in the error box (with its tone) and returns when the user
// has acknowledged it with Esc or a mouse press; the screen is left as it was.
void showMessage(int n);
