// files: directory search, file information and times, delete / rename, directories,
// drives and free space, and the naming rules (backup names, upper-cased copies for
// extension tests, the editor and temporary directories, the null device).
//
// The editor and the build utility reach files and directories only through these
// calls. Paths use "/" and keep their case; every name given here is used
// exactly as given (Linux names are case-sensitive). Sizes and free space are 64-bit.
// This module is the only place that reads directories (opendir) directly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// ---- directory search ----------------------------------------------------------

// Search attributes.
const int findFilesAttribute = 0;        // regular files (symbolic links followed)
const int findDirectoriesAttribute = 16; // directories, plus ".." except in "/"

// One search in progress (find first / find next / close).
struct FindSearch {
    void *handle;         // the open directory stream; null when closed
    std::string directory; // the directory searched, ending with "/"
    int attribute;        // findFilesAttribute or findDirectoriesAttribute
    bool parentPending;   // ".." is still to be returned
};

// Starts a search of `directory` ("" or "." for the current one) and gives the first
// matching name. Names starting with "." (hidden here) never match, except the ".."
// of a directory search outside "/", which a directory that cannot be read gives as
// well. Returns false (search closed) when nothing matches.
bool findFirst(const std::string &directory, int attribute, FindSearch &search, std::string &name);
// Gives the next matching name; false at the end (the search stays open until closed).
bool findNext(FindSearch &search, std::string &name);
// Ends a search; safe on a closed one.
void findClose(FindSearch &search);
// Every name a whole search of `directory` with `attribute` gives, in the order found.
std::vector<std::string> findNames(const std::string &directory, int attribute);
// Every name in `directory` ("." and ".." left out, hidden names and all kinds of
// entries included), in the directory's own order; false when it cannot be read.
bool dirReadNames(const std::string &directory, std::vector<std::string> &names);

// ---- file information and times --------------------------------------------------

struct FileInfo {
    int64_t size;        // bytes
    int64_t modified;    // modification time, seconds since 1970 (UTC)
    bool isDirectory;
};

// Status of a file or directory (symbolic links followed); false when it is missing.
bool fileGetInfo(const std::string &path, FileInfo &info);
// True when `path` names an existing regular file (links followed).
bool fileExists(const std::string &path);
// What a name stands for (links followed).
enum FileKind : int {
    fileKindMissing = 0,      // nothing of that name (nor a directory to hold it)
    fileKindRegular = 1,      // a regular file
    fileKindDirectory = 2,    // a directory
    fileKindOther = 3,        // a FIFO, a device or a socket
    fileKindInaccessible = 4, // it cannot be examined (a directory on the way denies it)
};
FileKind fileKindOf(const std::string &path);
// Opens a regular file to read ("rb") or to read and update ("r+b") and never waits:
// anything else of that name (a FIFO nobody writes, a device) is not opened, and
// should one take the name meanwhile, the open that meets it does not block and is
// given up. Null when no regular file was opened; kind says what the name stands for.
FILE *fileOpenRegular(const std::string &path, const char *mode, FileKind &kind);
// Seconds since 1970 now.
int64_t fileTimeNow();
// Sets the modification time of a file to now (Touch); false when refused.
bool fileTouch(const std::string &path);
// Sets the modification time to `seconds`; the access time is left unchanged.
bool fileSetModified(const std::string &path, int64_t seconds);
// Converts a date word ((year - 1980) x 512 + month x 32 + day) and a time word
// (hours x 2048 + minutes x 32 + seconds / 2), taken as local time, to seconds since
// 1970. Hours of 24 roll over to the next day.
int64_t fileDosTime(unsigned dateWord, unsigned timeWord);
// The 26-character local time text of `seconds` ("Wed Jun 30 21:49:08 1993\n" and the
// terminating NUL), always in English as the C library's ctime gives it.
std::string fileTimeText(int64_t seconds);

// ---- delete, rename, directories ---------------------------------------------------

// Results of the operations that tell "exists" from other failures.
const int fileOk = 0;
const int fileErrorExists = 1; // the target name exists already
const int fileErrorOther = 2;  // any other failure

