// The help viewer fed any help file: every function key's topic is opened and paged
// through to its end and back on the virtual console. Nothing is read or drawn
// outside its buffers, and when the viewer closes the screen and the cursor are as
// they were and its storage and file are given back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/driver/editcont.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/ui/help.h"
#include "platform/virtual.h"
#include "tests/support/pushkeys.h"
#include "tests/support/sessionfixture.h"

namespace {

std::string script; // the keys: each function key's topic to its end and back, then Esc

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char pattern[] = "/tmp/velmar-fuzz-help-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        abort();
    helpViewer.path = std::string(pattern) + "/" + helpFileName;
    for (const char *prefix : {"", "S-", "C-", "A-"})
        for (int k = 1; k <= 10; k++)
            script += "<" + std::string(prefix) + "F" + std::to_string(k) + "><PgDn*23><PgUp*2><Home><End><Esc>";
    script += "x<Esc>";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *file = fopen(helpViewer.path.c_str(), "wb");
    if (file == nullptr || fwrite(data, 1, size, file) != size || fclose(file) != 0)
        abort();
    resetEditorState();
    virtualConsole.runRealPrograms = false;
    helpViewer.found = true;
    std::string before = virtScreenText();
    int row, column, cursorRow, cursorColumn;
    virtCursor(row, column);
    pushKeys(script);
    showHelp();
    virtCursor(cursorRow, cursorColumn);
    if (helpViewer.storage != nullptr || helpViewer.file != nullptr)
        abort(); // the storage or the file kept after the viewer closed
    if (virtScreenText() != before || cursorRow != row || cursorColumn != column)
        abort(); // the screen or the cursor not put back
    if (!virtualConsole.keys.empty())
        abort(); // the viewer closed before its keys ran out
    return 0;
}
