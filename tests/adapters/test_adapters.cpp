// Tests of the tool adapters: the compiler switches and the response file read and
// turned into this system's commands, and each adapter program run with a recording
// stand-in for the tool it runs (what reaches the tool, its exit code, --help).
#include "tools/adapters/compopts.h"
#include "tools/adapters/linkresp.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include "tests/support/scratchdir.h"

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Nothing is run here: the words of each row go through readCompileRequest, and compileCommand
// turns the request into the full argument list. The expected order is fixed: "-c" and "-o" with
// the object first, then the switches passed through, then the source.
TEST(CompileSwitches, TranslateToThisSystemsCompiler)
{
    struct Case {
        Words words;
        Words command; // after "cc"
        // The listing destination, or "" when the row asks for no listing.
        const char *listing;
    };
    // A device name such as LPT1 stays as it is, while "list/HELLO" gains ".LST". "HELLO.C" needs
    // "-x c" because gcc takes an upper-case .C for C++; "-x none" ends that setting after the
    // file.
    const Case cases[] = {
        {{"-FoHELLO", "hello.c"}, {"-c", "-o", "HELLO.o", "hello.c"}, ""},
        {{"-O2", "-Wall", "-Fo/obj/HELLO", "hello.c"}, {"-c", "-o", "/obj/HELLO.o", "-O2", "-Wall", "hello.c"}, ""},
        {{"-FoNUL", "-FsLPT1", "hello.c"}, {"-c", "-o", "/dev/null", "hello.c"}, "LPT1"},
        {{"-Zs", "-Sl132", "-Fslist/HELLO", "hello.c"}, {"-fsyntax-only", "hello.c"}, "list/HELLO.LST"},
        {{"-FoHELLO", "HELLO.C"}, {"-c", "-o", "HELLO.o", "-x", "c", "HELLO.C", "-x", "none"}, ""},
        {{"-FoA", "my file.c"}, {"-c", "-o", "A.o", "my file.c"}, ""},
        {{"hello.c"}, {"-c", "hello.c"}, ""},
    };
    for (const Case &c : cases) {
        CompileRequest request = readCompileRequest(c.words);
        Words expected = c.command;
        // The rows leave out the tool word, so it is put in front before the whole lists are
        // compared.
        expected.insert(expected.begin(), "cc");
        EXPECT_EQ(compileCommand({"cc"}, request, true), expected) << c.words.back();
        EXPECT_EQ(request.listing.empty() ? std::string() : listingDestination(request), c.listing) << c.words.back();
    }
    // Without forceC (FORTRAN) an upper-case name stays as it is.
    EXPECT_EQ(compileCommand({"gfortran"}, readCompileRequest({"-FoF", "F.FOR"}), false),
              (Words {"gfortran", "-c", "-o", "F.o", "F.FOR"}));
}

TEST(ResponseFile, FieldsInOrder)
{
    struct Case {
        const char *text;
        Words objects;
        const char *program;
        const char *map;
        Words libraries;
    };
    // The fields are objects, program, map and libraries, each ended by a comma or a line end. A
    // trailing "+" continues the object list on the next line, and ";" ends the whole request, so
    // "ignored" is not read. A map of NUL means no map.
    const Case cases[] = {
        {"main.obj util.obj\nhello\nNUL\nm\n", {"main.o", "util.o"}, "hello", "", {"-lm"}},
        {"main+util,app.exe,app.map,SLIBCE.LIB libx.a /opt/l/liby.so;", {"main.o", "util.o"}, "app", "app.map",
         {"-lSLIBCE", "libx.a", "/opt/l/liby.so"}},
        {"a.obj +\nb.obj +  \r\nc.o\r\nprog\r\n", {"a.o", "b.o", "c.o"}, "prog", "", {}},
        {"a /CO b;\nignored\n", {"a.o", "b.o"}, "a", "", {}},
        {"\"my main.obj\" other\n\n\nm gfortran\n", {"my main.o", "other.o"}, "my main", "", {"-lm", "-lgfortran"}},
        {"main,,map\n", {"main.o"}, "main", "map", {}},
    };
    for (const Case &c : cases) {
        LinkRequest request;
        readLinkFields(c.text, request);
        // An empty program field takes the name of the first object without its extension:
        // "main,,map" gives the object "main.o" and so the program "main".
        if (request.program.empty() && !request.objects.empty())
            request.program = withExtension(request.objects.front(), "");
        EXPECT_EQ(request.objects, c.objects) << c.text;
        EXPECT_EQ(request.program, c.program) << c.text;
        EXPECT_EQ(request.map, c.map) << c.text;
        EXPECT_EQ(request.libraries, c.libraries) << c.text;
    }
    // Options set flags or are dropped, but must not land among the objects, even when they come
    // before the first one.
    LinkRequest options;
    readLinkFields("/Inc /PadC:256 /CO main", options);
    EXPECT_TRUE(options.incremental);
    EXPECT_TRUE(options.debugInfo);
    EXPECT_EQ(options.objects, Words {"main.o"});
}

