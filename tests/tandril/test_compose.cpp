// Tests of the tool command lines: every row of the compile table, the source kinds,
// names that need quoting or keep their own case, the make line and the link lines.
#include "tandril/compile.h"
#include "tandril/tandril.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Words = std::vector<std::string>;

// Options from the eleven words, with an environment where every language's switches
// are "SW", BUILD unset and ILINK at its default.
void setUp(const Words &words)
{
    // The program name takes slot 0, so the first entry of words becomes argument 1 and the
    // eleventh argument 11.
    std::vector<const char *> argv = {"tandril"};
    for (const std::string &word : words)
        argv.push_back(word.c_str());
    // A fatal assertion returns from this helper only, not from the calling test, and it needs a
    // function that returns void.
    ASSERT_TRUE(parseOptions(static_cast<int>(argv.size()), argv.data()));
    // The options and this environment are global, so both are set afresh here to keep one case
    // from leaking into the next. A test that wants its own switches or build directory has to set
    // them after this call.
    buildEnvironment = BuildEnvironment {};
    buildEnvironment.errorFileName = nullptr;
    buildEnvironment.ilinkOptions = "/PadC:256 /PadD:128";
    for (const char *&libraries : buildEnvironment.targetLibraries)
        libraries = "";
    // The loop variable is a reference to the pointer, so the assignment changes the array entry
    // itself.
    for (const char *&switches : buildEnvironment.languageSwitches)
        switches = "SW";
}

// The parameters become arguments 2 to 6 and 11; the other words are fixed, with APP.EXE as
// argument 8 and the queue name as argument 10. An "x" passed for debug, link, listing or prt
// leaves that choice off.
Words optionWords(const char *mode, const char *debug, const char *link, const char *listing,
                  const char *prt, const char *target)
{
    return {"0", mode, debug, link, listing, prt, "x", "APP.EXE", "x", "Q", target};
}

