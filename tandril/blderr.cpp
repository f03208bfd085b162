// blderr: the scan of the build error file for error lines. Every line is examined
// whole, however long, and so is a last line without a line end: a compiler that dies
// in the middle of its last message has still failed. The file is read in pieces of
// errorScanChunk bytes; of a line that goes on past a piece only the last bytes that
// could begin a marker are kept, so memory stays bounded.
#include "tandril/blderr.h"

#include "tandril/tandril.h"
#include "shared/errline.h"
#include "platform/files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>

#include <unistd.h>

// The bytes of a line's end that may hold the start of a marker cut by a read: one
// less than the longest marker.
static size_t markerOverlap()
{
    size_t longest = 0;
    for (const char *marker : errorMarkers)
        longest = std::max(longest, strlen(marker));
    return longest - 1;
}

// Looks for a marker in the lines of buffer[0, length), of which the first goes on
// from the read before; moves the tail of the unfinished last line to the front of the
// buffer and sets `kept` to its length. True when a marker was found.
static bool scanPiece(char *buffer, size_t length, size_t &kept)
{
    std::string_view text(buffer, length);
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
        if (holdsErrorMarker(text.substr(start, end - start)))
            return true;
    }
    std::string_view unfinished = text.substr(start);
    if (holdsErrorMarker(unfinished))
        return true;
    kept = std::min(unfinished.size(), markerOverlap());
    memmove(buffer, unfinished.data() + unfinished.size() - kept, kept);
    return false;
}

// True when the open file holds a marker on one of its lines.
static bool fileHoldsErrorLine(FILE *file)
{
    std::vector<char> buffer(markerOverlap() + errorScanChunk);
    size_t kept = 0;
    size_t read;
    while ((read = fread(buffer.data() + kept, 1, errorScanChunk, file)) > 0) {
        if (scanPiece(buffer.data(), kept + read, kept))
            return true;
    }
    return false;
}

int scanErrorFile()
{
    const char *name = buildEnvironment.errorFileName;
    if (name == nullptr)
        return 0;
    // A link at the name is not the build error file (it was never written through).
    std::string path = fileSystemName(name);
    int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    FILE *file = handle < 0 ? nullptr : fdopen(handle, "r");
    if (file == nullptr) {
        if (handle >= 0)
            close(handle);
        return 0;
    }
    bool failed = fileHoldsErrorLine(file);
    fclose(file);
    if (failed)
        return 1;
    // Only a regular file is the compiler's output to clear away; a device (the null
    // device, also behind a link) or anything else the name stands for stays.
    if (fileExists(path))
        fileDelete(path);
    return 0;
}
