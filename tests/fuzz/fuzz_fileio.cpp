// The file loader fed any file: loadLines and readTextSettings take any bytes (an
// error named in the result for what they refuse, nothing drawn: no console is
// linked); a file they read, saved with writeLines in the format it was read in
// (with its settings block when it had one) and read again, gives the same lines,
// format and settings. With blank compression on, a line may lose the blanks at its
// end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "editor/core/fileio.h"
#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"

namespace {

std::string directory; // the fuzzer's own temporary directory

struct Loaded {
    long consumed;
    bool settingsRead;
    std::vector<std::string> lines;
    TextFormat format;
    EditorSettings settings;
    std::vector<std::string> alternates; // the alternate keys' texts
};

// Reads the named file into an empty table as a session does.
Loaded load(const std::string &name)
{
    releaseAllLines();
    win->settings = defaultSettings;
    clearAlternateKeys();
    Loaded result{};
    FILE *file = fopen(name.c_str(), "r+b");
    if (file == nullptr)
        abort();
    LoadResult loaded = loadLines(file, 0, decodeUtf8, readWindowFile);
    if ((loaded.error == readDone) != (loaded.consumed >= 0))
        abort(); // an error without its result, or a result without its error
    result.consumed = loaded.consumed;
    result.format = loaded.format;
    win->file->lineCount = loaded.end;
    if (result.consumed >= 0)
        result.settingsRead = readTextSettings(file, result.consumed - 1, loaded, win->settings);
    fclose(file);
    for (int i = 0; i < win->file->lineCount; i++) {
        const char *text = win->file->lineTable[i].text;
        if (text != nullptr && strlen(text) > static_cast<size_t>(maxLineLength))
            abort(); // a line longer than a line holds
        result.lines.push_back(text == nullptr ? "" : text);
    }
    result.settings = win->settings;
    for (int i = 0; i < alternateKeyCount; i++)
        result.alternates.push_back(alternateKeys[i]);
    return result;
}

std::string withoutTrailingBlanks(std::string line)
{
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // In memory where the system has it: every save syncs its file to the disk,
    // which would make each run wait for the disk.
    char inMemory[] = "/dev/shm/velmar-fuzz-fileio-XXXXXX";
    char onDisk[] = "/tmp/velmar-fuzz-fileio-XXXXXX";
    const char *made = mkdtemp(inMemory);
    if (made == nullptr)
        made = mkdtemp(onDisk);
    if (made == nullptr)
        abort();
    directory = made;
    maxLines = 300; // small, so that "File too Long" is in reach
    allocateLineTable(*win->file);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input = directory + "/in.txt", output = directory + "/out.txt";
    FILE *file = fopen(input.c_str(), "wb");
    if (file == nullptr || fwrite(data, 1, size, file) != size || fclose(file) != 0)
        abort();

    Loaded first = load(input);
    if (first.consumed < 0)
        return 0; // refused (too large, too long, NUL bytes): nothing to save
    unlink(output.c_str());
    SaveResult saved = writeLines(output, 0, win->file->lineCount, first.settingsRead ? withSettingsBlock : textOnly,
                                  replaceSafely, first.format, nullptr);
    if (saved != saveWritten)
        abort();
    Loaded second = load(output);
    if (second.consumed < 0 || second.settingsRead != first.settingsRead)
        abort(); // the saved file is refused, or its settings block is lost or made up
    // A CR not before LF is dropped on reading, so the bytes saved are not those read:
    // "\xc3\r\xa9" read byte for byte is saved as the UTF-8 e acute, which reads back
    // decoded. Such a file need only come back the same when read the same way.
    bool loneCr = false;
    for (size_t i = 0; i < size; i++)
        if (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n'))
            loneCr = true;
    bool firstDecoded = first.format.encoding == encodingUtf8, secondDecoded = second.format.encoding == encodingUtf8;
    if (loneCr && firstDecoded != secondDecoded)
        return 0;
    bool compressed = first.settings.compressMode != 0;
    if (second.lines.size() != first.lines.size())
        abort(); // lines lost or made up
    for (size_t i = 0; i < first.lines.size(); i++) {
        bool same = compressed ? withoutTrailingBlanks(second.lines[i]) == withoutTrailingBlanks(first.lines[i])
                               : second.lines[i] == first.lines[i];
        if (!same)
            abort(); // a line came back changed
    }
    // A file kept byte for byte may change between UTF-8 with other characters and
    // not UTF-8 (a long line broken inside a character); decoded or not stays.
    if (second.format.lineEnds != first.format.lineEnds || second.format.endMark != first.format.endMark ||
        firstDecoded != secondDecoded)
        abort(); // the format changed
    if (first.settingsRead &&
        memcmp(&first.settings, &second.settings, sizeof first.settings) != 0)
        abort(); // the settings changed
    if (first.alternates != second.alternates)
        abort(); // the alternate keys changed
    releaseAllLines();
    return 0;
}
