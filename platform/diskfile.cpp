// diskfile: file identities, opening for reading, new files that nothing else leads
// to, and saves that keep what the file was.
#include "platform/diskfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/files.h"

const char saveTemporaryMark[] = ".VELMAR-SAVE";

namespace {

void identityOf(const struct stat &status, FileIdentity &identity)
{
    identity.known = true;
    identity.device = static_cast<uint64_t>(status.st_dev);
    identity.inode = static_cast<uint64_t>(status.st_ino);
    identity.size = static_cast<int64_t>(status.st_size);
    identity.modifiedNs = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

bool descriptorIdentity(int fd, FileIdentity &identity)
{
    identity = FileIdentity{};
    struct stat status;
    if (fstat(fd, &status) != 0)
        return false;
    identityOf(status, identity);
    return true;
}

bool writeAll(int fd, const char *bytes, size_t count)
{
    size_t done = 0;
    while (done < count) {
        ssize_t n = write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const std::string &bytes)
{
    return writeAll(fd, bytes.data(), bytes.size());
}

// Writes the bytes from the start of an open file and cuts it to their length.
bool writeFromStart(int fd, const std::string &bytes)
{
    return lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, bytes) &&
           ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
}

bool readAll(int fd, std::string &bytes)
{
    char block[65536];
    for (;;) {
        ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(block, static_cast<size_t>(n));
    }
}

// Writes, syncs and closes a file just created; its name is removed again when
// that fails, so that no part-written file is left.
FileWriteResult fillNewFile(int fd, const std::string &path, const std::string &bytes, FileIdentity &written)
{
    bool ok = writeAll(fd, bytes) && fsync(fd) == 0 && descriptorIdentity(fd, written);
    if (close(fd) != 0)
        ok = false;
    if (ok)
        return fileWritten;
    unlink(path.c_str());
    written = FileIdentity{};
    return fileWriteError;
}

FileWriteResult createAndFill(const std::string &path, mode_t mode, const std::string &bytes,
                              FileIdentity &written)
{
    written = FileIdentity{};
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return errno == EEXIST ? fileNameTaken : fileNotCreated;
    return fillNewFile(fd, path, bytes, written);
}

// A name that is a link to an existing file stands for that file; any other name
// for itself.
std::string linkTarget(const std::string &path)
{
    struct stat link, target;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || stat(path.c_str(), &target) != 0)
        return path;
    char *resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return path;
    std::string result = resolved;
    free(resolved);
    return result;
}

// A device (or anything else that is no regular file) is written as it is, without
// waiting to open it: a FIFO without a reader refuses at once.
FileWriteResult writeDevice(const std::string &path, const std::string &bytes)
{
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fileNotCreated;
    int flags = fcntl(fd, F_GETFL);
    bool ok = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && writeAll(fd, bytes);
    if (close(fd) != 0)
        ok = false;
    return ok ? fileWritten : fileWriteError;
}

// Gives the open new file the extended attributes of the file at path; false when
// one of them cannot be kept.
bool copyExtendedAttributes(const std::string &path, int fd)
{
    ssize_t size = listxattr(path.c_str(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP; // a file system without them
    std::string names(static_cast<size_t>(size), '\0');
    size = listxattr(path.c_str(), names.data(), names.size());
    if (size < 0)
        return false;
    names.resize(static_cast<size_t>(size));
    for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char *name = names.c_str() + at;
        ssize_t length = getxattr(path.c_str(), name, nullptr, 0);
        if (length < 0)
            return false;
        std::string value(static_cast<size_t>(length), '\0');
        length = getxattr(path.c_str(), name, value.data(), value.size());
        if (length < 0 || fsetxattr(fd, name, value.data(), static_cast<size_t>(length), 0) != 0)
            return false;
    }
    return true;
}

// Gives the temporary the owner, group, extended attributes and mode of the file
// it replaces; false when any of them cannot be kept (the owner of another user's
// file, unless the editor runs as root). The owner comes first, since a change of
// owner clears the set-id bits and file capabilities.
bool keepAttributes(int fd, const std::string &path, const struct stat &status)
{
    struct stat made;
    if (fstat(fd, &made) != 0)
        return false;
    if ((made.st_uid != status.st_uid || made.st_gid != status.st_gid) &&
        fchown(fd, status.st_uid, status.st_gid) != 0)
        return false;
    return copyExtendedAttributes(path, fd) && fchmod(fd, status.st_mode & 07777) == 0;
}

// The previous backup goes and a copy of the old bytes takes its name, with the
// file's owner and group where they can be given and its permission bits.
// Failures are not reported: the save goes on without a backup.
void copyToBackup(const std::string &backup, const std::string &old, const struct stat &status)
{
    unlink(backup.c_str());
    int fd = open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    bool ok = writeAll(fd, old);
    int owned = fchown(fd, status.st_uid, status.st_gid); // refused: the copy is the saver's own
    (void)owned;
    ok = fchmod(fd, status.st_mode & 0777) == 0 && ok;
    close(fd);
    if (!ok)
        unlink(backup.c_str());
}

// The old file becomes the backup as a second name of it, so that the file's own
// name never goes missing; where the file system has no hard links it is renamed.
void linkToBackup(const std::string &path, const std::string &backup)
{
    unlink(backup.c_str());
    if (link(path.c_str(), backup.c_str()) == 0 || errno == EEXIST)
        return;
    rename(path.c_str(), backup.c_str());
}

// The file itself is rewritten: its inode, and with it every attribute and hard
// link, stays. Its old bytes are held meanwhile, become the backup first, and are
// written back when the new ones fail.
FileWriteResult rewriteInPlace(const std::string &path, const struct stat &status, const std::string &bytes,
                               const std::string &backup, FileIdentity &written)
{
    written = FileIdentity{};
    std::string old;
    int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    bool held = fd >= 0 && readAll(fd, old);
    if (fd < 0)
        fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fileWriteError;
    if (held && !backup.empty())
        copyToBackup(backup, old, status);
    if (!writeFromStart(fd, bytes) || fsync(fd) != 0) {
        if (held && writeFromStart(fd, old))
            fsync(fd);
        close(fd);
        return fileWriteError;
    }
    bool ok = descriptorIdentity(fd, written);
    if (close(fd) != 0 || !ok) {
        written = FileIdentity{};
        return fileWriteError;
    }
    return fileWritten;
}

// Makes the temporary beside the file at path, with the file's owner, group,
// extended attributes and mode; false (nothing left behind) when it cannot be.
bool openTemporary(const std::string &path, const struct stat &status, const std::string &backup,
                   FileSaving &saving)
{
    std::string temporary = path + saveTemporaryMark + "XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!keepAttributes(fd, path, status)) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    saving.fd = fd;
    saving.target = path;
    saving.temporary = temporary;
    saving.backup = backup;
    return true;
}

void putInTemporary(FileSaving &saving, const char *bytes, size_t count)
{
    if (!saving.failed && !writeAll(saving.fd, bytes, count))
        saving.failed = true;
}

// The temporary, whole and on the disk, takes the file's place (the old file first
// becoming the backup); a failed write leaves the file and its backup as they were.
FileWriteResult finishTemporary(FileSaving &saving, FileIdentity &written)
{
    written = FileIdentity{};
    bool ok = !saving.failed && fsync(saving.fd) == 0 && descriptorIdentity(saving.fd, written);
    if (close(saving.fd) != 0)
        ok = false;
    saving.fd = -1;
    if (!ok) {
        unlink(saving.temporary.c_str());
        written = FileIdentity{};
        return fileWriteError;
    }
    if (!saving.backup.empty())
        linkToBackup(saving.target, saving.backup);
    if (rename(saving.temporary.c_str(), saving.target.c_str()) != 0) {
        unlink(saving.temporary.c_str());
        written = FileIdentity{};
        return fileWriteError;
    }
    return fileWritten;
}

// The new bytes go to a temporary beside the file that takes the file's place only
// once it is whole and on the disk.
FileWriteResult replaceThroughTemporary(const std::string &path, const struct stat &status,
                                        const std::string &bytes, const std::string &backup,
                                        FileIdentity &written)
{
    written = FileIdentity{};
    FileSaving saving;
    if (!openTemporary(path, status, backup, saving))
        return rewriteInPlace(path, status, bytes, backup, written);
    putInTemporary(saving, bytes.data(), bytes.size());
    return finishTemporary(saving, written);
}

// The file a save writes (a link followed) and its backup's name, none when that is
// the file's own.
std::string saveTarget(const std::string &path, SaveBackup backupChoice, std::string &backup)
{
    std::string target = linkTarget(path);
    backup = backupChoice == withBackup ? fileBackupName(target) : "";
    if (backup == target)
        backup.clear(); // a ".BAK" file saved under its own name has no backup
    return target;
}

} // namespace

bool fileIdentify(const std::string &path, FileIdentity &identity)
{
    identity = FileIdentity{};
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return false;
    identityOf(status, identity);
    return true;
}

bool fileIdentifyOwnFile(const std::string &path, FileIdentity &identity)
{
    identity = FileIdentity{};
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    identityOf(status, identity);
    return true;
}

bool fileStreamIdentity(FILE *file, FileIdentity &identity)
{
    return descriptorIdentity(fileno(file), identity);
}

bool fileSameFile(const FileIdentity &a, const FileIdentity &b)
{
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

bool fileUnchanged(const FileIdentity &was, const FileIdentity &now)
{
    return fileSameFile(was, now) && was.size == now.size && was.modifiedNs == now.modifiedNs;
}

bool fileWritable(const std::string &path)
{
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

FileWriteResult fileWriteNew(const std::string &path, const std::string &bytes, FileIdentity &written)
{
    return createAndFill(path, 0600, bytes, written);
}

FileWriteResult fileWriteNewUnique(std::string &path, int suffixLength, const std::string &bytes,
                                   FileIdentity &written)
{
    written = FileIdentity{};
    int fd = mkostemps(path.data(), suffixLength, O_CLOEXEC);
    if (fd < 0)
        return fileNotCreated;
    return fillNewFile(fd, path, bytes, written);
}

FileWriteResult fileSave(const std::string &path, const std::string &bytes, SaveBackup backupChoice,
                         FileIdentity &written)
{
    written = FileIdentity{};
    std::string backup;
    std::string target = saveTarget(path, backupChoice, backup);
    struct stat status;
    if (lstat(target.c_str(), &status) != 0) {
        if (errno != ENOENT)
            return fileNotCreated;
        FileWriteResult result = createAndFill(target, 0666, bytes, written);
        return result == fileNameTaken ? fileNotCreated : result;
    }
    if (S_ISLNK(status.st_mode))
        return fileNotCreated; // a link that leads to no file: nothing is made through it
    if (!S_ISREG(status.st_mode))
        return writeDevice(target, bytes);
    if (status.st_nlink > 1)
        return rewriteInPlace(target, status, bytes, backup, written);
    return replaceThroughTemporary(target, status, bytes, backup, written);
}

void fileSaveStart(const std::string &path, SaveBackup backupChoice, FileSaving &saving)
{
    saving = FileSaving{};
    saving.path = path;
    saving.backupChoice = backupChoice;
    std::string backup;
    std::string target = saveTarget(path, backupChoice, backup);
    struct stat status;
    if (lstat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1)
        openTemporary(target, status, backup, saving);
}

void fileSavePut(FileSaving &saving, const char *bytes, size_t count)
{
    if (saving.fd >= 0)
        putInTemporary(saving, bytes, count);
    else
        saving.held.append(bytes, count);
}

FileWriteResult fileSaveFinish(FileSaving &saving, FileIdentity &written)
{
    if (saving.fd >= 0)
        return finishTemporary(saving, written);
    FileWriteResult result = fileSave(saving.path, saving.held, saving.backupChoice, written);
    std::string().swap(saving.held);
    return result;
}
