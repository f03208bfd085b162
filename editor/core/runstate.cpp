// runstate: the run-wide values, set by start-up and by the commands that end a
// session or the program.
#include "editor/core/runstate.h"

const char noticeLine1[] = "Velmar Programmer's Editor -- Version 2.00, Copyright (c) Quorvane Software";
PasteFile pasteFile;
char todayDate[9] = "01/01/80";
const char *buildErrorFileName = nullptr;
bool programExit = false;
bool editorExit = false;
bool fileInMemory = false;
