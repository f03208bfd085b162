// cmdtable: the lookup of a key in a command group's table.
#include "editor/ui/cmdtable.h"

const KeyCommand *findKeyCommand(const KeyCommand *table, size_t count, int scanCode)
{
    for (size_t i = 0; i < count; i++)
        if (table[i].scanCode == scanCode)
            return &table[i];
    return nullptr;
}
