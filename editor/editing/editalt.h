// editalt: the alternate keys: their texts inserted with Alt+X and a key.
#pragma once

// Inserts the text of the alternate key with this scan code, as if typed.
void insertAlternateKey(int scanCode);
