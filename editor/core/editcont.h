// editcont: editing sessions: which file a session edits, the set-up of the screen
// that the first session does when the program has not yet done it, and the
// return to the file manager.
#pragma once

// The kinds of editing session.
enum SessionKind : int {
    sessionNamedFile = 0, // the file named on the command line
    sessionEdit = 1,      // Edit from the file manager
    sessionReEdit = 2,    // Re-Edit: the file still in memory
    sessionNewFile = 3,   // New File
};

// Sets the screen up if that is still pending; false when there is no terminal.
bool setUpPendingScreen();
// Runs one editing session of the given kind on fileName.
void editSession(int kind);
