// scratchdir: the temporary directories of the tests.
#include "tests/support/scratchdir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

std::string makeTestDirectory(const char *prefix)
{
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return "";
    std::error_code error;
    std::string resolved = std::filesystem::canonical(pattern, error).string();
    return error ? pattern : resolved;
}

void removeTestDirectory(const std::string &path)
{
    std::error_code error;
    if (!path.empty())
        std::filesystem::remove_all(path, error);
}

bool enterDirectory(DirectoryVisit &visit, const std::string &path)
{
    visit.previous = std::filesystem::current_path().string();
    return chdir(path.c_str()) == 0;
}

bool leaveDirectory(const DirectoryVisit &visit)
{
    return chdir(visit.previous.c_str()) == 0;
}

std::string readFileBytes(const std::string &path)
{
    // Read with stdio: a file another process is still writing must give what it
    // holds so far, never an exception from the stream library.
    std::string bytes;
    FILE *file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    char block[4096];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, got);
    fclose(file);
    return bytes;
}

void writeFileBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}
