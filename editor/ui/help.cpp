// help: the help viewer; it comes with the help file.
#include "editor/ui/help.h"

void showHelp()
{
}
