// editor: the editor command loop: one key event at a time, the current line kept in
// step with the cursor, typed characters put into the text, every other key handed
// to the group that owns it; and the helpers that keep the block marks right when
// single lines come and go.
#pragma once

extern bool editorExit; // a command ended the editing session

// Runs the loop; false when it was abandoned because memory ran out while typing.
bool runEditor(bool resuming);
// Makes the current line ready for a character at the screen column; true when
// memory ran out.
bool prepareTyping(int column, bool insert);
// Keeps the block marks right after a line was inserted after the current line
// (true) or the current line was deleted (false).
void adjustBlockForLine(bool inserted);
// True, after showing the message, when the current line lies inside the block.
bool refuseInsideBlock(int messageNumber);
// Redraws the window unless the block lies wholly outside it.
void redrawIfBlockVisible();
// Counts the lines up to the cursor's line as part of the file.
void extendFileToCursor();
