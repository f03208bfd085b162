// scratchdir: the temporary directories of the tests.
#include "tests/support/scratchdir.h"

#include <filesystem>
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
