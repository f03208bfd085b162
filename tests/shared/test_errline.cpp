// The build error line reader as both programs use it: every line the editor's list
// takes holds an error marker, so TANDRIL fails that compile and keeps the file; the
// lines that fail a compile without naming a place give the list no message.
#include "shared/errline.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorLine, EveryMessageOfTheListFailsTheCompile)
{
    struct Case {
        const char *text;
        ErrorLineKind kind; // what the editor's list takes of it
        bool fails;         // whether TANDRIL fails the compile on it
    } cases[] = {
        {"T.C(12) : error C2065: 'x' : undefined", parenLine, true},
        {"T.C(3) : warning C4101: unused", parenLine, true},
        {"T.C(4) : fatal error", parenLine, true},
        {"BOOT.ASM(40): Missing operand", parenLine, true},
        {"PROG.PAS(10,5):E2029 Unknown identifier", parenLine, true},
        {"t.c:5:9: error: 'x' undeclared", compilerLine, true},
        {"t.c:7: warning: no column", compilerLine, true},
        {"src/a.c:9:3: fatal error: a.h: No such file or directory", compilerLine, true},
        // A compile fails on these, but they name no place to step to.
        {"collect2: error: ld returned 1 exit status", notErrorLine, true},
        {"t.c:5:9: note: 'f' declared here: error", notErrorLine, true},
        {"    5 |   f(y): error", notErrorLine, true},
        // Neither.
        {"t.c: In function 'main':", notErrorLine, false},
        {"T.C(12) : Error C2065", notErrorLine, false},
        {"t.c:5:9: note: each undeclared identifier is reported only once", notErrorLine, false},
    };
    for (const Case &c : cases) {
        ErrorStyle style = styleUndecided;
        EXPECT_EQ(parseErrorLine(c.text, style).kind, c.kind) << c.text;
        EXPECT_EQ(holdsErrorMarker(c.text), c.fails) << c.text;
    }
}

} // namespace
