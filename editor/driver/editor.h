// editor: the editor command loop: one key event at a time, the current line kept in
// step with the cursor, typed characters put into the text, every other key and
// every menu choice run as its command of the command table.
#pragma once

// Runs the loop; false when it was abandoned because memory ran out while typing.
// A new session starts at the text's top unless startLineGiven (the window's top line
// was set from the command line).
bool runEditor(bool resuming, bool startLineGiven);
// Makes the current line ready for a character at the screen column; true when
// memory ran out.
bool prepareTyping(int column, bool insert);

