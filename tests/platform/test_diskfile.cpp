// The files written whole: a save keeps the file's owner, group, mode, extended
// attributes and hard links; nothing planted beside a file (a link at its backup's
// or its temporary's name) redirects what is written; the program's own new files
// are made where nothing is, for their owner only; the identity of a file tells
// when it was changed or replaced.
#include "platform/diskfile.h"

#include <gtest/gtest.h>

#include "tests/support/scratchdir.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch directory of its own, so the names a test uses and the listings it
// compares hold nothing from another test. The helpers take a bare name and put this directory
// before it.
struct DiskFile : ::testing::Test {
    std::string dir;
    void SetUp() override
    {
        dir = makeTestDirectory("velmar-diskfile");
        // With an empty dir, path("a.txt") would be "/a.txt". A fatal failure in SetUp keeps the
        // test body from running with such paths.
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { removeTestDirectory(dir); }
    std::string path(const std::string &name) const { return dir + "/" + name; }
    // Uses lstat, so a symbolic link reports itself and not its target; the S_ISLNK and S_ISREG
    // checks rest on this. The result is not checked: for a missing name the zeroed struct comes
    // back, which is neither a link nor a regular file.
    struct stat status(const std::string &name) const
    {
        struct stat s {};
        lstat(path(name).c_str(), &s);
        return s;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const auto &entry : fs::directory_iterator(dir))
            all.push_back(entry.path().filename().string());
        // A directory is listed in no particular order; sorting lets a test compare the whole list
        // with a literal one.
        std::sort(all.begin(), all.end());
        return all;
    }
};

