// blderrs: the build error list. The build error file is read once per session in
// build-error mode into a doubly linked list of BuildError records; the box below the
// window shows one of them; Previous and Next Error step through the list; inserted
// and deleted lines move the line numbers so that each message keeps its line.
//
// Two kinds of error lines are read: the "file(line)" lines of the original tools
// (C and Pascal style, decided by the first error line) and GCC's and Clang's
// "file:line:column: kind: text" lines. A field is always cut to its size: a longer
// heading, message, position text or line of the file is read as its first characters.
#include "editor/builderr/blderrs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/core/pntrfunc.h"
#include "editor/core/runstate.h"
#include "editor/core/video.h"
#include "editor/editing/disped.h"
#include "editor/ui/window.h"
#include "platform/cp437.h"
#include "platform/files.h"

BuildError *errorListHead = nullptr;
BuildError *currentError = nullptr;
int buildErrorCount = 0;
int otherFileErrors = 0;

namespace {

// The texts that make a line an error line, in this case exactly.
const char *const errorMarkers[] = {": error", ": fatal error", ": warning", "):"};

// The kinds of GCC's and Clang's lines after "file:line[:column]:"; notes are no messages.
struct CompilerKind {
    const char *text;
    bool isMessage;
};
const CompilerKind compilerKinds[] = {
    {" error:", true}, {" fatal error:", true}, {" warning:", true}, {" note:", false},
};

const int largestLine = 32767; // a line number is a 16-bit value, never negative when read
const int largestColumn = 255;

// The character at i (moved past it) as a code page 437 byte: compilers quote with
// ‘ ’ and “ ” in a UTF-8 locale, which become ' and ", and a character without a byte
// of its own becomes '?'. A byte that starts no valid UTF-8 character stays as it is.
unsigned char decodeCharacter(const std::string &text, size_t &i)
{
    uint32_t code;
    if (!readUtf8Character(text, i, code))
        return static_cast<unsigned char>(text[i++]);
    if (code < 0x80)
        return static_cast<unsigned char>(code);
    if (code == 0x2018 || code == 0x2019)
        return '\'';
    if (code == 0x201C || code == 0x201D)
        return '"';
    int byte = cp437FromUnicode(code);
    return byte < 0 ? '?' : static_cast<unsigned char>(byte);
}

std::string decodeText(const std::string &text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size();)
        decoded += static_cast<char>(decodeCharacter(text, i));
    return decoded;
}

// Copies text (decoded) into a field of room characters and its NUL, cutting what
// does not fit.
void copyField(char *field, int room, const std::string &raw)
{
    std::string text = decodeText(raw);
    size_t n = std::min(text.size(), static_cast<size_t>(room));
    memcpy(field, text.data(), n);
    field[n] = '\0';
}

// The rest of text from position on ("" past its end).
std::string textFrom(const std::string &text, size_t position)
{
    return position < text.size() ? text.substr(position) : std::string();
}

bool holdsMarker(const std::string &text)
{
    for (const char *marker : errorMarkers)
        if (text.find(marker) != std::string::npos)
            return true;
    return false;
}

// GCC's and Clang's quotes of the source under a message: "   12 |   x = y;", "      |   ^".
bool isSourceQuote(const std::string &text)
{
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos || i == 0)
        return false;
    while (i < text.size() && isdigit(static_cast<unsigned char>(text[i])))
        i++;
    i = text.find_first_not_of(' ', i);
    return i != std::string::npos && text[i] == '|' && text[i - 1] == ' ';
}

// The digits at position i as a number (clamped to largest); i moves past them.
// False when no digit stands there.
bool readDigits(const std::string &text, size_t &i, int largest, int &value)
{
    size_t start = i;
    long number = 0;
    while (i < text.size() && isdigit(static_cast<unsigned char>(text[i]))) {
        number = std::min<long>(number * 10 + (text[i] - '0'), largest);
        i++;
    }
    value = static_cast<int>(number);
    return i > start;
}

void decideStyle(ErrorStyle &style, const std::string &name)
{
    if (style != styleUndecided)
        return;
    std::string extension = fileUpperExtension(name);
    bool pascal = extension == ".PAS" || extension == ".BAS";
    style = pascal ? stylePascal : styleC;
}

// What GCC's and Clang's shape gives at one colon of a line.
enum CompilerShape : int {
    noShape = 0,      // not "file:line[:column]: kind:" at this colon
    noteShape = 1,    // a note: no message, whatever else the line holds
    messageShape = 2, // an error, fatal error or warning: error's fields are set
};

