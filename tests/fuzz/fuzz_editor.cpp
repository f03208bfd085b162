// The whole editor on the virtual console fed any keys and mouse events: the command
// loop runs a short file through them in a directory of its own (programs are not
// really started), then Esc and Ctrl+F3 end the session (n lets the text of a second
// window go when its Close asks). A crash, a sanitizer report, a leak or a session
// that never ends fails. Then, while the text is still in memory, every step of its
// history is undone, which must give the lines it started with byte for byte, and
// redone (but for the steps the keys themselves left undone), which must give the
// text as the keys left it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

#include "editor/driver/editcont.h"
#include "editor/driver/editor.h"
#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/undo.h"
#include "editor/core/video.h"
#include "platform/keydecode.h"
#include "platform/virtual.h"
#include "tests/support/pushkeys.h"
#include "tests/support/sessionfixture.h"

namespace {

const int tableLines = 400;
const char *const startLines[] = {"int main()", "{", "    return 0;", "}", "", "x = \"a  b\";"};

void startEditing()
{
    resetEditorState(tableLines);
    virtualConsole.runRealPrograms = false;
    win->file->fileName = "test.txt";
    for (const char *text : startLines) {
        int i = win->file->lineCount++;
        if (text[0] != '\0') {
            if (!allocateLine(static_cast<int>(strlen(text)) + 1, i))
                abort();
            strcpy(win->file->lineTable[i].text, text);
        }
    }
}

std::vector<std::string> textLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < win->file->lineCount; i++)
        lines.push_back(win->file->lineTable[i].text == nullptr ? "" : win->file->lineTable[i].text);
    return lines;
}

// Undoes every step, checks the start, redoes every step, checks the end. The text
// must still be the one the session started with (a window of its own may have
// taken another file's place in window 1).
void checkHistory()
{
    win = &windows[0];
    if (windowTextIndex(win->file) != 0 || win->file->lineTable == nullptr || win->file->fileName != "test.txt")
        return;
    std::vector<std::string> after = textLines();
    size_t undoneByKeys = redoStepsHeld(); // steps the keys undid stay undone
    std::vector<LineShift> shifts;
    UndoResult result;
    while ((result = undoStep(shifts)) == UndoResult::done) {
    }
    if (result != UndoResult::nothing)
        abort(); // an undo refused on a small text
    std::vector<std::string> start(std::begin(startLines), std::end(startLines));
    std::vector<std::string> undone = textLines();
    // An empty text counts as one empty line once shown; no step is needed for that.
    if (undone != start)
        abort();
    while (redoStepsHeld() > undoneByKeys)
        if (redoStep(shifts) != UndoResult::done)
            abort();
    if (textLines() != after)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char pattern[] = "/tmp/velmar-fuzz-editor-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0)
        abort();
    return 0;
}

// Input: a byte below 0x80 types that character; 0x80 to 0xFE is the key of scan code
// b - 0x80 (no character: cursor, function, Alt and Ctrl keys); 0xFF and three bytes
// are a mouse event (kind, row, column).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 400)
        return 0; // long inputs only repeat what short ones reach, slowly
    startEditing();
    for (size_t i = 0; i < size; i++) {
        uint8_t b = data[i];
        if (b < 0x80) {
            virtPushKey(keyForTypedByte(b, 0x7F));
        } else if (b < 0xFF) {
            virtPushKey(static_cast<unsigned char>(b - 0x80), 0);
        } else if (i + 3 < size) {
            virtPushMouse(data[i + 1] % 5, data[i + 2] % 25, data[i + 3] % 80);
            i += 3;
        }
    }
    for (int i = 0; i < 12; i++)
        pushKeys("<Esc><Esc><Esc><C-F3>n<Enter>");
    runEditor(false, false);
    virtualConsole.keys.clear();
    virtualConsole.mouseEvents.clear();
    checkHistory();
    releaseAllLines();
    return 0;
}
