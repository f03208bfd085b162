// editalt: the alternate keys: defining their texts (Shift+F10, Key "Alternate") and
// inserting them with Alt+X and a key. The texts themselves live in settings.
#pragma once

#include "editor/core/settings.h"

// The scan code of each alternate key after Alt+X, in the order of alternateKeyLetters:
// the letter keys' own codes, and those of Alt+1 to Alt+= for the digit row.
extern const unsigned char alternateKeyScans[alternateKeyCount];

// Asks which key to define and its text (an empty text undefines the key).
void defineAlternateKey();
// Puts the text of the alternate key with this scan code at the cursor, as if typed;
// nothing for a key outside the table or without a text.
void insertAlternateKey(int scanCode);
// Alt+X: waits for the next key and inserts its alternate key's text (a letter with
// or without Alt, Alt with a digit, - or =); any other key inserts nothing.
void insertNamedAlternateKey();
