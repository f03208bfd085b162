// altgrp: the commands on the Alt+F1 to Alt+F10 keys. Of them only Undelete acts so
// far; the other keys do nothing until their commands come.
#include "editor/editing/altgrp.h"

#include <iterator>

#include "editor/core/editor.h"
#include "editor/editing/cursor.h"
#include "platform/keycodes.h"

namespace {

// The keys of the group that have their commands so far.
const KeyCommand altFunctionKeys[] = {
    {scanAltF2, "Undelete", undelete},
};

} // namespace

void handleAltFunctionKey(int scanCode)
{
    const KeyCommand *key = findKeyCommand(altFunctionKeys, std::size(altFunctionKeys), scanCode);
    if (key != nullptr)
        key->run();
}
