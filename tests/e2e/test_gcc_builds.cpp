// Builds with this system's real tools through buildq and tandril: gcc (cc), GNU make,
// distcc against a distccd of the test's own on 127.0.0.1, and ccache. A three-file C
// program in each build mode, a compile error and its fix, a Makefile project, the
// same builds through distcc and ccache, and never this system's `link`.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/process.h"
#include "tests/support/localport.h"
#include "tests/support/scratchdir.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

bool haveCommand(const std::string &name)
{
    return system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// What one buildq run gave.
struct BuildRun {
    int exitCode;
    Lines messages;     // "code text"
    std::string output; // everything
};

class GccBuilds : public ::testing::Test {
protected:
    std::string root;
    std::string source;  // the project
    std::string system;  // first on PATH: a `link` that records any call
    Lines settings;      // NAME=value for the runs

    void SetUp() override
    {
        if (!haveCommand("gcc") || !haveCommand("make"))
            GTEST_SKIP() << "no gcc or make";
        root = makeTestDirectory("tandril-gcc");
        ASSERT_FALSE(root.empty());
        source = root + "/src";
        system = root + "/system";
        fs::create_directories(source);
        fs::create_directories(system);
        writeFileBytes(system + "/link", "#!/bin/sh\necho \"link $*\" >>" + root + "/link.log\nexit 1\n");
        fs::permissions(system + "/link", fs::perms::owner_all);
    }
    void TearDown() override
    {
        if (!root.empty()) {
            EXPECT_FALSE(fs::exists(root + "/link.log")) << "this system's link ran: " << readFileBytes(root + "/link.log");
            removeTestDirectory(root);
        }
    }
    void write(const std::string &name, const std::string &text) { writeFileBytes(source + "/" + name, text); }

    // The three-file program: main.c calls the other two; OS2.Lnk links them.
    void writeThreeFiles(const std::string &greeting)
    {
        write("main.c", "#include <stdio.h>\nconst char *greeting(void);\nint count(void);\n"
                        "int main(void)\n{\n    printf(\"%s %d\\n\", greeting(), count());\n    return 0;\n}\n");
        write("greet.c", "const char *greeting(void)\n{\n    return \"" + greeting + "\";\n}\n");
        write("count.c", "int count(void)\n{\n    return 3;\n}\n");
        write("OS2.Lnk", "main greet count\nhello\n");
    }

    // buildq with the words (the queue word is the test's own) in the project, standard
    // output and error collected.
    BuildRun buildq(Lines words, const std::string &switches = "")
    {
        static int counter = 0;
        words[9] = "\\GCCTEST\\Q" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        std::string line = "cd " + procQuoteForShell(source) +
                           " && env -u TANDRIL_TOOLS -u BUILD -u C_SW -u CC -u LIB -u MAKEFLAGS -u MFLAGS"
                           " -u MAKELEVEL -u CCACHE_DIR -u DISTCC_HOSTS " +
                           procQuoteForShell("PATH=" + system + ":" + std::string(getenv("PATH"))) + " " +
                           procQuoteForShell("BLDERR=" + root + "/build.err");
        for (const std::string &setting : settings)
            line += " " + procQuoteForShell(setting);
        line += " " + procQuoteForShell(std::string(VELMAR_BIN_DIR) + "/buildq") + " " + switches;
        for (const std::string &word : words)
            line += " " + procQuoteForShell(word);
        std::string outFile = root + "/run.out";
        int status = ::system((line + " </dev/null >" + procQuoteForShell(outFile) + " 2>&1").c_str());
        BuildRun run {WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, readFileBytes(outFile)};
        size_t start = 0;
        for (size_t end; (end = run.output.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string text = run.output.substr(start, end - start);
            if (text.size() >= 2 && text[0] >= '0' && text[0] <= '6' && text[1] == ' ')
                run.messages.push_back(text);
        }
        return run;
    }
    // The index of `name` in the sorted list of the project's plain files, as the
    // file manager shows it.
    int indexOf(const std::string &name)
    {
        Lines names;
        for (const fs::directory_entry &entry : fs::directory_iterator(source))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }
    // What a program of the project prints.
    std::string runProgram(const std::string &name)
    {
        std::string outFile = root + "/program.out";
        ::system(("cd " + procQuoteForShell(source) + " && ./" + name + " >" + procQuoteForShell(outFile) + " 2>&1").c_str());
        return readFileBytes(outFile);
    }
    static Lines words(const std::string &index, const std::string &mode, const std::string &link,
                       const std::string &trap = "TRP")
    {
        return {index, mode, "x", link, "x", "x", trap, "HELLO.EXE", "x", "", "OS2"};
    }
};

// Sorted, the project is OS2.Lnk, count.c, greet.c, main.c: index 1 is the first source.
TEST_F(GccBuilds, ThreeFilesInGroupSingleAndLinkOnlyModes)
{
    writeThreeFiles("hello from three files");
    BuildRun r = buildq(words("1", "GRP", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 count.c", "1 greet.c", "1 main.c", "3 LINK", "0 DONE"})) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(runProgram("hello"), "hello from three files 3\n");

    // One file changed and built alone, then linked with the others' objects.
    write("greet.c", "const char *greeting(void)\n{\n    return \"greeting changed\";\n}\n");
    r = buildq(words(std::to_string(indexOf("greet.c")), "SNGL", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 greet.c", "3 LINK", "0 DONE"})) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(runProgram("hello"), "greeting changed 3\n");

    // Link only: the objects as they are, no compile.
    fs::remove(source + "/hello");
    r = buildq(words("0", "LNK", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"3 LINK", "0 DONE"})) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(runProgram("hello"), "greeting changed 3\n");

    // A link that fails (an object missing) ends with 2.
    fs::remove(source + "/count.o");
    r = buildq(words("0", "LNK", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"3 LINK", "0 DONE"})) << r.output;
    EXPECT_EQ(r.exitCode, 2) << r.output;
}

// A compile error stops the group with ERROR and exit code 1, the build error file
// holds gcc's messages; once the fault is mended the same build ends DONE.
TEST_F(GccBuilds, ACompileErrorAndItsFix)
{
    writeThreeFiles("fixed");
    write("greet.c", "const char *greeting(void)\n{\n    return missing;\n}\n");
    BuildRun r = buildq(words("1", "GRP", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 count.c", "1 greet.c", "5 ERROR", "0 DONE"})) << r.output;
    EXPECT_EQ(r.exitCode, 1);
    std::string errors = readFileBytes(root + "/build.err");
    EXPECT_NE(errors.find("greet.c:3:12: error: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("missing"), std::string::npos) << errors;
    EXPECT_EQ(r.output.find("undeclared"), std::string::npos) << "captured, not shown";
    EXPECT_FALSE(fs::exists(source + "/hello"));

    write("greet.c", "const char *greeting(void)\n{\n    return \"fixed\";\n}\n");
    r = buildq(words("1", "GRP", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 count.c", "1 greet.c", "1 main.c", "3 LINK", "0 DONE"})) << r.output;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(fs::exists(root + "/build.err")) << "a clean compile removes it";
    EXPECT_EQ(runProgram("hello"), "fixed 3\n");

    // A warning is an error line too (warnings count as errors); without TRP the
    // verdict is gcc's exit status, and its messages are shown.
    write("count.c", "int count(void)\n{\n    int unused;\n    return 3;\n}\n");
    settings = {"C_SW=-Wall"};
    std::string index = std::to_string(indexOf("count.c"));
    r = buildq(words(index, "SNGL", "x"));
    EXPECT_EQ(r.messages, (Lines {"1 count.c", "5 ERROR", "0 DONE"})) << r.output;
    r = buildq(words(index, "SNGL", "x", "x"));
    EXPECT_EQ(r.messages, (Lines {"1 count.c", "0 DONE"})) << r.output;
    EXPECT_NE(r.output.find("count.c:3:9: warning: unused variable"), std::string::npos) << r.output;
}

// A Makefile is built by make (-f Makefile, the switch words as assignments); a broken
// one ends in ERROR. MAKEFLAGS reaches make.
TEST_F(GccBuilds, AMakefileProject)
{
    writeThreeFiles("made by make");
    write("Makefile", "hello: main.o greet.o count.o\n\t$(CC) -o $@ $^\n"
                      "%.o: %.c\n\t$(CC) $(c_sw) -c -o $@ $<\n"
                      "flags:\n\t@echo \"flags:$(MAKEFLAGS)\"\n");
    settings = {"C_SW=-O2"};
    BuildRun r = buildq(words("0", "SNGL", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 Makefile", "0 DONE"})) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("cc -O2 -c -o main.o main.c"), std::string::npos) << r.output;
    EXPECT_EQ(runProgram("hello"), "made by make 3\n");

    write("Makefile", "hello: main.o greet.o count.o\n\t$(CC) -o $@ $^ -lnosuchlibrary\n");
    fs::remove(source + "/hello");
    r = buildq(words("0", "SNGL", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 Makefile", "5 ERROR", "0 DONE"})) << r.output;
    EXPECT_EQ(r.exitCode, 1);

    write("Makefile", "flags:\n\t@echo \"flags:$(MAKEFLAGS)\"\n");
    settings = {"MAKEFLAGS=-j3"};
    r = buildq(words("0", "SNGL", "x"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("flags:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("j3"), std::string::npos) << r.output;
}

// The other languages where this system has their tools: FORTRAN by gfortran (linked
// with its runtime named in the response file), assembler by as, Pascal by fpc, whose
// messages the capture judges.
TEST_F(GccBuilds, OtherLanguagesWhereTheirCompilersAre)
{
    if (haveCommand("gfortran")) {
        write("hello.for", "      PROGRAM HELLO\n      PRINT *, 'HELLO FROM FORTRAN'\n      END\n");
        write("OS2.Lnk", "hello\nhello\n\ngfortran\n");
        BuildRun r = buildq(words(std::to_string(indexOf("hello.for")), "SNGL", "LINK"));
        EXPECT_EQ(r.messages, (Lines {"1 hello.for", "3 LINK", "0 DONE"})) << r.output;
        EXPECT_EQ(runProgram("hello"), " HELLO FROM FORTRAN\n");
        fs::remove(source + "/hello.for");
    }
    write("seven.asm", "    .globl seven\nseven:\n    movl $7, %eax\n    ret\n");
    write("main.c", "#include <stdio.h>\nint seven(void);\nint main(void) { printf(\"%d\\n\", seven()); return 0; }\n");
    write("OS2.Lnk", "main seven\nseven\n");
    BuildRun r = buildq(words(std::to_string(indexOf("main.c")), "GRP", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 main.c", "1 seven.asm", "3 LINK", "0 DONE"})) << r.output;
    EXPECT_EQ(runProgram("seven"), "7\n");
    if (haveCommand("fpc")) {
        write("bad.pas", "program bad;\nbegin\n  x := 1;\nend.\n");
        r = buildq(words(std::to_string(indexOf("bad.pas")), "SNGL", "x"));
        EXPECT_EQ(r.messages, (Lines {"1 bad.pas", "5 ERROR", "0 DONE"})) << r.output;
        EXPECT_NE(readFileBytes(root + "/build.err").find("bad.pas(3,3):Error: "), std::string::npos)
            << readFileBytes(root + "/build.err");
        write("bad.pas", "program bad;\nbegin\n  writeln(1);\nend.\n");
        r = buildq(words(std::to_string(indexOf("bad.pas")), "SNGL", "x"));
        EXPECT_EQ(r.messages, (Lines {"1 bad.pas", "0 DONE"})) << r.output;
        EXPECT_TRUE(fs::exists(source + "/bad.o"));
        for (const fs::directory_entry &entry : fs::directory_iterator(source))
            EXPECT_NE(entry.path().filename().string().rfind(".tandril-pl", 0), 0u) << "fpc's directory stays";
    }
}

// CC="distcc gcc" against a distccd of the test's own: every compile goes through it
// (its log shows each), and the verdicts are those of the build without it.
TEST_F(GccBuilds, ThroughDistcc)
{
    if (!haveCommand("distcc") || !haveCommand("distccd"))
        GTEST_SKIP() << "no distcc";
    int port = freeLocalPort();
    ASSERT_GT(port, 0);
    std::string logs = root + "/distccd";
    fs::create_directories(logs);
    // distccd started as root works as nobody: its log's directory is open to it.
    fs::permissions(root, fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(logs, fs::perms::all);
    std::string log = logs + "/distccd.log";
    int daemon = procStart("distccd", "--daemon --no-detach --user nobody --allow 127.0.0.1 --listen 127.0.0.1 --port " +
                                          std::to_string(port) + " --log-level info --log-file " + procQuoteArgument(log),
                           ChildSetup {-1, -1, true});
    ASSERT_GT(daemon, 0);
    for (int i = 0; i < 500 && !localPortListening(port); i++)
        usleep(10000);
    fs::create_directories(root + "/distcc-state");
    settings = {"CC=distcc gcc", "DISTCC_HOSTS=127.0.0.1:" + std::to_string(port), "DISTCC_DIR=" + root + "/distcc-state",
                "DISTCC_FALLBACK=0"};
    writeThreeFiles("through distcc");
    BuildRun r = buildq(words("1", "GRP", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 count.c", "1 greet.c", "1 main.c", "3 LINK", "0 DONE"})) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(runProgram("hello"), "through distcc 3\n");
    write("main.c", "int main(void) { return undefined_here; }\n");
    r = buildq(words("1", "GRP", "LINK"));
    EXPECT_EQ(r.messages, (Lines {"1 count.c", "1 greet.c", "1 main.c", "5 ERROR", "0 DONE"})) << r.output;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(readFileBytes(root + "/build.err").find("main.c:1:25: error: "), std::string::npos)
        << readFileBytes(root + "/build.err");

    kill(-daemon, SIGTERM);
    procWait(daemon);
    std::string logged = readFileBytes(log);
    for (const char *file : {"count.c", "greet.c", "main.c"}) {
        size_t ok = 0;
        for (size_t at = 0; (at = logged.find(std::string("COMPILE_OK exit:0 sig:0 core:0 ret:0"), at)) != std::string::npos; at++) {
            size_t lineEnd = logged.find('\n', at);
            if (logged.substr(at, lineEnd - at).find(file) != std::string::npos)
                ok++;
        }
        EXPECT_EQ(ok, std::string(file) == "main.c" ? 1u : 2u) << file << "\n" << logged;
    }
}

// CC="ccache gcc": the second build of the same sources is served from the cache.
TEST_F(GccBuilds, ThroughCcache)
{
    if (!haveCommand("ccache"))
        GTEST_SKIP() << "no ccache";
    std::string cache = root + "/ccache";
    settings = {"CC=ccache gcc", "CCACHE_DIR=" + cache};
    writeThreeFiles("through ccache");
    for (int round = 1; round <= 2; round++) {
        for (const char *object : {"count.o", "greet.o", "main.o", "hello"})
            fs::remove(source + "/" + object);
        BuildRun r = buildq(words("1", "GRP", "LINK"));
        EXPECT_EQ(r.messages, (Lines {"1 count.c", "1 greet.c", "1 main.c", "3 LINK", "0 DONE"})) << round << r.output;
        EXPECT_EQ(runProgram("hello"), "through ccache 3\n") << round;
    }
    std::string statsFile = root + "/stats";
    ::system(("CCACHE_DIR=" + procQuoteForShell(cache) + " ccache --print-stats >" + procQuoteForShell(statsFile)).c_str());
    std::string stats = readFileBytes(statsFile);
    EXPECT_NE(stats.find("direct_cache_hit\t3\n"), std::string::npos) << stats;
    EXPECT_NE(stats.find("cache_miss\t3\n"), std::string::npos) << stats;
}

} // namespace
