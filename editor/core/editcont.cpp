// editcont: editing sessions and the pending screen set-up.
#include "editor/core/editcont.h"

#include "editor/core/velmar.h"
#include "editor/core/video.h"

bool setUpPendingScreen()
{
    if (!screenPending)
        return true;
    if (!setupScreen())
        return false;
    screenPending = false;
    return true;
}

void editSession(int kind)
{
    // Loading the file and running the editor come with the editing screens; until
    // then a session only takes over the screen and returns to the file manager.
    (void)kind;
    setUpPendingScreen();
}
