// linkresp: the linker's command line and response file read field by field, and the
// link command of this system's compiler driver.
#include "tools/adapters/linkresp.h"

#include "platform/files.h"

#include <fstream>
#include <sstream>

// The fields of a response file, in order.
enum LinkField { objectsField, programField, mapField, librariesField, definitionsField, fieldCount };

// Options with a meaning here; the others (/E, /NOI, /PadC:256, ...) are dropped.
static void readOption(const std::string &option, LinkRequest &request)
{
    // Case is ignored, so "/co" works. The short forms must match exactly: "/INCLUDE:x" is not
    // taken for "/INC" and is dropped.
    std::string upper = fileUpperName(option);
    if (upper == "/CO" || upper.rfind("/CODEVIEW", 0) == 0)
        request.debugInfo = true;
    else if (upper == "/INC" || upper.rfind("/INCREMENTAL", 0) == 0)
        request.incremental = true;
}

// Files one word of a field.
static void takeWord(const std::string &word, int field, LinkRequest &request)
{
    // Neighbouring separators, as in ", ", produce empty words; skipping them leaves an empty
    // field at its default.
    if (word.empty())
        return;
    // "/CO" has no second slash and is an option in whatever field it stands; "/usr/lib/libx.a"
    // has one and is filed as a name.
    if (word[0] == '/' && word.find('/', 1) == std::string::npos) {
        readOption(word, request);
        return;
    }
    std::string extension = fileUpperExtension(word);
    switch (field) {
    case objectsField:
        request.objects.push_back(extension.empty() || extension == ".OBJ" ? withExtension(word, ".o") : word);
        break;
    case programField:
        // A field holds one program, so a later word in it replaces the earlier one.
        request.program = extension == ".EXE" ? withExtension(word, "") : word;
        break;
    case mapField:
        request.map = isNullName(word) ? std::string() : word;
        break;
    case librariesField:
        if (word.find('/') != std::string::npos || extension == ".A" || extension == ".SO")
            request.libraries.push_back(word);
        else
            request.libraries.push_back("-l" + withExtension(word, ""));
        break;
    default:
        break; // module definitions have no meaning here
    }
}

// Walks the text once, collecting characters into a word and filing it at each separator under the
// current field. Only a comma or a line end moves to the next field; text after the fifth field is
// not read.
void readLinkFields(const std::string &text, LinkRequest &request)
{
    int field = objectsField;
    std::string word;
    bool quoted = false;
    for (size_t i = 0; i < text.size() && field < fieldCount; i++) {
        char c = text[i];
        // The quote marks are dropped, but separators between them join the word: "my file.obj" in
        // quotes is one name.
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted || (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '+' && c != ',' && c != ';')) {
            word += c;
            continue;
        }
        // Filed before the field moves on, since the word belongs to the field that this separator
        // ends.
        takeWord(word, field, request);
        word.clear();
        if (c == ';')
            return;
        if (c == '+') { // at a line's end it carries the field on
            size_t next = text.find_first_not_of(" \t\r", i + 1);
            // Stepping on to the line end lets the loop's own increment pass it, so the field does
            // not advance: in "util.obj +" followed by "io.obj" both are objects. Elsewhere "+"
            // only separates names.
            if (next != std::string::npos && text[next] == '\n')
                i = next;
        } else if (c == ',' || c == '\n') {
            field++;
        }
    }
    // The text may end without a separator, which leaves the last word still to be filed.
    takeWord(word, field, request);
}

LinkRequest readLinkRequest(const Words &words)
{
    LinkRequest request;
    std::string text;
    for (const std::string &word : words) {
        if (word.rfind("@", 0) != 0) {
            // Words and file texts are joined by blanks into one text, so fields run on across
            // them.
            text += (text.empty() ? "" : " ") + word;
            continue;
        }
        std::string name = word.substr(1);
        // In "@DOS.Lnk;" the ";" is not part of the file name. It is put back after the contents,
        // where it ends the answers.
        bool ends = !name.empty() && name.back() == ';';
        if (ends)
            name.pop_back();
        std::ifstream in(name, std::ios::binary);
        std::stringstream contents;
        contents << in.rdbuf();
        // Reading through the buffer leaves the state of the file stream alone, so this reports a
        // failed open; an empty file does not count as unreadable.
        if (!in)
            request.unreadable = name;
        text += (text.empty() ? "" : " ") + contents.str() + (ends ? ";" : "");
    }
    readLinkFields(text, request);
    // Objects are already in this system's form here: "main.o" gives the program "main".
    if (request.program.empty() && !request.objects.empty())
        request.program = withExtension(request.objects.front(), "");
    return request;
}

Words linkCommand(const Words &compiler, const LinkRequest &request, const char *libraryPath)
{
    Words command = compiler;
    if (request.debugInfo)
        command.push_back("-g");
    command.push_back("-o");
    command.push_back(request.program);
    command.insert(command.end(), request.objects.begin(), request.objects.end());
    std::string path = libraryPath != nullptr ? libraryPath : "";
    for (size_t start = 0; start < path.size();) {
        size_t end = path.find_first_of(";:", start);
        if (end == std::string::npos)
            end = path.size();
        // Empty entries give no switch: "a;;b" becomes -La and -Lb.
        if (end > start)
            command.push_back("-L" + path.substr(start, end - start));
        start = end + 1;
    }
    // Libraries follow the objects because a linker commonly takes from a static library only what
    // earlier files still need.
    command.insert(command.end(), request.libraries.begin(), request.libraries.end());
    if (!request.map.empty()) {
        // A map name without an extension gets ".map": "hello" gives hello.map, while "hello.txt"
        // stays.
        bool named = !fileUpperExtension(request.map).empty();
        command.push_back("-Wl,-Map=" + (named ? request.map : request.map + ".map"));
    }
    return command;
}

std::string incrementalStateName(const LinkRequest &request)
{
    return request.program + ".ilk";
}
