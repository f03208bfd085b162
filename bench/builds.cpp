// builds: what tandril adds to building, measured against make building the same
// sources in the same run.
//  - gcc: a 50-file C program compiled by tandril's group build (the CL adapter over
//    gcc, C_SW=-O2) and by make -j1 from a makefile with the same compiles
//    (gcc -c -o F.o -O2 F.c), then linked; goal: tandril within 1.05 x make.
//  - distcc: the same program from a Makefile, built by tandril's make step with
//    MAKEFLAGS=-j8 and by make -j8, both with CC="distcc gcc" against a distccd of
//    this benchmark's own on 127.0.0.1; goal: within 1.05 x.
//  - overhead: tandril's own work, with a compiler that does nothing (a copy of
//    /bin/true in TANDRIL_TOOLS and on make's PATH) at 50 and 500 files; goal: within
//    1.10 x make.
//  - buildq: a one-file build through buildq against tandril alone; goal: buildq ends
//    less than 5 ms later.
// Each build runs several times, make and tandril in turn, the objects removed before
// each; the medians are compared.
//   bench_builds [directory of tandril and buildq (default out)] [runs (default 7)]
#include "bench/support/ptyrun.h"

#include "platform/process.h"
#include "tests/support/localport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
using Command = std::vector<std::string>;

// Processor time (user and system) of the last timedRun, its descendants included.
double lastProcessorMs = 0;