// Removes a file (not a directory); false on failure.
bool fileDelete(const std::string &path);
// Renames or moves a file or directory. An existing target is never replaced: that
// gives fileErrorExists.
int fileRename(const std::string &from, const std::string &to);
// Creates a directory (fileErrorExists when the name exists).
int dirMake(const std::string &path);
// Removes an empty directory; false on failure.
bool dirRemove(const std::string &path);
// Makes `path` the current directory (and the last used directory of its drive).
bool dirChange(const std::string &path);
// The current directory as its plain absolute path ("/home/me/src"); "/" at the root.
std::string dirCurrent();
// Why the last fileRename or dirMake that gave fileErrorOther, or the last dirChange
// that failed, was refused, in the system's words ("Permission denied"); "" before any.
std::string fileFailureReason();

// ---- drives --------------------------------------------------------------------

// One drive letter and the directory it stands for.
struct DriveEntry {
    char letter;               // 'A'..'Z'
    std::string root;          // absolute path without a trailing "/" ("/" for C:)
    std::string lastDirectory; // directory last used on the drive in this run, or ""
};

// Reads VELMAR_DRIVES again (the remembered directories are forgotten).
void driveReload();
// The current drive: the one whose root is the longest prefix of the current
// directory (always found, since C: is "/").
char driveCurrent();
// Makes a drive current (either case): changes to the directory last used on it in
// this run, else its root. Returns 0 on success, -1 for an unknown letter or when the
// directory cannot be entered.
int driveSelect(char letter);
// The logical drive map: bit i set when drive 'A' + i exists.
uint32_t driveMap();
// The root directory of a drive (either case), "" when there is no such drive.
std::string driveRoot(char letter);
// Free bytes of a drive, 0 when unknown: of the file system holding the current
// directory for the current drive, else of the one holding the drive's last used
// directory (or its root).
uint64_t driveFreeBytes(char letter);
// Free bytes of the file system holding `path`, 0 when it cannot be asked.
uint64_t pathFreeBytes(const std::string &path);

// ---- names ---------------------------------------------------------------------

// The backup name: ".BAK" replaces the extension of the last path component, or is
// appended when it has none; a dot that starts the component does not start an
// extension (".bashrc" -> ".bashrc.BAK", "notes.txt" -> "notes.BAK").
std::string fileBackupName(const std::string &path);
// An upper-cased copy (ASCII letters only) for tests of extensions and fixed names;
// the name itself keeps its case.
std::string fileUpperName(const std::string &name);
// The extension of the last path component, dot included and upper-cased ("" when
// it has none; a dot that starts the component starts none): every test of a name
// for a kind of file looks at this, never at the whole path, whose directories may
// hold dots anywhere ("~/.config/x", "example.com/index.html").
std::string fileUpperExtension(const std::string &path);
// The last component of a path: the text after its last "/" (all of it without one).
std::string fileLastComponent(const std::string &path);
// The editor directory of profiles and help: $XDG_CONFIG_HOME/velmar/, by default
// ~/.config/velmar/ (always ending with "/").
std::string fileEditorDirectory();
// The directory of temporary files: TMP (with "/" added when missing) when set, else
// TMPDIR likewise, else "/tmp/".
std::string fileTempDirectory();
// The directory of the running program (ending with "/"), "" when it cannot be told;
// the installed data files (the help file) are looked for from there.
std::string fileProgramDirectory();
// The name to open for a device or file name: "NUL" is "/dev/null"; any other name
// is returned unchanged.
std::string fileSystemName(const std::string &name);
// The directories of PATH in order (":"-separated, empty entries left out).
std::vector<std::string> filePathDirectories();
// Where profiles and the help file are looked for, in order: the editor directory,
// the current directory, then the PATH directories.
std::vector<std::string> fileSearchDirectories();
// The installed directories `folder` ("share/velmar/", "libexec/velmar/") of the
// program, in order: beside the program's own directory (PREFIX/bin/x gives
// PREFIX/folder), then inside it (the build tree: out/x gives out/folder). Empty when
// the program's directory cannot be told.
std::vector<std::string> fileInstalledDirectories(const std::string &folder);
// The installed data directories of the program, in order: "share/velmar/" beside
// the program's own directory (PREFIX/bin/velmar gives PREFIX/share/velmar/), then
// "share/velmar/" inside it (the build tree: out/velmar gives out/share/velmar/).
// Empty when the program's directory cannot be told.
std::vector<std::string> fileDataDirectories();
// `directory` joined with `name` by exactly one "/" ("" directory gives `name`).
std::string fileJoinPath(const std::string &directory, const std::string &name);