// The kind comes from the extension alone: a ".C" elsewhere in the name (".COM",
// ".CPP", "notes.common.txt") makes no C file.
TEST(Compose, SourceKindsByTheExtension)
{
    struct Case {
        const char *name;
        int kind;
    };
    // The last extension decides, in either case: "a.c.asm" is assembler and "x.c.txt" is nothing.
    // An extension needs a name in front of it, so ".c" yields -1, as does "C" without a dot.
    const Case cases[] = {
        {"HELLO.C", kindC},         {"hello.c", kindC},          {"a.b.c", kindC},
        {"A.ASM", kindAssembler},   {"a.c.asm", kindAssembler},  {"P.PAS", kindPascal},
        {"b.bas", kindBasic},       {"F.FOR", kindFortran},      {"x.for.c", kindC},
        {"X.CPP", -1},              {"PROG.COM", -1},            {"notes.common.txt", -1},
        {"x.c.txt", -1},            {"README.TXT", -1},          {"MAKEFILE", -1},
        {"C", -1},                  {".c", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sourceKind(c.name), c.kind) << c.name;
    // The base name ends at the first dot while the kind is read from the last one, so "a.b.c" is
    // a C file with the base "a".
    EXPECT_EQ(baseName("a.b.c"), "a");
    EXPECT_EQ(baseName("NOEXT"), "NOEXT");
}

// Make files by their extension alone, or by make's own names.
TEST(Compose, MakeFilesByTheExtensionOrMakesNames)
{
    struct Case {
        const char *name;
        bool makeFile;
    };
    // The extension is matched in either case, but make's own names must match letter for letter,
    // so "MAKEFILE" fails.
    const Case cases[] = {
        {"APP.MAK", true},       {"app.mak", true},       {"x.c.mak", true},
        {"build.mak.txt", false}, {"APP.MAKE", false},    {".mak", false},   {"MAK", false},
        {"Makefile", true},      {"makefile", true},      {"GNUmakefile", true},
        {"MAKEFILE", false},     {"Makefile.am", false},  {"Makefile.in", false}, {"my.Makefile", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isMakeFile(c.name), c.makeFile) << c.name;
}

// Every row of the compile table: listing choice x kind.
TEST(Compose, EveryRowOfTheCompileTable)
{
    struct Case {
        const char *listing; // argument 5
        const char *prt;     // argument 6
        const char *file;
        const char *program;
        const char *arguments;
    };
    // The texts are compared character by character, so the runs of two and three blanks count. C
    // and FORTRAN name the listing with -Fs, Pascal with -Fl. With LSTSUP the first two take -Zs
    // and name no object, while Pascal still sends its object to NUL. The assembler and BASIC take
    // one comma-separated list ended by a semicolon.
    const Case cases[] = {
        {"x", "x", "HELLO.C", "CL", "SW -FoHELLO HELLO.C"},
        {"x", "x", "HELLO.FOR", "FL", "SW -FoHELLO HELLO.FOR"},
        {"x", "x", "HELLO.PAS", "PL", "SW -FoHELLO HELLO.PAS"},
        {"x", "x", "HELLO.ASM", "Masm", "SW HELLO.ASM,HELLO;"},
        {"x", "x", "HELLO.BAS", "BC", "SW HELLO.BAS,HELLO;"},
        {"LST", "x", "HELLO.C", "CL", "SW -FoNUL   -FsLPT1 HELLO.C"},
        {"LST", "x", "HELLO.FOR", "FL", "SW -FoNUL   -FsLPT1 HELLO.FOR"},
        {"LST", "x", "HELLO.PAS", "PL", "SW -FoNUL  -FlLPT1 HELLO.PAS"},
        {"LST", "x", "HELLO.ASM", "Masm", "SW HELLO.ASM,NUL,LPT1,HELLO;"},
        {"LST", "x", "HELLO.BAS", "BC", "SW HELLO.BAS,NUL,LPT1,HELLO;"},
        {"LSTSUP", "x", "HELLO.C", "CL", "SW -Zs  -Sl132 -FsHELLO HELLO.C"},
        {"LSTSUP", "x", "HELLO.FOR", "FL", "SW -Zs  -Sl132 -FsHELLO HELLO.FOR"},
        {"LSTSUP", "x", "HELLO.PAS", "PL", "SW -FoNUL  -FlHELLO HELLO.PAS"},
        {"LSTSUP", "x", "HELLO.ASM", "Masm", "SW HELLO.ASM,NUL,HELLO,HELLO;"},
        {"LSTSUP", "x", "HELLO.BAS", "BC", "SW HELLO.BAS,NUL,HELLO,HELLO;"},
        // PRT always gives the plain form.
        {"LST", "PRT", "HELLO.C", "CL", "SW -FoHELLO HELLO.C"},
        {"LSTSUP", "PRT", "HELLO.ASM", "Masm", "SW HELLO.ASM,HELLO;"},
        {"LSTSUP", "PRT", "HELLO.PAS", "PL", "SW -FoHELLO HELLO.PAS"},
    };
    for (const Case &c : cases) {
        // composeCompile receives just the kind and the file, so the listing and PRT words reach
        // it through the global options and must be parsed anew for each row.
        setUp(optionWords("SNGL", "x", "x", c.listing, c.prt, "OS2"));
        ToolCommand command = composeCompile(sourceKind(c.file), c.file);
        EXPECT_EQ(command.program, c.program) << c.listing << " " << c.prt << " " << c.file;
        EXPECT_EQ(command.arguments, c.arguments) << c.listing << " " << c.prt << " " << c.file;
    }
}

TEST(Compose, PlainAndPrinterCCompile)
{
    setUp(optionWords("SNGL", "x", "x", "x", "x", "OS2"));
    buildEnvironment.languageSwitches[kindC] = "-AL";
    EXPECT_EQ(composeCompile(kindC, "HELLO.C").arguments, "-AL -FoHELLO HELLO.C");
    setUp(optionWords("SNGL", "x", "x", "LST", "x", "OS2"));
    // The second setUp put every language back to "SW", so the C switches have to be set again.
    buildEnvironment.languageSwitches[kindC] = "-AL";
    EXPECT_EQ(composeCompile(kindC, "HELLO.C").arguments, "-AL -FoNUL   -FsLPT1 HELLO.C");
    // Unset switches leave a blank in front.
    setUp(optionWords("SNGL", "x", "x", "x", "x", "OS2"));
    buildEnvironment.languageSwitches[kindC] = "";
    EXPECT_EQ(composeCompile(kindC, "HELLO.C").arguments, " -FoHELLO HELLO.C");
}

TEST(Compose, ObjectNamesGoIntoTheBuildDirectory)
{
    setUp(optionWords("SNGL", "x", "x", "x", "x", "OS2"));
    buildEnvironment.buildDirectorySet = true;
    // The path carries its closing slash, and the base name follows it directly: "/work/obj/" and
    // "HELLO" give "/work/obj/HELLO". The source keeps its plain name.
    buildEnvironment.buildDirectory = "/work/obj/";
    EXPECT_EQ(composeCompile(kindC, "HELLO.C").arguments, "SW -Fo/work/obj/HELLO HELLO.C");
    EXPECT_EQ(composeCompile(kindAssembler, "BOOT.ASM").arguments, "SW BOOT.ASM,/work/obj/BOOT;");
}

// The source is named by its own name (case, several dots); N stays for the object
// and listing names; every name reaches the tool as exactly one argument.
TEST(Compose, NamesArriveAsOneArgumentEach)
{
    struct Case {
        const char *listing;
        const char *file;
        Words argv; // after the program name, with switches "SW"
    };
    // The lists hold what the tool should see once quoting is undone. In the comma forms the whole
    // list is a single argument, so "two words.asm,two words;" must not break at its blanks.
    const Case cases[] = {
        {"x", "hello.c", {"SW", "-Fohello", "hello.c"}},
        {"x", "a.b.c", {"SW", "-Foa", "a.b.c"}},
        {"x", "x.y.c", {"SW", "-Fox", "x.y.c"}},
        {"x", "my file.c", {"SW", "-Fomy file", "my file.c"}},
        {"x", "tab\tname.pas", {"SW", "-Fotab\tname", "tab\tname.pas"}},
        {"x", "say \"hi\".c", {"SW", "-Fosay \"hi\"", "say \"hi\".c"}},
        {"x", "q\"uote.c", {"SW", "-Foq\"uote", "q\"uote.c"}},
        {"x", "back\\slash \".c", {"SW", "-Foback\\slash \"", "back\\slash \".c"}},
        {"x", "two words.asm", {"SW", "two words.asm,two words;"}},
        {"LSTSUP", "my file.c", {"SW", "-Zs", "-Sl132", "-Fsmy file", "my file.c"}},
        {"LSTSUP", "my prog.bas", {"SW", "my prog.bas,NUL,my prog,my prog;"}},
        {"LST", "my prog.asm", {"SW", "my prog.asm,NUL,LPT1,my prog;"}},
        {"LST", "my prog.pas", {"SW", "-FoNUL", "-FlLPT1", "my prog.pas"}},
    };
    for (const Case &c : cases) {
        setUp(optionWords("SNGL", "x", "x", c.listing, "x", "OS2"));
        ToolCommand command = composeCompile(sourceKind(c.file), c.file);
        Words expected = c.argv;
        expected.insert(expected.begin(), command.program);
        // Splitting the composed line again checks what arrives rather than how it is quoted, so
        // the quoting style may change as long as the words stay the same.
        EXPECT_EQ(procSplitCommandLine(command.program + " " + command.arguments), expected)
            << c.file << " as " << command.arguments;
    }
}

TEST(Compose, MakeLineQuotesItsFiveSwitchTexts)
{
    setUp(optionWords("SNGL", "x", "x", "x", "x", "OS2"));
    buildEnvironment.languageSwitches[kindC] = "-AL";
    buildEnvironment.languageSwitches[kindAssembler] = "/Zi /Mx";
    // Empty switches still send their word, here "pas_sw=" and "bas_sw=", so the count of words
    // does not depend on what is set.
    buildEnvironment.languageSwitches[kindPascal] = "";
    buildEnvironment.languageSwitches[kindBasic] = "";
    buildEnvironment.languageSwitches[kindFortran] = "-FPi";
    ToolCommand make = composeMake("PROJ.MAK");
    EXPECT_EQ(make.program, "Make");
    EXPECT_EQ(make.arguments, "\"c_sw=-AL\" \"asm_sw=/Zi /Mx\" \"pas_sw=\" \"bas_sw=\" \"for_sw=-FPi\" PROJ.MAK");
    EXPECT_EQ(procSplitCommandLine(make.arguments),
              (Words {"c_sw=-AL", "asm_sw=/Zi /Mx", "pas_sw=", "bas_sw=", "for_sw=-FPi", "PROJ.MAK"}));
    EXPECT_EQ(procSplitCommandLine(composeMake("my project.mak").arguments).back(), "my project.mak");
    // Backslashes and quotes in a value reach the make utility as they stand.
    const char *values[] = {"-I..\\", "-I\\inc\\ -I\\\\srv\\", "-DNAME=\"a b\"", "\\\"", "-Fo\\\\"};
    // A value ending in a backslash is the hard case: right before the closing quote, the
    // backslash could be read as escaping that quote, and the next words would run into the first.
    for (const char *value : values) {
        buildEnvironment.languageSwitches[kindC] = value;
        Words words = procSplitCommandLine(composeMake("PROJ.MAK").arguments);
        // Five switch words and the make file make six; stopping here on a mismatch keeps the
        // indexing below in range.
        ASSERT_EQ(words.size(), 6u) << value;
        EXPECT_EQ(words[0], std::string("c_sw=") + value);
        EXPECT_EQ(words[1], "asm_sw=/Zi /Mx") << value;
    }
}

TEST(Compose, LinkLines)
{
    struct Case {
        const char *debug;
        const char *link;
        const char *target;
        const char *program;
        const char *arguments;
    };
    // CV adds /CO, EP adds /E and "x" adds nothing; the target names the response file, so OS2MT
    // gives @OS2MT.Lnk. LINKILINK runs Link with /Inc and the pad options. ILINK passes such a
    // link line as one quoted text after /E, with a tab behind the pad options, and ends with the
    // state name.
    const Case cases[] = {
        // Incremental linking with the default ILINK options, OS2.
        {"CV", "LINKILINK", "OS2", "Link", "/Inc /PadC:256 /PadD:128 /CO @OS2.Lnk;"},
        {"CV", "ILINK", "OS2", "ILink", "/A /E \"link /Inc /PadC:256 /PadD:128\t/CO @OS2.Lnk;\" STATE"},
        {"x", "LINK", "DOS", "Link", "@DOS.Lnk;"},
        {"CV", "LINK", "OS2MT", "Link", "/CO @OS2MT.Lnk;"},
        {"EP", "LINK", "WIN", "Link", "/E @WIN.Lnk;"},
        {"EP", "LINKILINK", "DOS", "Link", "/Inc /PadC:256 /PadD:128 /E @DOS.Lnk;"},
        {"x", "ILINK", "WIN", "ILink", "/A /E \"link /Inc /PadC:256 /PadD:128\t@WIN.Lnk;\" STATE"},
        {"CV", "x", "OS2", "Link", "/CO @OS2.Lnk;"}, // link-only mode without a link word
    };
    for (const Case &c : cases) {
        setUp(optionWords("LNK", c.debug, c.link, "x", "x", c.target));
        ToolCommand link = composeLink("STATE");
        EXPECT_EQ(link.program, c.program) << c.debug << " " << c.link << " " << c.target;
        EXPECT_EQ(link.arguments, c.arguments) << c.debug << " " << c.link << " " << c.target;
    }
    setUp(optionWords("LNK", "CV", "ILINK", "x", "x", "OS2"));
    // The quoted link line holds blanks and a tab, and neither may split it: the word after /E is
    // the whole line.
    EXPECT_EQ(procSplitCommandLine(composeLink("STATE").arguments),
              (Words {"/A", "/E", "link /Inc /PadC:256 /PadD:128\t/CO @OS2.Lnk;", "STATE"}));
    EXPECT_EQ(procSplitCommandLine(composeLink("my state").arguments).back(), "my state");
}

} // namespace