// Runs argv (searched on PATH when it has no "/") in the current directory with its
// output discarded; the wall-clock milliseconds, or -1 when it failed.
double timedRun(const Command &words)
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
    struct rusage usage {};
    if (failed != 0 || wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    lastProcessorMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                      (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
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

bool run(const std::string &command)
{
    return system(command.c_str()) == 0;
}

// One build compared: the commands, and what runs untimed before each of them.
struct Contest {
    Command make;
    Command tandril;
    std::string clean; // a shell command
};

// The medians of `runs` runs of make and tandril, in turn (wall clock, then processor
// time); empty when a build failed.
std::vector<double> medians(const Contest &contest, int runs)
{
    std::vector<double> make;
    std::vector<double> tandril;
    std::vector<double> makeProcessor;
    std::vector<double> tandrilProcessor;
    for (int i = 0; i < runs; i++) {
        for (int side = 0; side < 2; side++) {
            if (!contest.clean.empty() && !run(contest.clean))
                return {};
            double ms = timedRun(side == 0 ? contest.make : contest.tandril);
            if (ms < 0)
                return {};
            (side == 0 ? make : tandril).push_back(ms);
            (side == 0 ? makeProcessor : tandrilProcessor).push_back(lastProcessorMs);
        }
    }
    return {median(make), median(tandril), median(makeProcessor), median(tandrilProcessor)};
}

// Compares and prints the goal line; false when a build failed or the goal is missed.
bool compare(const char *name, const Contest &contest, int runs, double limit)
{
    std::vector<double> m = medians(contest, runs);
    if (m.empty()) {
        printf("builds: %s: a build failed\n", name);
        return false;
    }
    printf("builds: %s: make %.1f ms, tandril %.1f ms (medians of %d; processor time %.1f ms and %.1f ms)\n",
           name, m[0], m[1], runs, m[2], m[3]);
    return printGoal(name, m[1] / m[0], "<=", limit, "x");
}

// `files` C files F0001.c ... in `source`, each a few functions for the compiler to
// work at, and main.c calling them.
bool writeProgram(const std::string &source, int files)
{
    std::string calls;
    for (int i = 1; i <= files; i++) {
        char base[16];
        snprintf(base, sizeof base, "F%04d", i);
        std::ofstream out(source + "/" + base + ".c");
        out << "#include <string.h>\n";
        for (int f = 0; f < 6; f++)
            out << "static unsigned long step" << f << "(unsigned long x)\n{\n    for (int i = 0; i < " << 10 + f
                << "; i++)\n        x = x * 6364136223846793005ul + " << f + i << "ul;\n    return x ^ (x >> 17);\n}\n";
        out << "unsigned long " << base << "(const char *text)\n{\n    unsigned long x = strlen(text);\n";
        for (int f = 0; f < 6; f++)
            out << "    x = step" << f << "(x);\n";
        out << "    return x;\n}\n";
        calls += std::string("    sum += ") + base + "(\"" + base + "\");\n";
        std::string declaration = std::string("unsigned long ") + base + "(const char *text);\n";
        calls = declaration + calls;
    }
    // Declarations first, then main with the calls.
    std::string declarations;
    std::string body;
    for (size_t start = 0; start < calls.size();) {
        size_t end = calls.find('\n', start);
        std::string line = calls.substr(start, end - start + 1);
        (line.rfind("unsigned long", 0) == 0 ? declarations : body) += line;
        start = end + 1;
    }
    std::ofstream(source + "/main.c") << "#include <stdio.h>\n"
                                      << declarations << "int main(void)\n{\n    unsigned long sum = 0;\n"
                                      << body << "    printf(\"%lu\\n\", sum);\n    return 0;\n}\n";
    return true;
}

// The list of object names of the program, for the makefile and the response file.
std::string objectList(int files)
{
    std::string objects;
    for (int i = 1; i <= files; i++) {
        char base[16];
        snprintf(base, sizeof base, "F%04d.o", i);
        objects += std::string(base) + " ";
    }
    return objects + "main.o";
}

// ---- gcc -------------------------------------------------------------------------------

// make -j1 from a makefile of explicit compiles against tandril's group build.
bool gccContest(const std::string &programs, int runs)
{
    std::string dir = makeBenchDirectory("gcc");
    std::string source = dir + "/src";
    mkdir(source.c_str(), 0755);
    const int files = 50;
    writeProgram(source, files);
    std::string objects = objectList(files);
    std::ofstream makefile(dir + "/plain.mk");
    makefile << "prog: " << objects << "\n\tgcc -o prog " << objects << "\n";
    for (int i = 1; i <= files; i++) {
        char base[16];
        snprintf(base, sizeof base, "F%04d", i);
        makefile << base << ".o: " << base << ".c\n\tgcc -c -o " << base << ".o -O2 " << base << ".c\n";
    }
    makefile << "main.o: main.c\n\tgcc -c -o main.o -O2 main.c\n";
    makefile.close();
    std::ofstream(source + "/OS2.Lnk") << objects << "\nprog\n";
    settle(source);
    if (chdir(source.c_str()) != 0)
        return false;
    // Sorted, the directory is F0001.c ..., OS2.Lnk, main.c: index 0 is the first source.
    setenv("CC", "gcc", 1);
    setenv("C_SW", "-O2", 1);
    Contest contest {{"make", "-s", "-r", "-R", "-j1", "-f", dir + "/plain.mk"},
                     {programs + "/tandril", "0", "GRP", "x", "LINK", "x", "x", "x", "x", "x", "\\BENCH\\NONE", "OS2"},
                     "rm -f *.o prog"};
    bool met = compare("tandril gcc / make -j1, 50 files", contest, runs, 1.05);
    unsetenv("C_SW");
    unsetenv("CC");
    if (chdir("/") != 0)
        return false;
    removeBenchDirectory(dir);
    return met;
}

// ---- distcc ----------------------------------------------------------------------------

// Starts a distccd on 127.0.0.1 for this benchmark; its process id (leading its own
// group), 0 when it did not start listening.
int startDistccd(const std::string &dir, int port)
{
    std::string logs = dir + "/distccd";
    mkdir(logs.c_str(), 0777);
    chmod(dir.c_str(), 0711); // distccd started as root works as nobody
    chmod(logs.c_str(), 0777);
    std::string log = logs + "/distccd.log";
    int daemon = procStart("distccd", "--daemon --no-detach --user nobody --allow 127.0.0.1 --listen 127.0.0.1 --port " +
                                          std::to_string(port) + " --jobs 8 --log-level warning --log-file " + log,
                           ChildSetup {-1, -1, true});
    if (daemon <= 0)
        return 0;
    for (int i = 0; i < 500; i++) {
        if (localPortListening(port))
            return daemon;
        usleep(10000);
    }
    kill(-daemon, SIGTERM);
    procWait(daemon);
    return 0;
}

// make -j8 against tandril's make step with MAKEFLAGS=-j8, both through distcc.
bool distccContest(const std::string &programs, int runs)
{
    if (!programInstalled("distcc") || !programInstalled("distccd")) {
        printf("builds: distcc is not installed (apt-get install distcc): its goal is not measured\n");
        return true;
    }
    std::string dir = makeBenchDirectory("distcc");
    std::string source = dir + "/src";
    mkdir(source.c_str(), 0755);
    mkdir((dir + "/state").c_str(), 0755);
    const int files = 50;
    writeProgram(source, files);
    std::string objects = objectList(files);
    std::ofstream(source + "/Makefile") << "prog: " << objects << "\n\t$(CC) -o prog " << objects << "\n"
                                        << "%.o: %.c\n\t$(CC) -c -o $@ -O2 $<\n";
    settle(source);
    int port = freeLocalPort();
    int daemon = port > 0 ? startDistccd(dir, port) : 0;
    if (daemon == 0 || chdir(source.c_str()) != 0) {
        printf("builds: distccd did not start\n");
        return false;
    }
    setenv("CC", "distcc gcc", 1);
    setenv("DISTCC_HOSTS", ("127.0.0.1:" + std::to_string(port) + "/8").c_str(), 1);
    setenv("DISTCC_DIR", (dir + "/state").c_str(), 1);
    setenv("DISTCC_FALLBACK", "0", 1);
    // Sorted, the directory is F0001.c ..., F0050.c, Makefile, main.c: index 50.
    Contest contest {{"make", "-s", "-r", "-j8", "-f", "Makefile"},
                     {programs + "/tandril", std::to_string(files), "SNGL", "x", "x", "x", "x", "x", "x", "x",
                      "\\BENCH\\NONE", "OS2"},
                     "rm -f *.o prog"};
    setenv("MAKEFLAGS", "-j8", 1); // for tandril's make; the make run directly has -j8 of its own
    bool met = compare("tandril distcc -j8 / make -j8, 50 files", contest, runs, 1.05);
    for (const char *variable : {"MAKEFLAGS", "CC", "DISTCC_HOSTS", "DISTCC_DIR", "DISTCC_FALLBACK"})
        unsetenv(variable);
    kill(-daemon, SIGTERM);
    procWait(daemon);
    if (chdir("/") != 0)
        return false;
    removeBenchDirectory(dir);
    return met;
}

// ---- tandril's own work ---------------------------------------------------------------

bool copyFile(const std::string &from, const std::string &to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    out.close();
    return in && out && chmod(to.c_str(), 0755) == 0;
}

// The source directory of `files` empty C files, the makefile beside it and the tools
// (a CL that does nothing).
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

const Command groupWords = {"0", "GRP", "x", "x", "x", "x", "x", "x", "x", "\\BENCH\\NONE", "OS2"};

// `program` with the group words, queue word `queue` (when not empty) in place of the tenth.
Command buildCommand(const std::string &program, const std::string &queue)
{
    Command command = {program};
    command.insert(command.end(), groupWords.begin(), groupWords.end());
    if (!queue.empty())
        command[10] = queue;
    return command;
}

bool overheadContests(const std::string &programs, const std::string &path, int runs)
{
    bool allMet = true;
    for (int files : {50, 500}) {
        std::string root = makeBenchDirectory("overhead");
        if (!makeTree(root, files) || chdir((root + "/src").c_str()) != 0)
            return false;
        setenv("PATH", (root + "/tools:" + path).c_str(), 1);
        setenv("TANDRIL_TOOLS", (root + "/tools").c_str(), 1);
        Contest contest {{"make", "-s", "-r", "-R", "-f", root + "/Makefile"}, buildCommand(programs + "/tandril", ""), ""};
        std::string name = "tandril / make, do-nothing CL, " + std::to_string(files) + " files";
        allMet = compare(name.c_str(), contest, runs, 1.10) && allMet;
        unsetenv("TANDRIL_TOOLS");
        setenv("PATH", path.c_str(), 1);
        if (chdir("/") != 0)
            return false;
        removeBenchDirectory(root);
    }
    return allMet;
}

// A one-file build by tandril alone and through buildq: true when buildq met its goal.
bool ownerEnd(const std::string &programs, int runs)
{
    std::string dir = makeBenchDirectory("owner");
    if (!makeTree(dir, 1) || chdir((dir + "/src").c_str()) != 0)
        return false;
    setenv("TANDRIL_TOOLS", (dir + "/tools").c_str(), 1);
    std::string queue = "\\BENCH\\OWNER" + std::to_string(getpid());
    Contest contest {buildCommand(programs + "/tandril", ""), buildCommand(programs + "/buildq", queue), ""};
    std::vector<double> m = medians(contest, runs * 3);
    unsetenv("TANDRIL_TOOLS");
    if (chdir("/") != 0 || m.empty())
        return false;
    removeBenchDirectory(dir);
    printf("builds: one file: tandril %.1f ms, through buildq %.1f ms\n", m[0], m[1]);
    return printGoal("buildq end after tandril's, 1 file", m[1] - m[0], "<=", 5.0, "ms");
}

} // namespace

int main(int argc, char **argv)
{
    std::string programs = argc > 1 ? argv[1] : "out";
    int runs = argc > 2 ? atoi(argv[2]) : 7;
    char *resolved = realpath(programs.c_str(), nullptr);
    if (resolved == nullptr || runs < 1) {
        fprintf(stderr, "builds: no programs in %s\n", programs.c_str());
        return 1;
    }
    programs = resolved;
    free(resolved);
    // The make that runs this must not hand its own jobs and flags on, and the user's
    // settings must not reach the builds.
    for (const char *variable : {"MAKEFLAGS", "MFLAGS", "MAKELEVEL", "TANDRIL_TOOLS", "BUILD", "BLDERR", "C_SW", "CC",
                                 "LIB", "CCACHE_DIR", "DISTCC_HOSTS"})
        unsetenv(variable);
    const std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "/usr/bin:/bin";
    char saved[4096];
    if (getcwd(saved, sizeof saved) == nullptr)
        return 1;
    bool allMet = true;
    if (programInstalled("gcc"))
        allMet = gccContest(programs, runs) && allMet;
    else
        printf("builds: gcc is not installed: its goal is not measured\n");
    allMet = distccContest(programs, runs) && allMet;
    allMet = overheadContests(programs, path, runs) && allMet;
    allMet = ownerEnd(programs, runs) && allMet;
    if (chdir(saved) != 0)
        return 1;
    printf("builds: %s\n", allMet ? "every goal met" : "NOT every goal met");
    return 0;
}
