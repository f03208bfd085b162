// ptyrun: runs an editor in a pseudo-terminal for the benchmarks and reads what it
// sends, so that velmar, nano, vim and ne are measured the same way on the same file.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

using BenchClock = std::chrono::steady_clock;

struct PtyProgram {
    pid_t pid;   // 0 when it did not start
    int fd;      // the terminal side the program talks to
};

// Starts argv in a new rows x columns pseudo-terminal with TERM=xterm-256color and the
// extra environment settings ("NAME=value").
bool ptyStart(PtyProgram &program, const std::vector<std::string> &argv, int rows = 25, int columns = 80,
              const std::vector<std::string> &environment = {});
// Reads what the program sends until it has been quiet for quietMs (or limitMs in all);
// returns the byte count, appends the bytes to `out` when given and sets lastByte to
// the time of the last one.
long ptyDrain(PtyProgram &program, int quietMs, BenchClock::time_point &lastByte, std::string *out = nullptr,
              int limitMs = 10000);
// Reads until `text` has come (true, with `when` the time of the read that completed
// it) or limitMs have passed; what was read is appended to `seen`.
bool ptyWaitFor(PtyProgram &program, const std::string &text, int limitMs, BenchClock::time_point &when,
                std::string &seen);
void ptySend(PtyProgram &program, const std::string &keys);
// Sends the key `count` times, each answer read until the program has been quiet for
// 40 ms; returns the bytes it sent.
long ptyPress(PtyProgram &program, const std::string &key, int count);
// Peak resident memory of the running program in KiB.
long ptyPeakKilobytes(const PtyProgram &program);
// Resident memory of the running program now, in KiB.
long ptyResidentKilobytes(const PtyProgram &program);
// Ends the program (SIGKILL) and closes the terminal.
void ptyStop(PtyProgram &program);

// True when the program is found on PATH.
bool programInstalled(const char *program);
// A scratch directory for a benchmark's files; removed by removeBenchDirectory.
std::string makeBenchDirectory(const char *name);
void removeBenchDirectory(const std::string &directory);
// Writes the benchmarks' file: `lines` lines of 78 characters, every one different
// all along its length, with CR LF line ends. Returns its path.
std::string writeWordFile(const std::string &directory, int lines);
// Writes `lines` lines of 78 characters to path, all different (a number first), each
// holding "mark" twice, ended by lineEnd; returns the path.
std::string writeMarkFile(const std::string &path, int lines, const char *lineEnd);

// The commands that start each editor on a file, in the same mode for all: velmar
// edit-only, nano, vim and ne without the user's settings.
std::vector<std::string> velmarCommand(const std::string &velmar, const std::string &file);
std::vector<std::string> nanoCommand(const std::string &file);
std::vector<std::string> vimCommand(const std::string &file);
std::vector<std::string> neCommand(const std::string &file);

// What the editor benchmarks take: [path/to/velmar (default out/velmar)] [lines
// (default 4999)] [rows columns (default 25 80)].
struct BenchArguments {
    std::string velmar;
    int lines;
    int rows;
    int columns;
};
BenchArguments benchArguments(int argc, char **argv);
// What a goal's name adds for the size: nothing at 80 x 25, " at 200 x 60" on
// another, so that the goals of one benchmark at two sizes are two goals.
std::string benchSizeSuffix(const BenchArguments &arguments);
// a / b, 0 when b is 0 (a measure that did not run).
double benchRatio(double a, double b);

// One goal line: "goal <name> <measured> <unit> (goal <relation> <limit> <unit>)  met"
// (or "NOT met"), the relation "<", "<=", ">=" or ">". Every benchmark prints each of
// its goals this way and no other line starts with "goal ": make bench lists and
// counts exactly these lines. True when the goal is met.
bool printGoal(const char *name, double measured, const char *relation, double limit, const char *unit);
// The goal line of a goal whose figure could not be measured (the program measured
// failed): "-" for the figure, and NOT met.
void printGoalNotMeasured(const char *name, const char *relation, double limit, const char *unit);

// A peer's figure for one measure, in bytes.
struct PeerFigure {
    std::string name;
    double bytes;
};
// The figures of the peers that ran (all results but the first, velmar's) for one
// measure of a benchmark's results (each with a name and whether it ran).
template <typename Result>
std::vector<PeerFigure> peerFigures(const std::vector<Result> &results, double Result::*measure)
{
    std::vector<PeerFigure> peers;
    for (size_t i = 1; i < results.size(); i++)
        if (results[i].ran)
            peers.push_back(PeerFigure{results[i].name, results[i].*measure});
    return peers;
}
// The peer with the fewest bytes, then the goal line "<what> bytes / best peer" of
// velmar's bytes against them (at most `limit` times); nothing when no peer ran.
void printGoalAgainstBestPeer(const char *what, double velmarBytes, const std::vector<PeerFigure> &peers,
                              double limit);
