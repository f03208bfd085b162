// cmdtable: the tables that name the editor's commands: one row a key of a command
// group, with the command's name (as the menus and the help show it) and the
// function that carries it out, and the lookup the groups dispatch through.
#pragma once

#include <cstddef>

// One key of a command group's table: its scan code, the command's name and the
// command.
struct KeyCommand {
    unsigned char scanCode;
    const char *name;
    void (*run)();
};

// The entry of a group's table for the scan code; null when the group has none.
const KeyCommand *findKeyCommand(const KeyCommand *table, size_t count, int scanCode);
