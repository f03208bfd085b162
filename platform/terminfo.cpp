// terminfo: what the compiled terminfo entry of a terminal says of it.
#include "platform/terminfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace {

// The magic numbers of the two compiled forms (16-bit and 32-bit numbers); the
// header is six little-endian 16-bit numbers, then the names, then one byte a flag.
const int magicLegacy = 0432;
const int magicExtended = 01036;
const size_t headerBytes = 12;
// The place of bce among the flags, and of rc and sc (restore and save the cursor)
// among the strings, in the order every compiled entry keeps.
const int flagBackgroundErase = 28;
const int stringRestoreCursor = 126;
const int stringSaveCursor = 128;
// Larger entries are not terminfo files.
const size_t entryMaxBytes = 65536;

int shortAt(const std::string &entry, size_t at)
{
    return static_cast<unsigned char>(entry[at]) | static_cast<unsigned char>(entry[at + 1]) << 8;
}

// The entry has a header and one of the two magic numbers.
bool compiledEntry(const std::string &entry)
{
    if (entry.size() < headerBytes)
        return false;
    int magic = shortAt(entry, 0);
    return magic == magicLegacy || magic == magicExtended;
}

// The whole file at `path`, "" when it cannot be read or is not a regular file (a
// FIFO or a device at an entry's name must not hold up the start).
std::string readEntry(const std::string &path)
{
    FileKind kind;
    FILE *file = fileOpenRegular(path, "rb", kind);
    if (file == nullptr)
        return "";
    std::string entry(entryMaxBytes, '\0');
    size_t got = fread(&entry[0], 1, entryMaxBytes, file);
    fclose(file);
    entry.resize(got);
    return entry;
}

// The entry of `term` in one directory: under its first letter, or (as some systems
// keep them) under that letter's code in hexadecimal.
std::string entryIn(const std::string &directory, const char *term)
{
    if (directory.empty())
        return "";
    std::string entry = readEntry(directory + "/" + term[0] + "/" + term);
    if (!entry.empty())
        return entry;
    char hex[8];
    snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
    return readEntry(directory + "/" + hex + "/" + term);
}

const char *const systemDirectories[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
                                        "/usr/lib/terminfo"};

// The entry of `term` in the system's directories.
std::string systemEntry(const char *term)
{
    for (const char *directory : systemDirectories) {
        std::string entry = entryIn(directory, term);
        if (!entry.empty())
            return entry;
    }
    return "";
}

// The entry of `term` in the directories of TERMINFO_DIRS, in order; an empty one
// stands for the system's.
std::string listedEntry(const std::string &list, const char *term)
{
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        end = end == std::string::npos ? list.size() : end;
        std::string directory = list.substr(start, end - start);
        std::string entry = directory.empty() ? systemEntry(term) : entryIn(directory, term);
        if (!entry.empty())
            return entry;
        start = end + 1;
    }
    return "";
}

// The entry of `term` from the places curses looks in, in its order: TERMINFO,
// ~/.terminfo, TERMINFO_DIRS, the system's directories.
std::string findEntry(const char *term)
{
    const char *terminfo = getenv("TERMINFO"), *home = getenv("HOME"), *dirs = getenv("TERMINFO_DIRS");
    std::string entry;
    if (terminfo != nullptr && !(entry = entryIn(terminfo, term)).empty())
        return entry;
    if (home != nullptr && !(entry = entryIn(std::string(home) + "/.terminfo", term)).empty())
        return entry;
    if (dirs != nullptr && !(entry = listedEntry(dirs, term)).empty())
        return entry;
    return systemEntry(term);
}

// String `index` of an entry, "" when it has none or the entry is broken. After the
// flags come the numbers (from an even place; 2 bytes each, 4 in the 32-bit form),
// then one 16-bit offset a string into the string table (negative: absent).
std::string entryString(const std::string &entry, int index)
{
    if (!compiledEntry(entry))
        return "";
    int magic = shortAt(entry, 0);
    size_t namesBytes = static_cast<size_t>(shortAt(entry, 2)), flags = static_cast<size_t>(shortAt(entry, 4));
    size_t numbers = static_cast<size_t>(shortAt(entry, 6)), strings = static_cast<size_t>(shortAt(entry, 8));
    size_t tableBytes = static_cast<size_t>(shortAt(entry, 10));
    if (static_cast<size_t>(index) >= strings || strings >= 0x8000 || numbers >= 0x8000 || flags >= 0x8000)
        return "";
    size_t offsets = headerBytes + namesBytes + flags;
    offsets += offsets % 2;
    offsets += numbers * (magic == magicExtended ? 4 : 2);
    size_t table = offsets + 2 * strings, at = offsets + 2 * static_cast<size_t>(index);
    if (table + tableBytes > entry.size())
        return "";
    int offset = shortAt(entry, at);
    if (offset >= 0x8000 || static_cast<size_t>(offset) >= tableBytes)
        return "";
    size_t start = table + static_cast<size_t>(offset);
    size_t end = entry.find('\0', start);
    if (end == std::string::npos || end >= table + tableBytes)
        return "";
    return entry.substr(start, end - start);
}

// The entry of `term`, "" for a name with a slash or one of the directories' own
// names, which is no entry.
std::string entryOf(const char *term)
{
    if (term == nullptr || *term == '\0' || strchr(term, '/') != nullptr || strcmp(term, ".") == 0 ||
        strcmp(term, "..") == 0)
        return "";
    return findEntry(term);
}

} // namespace

bool terminfoEntryHasBackgroundErase(const std::string &entry)
{
    if (!compiledEntry(entry))
        return false;
    size_t namesBytes = static_cast<size_t>(shortAt(entry, 2));
    int flags = shortAt(entry, 4);
    size_t at = headerBytes + namesBytes + flagBackgroundErase;
    return flags > flagBackgroundErase && flags < 0x8000 && at < entry.size() && entry[at] == 1;
}

bool terminfoBackgroundErase(const char *term)
{
    return terminfoTraits(term).backgroundErase;
}

bool terminfoEntryHasSaveRestore(const std::string &entry)
{
    return entryString(entry, stringSaveCursor) == "\x1b" "7" && entryString(entry, stringRestoreCursor) == "\x1b" "8";
}

bool terminfoSaveRestore(const char *term)
{
    return terminfoTraits(term).saveRestore;
}

TerminfoTraits terminfoTraits(const char *term)
{
    std::string entry = entryOf(term);
    return TerminfoTraits{terminfoEntryHasBackgroundErase(entry), terminfoEntryHasSaveRestore(entry)};
}
