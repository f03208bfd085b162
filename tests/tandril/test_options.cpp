// Tests of the build utility's command line: the exact words of arguments 2 to 7,
// containment for the program name, the background word and the target, the
// selection number, and too few words.
#include "tandril/tandril.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Words = std::vector<std::string>;

// Parses the eleven words (the program name is put in front).
bool parse(const Words &words)
{
    // The pointers refer to the strings in words. Callers pass temporaries that are gone once the
    // call has returned, so whatever is read from buildOptions afterwards must not point into
    // them.
    std::vector<const char *> argv = {"tandril"};
    for (const std::string &word : words)
        argv.push_back(word.c_str());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

Words plainWords()
{
    // Only arguments 1, 2 and 10 carry a real value. The "x" words match nothing, so a test that
    // changes one word sees the effect of that word alone.
    return {"0", "SNGL", "x", "x", "x", "x", "x", "x", "x", "\\QUEUES\\BUILD", "x"};
}

// One word changed in the plain words.
Words with(int argument, const std::string &word)
{
    // Arguments count from 1 and the vector from 0, so with(8, "APP.EXE") replaces words[7]. The
    // index is not checked; the argument must lie between 1 and 11.
    Words words = plainWords();
    words[static_cast<size_t>(argument - 1)] = word;
    return words;
}

TEST(Options, FewerThanElevenWordsAreRefused)
{
    Words ten = plainWords();
    ten.pop_back();
    EXPECT_FALSE(parse(ten));
    EXPECT_FALSE(parse({}));
    EXPECT_TRUE(parse(plainWords()));
    // Words beyond the eleventh do not make the parse fail.
    Words twelve = plainWords();
    twelve.push_back("extra");
    EXPECT_TRUE(parse(twelve));
}

TEST(Options, WordsOfArgumentsTwoToSevenMatchExactly)
{
    struct Case {
        int argument;
        const char *word;
        BuildMode mode;
        bool debug, packed;
        int link;
        bool listing, toFiles, prt, trap;
    };
    // A word that does not match is no error but leaves the default: "GROUP" gives a single build
    // and "link" no linking. Position counts too, since TRP as argument 6 and PRT as argument 7
    // set nothing.
    const Case cases[] = {
        {2, "SNGL", singleBuild, false, false, linkNone, false, false, false, false},
        {2, "GRP", groupBuild, false, false, linkNone, false, false, false, false},
        {2, "LNK", linkOnlyBuild, false, false, linkNone, false, false, false, false},
        {2, "grp", singleBuild, false, false, linkNone, false, false, false, false},
        {2, "GROUP", singleBuild, false, false, linkNone, false, false, false, false},
        {3, "CV", singleBuild, true, false, linkNone, false, false, false, false},
        {3, "EP", singleBuild, false, true, linkNone, false, false, false, false},
        {3, "CVX", singleBuild, false, false, linkNone, false, false, false, false},
        {4, "LINK", singleBuild, false, false, linkFull, false, false, false, false},
        {4, "ILINK", singleBuild, false, false, linkIncremental, false, false, false, false},
        {4, "LINKILINK", singleBuild, false, false, linkBoth, false, false, false, false},
        {4, "link", singleBuild, false, false, linkNone, false, false, false, false},
        {5, "LST", singleBuild, false, false, linkNone, true, false, false, false},
        {5, "LSTSUP", singleBuild, false, false, linkNone, true, true, false, false},
        {5, "lst", singleBuild, false, false, linkNone, false, false, false, false},
        {6, "PRT", singleBuild, false, false, linkNone, false, false, true, false},
        {6, "TRP", singleBuild, false, false, linkNone, false, false, false, false},
        {7, "TRP", singleBuild, false, false, linkNone, false, false, false, true},
        {7, "PRT", singleBuild, false, false, linkNone, false, false, false, false},
    };
    for (const Case &c : cases) {
        // The rows share one global result, so each parse must also clear what the row before it
        // set: "grp" comes after "LNK" and still has to give singleBuild.
        ASSERT_TRUE(parse(with(c.argument, c.word)));
        const BuildOptions &o = buildOptions;
        SCOPED_TRACE(std::string("argument ") + std::to_string(c.argument) + " = " + c.word);
        EXPECT_EQ(o.buildMode, c.mode);
        EXPECT_EQ(o.debugInfo, c.debug);
        EXPECT_EQ(o.packedExe, c.packed);
        EXPECT_EQ(o.linkKind, c.link);
        EXPECT_EQ(o.listingWanted, c.listing);
        EXPECT_EQ(o.listingToFiles, c.toFiles);
        EXPECT_EQ(o.captureToPrt, c.prt);
        EXPECT_EQ(o.trapErrors, c.trap);
    }
}

// The program name by its extension alone: ".EXE" anywhere else in the word (a
// directory "x.exe/", a longer name) names no program.
TEST(Options, ProgramNameByItsExtension)
{
    struct Case {
        const char *word;
        bool named;
    };
    const Case cases[] = {
        {"APP.EXE", true}, {"app.exe", true}, {"My App.Exe", true}, {"bin.d/app.exe", true},
        {"APP.EXE.OLD", false}, {"x.exe/app", false}, {"APP.EXEC", false}, {".exe", false},
        {"APP.COM", false}, {"APPEXE", false}, {"x", false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(parse(with(8, c.word)));
        EXPECT_EQ(buildOptions.exeNamed, c.named) << c.word;
        // The name is kept as typed, with its case and directory, and is empty when the word names
        // no program.
        EXPECT_EQ(buildOptions.exeName, c.named ? c.word : "") << c.word;
    }
}

TEST(Options, BackgroundByContainment)
{
    struct Case {
        const char *word;
        bool background;
    };
    // The search respects case, so "back" does not count, while "xBACKx" does.
    const Case cases[] = {{"BACK", true}, {"BACKGROUND", true}, {"xBACKx", true}, {"back", false}, {"FORE", false}};
    for (const Case &c : cases) {
        ASSERT_TRUE(parse(with(9, c.word)));
        EXPECT_EQ(buildOptions.background, c.background) << c.word;
    }
}

TEST(Options, TargetByContainmentInOrder)
{
    struct Case {
        const char *word;
        int target;
    };
    // The order matters where a word holds several targets: DOS comes before OS2MT, OS2MT before
    // OS2, and OS2 before WIN. "OS2MTWIN" contains "OS2" as well, so testing that first would lose
    // the MT target. A word without a match, even an empty one, gives OS2.
    const Case cases[] = {
        {"DOS", targetDos},      {"OS2MT", targetOs2Mt}, {"OS2", targetOs2},   {"WIN", targetWin},
        {"MSDOS5", targetDos},   {"DOSOS2MT", targetDos}, {"WINOS2", targetOs2}, {"OS2MTWIN", targetOs2Mt},
        {"x", targetOs2},        {"dos", targetOs2},      {"", targetOs2},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(parse(with(11, c.word)));
        EXPECT_EQ(buildOptions.target, c.target) << c.word;
    }
}

TEST(Options, SelectionNumberAndQueueName)
{
    struct Case {
        const char *word;
        int index;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit: "7x" gives 7 and "x7" gives 0. Numbers too large for an int are held at its limits.
    // The lowest is written as a subtraction because 2147483648 itself does not fit an int.
    const Case cases[] = {{"3", 3}, {"  12", 12}, {"+4", 4}, {"-2", -2}, {"7x", 7}, {"x7", 0}, {"", 0},
                          {"99999999999999999999", 2147483647}, {"-99999999999999999999", -2147483647 - 1}};
    for (const Case &c : cases) {
        ASSERT_TRUE(parse(with(1, c.word)));
        // The brackets make leading blanks and the empty word visible in a failure message.
        EXPECT_EQ(buildOptions.selectionIndex, c.index) << "[" << c.word << "]";
    }
    ASSERT_TRUE(parse(plainWords()));
    EXPECT_EQ(buildOptions.queueName, "\\QUEUES\\BUILD");
}

} // namespace
