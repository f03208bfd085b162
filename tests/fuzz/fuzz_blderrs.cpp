// The build error reader fed any build error file: every line read alone, then the
// whole file read into the list, stepped through to its end and back on the
// virtual console. The fields stay within their sizes, every line taken as a message
// holds an error marker (TANDRIL fails that compile and keeps the file), the list is
// whole (numbers 1 to the count, links both ways), and stepping never leaves the list
// or the window.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/builderr/blderrs.h"
#include "editor/driver/editcont.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/driver/velmar.h"
#include "editor/core/video.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"

namespace {

const int tableLines = 200;

std::string errorFile; // the build error file the input is written to

void checkFields(const BuildError &error)
{
    if (strnlen(error.heading, sizeof error.heading) > static_cast<size_t>(headingRoom) ||
        strnlen(error.message, sizeof error.message) > static_cast<size_t>(messageRoom))
        abort(); // a field not ended within its size
    if (error.column < 1)
        abort(); // a column before the first
}

// A session on a few lines, as the editor starts one in build-error mode.
void startWindow()
{
    resetEditorState(tableLines);
    virtualConsole.runRealPrograms = false;
    win->file->fileName = "t.c";
    for (int i = 0; i < 40; i++) {
        if (!allocateLine(8, i))
            abort();
        snprintf(win->file->lineTable[i].text, 8, "line%d", i + 1);
        win->file->lineCount++;
    }
    buildErrorMode = true;
}

void checkWindow()
{
    if (errorList.current == nullptr || win->cursorRow < 0 || win->cursorRow >= 25 || win->cursorColumn < 0 ||
        win->cursorColumn >= 80 || win->topLine < 0 || win->topLine > maxLines)
        abort(); // the window or the cursor off the screen or the table
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char pattern[] = "/tmp/velmar-fuzz-blderrs-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        abort();
    errorFile = std::string(pattern) + "/errors.txt";
    buildErrorFileName = errorFile.c_str();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);

    ErrorStyle style = styleUndecided;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        BuildError error;
        std::string name;
        std::string line = text.substr(start, end - start);
        ErrorLineKind kind = readErrorLine(line, style, error, name);
        if (kind != notErrorLine && kind != parenLine && kind != compilerLine)
            abort();
        if (kind != notErrorLine && !holdsErrorMarker(line))
            abort(); // a message in a file that TANDRIL would remove as a clean compile's
        checkFields(error);
        start = end + 1;
    }

    FILE *file = fopen(errorFile.c_str(), "wb");
    if (file == nullptr || fwrite(data, 1, size, file) != size || fclose(file) != 0)
        abort();
    startWindow();
    BuildErrorsRead found = readBuildErrors();
    int count = 0, others = 0;
    const BuildError *previous = nullptr;
    for (const BuildError *e = errorList.head; e != nullptr; e = e->next) {
        count++;
        if (e->number != count || e->previous != previous)
            abort(); // the list's numbers or links are broken
        checkFields(*e);
        others += e->otherFile ? 1 : 0;
        previous = e;
    }
    if (count != errorList.count || count != found.messages || others != errorList.otherFiles ||
        (count == 0) == buildErrorMode)
        abort(); // the counts disagree with the list
    if (count == 0)
        return 0;

    startErrorDisplay(0, win->firstTextRow, false);
    checkWindow();
    for (int i = 0; i <= count && i < 60; i++) {
        nextError();
        checkWindow();
    }
    adjustErrorsForLine(linesInserted);
    adjustErrorsForLine(linesDeleted);
    for (int i = 0; i <= count && i < 60; i++) {
        previousError();
        checkWindow();
    }
    return 0;
}