// "file:line:column: kind: text" or "file:line: kind: text", the colon after the file
// name standing at position colon.
CompilerShape readCompilerFields(const std::string &text, size_t colon, BuildError &error)
{
    size_t i = colon + 1;
    int line = 0, column = 1;
    if (!readDigits(text, i, largestLine, line) || i >= text.size() || text[i] != ':')
        return noShape;
    size_t afterLine = ++i;
    if (!readDigits(text, i, largestColumn, column) || i >= text.size() || text[i] != ':') {
        i = afterLine - 1; // no column: the kind follows the line's colon
        column = 1;
    }
    i++;
    for (const CompilerKind &kind : compilerKinds) {
        size_t length = strlen(kind.text);
        if (text.compare(i, length, kind.text) != 0)
            continue;
        if (!kind.isMessage)
            return noteShape;
        error.line = line;
        error.column = std::max(column, 1);
        copyField(error.heading, headingRoom, std::string(kind.text + 1));
        size_t start = i + length;
        if (start < text.size() && text[start] == ' ')
            start++;
        copyField(error.message, messageRoom, textFrom(text, start));
        return messageShape;
    }
    return noShape;
}

// Looks for GCC's and Clang's shape at each colon of the line; the first that has it
// ends the file name.
CompilerShape readCompilerLine(const std::string &text, BuildError &error, std::string &name)
{
    for (size_t colon = text.find(':', 1); colon != std::string::npos; colon = text.find(':', colon + 1)) {
        CompilerShape shape = readCompilerFields(text, colon, error);
        if (shape == noShape)
            continue;
        name = text.substr(0, colon);
        return shape;
    }
    return noShape;
}

// C style: the heading runs from two characters after the first ":" past the position
// up to and including the next ":"; the message starts two characters after that.
// Without a second ":" there is no heading, and the message starts where the heading
// would have (one character later would drop its first letter).
void readCStyle(const std::string &text, size_t close, BuildError &error)
{
    size_t c = text.find(':', close);
    if (c == std::string::npos)
        return;
    size_t start = c + 2;
    size_t end = start < text.size() ? text.find(':', start) : std::string::npos;
    if (end == std::string::npos) {
        copyField(error.message, messageRoom, textFrom(text, start));
        return;
    }
    copyField(error.heading, headingRoom, text.substr(start, end - start + 1));
    copyField(error.message, messageRoom, textFrom(text, end + 2));
}

// Pascal style: the heading is the text from one after the ")" up to and including the
// first blank at or after the ")"; the message is the text after that blank. Without a
// blank the rest of the line is the heading and the message is empty.
void readPascalStyle(const std::string &text, size_t close, BuildError &error)
{
    size_t r = close + 1;
    size_t blank = text.find(' ', r);
    if (blank == std::string::npos) {
        copyField(error.heading, headingRoom, textFrom(text, r + 1));
        return;
    }
    copyField(error.heading, headingRoom, text.substr(r + 1, blank - r));
    copyField(error.message, messageRoom, textFrom(text, blank + 1));
}

// A "file(line)" line; a line without "(" or without ")" after it names no place and
// is no message.
ErrorLineKind readDesignLine(const std::string &text, ErrorStyle &style, BuildError &error, std::string &name)
{
    size_t open = text.find('(');
    size_t close = open == std::string::npos ? open : text.find(')', open);
    if (close == std::string::npos)
        return notErrorLine;
    name = text.substr(0, open);
    decideStyle(style, name);
    std::string position = text.substr(open + 1, std::min<size_t>(close - open - 1, positionRoom));
    error.line = std::clamp(convertNumber(position.c_str()), 0, largestLine);
    error.column = 1;
    size_t comma = position.find(',');
    if (style == stylePascal && comma != std::string::npos)
        error.column = std::clamp(convertNumber(position.c_str() + comma + 1), 1, largestColumn);
    if (style == stylePascal)
        readPascalStyle(text, close, error);
    else
        readCStyle(text, close, error);
    return parenLine;
}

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
    while (errorListHead != nullptr) {
        BuildError *next = errorListHead->next;
        delete errorListHead;
        errorListHead = next;
    }
    currentError = nullptr;
    buildErrorCount = 0;
    otherFileErrors = 0;
}

void appendError(const BuildError &read, BuildError *&last)
{
    BuildError *error = new BuildError(read);
    error->number = ++buildErrorCount;
    error->previous = last;
    error->next = nullptr;
    if (last == nullptr)
        errorListHead = error;
    else
        last->next = error;
    last = error;
    if (error->otherFile)
        otherFileErrors++;
}

// Reads the messages of the open file; the first names the file to edit.
void readMessages(FILE *file)
{
    ErrorStyle style = styleUndecided;
    BuildError *last = nullptr;
    std::string line, name;
    while (readFileLine(file, line)) {
        BuildError error;
        ErrorLineKind kind = readErrorLine(line, style, error, name);
        if (kind == notErrorLine)
            continue;
        if (last == nullptr)
            win->file->fileName = name;
        // Only GCC's and Clang's lines tell their file; a "file(line)" line belongs to
        // the file named first, as the original tools wrote one file's messages.
        error.otherFile = kind == compilerLine && name != win->file->fileName;
        appendError(error, last);
    }
}

} // namespace

