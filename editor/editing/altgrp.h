// altgrp: the commands on the Alt+F1 to Alt+F10 keys.
#pragma once

// Carries out the command of one key of the group (its scan code).
void handleAltFunctionKey(int scanCode);
