// fgrp: the commands on the F1 to F9 keys.
#pragma once

// Carries out the command of one key of the group (its scan code).
void handleFunctionKey(int scanCode);
