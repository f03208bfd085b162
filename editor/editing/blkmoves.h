// blkmoves: copying, deleting, moving and writing the marked block of whole lines
// in the line table, inserting a file as a block, and the marks kept right as single
// lines come and go. A copy is made whole or not at all: it is refused when the table
// cannot take it, and undone when memory runs out part-way, so no line is ever lost
// or written past the table. A move shifts the line records themselves and so
// needs neither memory nor free table entries.
#pragma once

#include <string>

#include "editor/core/linkage.h"

// Copies the block's lines to follow the current line; the number of lines copied
// (0 when refused, after the message). win->file->lineCount is left to the caller. A block
// after the current line keeps marking its own lines, which have moved down.
int copyBlock();
// Removes the block's lines; the number removed. The marks and win->file->lineCount are left
// to the caller.
int deleteBlock();
// Moves the block's lines to follow the current line and marks them there. A
// current line inside the block (before its last line) leaves everything as it is.
void moveBlock();
// Reads the named file into the text after the current line (after the last line
// when the cursor stands at or beyond it).
void insertFile(const std::string &name);
// Writes the marked block to a file (asking for its name) or to the paste file;
// false when no block is marked or the block was not written.
bool saveBlock(bool toPaste);
// Keeps the block marks right after a line was inserted after the current line or
// the current line was deleted.
void adjustBlockForLine(LineChange change);
// True, after showing the message, when the current line lies inside the block.
bool refuseInsideBlock(int messageNumber);
// Redraws the window unless the block lies wholly outside it.
void redrawIfBlockVisible();