TEST(ResponseFile, LinkCommand)
{
    LinkRequest request;
    readLinkFields("main util\napp\napp\nm\n", request);
    request.debugInfo = true;
    // Both ";" and ":" separate library directories, and the empty pieces after "/lib/b" give no
    // "-L". The map field "app" gains ".map", and the libraries follow the objects, as a linker
    // searching archives in order needs.
    EXPECT_EQ(linkCommand({"distcc", "gcc"}, request, "/lib/a;/lib/b::"),
              (Words {"distcc", "gcc", "-g", "-o", "app", "main.o", "util.o", "-L/lib/a", "-L/lib/b", "-lm",
                      "-Wl,-Map=app.map"}));
    EXPECT_EQ(incrementalStateName(request), "app.ilk");
}

// Each adapter program with a stand-in for its tool that records its arguments.
class AdapterPrograms : public ::testing::Test {
protected:
    std::string root;
    DirectoryVisit visit;
    std::string recorder;

    // The test enters the scratch directory, so the adapters started later inherit it and relative
    // names such as OS2.Lnk are found there.
    void SetUp() override
    {
        root = makeTestDirectory("tandril-adapters");
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(enterDirectory(visit, root));
        recorder = root + "/bin/record";
        fs::create_directories(root + "/bin");
        // Records its name and arguments, one a line; fails with 3 when RECORD_FAIL is set.
        writeFileBytes(recorder, "#!/bin/sh\n{ echo \"${0##*/}\"; for a in \"$@\"; do echo \"[$a]\"; done; } >>" + root +
                                     "/recorded\n[ -n \"$RECORD_FAIL\" ] && exit 3\nexit 0\n");
        fs::permissions(recorder, fs::perms::owner_all);
        // The Make adapter looks for "make" on PATH. The script records the name it was called by,
        // so a run through this link begins with "make" instead of "record".
        fs::create_symlink(recorder, root + "/bin/make");
    }
    void TearDown() override
    {
        // The directory is left before it is removed, so the process does not stay in a deleted
        // one.
        ASSERT_TRUE(leaveDirectory(visit));
        removeTestDirectory(root);
    }
    // Runs an adapter of the build tree with `arguments` (a shell-quoted text) and the
    // settings; its exit code.
    int runAdapter(const std::string &adapter, const std::string &arguments, const std::string &settings = "",
                   const std::string &outFile = "/dev/null")
    {
        // PATH holds the scratch bin directory alone, so no real compiler can be picked up; the
        // recording script therefore gets by with shell built-ins. `settings` and `arguments` go
        // in unquoted: callers quote them, and "-u CC" can serve as an option of env.
        std::string command = "env " + settings + " PATH=" + procQuoteForShell(root + "/bin") + " " +
                              procQuoteForShell(std::string(VELMAR_BIN_DIR) + "/libexec/velmar/" + adapter) + " " +
                              arguments + " >" + procQuoteForShell(outFile) + " 2>&1";
        int status = system(command.c_str());
        // system() gives a wait status, not an exit code. The -1 for an abnormal end lies outside
        // 0 to 255, so it matches no expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The script appends to its record, so reading also removes it; each call then returns just
    // the runs since the last one. With no run the text is empty.
    std::string recorded()
    {
        std::string text = readFileBytes(root + "/recorded");
        fs::remove(root + "/recorded");
        return text;
    }
};

TEST_F(AdapterPrograms, EachRunsItsToolWithTheTranslatedLine)
{
    writeFileBytes(root + "/OS2.Lnk", "main util\napp\nNUL\nm\n");
    // CC holds two words in one quoted value. The adapter must split them, so "gcc-word" arrives
    // as the tool's first argument.
    const std::string cc = "CC=" + procQuoteForShell(recorder + " gcc-word");
    struct Case {
        const char *adapter;
        const char *arguments;
        std::string settings;
        const char *recorded;
        int exitCode;
    };
    // The backslash in "\\;" keeps the shell from ending the command at the semicolon. With
    // RECORD_FAIL the tool's own 3 must come back as the adapter's exit code. CVPack expects an
    // empty record because it starts no tool.
    const Case cases[] = {
        {"CL", "-O2 -FoHELLO hello.c", cc, "record\n[gcc-word]\n[-c]\n[-o]\n[HELLO.o]\n[-O2]\n[hello.c]\n", 0},
        {"CL", "-FoHELLO hello.c", cc + " RECORD_FAIL=1", "record\n[gcc-word]\n[-c]\n[-o]\n[HELLO.o]\n[hello.c]\n", 3},
        {"FL", "-FoF F.FOR", "FC=" + recorder, "record\n[-c]\n[-o]\n[F.o]\n[F.FOR]\n", 0},
        {"Link", "/CO /E @OS2.Lnk\\;", cc, "record\n[gcc-word]\n[-g]\n[-o]\n[app]\n[main.o]\n[util.o]\n[-lm]\n", 0},
        {"Link", "@OS2.Lnk\\;", cc + " LIB=/x/lib", "record\n[gcc-word]\n[-o]\n[app]\n[main.o]\n[util.o]\n[-L/x/lib]\n[-lm]\n", 0},
        {"ILink", "/A /E 'link /Inc /PadC:256 /PadD:128\t@OS2.Lnk;' app", cc,
         "record\n[gcc-word]\n[-o]\n[app]\n[main.o]\n[util.o]\n[-lm]\n", 0},
        {"Make", "'c_sw=-O2 -g' asm_sw= pas_sw= bas_sw= for_sw= Makefile", "",
         "make\n[c_sw=-O2 -g]\n[asm_sw=]\n[pas_sw=]\n[bas_sw=]\n[for_sw=]\n[-f]\n[Makefile]\n", 0},
        {"Masm", "-W 'HELLO.ASM,HELLO;'", "AS=" + recorder, "record\n[-W]\n[-o]\n[HELLO.o]\n[HELLO.ASM]\n", 0},
        {"Masm", "'my file.asm,obj/X,NUL,X;'", "AS=" + recorder, "record\n[-o]\n[obj/X.o]\n[my file.asm]\n", 0},
        {"Masm", "'A.ASM,NUL;'", "AS=" + recorder, "record\n[-o]\n[/dev/null]\n[A.ASM]\n", 0},
        {"CVPack", "/p APP.EXE", cc, "", 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(runAdapter(c.adapter, c.arguments, c.settings), c.exitCode) << c.adapter << " " << c.arguments;
        EXPECT_EQ(recorded(), c.recorded) << c.adapter << " " << c.arguments;
    }
}

TEST_F(AdapterPrograms, ListingsAndTheIncrementalState)
{
    // The source has to exist here, since the listing is made from its text while the recorder
    // only notes its arguments.
    writeFileBytes(root + "/hello.c", "int main(void)\n{\n}\n");
    EXPECT_EQ(runAdapter("CL", "-Zs -Sl132 -FsHELLO hello.c", "CC=" + recorder), 0);
    EXPECT_EQ(recorded(), "record\n[-fsyntax-only]\n[hello.c]\n");
    // Line numbers are right-aligned in six columns with two blanks after them, and a form feed
    // ends the listing.
    EXPECT_EQ(readFileBytes(root + "/HELLO.LST"), "hello.c\n\n     1  int main(void)\n     2  {\n     3  }\n\f");
    // The printer listing goes to LPT1.
    EXPECT_EQ(runAdapter("CL", "-FoNUL -FsLPT1 hello.c", "CC=" + recorder + " LPT1=" + root + "/printer"), 0);
    EXPECT_NE(readFileBytes(root + "/printer").find("     2  {\n"), std::string::npos);
    recorded();

    writeFileBytes(root + "/OS2.Lnk", "main\napp\n");
    EXPECT_EQ(runAdapter("Link", "/Inc /PadC:256 /PadD:128 @OS2.Lnk\\;", "CC=" + recorder), 0);
    EXPECT_TRUE(fs::exists(root + "/app.ilk"));
    // The state of the good link is removed first; otherwise the check after the failing link
    // would find the old file.
    fs::remove(root + "/app.ilk");
    EXPECT_EQ(runAdapter("Link", "/Inc @OS2.Lnk\\;", "CC=" + recorder + " RECORD_FAIL=1"), 3);
    EXPECT_FALSE(fs::exists(root + "/app.ilk")) << "a failed link leaves no state";
}

// A tool that is not there, or a response file that is not, ends with a message and
// an exit code that is not 0.
TEST_F(AdapterPrograms, MissingToolOrResponseFile)
{
    std::string out = root + "/out";
    EXPECT_EQ(runAdapter("CL", "-FoHELLO hello.c", "CC=no-such-cc", out), 127);
    EXPECT_EQ(readFileBytes(out), "no-such-cc: program not found\n");
    // With CC unset the adapter falls back to "cc", which the scratch PATH does not contain, so
    // the outcome is the same on a machine that has a compiler.
    EXPECT_EQ(runAdapter("CL", "-FoHELLO hello.c", "-u CC", out), 127) << "cc is looked for on PATH alone";
    EXPECT_EQ(readFileBytes(out), "cc: program not found\n");
    // CC names a working tool here, so the exit code 1 can come only from the unreadable response
    // file.
    EXPECT_EQ(runAdapter("Link", "@NONE.Lnk\\;", "CC=" + recorder, out), 1);
    EXPECT_EQ(readFileBytes(out), "Link: the response file NONE.Lnk cannot be read\n");
    // None of the three runs may have reached the recorder.
    EXPECT_EQ(recorded(), "");
}

TEST_F(AdapterPrograms, HelpSaysWhatEachMaps)
{
    struct Case {
        const char *adapter;
        // A fragment of the help text that must appear somewhere in it, line break included where
        // the text wraps.
        const char *says;
    };
    const Case cases[] = {
        {"CL", "-FoNAME        -c -o NAME.o"}, {"FL", "$FC (gfortran when unset)"},
        {"Link", "m is -lm"},                   {"ILink", "runs the quoted link command"},
        {"Make", "MAKEFILE       -f MAKEFILE"}, {"CVPack", "does\nnothing"},
        {"Masm", "CROSSREF       dropped"},      {"PL", "run by fpc (-Cn: no link)"},
    };
    std::string out = root + "/out";
    for (const Case &c : cases) {
        EXPECT_EQ(runAdapter(c.adapter, "--help", "CC=" + recorder, out), 0) << c.adapter;
        std::string help = readFileBytes(out);
        // rfind with position 0 can match only at the very start, so the help must open with the
        // usage line, with no message before it.
        EXPECT_EQ(help.rfind(std::string("usage: ") + c.adapter + " ", 0), 0u) << help;
        EXPECT_NE(help.find(c.says), std::string::npos) << help;
    }
    // One check after the loop is enough: the record accumulates, so a recorder started by any of
    // the help runs would still show here.
    EXPECT_EQ(recorded(), "");
}

} // namespace
