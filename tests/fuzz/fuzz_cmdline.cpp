// The command-line splitter and the quoting: quoting any words and splitting the
// line they make gives the words back; splitting any line never fails, and the words
// it gives, quoted and split again, come back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/process.h"

namespace {

std::string joinQuoted(const std::vector<std::string> &words, bool always)
{
    std::string line;
    for (const std::string &w : words) {
        if (!line.empty())
            line += ' ';
        line += always ? procQuoteAlways(w) : procQuoteArgument(w);
    }
    return line;
}

void checkRoundTrip(const std::vector<std::string> &words)
{
    if (procSplitCommandLine(joinQuoted(words, false)) != words)
        abort(); // quoted words split into other words
    if (procSplitCommandLine(joinQuoted(words, true)) != words)
        abort(); // words always quoted split into other words
}

} // namespace

// Input: a command line; the same bytes cut at NUL bytes are also a list of words.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);

    std::vector<std::string> words;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); i++) {
        if (i == text.size() || text[i] == '\0') {
            words.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    checkRoundTrip(words);

    std::vector<std::string> split = procSplitCommandLine(text);
    for (const std::string &w : split)
        if (w.find_first_of(std::string(" \t", 2)) != std::string::npos && text.find('"') == std::string::npos)
            abort(); // a blank inside a word of a line without quotes
    checkRoundTrip(split);
    return 0;
}
