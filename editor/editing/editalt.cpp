// editalt: the alternate keys. Inserting their texts comes with the alternate keys.
#include "editor/editing/editalt.h"

void insertAlternateKey(int scanCode)
{
    (void)scanCode;
}
