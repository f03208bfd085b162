// helpc: compiles the help text (data/velmar-help.txt) into the help file
// "Velmar.Hlp" at build time: the 100-entry index, then each topic's lines ended by
// a line feed. It refuses a text that would not show whole in the viewer (a key name
// or title longer than its field, a line wider than the topic window, a topic of more
// lines than the line buffers hold, an entry outside the index or given twice).
//
// The text: a line "@NN KEY | TITLE" starts the topic of entry NN, and the lines up
// to the next "@" line are its text (blank lines at its end dropped); "@NN KEY" alone
// is a key without a command. Lines before the first topic and lines starting with
// "#" are comments. A CR before the line feed is dropped.
//
//     helpc TEXT OUTPUT      exit code 0 when written, 1 on an error (said on stderr)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/ui/help.h"

namespace {

struct Topic {
    bool given;
    std::string keyName;
    std::string title;
    std::vector<std::string> lines;
};

std::vector<Topic> topics(helpEntryCount);
const char *textName = "";
int lineNumber = 0;
bool failed = false;

void complain(const char *what, const std::string &detail)
{
    fprintf(stderr, "%s:%d: %s: %s\n", textName, lineNumber, what, detail.c_str());
    failed = true;
}

std::string trimmed(const std::string &text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Starts the topic a header line names; -1 when the header is refused.
int startTopic(const std::string &header)
{
    int number = -1, used = 0;
    if (sscanf(header.c_str(), "@%d%n", &number, &used) != 1 || number < 0 || number >= helpEntryCount) {
        complain("no entry number from 0 to 99", header);
        return -1;
    }
    if (topics[number].given) {
        complain("entry given twice", header);
        return -1;
    }
    std::string rest = header.substr(used);
    size_t bar = rest.find('|');
    Topic &topic = topics[number];
    topic.given = true;
    topic.keyName = trimmed(rest.substr(0, bar));
    topic.title = bar == std::string::npos ? "" : trimmed(rest.substr(bar + 1));
    if (topic.keyName.empty() || topic.keyName.size() >= helpKeyNameSize)
        complain("key name missing or longer than 9 characters", header);
    if (topic.title.size() >= helpTitleSize)
        complain("title longer than 19 characters", header);
    return number;
}

void addLine(int number, const std::string &line)
{
    Topic &topic = topics[number];
    if (topic.title.empty() && !trimmed(line).empty())
        complain("text for a key without a command (a title is missing)", line);
    if (line.size() > static_cast<size_t>(helpWindowWidth))
        complain("line wider than the topic window (57 characters)", line);
    topic.lines.push_back(line);
}

bool readText(const char *name)
{
    FILE *file = fopen(name, "rb");
    if (file == nullptr) {
        fprintf(stderr, "%s: cannot be read\n", name);
        return false;
    }
    int number = -1;
    char buffer[1024];
    while (fgets(buffer, sizeof buffer, file) != nullptr) {
        lineNumber++;
        std::string line = buffer;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line[0] == '@')
            number = startTopic(line);
        else if (number >= 0 && line[0] != '#')
            addLine(number, line);
    }
    fclose(file);
    return true;
}

void finishTopics()
{
    lineNumber = 0;
    for (Topic &topic : topics) {
        while (!topic.lines.empty() && trimmed(topic.lines.back()).empty())
            topic.lines.pop_back();
        if (!topic.title.empty() && topic.lines.empty())
            complain("topic without text", topic.keyName);
        if (topic.lines.size() > static_cast<size_t>(helpMaxLines))
            complain("topic longer than 220 lines", topic.keyName);
    }
}

void putLittleEndian(unsigned char *to, uint32_t value, int count)
{
    for (int i = 0; i < count; i++)
        to[i] = static_cast<unsigned char>(value >> (8 * i));
}

bool writeHelpFile(const char *name)
{
    std::vector<unsigned char> index(helpIndexSize, 0);
    std::string texts;
    for (int number = 0; number < helpEntryCount; number++) {
        const Topic &topic = topics[number];
        if (!topic.given)
            continue;
        unsigned char *entry = index.data() + number * helpEntrySize;
        memcpy(entry, topic.keyName.c_str(), topic.keyName.size());
        memcpy(entry + helpKeyNameSize, topic.title.c_str(), topic.title.size());
        int count = static_cast<int>(topic.lines.size());
        putLittleEndian(entry + helpOffsetField, helpIndexSize + texts.size(), 4);
        putLittleEndian(entry + helpLastPageField, count == 0 ? 0 : (count - 1) / helpPageLines, 2);
        putLittleEndian(entry + helpLinesField, count, 2);
        for (const std::string &line : topic.lines)
            texts += line + "\n";
    }
    FILE *file = fopen(name, "wb");
    if (file == nullptr) {
        fprintf(stderr, "%s: cannot be written\n", name);
        return false;
    }
    bool written = fwrite(index.data(), 1, index.size(), file) == index.size() &&
                   fwrite(texts.data(), 1, texts.size(), file) == texts.size();
    if (fclose(file) != 0 || !written) {
        fprintf(stderr, "%s: write failed\n", name);
        remove(name);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: helpc TEXT OUTPUT\n");
        return 1;
    }
    textName = argv[1];
    if (!readText(argv[1]))
        return 1;
    finishTopics();
    if (failed)
        return 1;
    return writeHelpFile(argv[2]) ? 0 : 1;
}
