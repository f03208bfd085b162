// builds: what tandril adds to running the tools, measured against make running the
// same tools. A source directory of N C files (50 and 500) is built by tandril in group
// mode and by make from a makefile with one rule per file ("CL -FoF0001 F0001.C"), the
// compiler being a copy of /bin/true, with its directory first or last on PATH (after
// the directories of the PATH this runs with). Each build runs several times, make and
// tandril in turn; the medians are compared. Then a one-file build through buildq
// against tandril alone shows how soon the queue owner ends after the build.
// Goals: tandril within 1.10 x make in all four cases; buildq ends less than 5 ms after
// tandril alone would.
//   bench_builds [directory of tandril and buildq (default out)] [runs (default 9)]
#include "bench/support/ptyrun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// Runs argv (searched on PATH when it has no "/") in the current directory with its
// output discarded; the wall-clock milliseconds, or -1 when it failed.
double timedRun(const std::vector<std::string> &words)
{
    std::vector<char *> argv;
    for (const std::string &word : words)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Clock::time_point start = Clock::now();
    pid_t child = 0;
    int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Sets a directory's times an hour back: the sources and tools of a real tree have not
// changed in the moments before a build.
void settle(const std::string &path)
{
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

bool copyFile(const std::string &from, const std::string &to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    out.close();
    return in && out && chmod(to.c_str(), 0755) == 0;
}

// The source directory of `files` C files, the makefile beside it and the tools.
bool makeTree(const std::string &root, int files)
{
    std::string source = root + "/src";
    std::string tools = root + "/tools";
    if (mkdir(source.c_str(), 0755) != 0 || mkdir(tools.c_str(), 0755) != 0)
        return false;
    std::ofstream makefile(root + "/Makefile");
    std::string all = "all:";
    std::string rules;
    for (int i = 1; i <= files; i++) {
        char base[16];
        snprintf(base, sizeof base, "F%04d", i);
        std::ofstream(source + "/" + base + ".C") << "int main(void) { return 0; }\n";
        all += std::string(" ") + base;
        rules += std::string(base) + ":\n\tCL -Fo" + base + " " + base + ".C\n";
    }
    makefile << all << "\n" << rules;
    makefile.close();
    if (!makefile || !copyFile("/bin/true", tools + "/CL"))
        return false;
    settle(source);
    settle(tools);
    return true;
}

const std::vector<std::string> groupWords = {"0", "GRP", "x", "x", "x", "x", "x", "x", "x", "\\BENCH\\NONE", "OS2"};

// `program` with the words, queue word `queue` (when not empty) in place of the tenth.
std::vector<std::string> buildCommand(const std::string &program, const std::string &queue)
{
    std::vector<std::string> command = {program};
    command.insert(command.end(), groupWords.begin(), groupWords.end());
    if (!queue.empty())
        command[10] = queue;
    return command;
}

// The medians of `runs` runs of each command, run in turn.
std::vector<double> medians(const std::vector<std::vector<std::string>> &commands, int runs)
{
    std::vector<std::vector<double>> times(commands.size());
    for (int i = 0; i < runs; i++) {
        for (size_t c = 0; c < commands.size(); c++)
            times[c].push_back(timedRun(commands[c]));
    }
    std::vector<double> result;
    for (const std::vector<double> &series : times) {
        if (*std::min_element(series.begin(), series.end()) < 0)
            return {};
        result.push_back(median(series));
    }
    return result;
}

// The four comparisons with make: true when each met its goal.
bool compareWithMake(const std::string &programs, const std::string &path, int runs)
{
    bool allMet = true;
    for (int files : {50, 500}) {
        char dir[] = "/tmp/tandril-bench-builds-XXXXXX";
        if (mkdtemp(dir) == nullptr || !makeTree(dir, files) || chdir((std::string(dir) + "/src").c_str()) != 0)
            return false;
        std::string root = dir;
        for (bool toolsFirst : {true, false}) {
            std::string tools = root + "/tools";
            setenv("PATH", (toolsFirst ? tools + ":" + path : path + ":" + tools).c_str(), 1);
            std::vector<double> m = medians({{"make", "-s", "-r", "-R", "-f", root + "/Makefile"},
                                             buildCommand(programs + "/tandril", "")}, runs);
            if (m.empty()) {
                fprintf(stderr, "builds: a build failed\n");
                return false;
            }
            const char *place = toolsFirst ? "first" : "last";
            printf("builds: %3d files, tools %-5s on PATH: make %7.1f ms, tandril %7.1f ms\n", files, place, m[0],
                   m[1]);
            char goal[64];
            snprintf(goal, sizeof goal, "tandril / make, %d files, tools %s", files, place);
            allMet = printGoal(goal, m[1] / m[0], "<=", 1.10, "x") && allMet;
        }
        setenv("PATH", path.c_str(), 1);
        std::string cleanup = "rm -rf " + root;
        if (chdir("/") != 0 || system(cleanup.c_str()) != 0)
            return false;
    }
    return allMet;
}

// A one-file build by tandril alone and through buildq: true when buildq met its goal.
bool ownerEnd(const std::string &programs, const std::string &path, int runs)
{
    char dir[] = "/tmp/tandril-bench-owner-XXXXXX";
    if (mkdtemp(dir) == nullptr || !makeTree(dir, 1) || chdir((std::string(dir) + "/src").c_str()) != 0)
        return false;
    setenv("PATH", (std::string(dir) + "/tools:" + path).c_str(), 1);
    std::string queue = "\\BENCH\\OWNER" + std::to_string(getpid());
    std::vector<double> m = medians({buildCommand(programs + "/tandril", ""), buildCommand(programs + "/buildq", queue)},
                                    runs * 3);
    setenv("PATH", path.c_str(), 1);
    std::string cleanup = std::string("rm -rf ") + dir;
    if (chdir("/") != 0 || system(cleanup.c_str()) != 0 || m.empty())
        return false;
    printf("builds: one file: tandril %.1f ms, through buildq %.1f ms\n", m[0], m[1]);
    return printGoal("buildq's end after tandril's", m[1] - m[0], "<", 5.0, "ms");
}

} // namespace

int main(int argc, char **argv)
{
    std::string programs = argc > 1 ? argv[1] : "out";
    int runs = argc > 2 ? atoi(argv[2]) : 9;
    char *resolved = realpath(programs.c_str(), nullptr);
    if (resolved == nullptr || runs < 1) {
        fprintf(stderr, "builds: no programs in %s\n", programs.c_str());
        return 1;
    }
    programs = resolved;
    free(resolved);
    // The make that runs this must not hand its own jobs and flags on.
    unsetenv("MAKEFLAGS");
    unsetenv("MFLAGS");
    unsetenv("MAKELEVEL");
    const std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "/usr/bin:/bin";
    char saved[4096];
    if (getcwd(saved, sizeof saved) == nullptr)
        return 1;
    bool allMet = compareWithMake(programs, path, runs);
    allMet = ownerEnd(programs, path, runs) && allMet;
    if (chdir(saved) != 0)
        return 1;
    printf("builds: %s\n", allMet ? "every goal met" : "NOT every goal met");
    return 0;
}
