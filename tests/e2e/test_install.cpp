// make install and make uninstall into a scratch DESTDIR: the programs, the tool
// adapters, the help file and the manual pages land where a Linux program's do, the
// pages render, the installed editor finds its help without the build tree, the
// installed buildq starts the installed tandril, which builds with the installed
// adapters, and uninstall takes away exactly what install put there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/e2e/tmuxharness.h"

namespace {

const std::vector<std::string> installedFiles = {
    "bin/buildq",
    "bin/tandril",
    "bin/velmar",
    "libexec/velmar/CL",
    "libexec/velmar/CVPack",
    "libexec/velmar/FL",
    "libexec/velmar/ILink",
    "libexec/velmar/Link",
    "libexec/velmar/Make",
    "libexec/velmar/Masm",
    "libexec/velmar/PL",
    "share/man/man1/buildq.1",
    "share/man/man1/tandril.1",
    "share/man/man1/velmar.1",
    "share/velmar/Bas.Ini",
    "share/velmar/C.Ini",
    "share/velmar/CMake.Ini",
    "share/velmar/For.Ini",
    "share/velmar/Go.Ini",
    "share/velmar/Java.Ini",
    "share/velmar/Js.Ini",
    "share/velmar/Make.Ini",
    "share/velmar/Masm.Ini",
    "share/velmar/Pas.Ini",
    "share/velmar/Py.Ini",
    "share/velmar/Rust.Ini",
    "share/velmar/Sh.Ini",
    "share/velmar/Velmar.Hlp",
};

const std::vector<std::string> manualPages = {"velmar", "tandril", "buildq"};

// Runs a shell command line; its standard output and error, and its exit status.
std::string runCapture(const std::string &command, int &status)
{
    return runShellCapture(command + " 2>&1", status);
}

bool haveCommand(const std::string &name)
{
    return system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The regular files under root, as paths relative to it, sorted.
std::vector<std::string> filesUnder(const std::string &root)
{
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() || entry.is_symlink())
            files.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

struct Install : ::testing::Test {
    std::string destdir;
    std::string prefix;  // destdir + the PREFIX
    TmuxSession session{};

    void SetUp() override
    {
        destdir = makeTestDirectory("velmar-install");
        ASSERT_FALSE(destdir.empty());
        prefix = destdir + "/usr";
    }
    void TearDown() override
    {
        tmuxStop(session);
        removeTestDirectory(destdir);
    }

    // make TARGET of this checkout with the build tree of the tests; the make that
    // runs the tests passes nothing on to it.
    std::string make(const std::string &target, int &status)
    {
        std::string command = "env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C " +
                              procQuoteForShell(VELMAR_SOURCE_DIR) + " " + target +
                              " BUILD=" + procQuoteForShell(VELMAR_BIN_DIR) +
                              " DESTDIR=" + procQuoteForShell(destdir) + " PREFIX=/usr";
        return runCapture(command, status);
    }
};

TEST_F(Install, InstallsRunnableProgramsHelpAndManualsAndUninstallRemovesThem)
{
    int status = 0;
    std::string log = make("install", status);
    ASSERT_EQ(status, 0) << log;

    // Exactly the files of the list, nothing beside them; the programs executable.
    EXPECT_EQ(filesUnder(destdir), [] {
        std::vector<std::string> expected;
        for (const std::string &file : installedFiles)
            expected.push_back("usr/" + file);
        return expected;
    }()) << log;
    for (const char *program : {"bin/velmar", "bin/tandril", "bin/buildq", "libexec/velmar/CL"})
        EXPECT_EQ(access((prefix + "/" + program).c_str(), X_OK), 0) << program;

    // The manual pages: rendered by man when there is one, checked by groff for
    // warnings when there is groff, and always of the man macros' structure.
    for (const std::string &page : manualPages) {
        std::string path = prefix + "/share/man/man1/" + page + ".1";
        std::string source = readFileBytes(path);
        std::string upper = page;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        EXPECT_EQ(source.rfind(".TH " + upper + " 1 ", 0), 0u) << path;
        for (const char *heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT", "FILES",
                                    "EXIT STATUS", "EXAMPLES"})
            EXPECT_NE(source.find("\n.SH " + std::string(heading) + "\n"), std::string::npos)
                << path << ": " << heading;
        EXPECT_NE(source.find("\n" + page + " \\- "), std::string::npos) << path << ": the NAME line";
        if (haveCommand("groff")) {
            std::string warnings = runCapture("groff -man -Tutf8 -wall -z " + procQuoteForShell(path), status);
            EXPECT_EQ(status, 0) << path;
            EXPECT_EQ(warnings, "") << path;
        }
        if (haveCommand("man") && haveCommand("groff")) {
            std::string shown = runCapture("MANWIDTH=80 MANPAGER=cat PAGER=cat man -l " + procQuoteForShell(path), status);
            EXPECT_EQ(status, 0) << shown;
            EXPECT_NE(shown.find(upper + "(1)"), std::string::npos) << shown;
            EXPECT_NE(shown.find("EXIT STATUS"), std::string::npos) << shown;
            EXPECT_NE(shown.find("       " + page + " - "), std::string::npos) << shown;
        }
    }
    EXPECT_NE(readFileBytes(prefix + "/share/man/man1/velmar.1").find("Ctrl+H"), std::string::npos);

    // The installed programs run on their own.
    std::string version = runCapture(procQuoteForShell(prefix + "/bin/velmar") + " --version", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(version.find("Version 2.00"), std::string::npos) << version;
    // One word only: the installed buildq starts the tandril beside it, which ends
    // with 5 (too few words); without that tandril it could not give 5.
    std::string build = runCapture("PATH=/usr/bin:/bin " + procQuoteForShell(prefix + "/bin/buildq") + " 0", status);
    EXPECT_EQ(status, 5) << build;
    // The installed tandril finds the installed adapters (PREFIX/libexec/velmar/):
    // a C program compiled and linked by CL and Link over cc.
    if (haveCommand("cc")) {
        std::string project = destdir + "/project";
        std::filesystem::create_directories(project);
        writeFileBytes(project + "/hello.c", "#include <stdio.h>\nint main(void) { puts(\"installed build\"); return 0; }\n");
        writeFileBytes(project + "/OS2.Lnk", "hello\nhello\n");
        build = runCapture("cd " + procQuoteForShell(project) + " && env -u CC -u TANDRIL_TOOLS -u BUILD -u BLDERR -u C_SW -u LIB PATH=/usr/bin:/bin " +
                               procQuoteForShell(prefix + "/bin/buildq") + " 1 SNGL x LINK x x x x x '\\INSTALL\\Q" +
                               std::to_string(getpid()) + "' OS2 && ./hello",
                           status);
        EXPECT_EQ(status, 0) << build;
        EXPECT_NE(build.find("3 LINK\n0 DONE\ninstalled build\n"), std::string::npos) << build;
        std::filesystem::remove_all(project);
    }

    // The installed editor finds its help and its profiles in PREFIX/share/velmar/:
    // the editor directory is empty, neither the current directory nor PATH holds a
    // help file or a profile, and the build tree is nowhere on the way.
    std::string home = destdir + "/home";
    std::filesystem::create_directories(home + "/.config/velmar");
    std::string line = "int installed = f(" + std::string(130, '1') + ");\n";
    writeFileBytes(home + "/notes.c", line);
    ASSERT_TRUE(tmuxStart(session, procQuoteForShell(prefix + "/bin/velmar") + " notes.c -M",
                          {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config", "PATH=/usr/bin:/bin"}, home));
    ASSERT_TRUE(tmuxWaitFor(session, "installed", 8000)) << tmuxCapture(session);
    tmuxSendKeys(session, "C-h");
    ASSERT_TRUE(tmuxWaitFor(session, "Press Function Key for")) << tmuxCapture(session);
    tmuxSendKeys(session, "F1");
    EXPECT_TRUE(tmuxWaitFor(session, "Replaces a string by another")) << tmuxCapture(session);
    // Esc back to the question, Esc back to the file; then the C profile's margin of
    // 255: a character typed into the long line leaves it whole.
    int pid = tmuxProgramPid(session, "velmar");
    ASSERT_GT(pid, 0);
    for (const char *key : {"Escape", "Escape", "-l X", "C-F2"})
        ASSERT_TRUE(tmuxSendKeysRead(session, pid, key)) << key << "\n" << tmuxCapture(session);
    ASSERT_TRUE(tmuxWaitFor(session, "Enter Name to Save File Under:")) << tmuxCapture(session);
    tmuxSendKeys(session, "Enter");
    EXPECT_EQ(waitForFileBytes(home + "/notes.c", "X" + line.substr(1)), "X" + line.substr(1));
    tmuxStop(session);

    // Uninstall removes every installed file and the help's and adapters' own
    // directories, and leaves the directories that other programs share.
    log = make("uninstall", status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(filesUnder(prefix), std::vector<std::string>{});
    for (const std::string &file : installedFiles)
        EXPECT_FALSE(std::filesystem::exists(prefix + "/" + file)) << file;
    EXPECT_FALSE(std::filesystem::exists(prefix + "/share/velmar"));
    EXPECT_FALSE(std::filesystem::exists(prefix + "/libexec/velmar"));
    EXPECT_TRUE(std::filesystem::is_directory(prefix + "/bin"));
    EXPECT_TRUE(std::filesystem::is_directory(prefix + "/share/man/man1"));
}

} // namespace
