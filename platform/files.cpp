// files: directory search, file information and times, delete / rename, directories,
// drives and free space, and the naming rules. The only module that reads directories.
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// The drives: C: is "/", VELMAR_DRIVES ("D=/mnt/data;H=/home/me") adds letters.
// Filled on first use, in letter order.
static std::vector<DriveEntry> driveTable;

static bool drivesLoaded = false;

// ---- directory search ----------------------------------------------------------

// True when `directory` is the root of the whole file system.
static bool isRootDirectory(const std::string &directory)
{
    char *resolved = realpath(directory.c_str(), nullptr);
    if (resolved == nullptr)
        return false;
    bool root = strcmp(resolved, "/") == 0;
    free(resolved);
    return root;
}

// True when the directory entry belongs in a search of this kind. The kind the
// directory records is taken as it stands; a link (followed) or an entry of no
// recorded kind is asked of the file itself.
static bool entryMatches(const FindSearch &search, const struct dirent *entry)
{
    const char *name = entry->d_name;
    if (name[0] == '.')
        return false;
    if (entry->d_type == DT_REG || entry->d_type == DT_DIR)
        return (entry->d_type == DT_DIR) == (search.attribute == findDirectoriesAttribute);
    struct stat status;
    std::string path = search.directory + name;
    if (stat(path.c_str(), &status) != 0)
        return false;
    if (search.attribute == findDirectoriesAttribute)
        return S_ISDIR(status.st_mode);
    return S_ISREG(status.st_mode);
}

bool findFirst(const std::string &directory, int attribute, FindSearch &search, std::string &name)
{
    search.directory = directory.empty() ? std::string("./") : directory;
    if (search.directory.back() != '/')
        search.directory += '/';
    search.attribute = attribute;
    search.handle = opendir(search.directory.c_str());
    // A directory that can be entered but not read still has its way back up: without
    // it the user could only end the program there.
    search.parentPending = attribute == findDirectoriesAttribute && !isRootDirectory(search.directory);
    if (search.handle == nullptr && !search.parentPending)
        return false;
    if (findNext(search, name))
        return true;
    findClose(search);
    return false;
}

bool findNext(FindSearch &search, std::string &name)
{
    if (search.parentPending) {
        search.parentPending = false;
        name = "..";
        return true;
    }
    if (search.handle == nullptr)
        return false;
    DIR *stream = static_cast<DIR *>(search.handle);
    while (struct dirent *entry = readdir(stream)) {
        if (entryMatches(search, entry)) {
            name = entry->d_name;
            return true;
        }
    }
    return false;
}

void findClose(FindSearch &search)
{
    if (search.handle != nullptr)
        closedir(static_cast<DIR *>(search.handle));
    search.handle = nullptr;
    search.parentPending = false;
}

std::vector<std::string> findNames(const std::string &directory, int attribute)
{
    std::vector<std::string> names;
    FindSearch search{};
    std::string name;
    for (bool found = findFirst(directory, attribute, search, name); found; found = findNext(search, name))
        names.push_back(name);
    findClose(search);
    return names;
}

bool dirReadNames(const std::string &directory, std::vector<std::string> &names)
{
    names.clear();
    DIR *stream = opendir(directory.c_str());
    if (stream == nullptr)
        return false;
    while (struct dirent *entry = readdir(stream)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    closedir(stream);
    return true;
}

// ---- file information and times --------------------------------------------------

bool fileGetInfo(const std::string &path, FileInfo &info)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return false;
    info.size = static_cast<int64_t>(status.st_size);
    info.modified = static_cast<int64_t>(status.st_mtime);
    info.isDirectory = S_ISDIR(status.st_mode);
    return true;
}

bool fileExists(const std::string &path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

FileKind fileKindOf(const std::string &path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? fileKindMissing : fileKindInaccessible;
    if (S_ISREG(status.st_mode))
        return fileKindRegular;
    return S_ISDIR(status.st_mode) ? fileKindDirectory : fileKindOther;
}

FILE *fileOpenRegular(const std::string &path, const char *mode, FileKind &kind)
{
    kind = fileKindOf(path);
    if (kind != fileKindRegular)
        return nullptr;
    int access = strchr(mode, '+') != nullptr ? O_RDWR : O_RDONLY;
    int fd = open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        kind = fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) ? fileKindDirectory : fileKindOther;
        close(fd);
        return nullptr;
    }
    // A regular file: reads wait as usual again.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE *file = fdopen(fd, mode);
    if (file == nullptr)
        close(fd);
    return file;
}

int64_t fileTimeNow()
{
    return static_cast<int64_t>(time(nullptr));
}

// Sets the modification time only; UTIME_NOW when `now`.
static bool setModification(const std::string &path, bool now, int64_t seconds)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = now ? UTIME_NOW : 0;
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool fileTouch(const std::string &path)
{
    return setModification(path, true, 0);
}

bool fileSetModified(const std::string &path, int64_t seconds)
{
    return setModification(path, false, seconds);
}

