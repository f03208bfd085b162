// Recovery files: made new beside the file for its owner only, never through a link
// planted at their name nor over an older one (the next free name is taken), and
// the newest of them named at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "editor/core/pntrfunc.h"
#include "editor/core/recover.h"
#include "platform/files.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/scratchdir.h"

namespace fs = std::filesystem;

namespace {

struct RecoveryFiles : ::testing::Test {
    std::string dir;
    void SetUp() override
    {
        dir = makeTestDirectory("velmar-recover");
        ASSERT_FALSE(dir.empty());
        loadSession({"changed"});
        win->file->fileName = path("notes.txt");
    }
    void TearDown() override
    {
        resetSessionTable();
        removeTestDirectory(dir);
    }
    std::string path(const std::string &name) const { return dir + "/" + name; }
};

TEST_F(RecoveryFiles, AreMadeNewBesideOlderOnesAndLinksPlantedAtTheirNames)
{
    writeFileBytes(path("victim"), "secret");
    ASSERT_TRUE(fileSetModified(path("victim"), fileTimeNow() + 60)); // newer than any, yet no recovery file
    fs::create_symlink(path("victim"), path("notes.txt.SAV"));
    writeFileBytes(path("notes.txt.2.SAV"), "older");
    ASSERT_TRUE(fileSetModified(path("notes.txt.2.SAV"), fileTimeNow() - 60));

    std::string written = writeRecoveryFile(*win);
    EXPECT_EQ(written, path("notes.txt.3.SAV"));
    EXPECT_EQ(readFileBytes(written), "changed\n");
    struct stat s {};
    ASSERT_EQ(stat(written.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0600u);
    EXPECT_EQ(readFileBytes(path("victim")), "secret");
    EXPECT_EQ(readFileBytes(path("notes.txt.2.SAV")), "older");
    EXPECT_EQ(existingRecoveryFile(win->file->fileName), written) << "the newest is named";
}

} // namespace
