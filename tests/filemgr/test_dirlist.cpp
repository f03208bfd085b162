// Tests of the directory list: what is read for files and for subdirectories, the
// page count, the byte-order sort, and the build utility's list that agrees with it.
#include "editor/filemgr/dirlist.h"

#include <gtest/gtest.h>

#include "tests/support/scratchdir.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "shared/namelist.h"

namespace {

using Names = std::vector<std::string>;

// A fresh directory under /tmp that is the current directory during a test.
class DirListTest : public ::testing::Test {
protected:
    std::string root;
    DirectoryVisit visit;

    void SetUp() override
    {
        root = makeTestDirectory("velmar-dirlist");
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(enterDirectory(visit, root));
    }
    void TearDown() override
    {
        ASSERT_TRUE(leaveDirectory(visit));
        removeTestDirectory(root);
    }
    void makeFiles(const Names &names)
    {
        for (const std::string &name : names)
            std::ofstream(name) << "x";
    }
};

// The list in sorted order.
Names sortedNames()
{
    Names names;
    for (int i = 0; i < directoryList.listCount; i++)
        names.push_back(entryName(i));
    return names;
}

// Fills the list with `names` in this order (as if read) and sorts all of it.
void sortNames(const Names &names)
{
    directoryList.entryNames = names;
    directoryList.entries.clear();
    for (size_t i = 0; i < names.size(); i++)
        directoryList.entries.push_back(static_cast<int>(i));
    directoryList.listCount = static_cast<int>(names.size());
    if (!names.empty())
        sortEntries(0, directoryList.listCount - 1);
}

TEST_F(DirListTest, ReadsFilesOrDirectoriesSorted)
{
    makeFiles({"b.c", "A.B", "AB", "A-B", ".hidden", "Zeta", "zeta"});
    mkdir("sub", 0777);
    mkdir("Beta", 0777);
    mkdir(".git", 0777);
    symlink("b.c", "link.c");
    symlink("sub", "linkdir");

    readDirectory(findFilesAttribute, resetListPosition);
    EXPECT_EQ(sortedNames(), (Names{"A-B", "A.B", "AB", "Zeta", "b.c", "link.c", "zeta"}));
    EXPECT_EQ(directoryList.listCount, 7);
    EXPECT_EQ(directoryList.lastPage, 0);

    readDirectory(findDirectoriesAttribute, resetListPosition);
    EXPECT_EQ(sortedNames(), (Names{"..", "Beta", "linkdir", "sub"}));
    EXPECT_EQ(directoryList.entryNames.size(), 4u);
}

// The build utility's file list (the directory's files through namelist) is the
// file manager's list name for name, so that the index the editor gives names the
// file the build utility builds.
TEST_F(DirListTest, TheBuildUtilitysListIsTheFileManagers)
{
    makeFiles({"b.c", "A.B", "AB", "A-B", ".hidden", "Zeta", "zeta", "_x", "9", "\xe9t\xe9"});
    mkdir("sub", 0777);
    symlink("b.c", "link.c");
    for (int attribute : {findFilesAttribute, findDirectoriesAttribute}) {
        readDirectory(attribute, resetListPosition);
        EXPECT_EQ(sortedNameList(findNames(".", attribute)), sortedNames()) << attribute;
    }
    EXPECT_EQ(sortedNameList({"b", ".", "..", "A"}), (Names{"..", "A", "b"})) << "the directory itself is no entry";
}

TEST_F(DirListTest, EmptyListsAndNoParentInRoot)
{
    readDirectory(findFilesAttribute, resetListPosition);
    EXPECT_EQ(directoryList.listCount, 0);
    EXPECT_EQ(directoryList.lastPage, -1);

    ASSERT_EQ(chdir("/"), 0);
    readDirectory(findDirectoriesAttribute, resetListPosition);
    Names names = sortedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);
    EXPECT_GT(directoryList.listCount, 0);
}

TEST_F(DirListTest, PagesAndPositionReset)
{
    struct Case {
        int files;
        int lastPage;
    };
    const Case cases[] = {{1, 0}, {49, 0}, {50, 0}, {51, 1}, {100, 1}, {101, 2}, {600, 11}};
    int made = 0;
    for (const Case &c : cases) {
        for (; made < c.files; made++)
            makeFiles({"f" + std::to_string(1000 + made)});
        directoryList.listPage = 3;
        directoryList.listSelection = 7;
        readDirectory(findFilesAttribute, keepListPosition);
        EXPECT_EQ(directoryList.listCount, c.files);
        EXPECT_EQ(directoryList.lastPage, c.lastPage) << c.files;
        EXPECT_EQ(directoryList.listPage, 3); // kept without the reset
        EXPECT_EQ(directoryList.listSelection, 7);
    }
    readDirectory(findFilesAttribute, resetListPosition);
    EXPECT_EQ(directoryList.listPage, 0);
    EXPECT_EQ(directoryList.listSelection, 0);
    // More entries than the old 512 limit, names longer than 12 characters.
    makeFiles({"a very long file name.text"});
    readDirectory(findFilesAttribute, resetListPosition);
    EXPECT_EQ(directoryList.listCount, 601);
    EXPECT_EQ(entryName(0), "a very long file name.text");
}

TEST(DirListSort, ByteOrder)
{
    sortNames({"AB", "A.C", "A-B", "9", "..", "a", "\xe9t\xe9", "Z", "_x", "A", "A."});
    EXPECT_EQ(sortedNames(), (Names{"..", "9", "A", "A-B", "A.", "A.C", "AB", "Z", "_x", "a", "\xe9t\xe9"}));
    sortNames({"only"});
    EXPECT_EQ(sortedNames(), Names{"only"});
    sortNames({"b", "a"});
    EXPECT_EQ(sortedNames(), (Names{"a", "b"}));
}

TEST(DirListSort, AgreesWithUnsignedByteSortOnRandomNames)
{
    std::mt19937 random(12345);
    const char alphabet[] = "..-_09AZaz~\x80\xff";
    for (int round = 0; round < 20; round++) {
        Names names;
        int count = 1 + static_cast<int>(random() % 400);
        for (int n = 0; n < count; n++) {
            std::string name;
            int length = 1 + static_cast<int>(random() % 6);
            for (int k = 0; k < length; k++)
                name += alphabet[random() % (sizeof alphabet - 1)];
            names.push_back(name);
        }
        if (round % 5 == 0)
            std::sort(names.begin(), names.end()); // sorted input, with duplicates
        if (round % 5 == 1)
            std::sort(names.rbegin(), names.rend()); // reversed input
        Names expected = names;
        std::sort(expected.begin(), expected.end(), [](const std::string &a, const std::string &b) {
            return strcmp(a.c_str(), b.c_str()) < 0;
        });
        sortNames(names);
        ASSERT_EQ(sortedNames(), expected) << "round " << round;
        Names listed; // the build utility's list holds no "." (no search gives one)
        std::copy_if(expected.begin(), expected.end(), std::back_inserter(listed), [](const std::string &n) { return n != "."; });
        ASSERT_EQ(sortedNameList(names), listed) << "round " << round;
        // Every name is referenced exactly once.
        std::vector<int> seen = directoryList.entries;
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < count; i++)
            ASSERT_EQ(seen[static_cast<size_t>(i)], i);
    }
}

TEST(DirListSort, SortsAPartOnly)
{
    directoryList.entryNames = {"d", "c", "b", "a"};
    directoryList.entries = {0, 1, 2, 3};
    directoryList.listCount = 4;
    sortEntries(1, 2);
    EXPECT_EQ(sortedNames(), (Names{"d", "b", "c", "a"}));
}

} // namespace
