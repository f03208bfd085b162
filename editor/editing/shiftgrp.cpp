// shiftgrp: the commands on the Shift+F1 to Shift+F10 keys. Of them only Tab Stops and
// Alternate act so far; the other keys do nothing until their commands come.
#include "editor/editing/shiftgrp.h"

#include <iterator>

#include "editor/core/editor.h"
#include "editor/editing/editalt.h"
#include "editor/editing/formated.h"
#include "platform/keycodes.h"

namespace {

// The keys of the group that have their commands so far.
const KeyCommand shiftFunctionKeys[] = {
    {scanShiftF2, "Tab Stops", enterTabStops},
    {scanShiftF10, "Alternate", defineAlternateKey},
};

} // namespace

void handleShiftFunctionKey(int scanCode)
{
    const KeyCommand *key = findKeyCommand(shiftFunctionKeys, std::size(shiftFunctionKeys), scanCode);
    if (key != nullptr)
        key->run();
}
