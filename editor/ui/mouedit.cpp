// mouedit: the mouse in the editor; it comes with mouse handling.
#include "editor/ui/mouedit.h"

bool handleEditorMouse(KeyEvent &event)
{
    (void)event;
    return false;
}
