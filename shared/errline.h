// errline: what one line of a build error file says. A line that holds one of the
// error markers is a compiler's message line, and one such line anywhere makes TANDRIL
// fail the compile. The editor's error list takes of those lines the ones that name
// a place: the "file(line)" lines of the original tools, in C or Pascal style, and
// GCC's and Clang's "file:line:column: kind: text" lines. GCC's and Clang's notes and
// the source quotes under a message are no messages. Every line the list takes holds
// a marker, so a file that gives the editor messages is never cleared away as a clean
// compile's.
#pragma once

#include <string>
#include <string_view>

const int headingRoom = 31;  // characters a heading holds
const int messageRoom = 79;  // characters a message holds
const int positionRoom = 11; // characters of a position text that are read

// The error markers a compiler's message line holds, in this case exactly.
extern const char *const errorMarkers[4];

// What one line of the build error file holds.
enum ErrorLineKind : int {
    notErrorLine = 0,  // no message (also GCC's and Clang's "note:" lines and source quotes)
    parenLine = 1,     // "file(line) ..." or "file(line,column) ..."
    compilerLine = 2,  // GCC and Clang: "file:line:column: kind: text", "file:line: kind: text"
};

// The style of the "file(line)" lines of a file, chosen by its first error line.
enum ErrorStyle : int {
    styleUndecided = 0,
    styleC = 1,      // "T.C(12) : error C2065: 'x' : undefined"
    stylePascal = 2, // "T.PAS(10,5):E2029 Unknown identifier"
};

// What a line says; of a line that is no message only its kind (notErrorLine).
struct ErrorLine {
    ErrorLineKind kind = notErrorLine;
    std::string fileName;               // the file it names, as written
    int line = 0;                       // 1-based line, 0 to 99999
    int column = 1;                     // 1 to 255; 1 when none is given
    char heading[headingRoom + 1] = ""; // "error C2065:", "error:", ... NUL-terminated
    char message[messageRoom + 1] = ""; // the text after the heading, NUL-terminated
};

// True when text (a line or a piece of one) holds one of the error markers.
bool holdsErrorMarker(std::string_view text);
// Reads one line of the build error file (without its line end). An undecided style
// is decided by the file this line names when it is an error line. The heading and
// the message are decoded from UTF-8 to code page 437 and cut to their rooms.
ErrorLine parseErrorLine(const std::string &text, ErrorStyle &style);
