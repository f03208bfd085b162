// blkmoves: copying, deleting and moving the marked block of whole lines in the
// line table. A copy is made whole or not at all: it is refused when the table
// cannot take it, and undone when memory runs out part-way, so no line is ever lost
// or written past the table. A move shifts the line records themselves and so
// needs neither memory nor free table entries.
#pragma once

// Copies the block's lines to follow the current line; the number of lines copied
// (0 when refused, after the message). win.lineCount is left to the caller. A block
// after the current line keeps marking its own lines, which have moved down.
int copyBlock();
// Removes the block's lines; the number removed. The marks and win.lineCount are left
// to the caller.
int deleteBlock();
// Moves the block's lines to follow the current line and marks them there. A
// current line inside the block (before its last line) leaves everything as it is.
void moveBlock();
