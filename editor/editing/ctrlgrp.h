// ctrlgrp: the commands on the Ctrl+F1 to Ctrl+F10 keys: Save, Save & Exit, Exit,
// Profile Save, span copy, Join, and the block copy, clear, move and delete.
#pragma once

// Carries out the command of one key of the group (scan codes 94 to 103).
void handleCtrlFunctionKey(int scanCode);
