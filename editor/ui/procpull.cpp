// procpull: the menu-only commands; they come with the editor menus.
#include "editor/ui/procpull.h"

void doSortSetting(int code) { (void)code; }
void doRightMargin(int code) { (void)code; }
void doModeToggle(int code) { (void)code; }
void doLineCount(int code) { (void)code; }
void doWindowCommand(int code) { (void)code; }
void doPasteBuffer(int code) { (void)code; }
