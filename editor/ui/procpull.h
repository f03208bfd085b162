// procpull: the commands that exist only in the editor's menus: sort settings,
// right margin, mode toggles, line counts, window commands and the paste buffer.
#pragma once

void doSortSetting(int code);  // 150..152
void doRightMargin(int code);  // 160..164
void doModeToggle(int code);   // 170..174
void doLineCount(int code);    // 180..181
void doWindowCommand(int code); // 190..193
void doPasteBuffer(int code);  // 200..202
