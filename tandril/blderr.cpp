// blderr: the scan of the build error file for error lines. Every line is examined
// whole, however long, and so is a last line without a line end: a compiler that dies
// in the middle of its last message has still failed.
#include "tandril/blderr.h"

#include "tandril/tandril.h"
#include "platform/files.h"

#include <cstdio>

const char *const errorMarkers[4] = {": error", ": fatal error", ": warning", "):"};

bool isErrorLine(const std::string &line)
{
    for (const char *marker : errorMarkers) {
        if (line.find(marker) != std::string::npos)
            return true;
    }
    return false;
}

// Reads the next line without its line end (and a carriage return before it); false
// at the end of the file.
static bool readLine(FILE *file, std::string &line)
{
    line.clear();
    int c;
    while ((c = fgetc(file)) != EOF && c != '\n')
        line += static_cast<char>(c);
    if (c == EOF && line.empty())
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

int scanErrorFile()
{
    const char *name = buildEnvironment.errorFileName;
    if (name == nullptr)
        return 0;
    std::string path = fileSystemName(name);
    FILE *file = fopen(path.c_str(), "r");
    if (file == nullptr)
        return 0;
    std::string line;
    while (readLine(file, line)) {
        if (isErrorLine(line)) {
            fclose(file);
            return 1;
        }
    }
    fclose(file);
    // Only a regular file is the compiler's output to clear away; a device (the null
    // device, also behind a link) or anything else the name stands for stays.
    if (fileExists(path))
        fileDelete(path);
    return 0;
}
