// blderrs: the build error list. The build error file is read once per session in
// build-error mode into a doubly linked list of BuildError records; the box below the
// window shows one of them; Previous and Next Error step through the list; inserted
// and deleted lines move the line numbers so that each message keeps its line.
//
// What a line says is read by errline (both styles of "file(line)" lines and GCC's
// and Clang's lines, the style decided by the first error line); a line of the file
// is read as its first errorLineRoom characters.
#include "editor/builderr/blderrs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/core/pntrfunc.h"
#include "editor/core/runstate.h"
#include "editor/core/video.h"
#include "editor/editing/disped.h"
#include "editor/ui/window.h"
#include "shared/errline.h"
#include "platform/files.h"

BuildErrorList errorList;

namespace {

// One line of the file, without its line end, cut to errorLineRoom characters. A last
// line without a line end is read too: a compiler that died in its last message has
// still written it. False at the end of the file.
bool readFileLine(FILE *file, std::string &line)
{
    line.clear();
    int c;
    bool any = false;
    while ((c = fgetc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() < static_cast<size_t>(errorLineRoom))
            line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

void releaseBuildErrors()
{
    while (errorList.head != nullptr) {
        BuildError *next = errorList.head->next;
        delete errorList.head;
        errorList.head = next;
    }
    errorList.current = nullptr;
    errorList.count = 0;
    errorList.otherFiles = 0;
}

void appendError(const BuildError &read, BuildError *&last)
{
    BuildError *error = new BuildError(read);
    error->number = ++errorList.count;
    error->previous = last;
    error->next = nullptr;
    if (last == nullptr)
        errorList.head = error;
    else
        last->next = error;
    last = error;
    if (error->otherFile)
        errorList.otherFiles++;
}

// Reads the messages of the open file; gives the file the first one names.
std::string readMessages(FILE *file)
{
    ErrorStyle style = styleUndecided;
    BuildError *last = nullptr;
    std::string line, name, firstName;
    while (readFileLine(file, line)) {
        BuildError error;
        ErrorLineKind kind = readErrorLine(line, style, error, name);
        if (kind == notErrorLine)
            continue;
        if (last == nullptr)
            firstName = name;
        // Only GCC's and Clang's lines tell their file; a "file(line)" line belongs to
        // the file named first, as the original tools wrote one file's messages.
        error.otherFile = kind == compilerLine && name != firstName;
        appendError(error, last);
    }
    return firstName;
}

} // namespace

ErrorLineKind readErrorLine(const std::string &text, ErrorStyle &style, BuildError &error, std::string &name)
{
    ErrorLine read = parseErrorLine(text, style);
    error = BuildError{};
    if (read.kind == notErrorLine)
        return notErrorLine;
    name = read.fileName;
    error.line = read.line;
    error.column = read.column;
    memcpy(error.heading, read.heading, sizeof error.heading);
    memcpy(error.message, read.message, sizeof error.message);
    return read.kind;
}

BuildErrorsRead readBuildErrors()
{
    releaseBuildErrors();
    BuildErrorsRead read;
    // Only a regular file is read: a FIFO that nobody writes would wait forever.
    FileKind kind = fileKindMissing;
    FILE *file = buildErrorFileName == nullptr ? nullptr
                                               : fileOpenRegular(fileSystemName(buildErrorFileName), "r", kind);
    if (file == nullptr) {
        buildErrorMode = false;
        return read;
    }
    read.fileName = readMessages(file);
    fclose(file);
    read.messages = errorList.count;
    if (errorList.count == 0)
        buildErrorMode = false;
    errorList.current = errorList.head;
    return read;
}

namespace {

// The window's line for a message: the file's last line at most, so that a number
// past the end (a file changed since the build) never places the cursor where one
// typed letter would add every line up to it.
int messageLine(const BuildError &error)
{
    return std::min(std::abs(error.line), std::max(win->file->lineCount, 1));
}

// The window's first line and the cursor row that put line L (1-based, 0 for the
// first) on the window's third row, or the first lines on their own rows.
void placeWindowAt(int line)
{
    if (line >= 3) {
        win->topLine = line - 3;
        win->cursorRow = win->firstTextRow + 2;
    } else {
        win->topLine = 0;
        win->cursorRow = win->firstTextRow + (line == 0 ? 0 : line - 1);
    }
}

// A column past the window's right edge scrolls the window right so that it shows.
void placeColumnAt(int column)
{
    win->horizontalOffset = std::clamp(column - rightColumn, 0, maxHorizontalOffset);
    win->cursorColumn = std::min(column - win->horizontalOffset, rightColumn);
}

// The note on the box's lower frame about messages that are not stepped to.
void showOtherFilesNote()
{
    if (errorList.otherFiles == 0)
        return;
    char note[64];
    snprintf(note, sizeof note, " %d of %d for other files, not stepped to ", errorList.otherFiles, errorList.count);
    writeText(note, colours.menuTextColour, errorBoxTop() + 3, 5);
}

// The nearest message before (-1) or after (1) the current one that is for this file.
BuildError *neighbour(int direction)
{
    BuildError *error = direction < 0 ? errorList.current->previous : errorList.current->next;
    while (error != nullptr && error->otherFile)
        error = direction < 0 ? error->previous : error->next;
    return error;
}

void stepToError(int direction)
{
    if (!buildErrorMode || errorList.current == nullptr || !activeWindowHoldsErrorFile()) {
        alarm();
        return;
    }
    if (errorList.count == 1) {
        gotoCurrentError();
        return;
    }
    BuildError *error = neighbour(direction);
    if (error == nullptr)
        return;
    errorList.current = error;
    gotoCurrentError();
}

// Applies change to every message of this file whose line is above after: deleted
// messages and those of other files keep their numbers.
void shiftErrorsBelow(int after, int change)
{
    for (BuildError *error = errorList.head; error != nullptr; error = error->next)
        if (!error->otherFile && error->line > after)
            error->line += change;
}

// Marks the messages of this file on lines first to last (1-based) deleted.
void markErrorsDeleted(int first, int last)
{
    for (BuildError *error = errorList.head; error != nullptr; error = error->next)
        if (!error->otherFile && error->line >= first && error->line <= last)
            error->line = -error->line;
}

} // namespace

void gotoCurrentError()
{
    if (errorList.current == nullptr)
        return;
    placeWindowAt(messageLine(*errorList.current));
    placeColumnAt(errorList.current->column);
    drawWindow(win->topLine, win->firstTextRow);
    placeCursor(win->cursorRow, win->cursorColumn);
    showCurrentError();
}

void showCurrentError()
{
    if (errorList.current == nullptr)
        return;
    int row = errorBoxTop() + 1;
    blankRow(row, 2, layout.columns - 2, colours.menuTextColour);
    blankRow(row + 1, 2, layout.columns - 2, colours.menuTextColour);
    writeText(errorList.current->heading, colours.menuHotColour, row, 5);
    char counter[32];
    snprintf(counter, sizeof counter, "(%d of %d)", errorList.current->number, errorList.count);
    int counterColumn = static_cast<int>(strlen(errorList.current->heading)) + 8;
    writeText(counter, colours.menuTextColour, row, counterColumn);
    // Within the box: from column 5 to the one before the frame's last column.
    std::string message(errorList.current->message);
    writeText(message.substr(0, static_cast<size_t>(layout.columns - 5)).c_str(), colours.menuHotColour, row + 1, 5);
    showOtherFilesNote();
    if (errorList.current->line < 0) {
        writeText("Line Deleted", colours.lineDeletedColour, row, counterColumn + static_cast<int>(strlen(counter)) + 5);
        beep();
    }
}

void startErrorDisplay(int firstLine, int firstRow, bool resuming)
{
    if (!buildErrorMode || errorList.current == nullptr) {
        drawWindow(firstLine, firstRow);
        return;
    }
    if (!resuming) {
        gotoCurrentError();
        return;
    }
    drawWindow(firstLine, firstRow);
    showCurrentError();
}

void previousError()
{
    stepToError(-1);
}

void nextError()
{
    stepToError(1);
}

void adjustErrorsForLine(LineChange change)
{
    adjustErrorsAt(change, change == linesInserted ? win->currentLine + 1 : win->currentLine, 1);
}

void adjustErrorsForBlock(LineChange change, int count)
{
    adjustErrorsAt(change, change == linesInserted ? win->currentLine + 1 : win->blockStart, count);
}

void adjustErrorsAt(LineChange change, int at, int count)
{
    followLinesInOtherWindow(change, at, count);
    if (!buildErrorMode || count <= 0 || !activeWindowHoldsErrorFile())
        return;
    // Messages carry 1-based line numbers: those past line at move.
    if (change == linesInserted) {
        shiftErrorsBelow(at, count);
        return;
    }
    markErrorsDeleted(at + 1, at + count);
    shiftErrorsBelow(at + count, -count);
}