int64_t fileDosTime(unsigned dateWord, unsigned timeWord)
{
    struct tm local {};
    local.tm_year = static_cast<int>((dateWord >> 9) & 0x7F) + 80;
    local.tm_mon = static_cast<int>((dateWord >> 5) & 0x0F) - 1;
    local.tm_mday = static_cast<int>(dateWord & 0x1F);
    local.tm_hour = static_cast<int>((timeWord >> 11) & 0x1F);
    local.tm_min = static_cast<int>((timeWord >> 5) & 0x3F);
    local.tm_sec = static_cast<int>(timeWord & 0x1F) * 2;
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

std::string fileTimeText(int64_t seconds)
{
    static const char days[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char months[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr)
        return std::string(24, '?') + "\n";
    char text[64];
    snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", days[local.tm_wday % 7],
             months[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
             local.tm_sec, local.tm_year + 1900);
    return text;
}

// ---- delete, rename, directories ---------------------------------------------------

bool fileDelete(const std::string &path)
{
    return unlink(path.c_str()) == 0;
}

// The system's error of the last failure that fileFailureReason tells about.
static int lastFailure = 0;

// Notes errno as the reason of a failure; the result to give for it.
static int noteFailure()
{
    lastFailure = errno;
    return fileErrorOther;
}

int fileRename(const std::string &from, const std::string &to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return fileOk;
    if (errno == EEXIST)
        return fileErrorExists;
    if (errno != EINVAL && errno != ENOSYS)
        return noteFailure();
    // The file system cannot refuse replacement by itself: look first.
    struct stat status;
    if (lstat(to.c_str(), &status) == 0)
        return fileErrorExists;
    return rename(from.c_str(), to.c_str()) == 0 ? fileOk : noteFailure();
}

int dirMake(const std::string &path)
{
    if (mkdir(path.c_str(), 0777) == 0)
        return fileOk;
    return errno == EEXIST ? fileErrorExists : noteFailure();
}

bool dirRemove(const std::string &path)
{
    return rmdir(path.c_str()) == 0;
}

// Remembers the current directory as the last used one of the current drive.
static void rememberDirectory()
{
    char letter = driveCurrent();
    for (DriveEntry &drive : driveTable)
        if (drive.letter == letter)
            drive.lastDirectory = dirCurrent();
}

bool dirChange(const std::string &path)
{
    if (chdir(path.c_str()) != 0) {
        noteFailure();
        return false;
    }
    rememberDirectory();
    return true;
}

std::string dirCurrent()
{
    char *path = getcwd(nullptr, 0);
    if (path == nullptr)
        return "/";
    std::string current = path;
    free(path);
    return current;
}

std::string fileFailureReason()
{
    return lastFailure == 0 ? std::string() : std::string(strerror(lastFailure));
}

// ---- drives --------------------------------------------------------------------

// The absolute, resolved form of a drive's directory without a trailing "/";
// "" when it is not an existing directory.
static std::string driveDirectory(const std::string &path)
{
    if (path.empty() || path[0] != '/')
        return "";
    char *resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return "";
    std::string root = resolved;
    free(resolved);
    struct stat status;
    if (stat(root.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return "";
    return root;
}

// Adds or replaces the drive of `letter` in the table, keeping letter order.
static void setDrive(char letter, const std::string &root)
{
    size_t at = 0;
    while (at < driveTable.size() && driveTable[at].letter < letter)
        at++;
    if (at < driveTable.size() && driveTable[at].letter == letter) {
        driveTable[at].root = root;
        return;
    }
    driveTable.insert(driveTable.begin() + static_cast<long>(at), DriveEntry{letter, root, ""});
}

// Reads one "X=/path" entry of VELMAR_DRIVES; malformed entries, C: and directories
// that do not exist are left out.
static void addDriveEntry(const std::string &entry)
{
    if (entry.size() < 3 || entry[1] != '=')
        return;
    char letter = fileUpperName(entry.substr(0, 1))[0];
    if (letter < 'A' || letter > 'Z' || letter == 'C')
        return;
    std::string root = driveDirectory(entry.substr(2));
    if (!root.empty())
        setDrive(letter, root);
}

void driveReload()
{
    driveTable.clear();
    driveTable.push_back(DriveEntry{'C', "/", ""});
    drivesLoaded = true;
    const char *value = getenv("VELMAR_DRIVES");
    if (value == nullptr)
        return;
    std::string list = value;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        addDriveEntry(list.substr(start, end - start));
        start = end + 1;
    }
}

static void loadDrives()
{
    if (!drivesLoaded)
        driveReload();
}

// Index in driveTable of a letter (either case), -1 when there is no such drive.
static int driveIndex(char letter)
{
    loadDrives();
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    for (size_t i = 0; i < driveTable.size(); i++)
        if (driveTable[i].letter == letter)
            return static_cast<int>(i);
    return -1;
}

// True when `root` is `path` or a directory above it.
static bool isPathPrefix(const std::string &root, const std::string &path)
{
    if (root == "/")
        return true;
    if (path.compare(0, root.size(), root) != 0)
        return false;
    return path.size() == root.size() || path[root.size()] == '/';
}

char driveCurrent()
{
    loadDrives();
    std::string current = dirCurrent();
    char letter = 'C';
    size_t longest = 0;
    for (const DriveEntry &drive : driveTable) {
        if (isPathPrefix(drive.root, current) && drive.root.size() > longest) {
            longest = drive.root.size();
            letter = drive.letter;
        }
    }
    return letter;
}

int driveSelect(char letter)
{
    int index = driveIndex(letter);
    if (index < 0)
        return -1;
    rememberDirectory();
    DriveEntry &drive = driveTable[static_cast<size_t>(index)];
    if (!drive.lastDirectory.empty() && chdir(drive.lastDirectory.c_str()) == 0)
        return 0;
    if (chdir(drive.root.c_str()) != 0)
        return -1;
    drive.lastDirectory = drive.root;
    return 0;
}

uint32_t driveMap()
{
    loadDrives();
    uint32_t map = 0;
    for (const DriveEntry &drive : driveTable)
        map |= 1u << (drive.letter - 'A');
    return map;
}

std::string driveRoot(char letter)
{
    int index = driveIndex(letter);
    return index < 0 ? std::string() : driveTable[static_cast<size_t>(index)].root;
}

uint64_t driveFreeBytes(char letter)
{
    int index = driveIndex(letter);
    if (index < 0)
        return 0;
    const DriveEntry &drive = driveTable[static_cast<size_t>(index)];
    // One drive may span several file systems (C: is all of "/"): the free space that
    // matters is where the user is, or was last on that drive.
    if (drive.letter == driveCurrent())
        return pathFreeBytes(".");
    return pathFreeBytes(drive.lastDirectory.empty() ? drive.root : drive.lastDirectory);
}

uint64_t pathFreeBytes(const std::string &path)
{
    struct statvfs info;
    if (statvfs(path.c_str(), &info) != 0)
        return 0;
    return static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
}

// ---- names ---------------------------------------------------------------------

// Where the extension of the last path component starts (its last dot), or npos
// when it has none; a dot that starts the component starts no extension.
static size_t extensionStart(const std::string &path)
{
    size_t slash = path.rfind('/');
    size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= componentStart)
        return std::string::npos;
    return dot;
}

std::string fileBackupName(const std::string &path)
{
    size_t dot = extensionStart(path);
    if (dot == std::string::npos)
        return path + ".BAK";
    return path.substr(0, dot) + ".BAK";
}

std::string fileUpperExtension(const std::string &path)
{
    size_t dot = extensionStart(path);
    return dot == std::string::npos ? std::string() : fileUpperName(path.substr(dot));
}

std::string fileLastComponent(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string fileUpperName(const std::string &name)
{
    std::string upper = name;
    for (char &c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// A directory ending with exactly one "/".
static std::string withSlash(const std::string &directory)
{
    if (!directory.empty() && directory.back() == '/')
        return directory;
    return directory + "/";
}

// The home directory: HOME, else the password database, else "/".
static std::string homeDirectory()
{
    const char *home = getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return home;
    struct passwd *entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] != '\0')
        return entry->pw_dir;
    return "/";
}

std::string fileEditorDirectory()
{
    const char *config = getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return withSlash(config) + "velmar/";
    return withSlash(homeDirectory()) + ".config/velmar/";
}

std::string fileTempDirectory()
{
    const char *tmp = getenv("TMP");
    if (tmp != nullptr && tmp[0] != '\0')
        return withSlash(tmp);
    const char *tmpdir = getenv("TMPDIR");
    if (tmpdir != nullptr && tmpdir[0] != '\0')
        return withSlash(tmpdir);
    return "/tmp/";
}

std::string fileProgramDirectory()
{
    char *program = realpath("/proc/self/exe", nullptr);
    if (program == nullptr)
        return "";
    std::string path = program;
    free(program);
    return path.substr(0, path.rfind('/') + 1);
}

std::string fileSystemName(const std::string &name)
{
    return name == "NUL" ? std::string("/dev/null") : name;
}

std::vector<std::string> filePathDirectories()
{
    std::vector<std::string> directories;
    const char *path = getenv("PATH");
    if (path == nullptr)
        return directories;
    std::string list = path;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            directories.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return directories;
}

std::vector<std::string> fileSearchDirectories()
{
    std::vector<std::string> directories = {fileEditorDirectory(), dirCurrent()};
    for (const std::string &directory : filePathDirectories())
        directories.push_back(directory);
    return directories;
}

std::vector<std::string> fileInstalledDirectories(const std::string &folder)
{
    std::string program = fileProgramDirectory();
    if (program.empty())
        return {};
    // The program's directory ends with "/"; its parent is what precedes that.
    std::string parent = program.substr(0, program.rfind('/', program.size() - 2) + 1);
    return {parent + folder, program + folder};
}

std::vector<std::string> fileDataDirectories()
{
    return fileInstalledDirectories("share/velmar/");
}

std::string fileJoinPath(const std::string &directory, const std::string &name)
{
    if (directory.empty())
        return name;
    return withSlash(directory) + name;
}
