// editor: the editor command loop: one key event at a time, the current line kept in
// step with the cursor, typed characters put into the text, every other key handed
// to the group that owns it.
#pragma once

#include <cstddef>

extern bool editorExit; // a command ended the editing session

// One key of a command group's table: its scan code, the command's name (as the
// menus and the help show it) and the command.
struct KeyCommand {
    unsigned char scanCode;
    const char *name;
    void (*run)();
};

// Runs the loop; false when it was abandoned because memory ran out while typing.
bool runEditor(bool resuming);
// Makes the current line ready for a character at the screen column; true when
// memory ran out.
bool prepareTyping(int column, bool insert);
// The entry of a group's table for the scan code; null when the group has none.
const KeyCommand *findKeyCommand(const KeyCommand *table, size_t count, int scanCode);
