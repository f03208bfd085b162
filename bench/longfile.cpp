// longfile: the editor on files up to its line limit, in an 80 x 25 pseudo-terminal,
// against nano, vim and LC_ALL=C sort on the same file in the same run, at 1,000,
// 10,000 and 99,999 lines of 78 characters (each holding "mark" twice), so that the
// growth with the file shows. Every figure is processor time (the program's own,
// from /proc/PID/schedstat, so a pause or a wait for the disk is not counted) but
// the save's, which is the time the user waits: from the confirming key to the
// last byte of the answer.
//   open        start to the first screen (the end of the first burst)
//   memory      peak resident memory once the first screen is shown
//   saved KiB   resident memory once the save is answered (velmar, nano)
//   end, start  Ctrl+PgDn and Ctrl+PgUp (velmar's last and first lines; vim's G, gg),
//               the median of five presses
//   find        Find of a string no line holds, to the message (vim's "/")
//   replace     Find & Replace of every "mark", to the count (vim's ":%s")
//   save        the save of the file (nano's ^O)
//   sort        the block sort of the whole file, to the redrawn screen (sort(1) on
//               the same file, its whole run)
// The goals are taken at the largest size.
//   bench_longfile [path/to/velmar] [sizes... (default 1000 10000 99999)]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/support/ptyrun.h"

