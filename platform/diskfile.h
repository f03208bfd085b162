// diskfile: the files the editor reads and writes whole, handled so that no other
// user can redirect them: which file a name stands for (its identity, to tell
// whether it changed since it was read), whether it may be written, writing a new
// file that no existing name or link leads to, and saving a file in its place so that it keeps its mode, owner, group,
// extended attributes and hard links, a crash leaving the old text or the new one
// whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Which file a name stood for when it was read or written, and its state then.
struct FileIdentity {
    bool known = false;     // false: no file (none read or written yet)
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0; // modification time, nanoseconds since 1970
};

// The identity of the file a path names (links followed); false, and unknown, when
// there is none.
bool fileIdentify(const std::string &path, FileIdentity &identity);
// The identity of a regular file that the name itself is (a link is not followed):
// a file of the program's own must be one; false for a link or anything else.
bool fileIdentifyOwnFile(const std::string &path, FileIdentity &identity);
// The identity of the file an open stream reads.
bool fileStreamIdentity(FILE *file, FileIdentity &identity);
// Both name the same file (device and inode).
bool fileSameFile(const FileIdentity &a, const FileIdentity &b);
// The same file, still of the same size and modification time.
bool fileUnchanged(const FileIdentity &was, const FileIdentity &now);
// True when the running user may write the existing file the path names (its
// permissions and its file system); false when it cannot be written or is missing.
bool fileWritable(const std::string &path);

// What writing a file came to.
enum FileWriteResult : int {
    fileWritten = 0,    // the file holds the bytes
    fileNotCreated = 1, // no file of that name could be made
    fileWriteError = 2, // a write, the sync or the close failed; what was there before stays
    fileNameTaken = 3,  // the name exists (a new file only)
};

// Writes the bytes to a new file of mode 0600, created where nothing of that name
// exists (never through an existing file or link); `written` is the new file.
FileWriteResult fileWriteNew(const std::string &path, const std::string &bytes, FileIdentity &written);
// The same in a new file of a name no file has yet: `path` holds a template whose
// "XXXXXX" just before its last `suffixLength` characters is replaced; it receives
// the name made.
FileWriteResult fileWriteNewUnique(std::string &path, int suffixLength, const std::string &bytes,
                                   FileIdentity &written);
// The suffix of the temporary beside a file that a save writes first; six random
// characters follow it, so that no leftover or planted name stands in its way.
extern const char saveTemporaryMark[];
// Whether a save keeps the file's previous version.
enum SaveBackup : int {
    noBackup = 0,
    withBackup = 1, // the old file becomes its ".BAK" (fileBackupName), unless that is its own name
};
// Saves the bytes under the path. A name that is a link to a file saves that file. A
// new file is created (never through a link); a device is written as it is. An
// existing file gets the bytes through a temporary beside it, synced to the disk
// before it takes the file's place with the file's mode, owner, group and extended
// attributes; the old file then becomes the backup. A file with more than one link,
// one whose owner or attributes a new file could not keep, or one beside which
// nothing can be made, is rewritten in place instead, after a copy of it has been
// made the backup, and gets its old bytes back when that fails. `written` is the
// file saved.
FileWriteResult fileSave(const std::string &path, const std::string &bytes, SaveBackup backup,
                         FileIdentity &written);

// A save whose bytes come in pieces, so that they need not be held whole: where the
// file is replaced through a temporary, each piece goes to it as it comes; where the
// file is new, a device or rewritten in place, the pieces are held and saved as
// fileSave saves them. Started, given every piece, then finished (which closes it).
struct FileSaving {
    int fd = -1;               // the temporary the pieces go to; -1: they are held
    std::string held;          // the pieces held
    std::string path;          // the name saved
    SaveBackup backupChoice = noBackup;
    std::string target;        // the file the temporary replaces (a link followed)
    std::string temporary;     // the temporary's name
    std::string backup;        // the backup's name, empty for none
    bool failed = false;       // a write to the temporary failed
};
void fileSaveStart(const std::string &path, SaveBackup backup, FileSaving &saving);
void fileSavePut(FileSaving &saving, const char *bytes, size_t count);
// What the save came to, as fileSave says it; `written` is the file saved.
FileWriteResult fileSaveFinish(FileSaving &saving, FileIdentity &written);