TEST_F(DiskFile, ASaveKeepsOwnerGroupModeAndExtendedAttributes)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a file of another user is made by root (as in CI)";
    writeFileBytes(path("notes.txt"), "old\n");
    // An owner and group other than root's, so a file made anew by this root process and not given
    // back its owner would show up as uid 0.
    ASSERT_EQ(chown(path("notes.txt").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(path("notes.txt").c_str(), 0640), 0);
    // Some file systems refuse user attributes. The outcome is remembered so that the check below
    // is made only where the attribute could be set.
    bool attributes = setxattr(path("notes.txt").c_str(), "user.velmar", "kept", 4, 0) == 0;

    FileIdentity written;
    ASSERT_EQ(fileSave(path("notes.txt"), "new\n", withBackup, written), fileWritten);
    EXPECT_EQ(readFileBytes(path("notes.txt")), "new\n");
    EXPECT_EQ(readFileBytes(path("notes.BAK")), "old\n");
    struct stat s = status("notes.txt");
    EXPECT_EQ(s.st_uid, 65534u);
    EXPECT_EQ(s.st_gid, 65534u);
    // The mask takes in the set-id and sticky bits too, so a save that added one of them would
    // fail here.
    EXPECT_EQ(s.st_mode & 07777, 0640u);
    if (attributes) {
        // The attribute is 4 bytes without a terminator; the zeroed array supplies the one
        // EXPECT_STREQ needs.
        char value[8] = {};
        EXPECT_EQ(getxattr(path("notes.txt").c_str(), "user.velmar", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    FileIdentity now;
    ASSERT_TRUE(fileIdentify(path("notes.txt"), now));
    EXPECT_TRUE(fileUnchanged(written, now)) << "written names the file saved";
    EXPECT_EQ(names(), (std::vector<std::string>{"notes.BAK", "notes.txt"})) << "no temporary left";
}

TEST_F(DiskFile, AFileWithASecondNameIsRewrittenInPlaceAfterItsBackup)
{
    writeFileBytes(path("a.txt"), "old text\n");
    ASSERT_EQ(chmod(path("a.txt").c_str(), 0604), 0);
    fs::create_hard_link(path("a.txt"), path("b.txt"));
    // Replacing a.txt by renaming a new file over it would give it another inode and leave b.txt
    // with the old text. The same inode and a link count of 2 show that the file itself was
    // rewritten.
    ino_t inode = status("a.txt").st_ino;

    FileIdentity written;
    ASSERT_EQ(fileSave(path("a.txt"), "new\n", withBackup, written), fileWritten);
    EXPECT_EQ(readFileBytes(path("a.txt")), "new\n");
    EXPECT_EQ(readFileBytes(path("b.txt")), "new\n") << "the link stays";
    EXPECT_EQ(status("a.txt").st_ino, inode);
    EXPECT_EQ(status("a.txt").st_nlink, 2u);
    EXPECT_EQ(readFileBytes(path("a.BAK")), "old text\n");
    EXPECT_EQ(status("a.BAK").st_mode & 0777, 0604u);
}

TEST_F(DiskFile, NothingPlantedBesideAFileRedirectsItsSave)
{
    writeFileBytes(path("victim"), "secret");
    ASSERT_EQ(chmod(path("victim").c_str(), 0600), 0);
    writeFileBytes(path("a.txt"), "old\n");
    // At the backup's name, and at the name a temporary had before it was random.
    fs::create_symlink(path("victim"), path("a.BAK"));
    fs::create_symlink(path("victim"), path("a.txt") + saveTemporaryMark);

    FileIdentity written;
    ASSERT_EQ(fileSave(path("a.txt"), "new\n", withBackup, written), fileWritten);
    EXPECT_EQ(readFileBytes(path("a.txt")), "new\n");
    EXPECT_EQ(readFileBytes(path("victim")), "secret");
    // Setting the backup's mode through the planted link would change the victim's mode even with
    // its text untouched.
    EXPECT_EQ(status("victim").st_mode & 0777, 0600u);
    EXPECT_TRUE(S_ISREG(status("a.txt").st_mode));
    EXPECT_TRUE(S_ISREG(status("a.BAK").st_mode)) << "the planted link is gone, not written through";
    EXPECT_EQ(readFileBytes(path("a.BAK")), "old\n");
    // The link was made with saveTemporaryMark but is looked up by its spelled-out name, so
    // changing the mark means changing this line too.
    EXPECT_TRUE(S_ISLNK(status("a.txt.VELMAR-SAVE").st_mode)) << "a leftover is left alone";
    // The four are victim, a.txt, a.BAK and the leftover link.
    EXPECT_EQ(names().size(), 4u) << "no temporary left";
}

TEST_F(DiskFile, ASaveInPiecesReplacesTheFileOnlyOnceFinished)
{
    const struct {
        const char *what;
        const char *name;   // the name saved
        const char *file;   // the file written
        bool secondName;    // the file has another name (rewritten in place)
        bool exists;
    } cases[] = {
        {"through a temporary", "a.txt", "a.txt", false, true},
        {"rewritten in place", "b.txt", "b.txt", true, true},
        {"through a link, to the file it names", "link.txt", "c.txt", false, true},
        {"a new file", "d.txt", "d.txt", false, false},
    };
    // The cases share one directory, so each has a file with its own first letter, and the
    // backup's name is built from that letter.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.exists)
            writeFileBytes(path(c.file), "old\n");
        if (c.secondName)
            fs::create_hard_link(path(c.file), path("other.txt"));
        if (std::string(c.name) != c.file)
            fs::create_symlink(path(c.file), path(c.name));
        // For the new file this is the zeroed struct's 0; the inode is compared only in the case
        // with a second name.
        ino_t inode = status(c.file).st_ino;
        FileSaving saving;
        fileSaveStart(path(c.name), withBackup, saving);
        // The middle piece is 200001 bytes, so the old text must still stand after a large amount
        // has been handed over, not just a few bytes.
        const std::string pieces[] = {"first\n", std::string(200000, 'x') + "\n", "last\n"};
        for (const std::string &piece : pieces) {
            fileSavePut(saving, piece.data(), piece.size());
            if (c.exists) {
                EXPECT_EQ(readFileBytes(path(c.file)), "old\n") << "the file stays whole until the end";
            }
        }
        FileIdentity written;
        ASSERT_EQ(fileSaveFinish(saving, written), fileWritten);
        EXPECT_EQ(readFileBytes(path(c.file)), pieces[0] + pieces[1] + pieces[2]);
        FileIdentity now;
        ASSERT_TRUE(fileIdentify(path(c.file), now));
        EXPECT_TRUE(fileUnchanged(written, now));
        if (c.exists) {
            // For link.txt the name comes from c.txt, giving c.BAK: the backup stands beside the
            // file written, not under the link's name.
            EXPECT_EQ(readFileBytes(path(std::string(c.file).substr(0, 1) + ".BAK")), "old\n");
        }
        if (c.secondName) {
            EXPECT_EQ(status(c.file).st_ino, inode);
        }
        // The mark is searched for anywhere in the name, since a temporary's name also has a
        // random part.
        for (const std::string &name : names())
            EXPECT_EQ(name.find(saveTemporaryMark), std::string::npos) << "no temporary left: " << name;
    }
}

TEST_F(DiskFile, NewFilesOfTheProgramAreMadeWhereNothingIsForTheirOwnerOnly)
{
    FileIdentity written;
    ASSERT_EQ(fileWriteNew(path("paste"), "x", written), fileWritten);
    EXPECT_EQ(status("paste").st_mode & 0777, 0600u);
    EXPECT_TRUE(written.known);
    EXPECT_EQ(fileWriteNew(path("paste"), "y", written), fileNameTaken);
    EXPECT_EQ(readFileBytes(path("paste")), "x");

    writeFileBytes(path("victim"), "secret");
    fs::create_symlink(path("victim"), path("link"));
    // A link counts as a taken name even though its target could be opened, so nothing is written
    // through it.
    EXPECT_EQ(fileWriteNew(path("link"), "y", written), fileNameTaken);
    EXPECT_EQ(readFileBytes(path("victim")), "secret");

    std::string unique = path("CP000001.XXXXXX.Bfr");
    // The 4 is the length of ".Bfr", the ending kept after the X's. The name made is handed back
    // in unique, which is why the next lines compare and read that string.
    ASSERT_EQ(fileWriteNewUnique(unique, 4, "z", written), fileWritten);
    EXPECT_NE(unique, path("CP000001.XXXXXX.Bfr"));
    EXPECT_EQ(unique.substr(unique.size() - 4), ".Bfr");
    EXPECT_EQ(readFileBytes(unique), "z");
}

TEST_F(DiskFile, ASaveMakesNothingThroughALinkThatLeadsNowhere)
{
    fs::create_symlink(path("nowhere"), path("dangling"));
    FileIdentity written;
    // The link's name exists but its target does not; the save fails and must not create the
    // target.
    EXPECT_EQ(fileSave(path("dangling"), "x", noBackup, written), fileNotCreated);
    EXPECT_FALSE(fs::exists(path("nowhere")));
    // A link to a file saves that file, and stays a link.
    writeFileBytes(path("real"), "old");
    fs::create_symlink(path("real"), path("named"));
    ASSERT_EQ(fileSave(path("named"), "new", withBackup, written), fileWritten);
    EXPECT_EQ(readFileBytes(path("real")), "new");
    EXPECT_TRUE(S_ISLNK(status("named").st_mode));
    EXPECT_EQ(readFileBytes(path("real.BAK")), "old");
}

TEST_F(DiskFile, TheIdentityTellsAChangedOrReplacedFile)
{
    writeFileBytes(path("f"), "one");
    FileIdentity read, now;
    ASSERT_TRUE(fileIdentify(path("f"), read));
    ASSERT_TRUE(fileIdentify(path("f"), now));
    EXPECT_TRUE(fileUnchanged(read, now));

    // Five bytes in place of three, so the two states differ in size as well as in time of
    // writing.
    writeFileBytes(path("f"), "three"); // the same file, written again
    ASSERT_TRUE(fileIdentify(path("f"), now));
    EXPECT_TRUE(fileSameFile(read, now));
    EXPECT_FALSE(fileUnchanged(read, now));

    writeFileBytes(path("g"), "one");
    // g is made while f still exists, so the two cannot share an inode. It holds the same "one"
    // that was first identified, so neither text nor size tells them apart.
    fs::rename(path("g"), path("f")); // another file in its place
    ASSERT_TRUE(fileIdentify(path("f"), now));
    EXPECT_FALSE(fileSameFile(read, now));
    EXPECT_FALSE(fileIdentify(path("missing"), now));
    EXPECT_FALSE(fileUnchanged(read, now));

    // A file of the program's own is the name itself, never a link's target.
    fs::create_symlink(path("f"), path("link"));
    EXPECT_TRUE(fileIdentify(path("link"), now));
    EXPECT_FALSE(fileIdentifyOwnFile(path("link"), now));
    EXPECT_TRUE(fileIdentifyOwnFile(path("f"), now));
    // A directory is refused as well, though its name is no link.
    EXPECT_FALSE(fileIdentifyOwnFile(dir, now));
}

} // namespace