namespace {

// Processor time of a process so far, in milliseconds.
double cpuMs(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = 0;
    in >> ns;
    return static_cast<double>(ns) / 1e6;
}

struct Figures {
    bool ran = false;
    double open = 0, end = 0, start = 0, find = 0, replace = 0, save = 0, sort = 0;
    long peakKilobytes = 0;
    long savedKilobytes = 0;
};

// Sends the keys and returns the processor time the program spends on them: until
// `shown` has come (when given), then until it has been quiet for quietMs.
double timedKeys(PtyProgram &program, const std::string &keys, const std::string &shown, int quietMs)
{
    double before = cpuMs(program.pid);
    ptySend(program, keys);
    BenchClock::time_point when;
    std::string seen;
    if (!shown.empty() && !ptyWaitFor(program, shown, 30000, when, seen))
        return -1;
    ptyDrain(program, quietMs, when, &seen);
    return cpuMs(program.pid) - before;
}

// The keys, answered until the program is quiet.
void keys(PtyProgram &program, const std::string &keys, int quietMs = 150)
{
    BenchClock::time_point last;
    ptySend(program, keys);
    ptyDrain(program, quietMs, last);
}

// The save as the user waits for it: from the confirming key to the last byte.
double savedMs(PtyProgram &program, const std::string &ask)
{
    keys(program, ask, 200);
    BenchClock::time_point confirmed = BenchClock::now(), last = confirmed;
    ptySend(program, "\r");
    ptyDrain(program, 400, last);
    return std::chrono::duration<double, std::milli>(last - confirmed).count();
}

// Starts the program and waits for its first screen; false when it showed nothing.
bool startOn(PtyProgram &program, const std::vector<std::string> &argv, Figures &f)
{
    if (!ptyStart(program, argv))
        return false;
    BenchClock::time_point last;
    f.ran = ptyDrain(program, 300, last) > 0;
    f.open = cpuMs(program.pid);
    f.peakKilobytes = ptyPeakKilobytes(program);
    return f.ran;
}

const char ctrlPgDn[] = "\x1b[6;5~", ctrlPgUp[] = "\x1b[5;5~";

Figures measureVelmar(const std::string &velmar, const std::string &file, int lines)
{
    Figures f;
    PtyProgram program{};
    if (startOn(program, velmarCommand(velmar, file), f)) {
        // The median of five of each: a single press is a fraction of a millisecond.
        std::vector<double> ends, starts;
        for (int i = 0; i < 5; i++) {
            ends.push_back(timedKeys(program, ctrlPgDn, "", 40));
            starts.push_back(timedKeys(program, ctrlPgUp, "", 40));
        }
        std::sort(ends.begin(), ends.end());
        std::sort(starts.begin(), starts.end());
        f.end = ends[2];
        f.start = starts[2];
        f.save = savedMs(program, "\x1b[1;5P"); // Ctrl+F1, the file's own name proposed
        f.savedKilobytes = ptyResidentKilobytes(program);
        // F4, Enter on the history's empty first line, the string; the timed Enter.
        keys(program, "\x1bOS");
        keys(program, "\r");
        keys(program, "zqxjw");
        f.find = timedKeys(program, "\r", "String Not Found", 40);
        keys(program, "\x1b");
        // The whole file marked (F8 on the first line and on the last), Shift+F1.
        keys(program, "\x1b[19~");
        keys(program, ctrlPgDn);
        for (int i = 0; i < 20 && i < lines - 1; i++)
            keys(program, "\x1b[B", 40);
        keys(program, "\x1b[19~");
        f.sort = timedKeys(program, "\x1b[1;2P", "", 200);
        keys(program, ctrlPgUp);
        // F1 as bench_replace gives it; the count box's second is a pause, no work.
        for (const char *k : {"\x1bOP", "\r", "mark", "\r", "\r", "MARKER"})
            keys(program, k);
        f.replace = timedKeys(program, "\r", "Replaced", 40);
    }
    ptyStop(program);
    return f;
}

Figures measureVim(const std::string &file)
{
    Figures f;
    PtyProgram program{};
    if (programInstalled("vim") && startOn(program, vimCommand(file), f)) {
        f.end = timedKeys(program, "G", "", 40);
        f.start = timedKeys(program, "gg", "", 40);
        keys(program, "/zqxjw");
        f.find = timedKeys(program, "\r", "E486", 40);
        keys(program, ":%s/mark/MARKER/g");
        f.replace = timedKeys(program, "\r", "substitutions on", 40);
    }
    ptyStop(program);
    unlink((file.substr(0, file.rfind('/') + 1) + "." + file.substr(file.rfind('/') + 1) + ".swp").c_str());
    return f;
}

Figures measureNano(const std::string &file)
{
    Figures f;
    PtyProgram program{};
    if (programInstalled("nano") && startOn(program, nanoCommand(file), f)) {
        f.save = savedMs(program, "\x0f");
        f.savedKilobytes = ptyResidentKilobytes(program);
    }
    ptyStop(program);
    return f;
}

// The processor time of LC_ALL=C sort on the file, its whole run.
double sortMs(const std::string &file)
{
    pid_t pid = fork();
    if (pid == 0) {
        setenv("LC_ALL", "C", 1);
        execlp("sort", "sort", "-o", "/dev/null", file.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void printRow(const char *name, const Figures &f)
{
    if (!f.ran) {
        printf("  %-7s (not installed)\n", name);
        return;
    }
    auto figure = [](double v) {
        static char text[8][16];
        static int next = 0;
        char *t = text[next++ % 8];
        if (v <= 0)
            snprintf(t, 16, "%9s", "-");
        else
            snprintf(t, 16, "%9.2f", v);
        return t;
    };
    char saved[24] = "        -";
    if (f.savedKilobytes > 0)
        snprintf(saved, sizeof saved, "%9ld", f.savedKilobytes);
    printf("  %-7s %s %9ld %s %s %s %s %s %s %s\n", name, figure(f.open), f.peakKilobytes, figure(f.end),
           figure(f.start), figure(f.find), figure(f.replace), figure(f.save), saved, figure(f.sort));
}

} // namespace

int main(int argc, char **argv)
{
    std::string velmar = argc > 1 ? argv[1] : "out/velmar";
    std::vector<int> sizes;
    for (int i = 2; i < argc; i++)
        sizes.push_back(atoi(argv[i]));
    if (sizes.empty())
        sizes = {1000, 10000, 99999};
    std::string dir = makeBenchDirectory("longfile");
    if (dir.empty())
        return 1;
    printf("longfile: lines of 78 characters, 80 x 25; processor ms (save: ms waited), memory KiB\n");
    printf("  %-7s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n", "", "open", "peak KiB", "end", "start", "find", "replace",
           "save", "saved KiB", "sort");
    Figures v, vim, nano;
    double sorted = 0;
    for (int lines : sizes) {
        std::string file = writeMarkFile(dir + "/long" + std::to_string(lines) + ".txt", lines, "\n");
        nano = measureNano(file);
        vim = measureVim(file);
        sorted = sortMs(file);
        v = measureVelmar(velmar, file, lines); // last: its save and replace change the file
        printf("%d lines\n", lines);
        printRow("velmar", v);
        printRow("vim", vim);
        printRow("nano", nano);
        printf("  %-7s %s%9.2f\n", "sort(1)", std::string(9 * 10, ' ').c_str(), sorted);
    }
    // The goals, at the largest size.
    auto goal = [](const char *name, double mine, bool ran, double theirs, double limit, const char *unit) {
        if (!ran || mine <= 0 || theirs <= 0)
            printGoalNotMeasured(name, unit[0] == 'm' ? "<" : "<=", limit, unit);
        else
            printGoal(name, mine / theirs, "<=", limit, unit);
    };
    double fasterOpen = vim.ran && nano.ran ? std::min(vim.open, nano.open) : (vim.ran ? vim.open : nano.open);
    goal("open at the limit / faster of vim and nano", v.open, vim.ran || nano.ran, fasterOpen, 0.5, "x");
    goal("save at the limit / nano", v.save, nano.ran, nano.save, 1.0, "x");
    goal("find of a missing string at the limit / vim", v.find, vim.ran, vim.find, 0.5, "x");
    goal("replace of every occurrence at the limit / vim", v.replace, vim.ran, vim.replace, 0.5, "x");
    goal("sort of the whole file at the limit / LC_ALL=C sort", v.sort, sorted > 0, sorted, 2.0, "x");
    goal("peak memory at the limit / nano", static_cast<double>(v.peakKilobytes), nano.ran,
         static_cast<double>(nano.peakKilobytes), 1.0, "x");
    if (v.ran && v.end > 0 && v.start > 0) {
        printGoal("Ctrl+PgDn (the last lines) at the limit", v.end, "<", 1.0, "ms");
        printGoal("Ctrl+PgUp (the first lines) at the limit", v.start, "<", 1.0, "ms");
    } else {
        printGoalNotMeasured("Ctrl+PgDn (the last lines) at the limit", "<", 1.0, "ms");
        printGoalNotMeasured("Ctrl+PgUp (the first lines) at the limit", "<", 1.0, "ms");
    }
    removeBenchDirectory(dir);
    return 0;
}
