// shiftgrp: the commands on the Shift+F1 to Shift+F10 keys.
#pragma once

// Carries out the command of one key of the group (its scan code).
void handleShiftFunctionKey(int scanCode);
