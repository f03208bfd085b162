// Masm: the macro assembler of the build utility's command lines, run by this system's
// assembler ($AS, as when unset). Its fields "SOURCE,OBJECT,LISTING,CROSSREF;" become
// the assembler's source and -o OBJECT.o; the listing is the numbered source, as the
// compilers' listings are; no cross-reference is made.
#include "tools/adapters/adapter.h"

#include "platform/files.h"

#include <cstdio>

static const char help[] =
    "usage: Masm [SWITCHES] SOURCE[,OBJECT[,LISTING[,CROSSREF]]][;]\n"
    "\n"
    "The macro assembler of tandril's command lines, run by $AS (as when unset; the\n"
    "source is in this assembler's syntax):\n"
    "  SOURCE         the source, as given\n"
    "  OBJECT         -o OBJECT.o (empty: the source's name with .o; NUL: -o /dev/null)\n"
    "  LISTING        a listing of the source, numbered, in LISTING.LST (LPT1: printed;\n"
    "                 empty or NUL: none)\n"
    "  CROSSREF       dropped: no cross-reference is made\n"
    "  SWITCHES       passed as given (the switches of ASM_SW)\n"
    "The exit code is the assembler's (127 when it cannot be found).\n";

// The fields of the assembler's field words, split at commas up to a ";".
static Words readFields(const Words &words)
{
    std::string text;
    for (const std::string &word : words)
        text += (text.empty() ? "" : " ") + word;
    text = text.substr(0, text.find(';'));
    Words fields;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(text.substr(start, comma - start));
    fields.push_back(text.substr(start));
    fields.resize(4);
    return fields;
}

// The object file of an OBJECT field.
static std::string objectFile(const std::string &field, const std::string &source)
{
    if (field.empty())
        return withExtension(source, ".o");
    if (isNullName(field))
        return "/dev/null";
    std::string extension = fileUpperExtension(field);
    return extension.empty() || extension == ".OBJ" ? withExtension(field, ".o") : field;
}

int main(int argc, char **argv)
{
    if (answerHelp(argc, argv, help))
        return 0;
    Words command = commandVariable("AS", "as");
    Words fieldWords;
    for (const std::string &word : argumentWords(argc, argv)) {
        if (fieldWords.empty() && !word.empty() && word[0] == '-')
            command.push_back(word);
        else
            fieldWords.push_back(word);
    }
    Words fields = readFields(fieldWords);
    const std::string &source = fields[0];
    if (source.empty()) {
        fprintf(stderr, "Masm: no source named\n");
        return 1;
    }
    command.push_back("-o");
    command.push_back(objectFile(fields[1], source));
    command.push_back(source);
    const std::string &listing = fields[2];
    if (listing.empty() || isNullName(listing)) // nothing follows the assembly
        return replaceByWords(command);
    int status = runWords(command);
    bool listed = writeListing({source}, isPrinterName(listing) ? listing : withExtension(listing, ".LST"));
    return status != 0 ? status : listed ? 0 : 1;
}
