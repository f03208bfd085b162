// TANDRIL's readers fed any input: the words of the command line (the input cut at
// NUL bytes) read by parseOptions give options within their ranges, and the same
// bytes as a build error file are judged by scanErrorFile as the lines read one by
// one with holdsErrorMarker are, also when a line crosses the scan's chunks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shared/errline.h"
#include "tandril/blderr.h"
#include "tandril/tandril.h"

namespace {

std::string errorFile; // the build error file the input is written to

// Whether any line of `text` holds an error marker, reading it line by line.
bool anyLineHoldsMarker(const std::string &text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (holdsErrorMarker(std::string_view(text).substr(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}

void checkScan(const std::string &text)
{
    FILE *file = fopen(errorFile.c_str(), "wb");
    if (file == nullptr || fwrite(text.data(), 1, text.size(), file) != text.size() || fclose(file) != 0)
        abort();
    buildEnvironment.errorFileName = errorFile.c_str();
    int failed = scanErrorFile();
    if (failed != (anyLineHoldsMarker(text) ? 1 : 0))
        abort(); // the scan judges the file otherwise than its lines
    file = fopen(errorFile.c_str(), "rb");
    if ((file != nullptr) != (failed == 1))
        abort(); // a failed compile's file removed, or a clean one kept
    if (file != nullptr)
        fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char pattern[] = "/tmp/velmar-fuzz-tandril-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        abort();
    errorFile = std::string(pattern) + "/errors.txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);

    std::vector<std::string> words{"tandril"};
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); i++) {
        if (i == text.size() || text[i] == '\0') {
            words.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    std::vector<const char *> argv;
    for (const std::string &w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);
    bool read = parseOptions(static_cast<int>(words.size()), argv.data());
    const BuildOptions &o = buildOptions;
    if (read != (words.size() >= 12))
        abort(); // eleven words are read, fewer refused
    if (o.linkKind < linkNone || o.linkKind > linkBoth || o.target < targetDos || o.target > targetWin ||
        (o.listingToFiles && !o.listingWanted) || (o.exeNamed && o.exeName.empty()))
        abort(); // an option out of its range
    if (o.buildMode != singleBuild && o.buildMode != groupBuild && o.buildMode != linkOnlyBuild)
        abort();

    checkScan(text);
    // The same text after a line that fills the scan's first chunk but a few bytes.
    size_t fill = errorScanChunk - 1 - (size == 0 ? 0 : data[0] % 16);
    checkScan(std::string(fill, 'x') + "\n" + text);
    checkScan(std::string(fill, 'x') + text);
    return 0;
}
