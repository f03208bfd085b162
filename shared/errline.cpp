// errline: the reader of one line of a build error file, shared by the editor's error
// list and TANDRIL's judging of a compile. A field is always cut to its size: a
// longer heading, message or position text is read as its first characters.
#include "shared/errline.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/cp437.h"
#include "platform/files.h"

const char *const errorMarkers[4] = {": error", ": fatal error", ": warning", "):"};

namespace {

// The kinds of GCC's and Clang's lines after "file:line[:column]:"; notes are no messages.
struct CompilerKind {
    const char *text;
    bool isMessage;
};
const CompilerKind compilerKinds[] = {
    {" error:", true}, {" fatal error:", true}, {" warning:", true}, {" note:", false},
};

const int largestLine = 99999; // the longest file the editor holds; never negative when read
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
CompilerShape readCompilerFields(const std::string &text, size_t colon, ErrorLine &error)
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
CompilerShape readCompilerLine(const std::string &text, ErrorLine &error)
{
    for (size_t colon = text.find(':', 1); colon != std::string::npos; colon = text.find(':', colon + 1)) {
        CompilerShape shape = readCompilerFields(text, colon, error);
        if (shape == noShape)
            continue;
        error.fileName = text.substr(0, colon);
        return shape;
    }
    return noShape;
}

// C style: the heading runs from two characters after the first ":" past the position
// up to and including the next ":"; the message starts two characters after that.
// Without a second ":" there is no heading, and the message starts where the heading
// would have (one character later would drop its first letter).
void readCStyle(const std::string &text, size_t close, ErrorLine &error)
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
void readPascalStyle(const std::string &text, size_t close, ErrorLine &error)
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

// A number of a position text, read from i as the original tools wrote it: blanks,
// an optional sign, digits up to the first other character; kept within smallest to
// largest.
int positionNumber(const std::string &text, size_t i, int smallest, int largest)
{
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        i++;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        i++;
    int value = 0;
    readDigits(text, i, largest, value);
    return negative ? smallest : std::max(value, smallest);
}

// A "file(line)" line; a line without "(" or without ")" after it names no place and
// is no message.
ErrorLineKind readParenLine(const std::string &text, ErrorStyle &style, ErrorLine &error)
{
    size_t open = text.find('(');
    size_t close = open == std::string::npos ? open : text.find(')', open);
    if (close == std::string::npos)
        return notErrorLine;
    error.fileName = text.substr(0, open);
    decideStyle(style, error.fileName);
    std::string position = text.substr(open + 1, std::min<size_t>(close - open - 1, positionRoom));
    error.line = positionNumber(position, 0, 0, largestLine);
    error.column = 1;
    size_t comma = position.find(',');
    if (style == stylePascal && comma != std::string::npos)
        error.column = positionNumber(position, comma + 1, 1, largestColumn);
    if (style == stylePascal)
        readPascalStyle(text, close, error);
    else
        readCStyle(text, close, error);
    return parenLine;
}

} // namespace

bool holdsErrorMarker(std::string_view text)
{
    for (const char *marker : errorMarkers)
        if (text.find(marker) != std::string_view::npos)
            return true;
    return false;
}

ErrorLine parseErrorLine(const std::string &text, ErrorStyle &style)
{
    ErrorLine error;
    if (isSourceQuote(text))
        return error;
    CompilerShape shape = readCompilerLine(text, error);
    if (shape == messageShape) {
        error.kind = compilerLine;
        decideStyle(style, error.fileName);
        return error;
    }
    if (shape == noteShape || !holdsErrorMarker(text))
        return ErrorLine{};
    error.kind = readParenLine(text, style, error);
    return error;
}