ErrorLineKind readErrorLine(const std::string &text, ErrorStyle &style, BuildError &error, std::string &name)
{
    error = BuildError{};
    if (isSourceQuote(text))
        return notErrorLine;
    CompilerShape shape = readCompilerLine(text, error, name);
    if (shape == messageShape) {
        decideStyle(style, name);
        return compilerLine;
    }
    if (shape == noteShape || !holdsMarker(text))
        return notErrorLine;
    return readDesignLine(text, style, error, name);
}

void readBuildErrors()
{
    releaseBuildErrors();
    FILE *file = buildErrorFileName == nullptr ? nullptr : fopen(fileSystemName(buildErrorFileName).c_str(), "r");
    if (file == nullptr) {
        buildErrorMode = false;
        return;
    }
    readMessages(file);
    fclose(file);
    if (buildErrorCount == 0)
        buildErrorMode = false;
    currentError = errorListHead;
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
    if (otherFileErrors == 0)
        return;
    char note[64];
    snprintf(note, sizeof note, " %d of %d for other files, not stepped to ", otherFileErrors, buildErrorCount);
    writeText(note, colours.menuTextColour, errorBoxTop() + 3, 5);
}

// The nearest message before (-1) or after (1) the current one that is for this file.
BuildError *neighbour(int direction)
{
    BuildError *error = direction < 0 ? currentError->previous : currentError->next;
    while (error != nullptr && error->otherFile)
        error = direction < 0 ? error->previous : error->next;
    return error;
}

void stepToError(int direction)
{
    if (!buildErrorMode || currentError == nullptr || !activeWindowHoldsErrorFile()) {
        alarm();
        return;
    }
    if (buildErrorCount == 1) {
        gotoCurrentError();
        return;
    }
    BuildError *error = neighbour(direction);
    if (error == nullptr)
        return;
    currentError = error;
    gotoCurrentError();
}

// Applies change to every message of this file whose line is above after: deleted
// messages and those of other files keep their numbers.
void shiftErrorsBelow(int after, int change)
{
    for (BuildError *error = errorListHead; error != nullptr; error = error->next)
        if (!error->otherFile && error->line > after)
            error->line += change;
}

// Marks the messages of this file on lines first to last (1-based) deleted.
void markErrorsDeleted(int first, int last)
{
    for (BuildError *error = errorListHead; error != nullptr; error = error->next)
        if (!error->otherFile && error->line >= first && error->line <= last)
            error->line = -error->line;
}

} // namespace

void gotoCurrentError()
{
    if (currentError == nullptr)
        return;
    placeWindowAt(messageLine(*currentError));
    placeColumnAt(currentError->column);
    drawWindow(win->topLine, win->firstTextRow);
    placeCursor(win->cursorRow, win->cursorColumn);
    showCurrentError();
}

void showCurrentError()
{
    if (currentError == nullptr)
        return;
    int row = errorBoxTop() + 1;
    blankRow(row, 2, 78, colours.menuTextColour);
    blankRow(row + 1, 2, 78, colours.menuTextColour);
    writeText(currentError->heading, colours.menuHotColour, row, 5);
    char counter[32];
    snprintf(counter, sizeof counter, "(%d of %d)", currentError->number, buildErrorCount);
    int counterColumn = static_cast<int>(strlen(currentError->heading)) + 8;
    writeText(counter, colours.menuTextColour, row, counterColumn);
    // Within the box: columns 5 to 79, the frame's column 80 left to the frame.
    std::string message(currentError->message);
    writeText(message.substr(0, 75).c_str(), colours.menuHotColour, row + 1, 5);
    showOtherFilesNote();
    if (currentError->line < 0) {
        writeText("Line Deleted", colours.lineDeletedColour, row, counterColumn + static_cast<int>(strlen(counter)) + 5);
        beep();
    }
}

void startErrorDisplay(int firstLine, int firstRow, bool resuming)
{
    if (!buildErrorMode || currentError == nullptr) {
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
    followLinesInOtherWindow(change, change == linesInserted ? win->currentLine + 1 : win->currentLine, 1);
    if (!buildErrorMode || !activeWindowHoldsErrorFile())
        return;
    int n = win->currentLine + 1;
    if (change == linesDeleted)
        markErrorsDeleted(n, n);
    shiftErrorsBelow(n, change == linesInserted ? 1 : -1);
}

void adjustErrorsForBlock(LineChange change, int count)
{
    followLinesInOtherWindow(change, change == linesInserted ? win->currentLine + 1 : win->blockStart, count);
    if (!buildErrorMode || count <= 0 || !activeWindowHoldsErrorFile())
        return;
    if (change == linesInserted) {
        shiftErrorsBelow(win->currentLine + 1, count);
        return;
    }
    int first = win->blockStart + 1, last = win->blockStart + count;
    markErrorsDeleted(first, last);
    shiftErrorsBelow(last, -count);
}
