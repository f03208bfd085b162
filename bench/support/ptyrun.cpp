// ptyrun: runs an editor in a pseudo-terminal for the benchmarks.
#include "bench/support/ptyrun.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/scratchdir.h"

// Runs a terminal program as a child on its own pseudo-terminal, sends it keys, and counts or
// times the bytes it sends back; the rest prepares the benchmark's files and prints its goal
// lines. ptyStart fills the PtyProgram that the send, read and memory functions work on until
// ptyStop clears its pid. An answer carries no end mark, so ptyDrain takes a stretch of silence as
// its end, and ptyPress builds on that to tie bytes to single keys. ptyDrain and ptyWaitFor both
// read through readSome.
bool ptyStart(PtyProgram &program, const std::vector<std::string> &argv, int rows, int columns,
              const std::vector<std::string> &environment)
{
    // Passed to forkpty so that the size is in place before the program first asks for it; the two
    // zeros are the pixel sizes.
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    program.pid = forkpty(&program.fd, nullptr, nullptr, &size);
    if (program.pid < 0) {
        // forkpty leaves -1 here; 0 makes a later ptyStop do nothing.
        program.pid = 0;
        return false;
    }
    if (program.pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        // putenv keeps the pointer it is given, so each setting needs a copy that stays allocated.
        for (const std::string &setting : environment)
            putenv(strdup(setting.c_str()));
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp failed. _exit ends the child without flushing the stdio buffers
        // copied from the parent. The parent has had true from ptyStart by then, so callers notice
        // the failure as a first drain of 0 bytes.
        _exit(127);
    }
    return true;
}

namespace {

// One read of what the program sent, waiting at most waitMs for it: the byte count,
// the bytes appended to out; 0 when nothing came in time or the terminal closed.
long readSome(PtyProgram &program, int waitMs, std::string &out)
{
    char buffer[65536];
    for (;;) {
        pollfd p{program.fd, POLLIN, 0};
        int ready = poll(&p, 1, waitMs);
        // A signal cut the wait short; the next poll waits the full waitMs again.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return 0;
        ssize_t n = read(program.fd, buffer, sizeof buffer);
        // Once the program has ended, Linux reports an error on this side rather than end of file,
        // so both count as closed.
        if (n <= 0)
            return 0;
        out.append(buffer, static_cast<size_t>(n));
        return n;
    }
}

int millisecondsSince(BenchClock::time_point start)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(BenchClock::now() - start).count());
}

} // namespace

long ptyDrain(PtyProgram &program, int quietMs, BenchClock::time_point &lastByte, std::string *out, int limitMs)
{
    long total = 0;
    BenchClock::time_point start = BenchClock::now();
    std::string bytes;
    for (;;) {
        long n = readSome(program, quietMs, bytes);
        if (n == 0)
            break;
        total += n;
        // Stamped after each read, so the silence that ends the drain is not in the caller's time.
        // When nothing comes, lastByte keeps the value the caller gave it.
        lastByte = BenchClock::now();
        if (millisecondsSince(start) > limitMs)
            break;
    }
    if (out != nullptr)
        out->append(bytes);
    return total;
}

bool ptyWaitFor(PtyProgram &program, const std::string &text, int limitMs, BenchClock::time_point &when,
                std::string &seen)
{
    BenchClock::time_point start = BenchClock::now();
    for (;;) {
        // Worked out anew for each read, so that limitMs covers them all together.
        int left = limitMs - millisecondsSince(start);
        if (left <= 0)
            return false;
        // Taken before the read makes seen longer, and far enough back to find a text split over
        // two reads. With "mark" and 10 bytes seen, the search starts at 6, so a "ma" at 8 is
        // still joined to the "rk" that follows.
        size_t from = seen.size() > text.size() ? seen.size() - text.size() : 0;
        if (readSome(program, left, seen) == 0)
            return false;
        if (seen.find(text, from) != std::string::npos) {
            when = BenchClock::now();
            return true;
        }
    }
}

void ptySend(PtyProgram &program, const std::string &keys)
{
    ssize_t ignored = write(program.fd, keys.data(), keys.size());
    (void)ignored;
}

long ptyPress(PtyProgram &program, const std::string &key, int count)
{
    // Needed by ptyDrain only; the time is not used here. A count of 0 sends nothing and returns
    // 0.
    BenchClock::time_point last;
    long bytes = 0;
    for (int i = 0; i < count; i++) {
        ptySend(program, key);
        bytes += ptyDrain(program, 40, last);
    }
    return bytes;
}

namespace {

// A figure in KiB of the program's /proc status (field with its colon); 0 when not found.
long statusKilobytes(const PtyProgram &program, const std::string &field)
{
    // Read with stdio: the program may end meanwhile, and a stream would then throw.
    std::istringstream status(readFileBytes("/proc/" + std::to_string(program.pid) + "/status"));
    std::string line;
    // rfind from position 0 tests only the start of the line. atol then skips the blanks and stops
    // at the unit.
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return atol(line.c_str() + field.size());
    return 0;
}

} // namespace

long ptyPeakKilobytes(const PtyProgram &program)
{
    return statusKilobytes(program, "VmHWM:");
}

long ptyResidentKilobytes(const PtyProgram &program)
{
    return statusKilobytes(program, "VmRSS:");
}

void ptyStop(PtyProgram &program)
{
    // Besides a program that did not start, this keeps kill from getting 0, which would signal the
    // benchmark's own process group.
    if (program.pid <= 0)
        return;
    kill(program.pid, SIGKILL);
    // Collects the ended child, which would otherwise stay as a zombie.
    waitpid(program.pid, nullptr, 0);
    close(program.fd);
    program.pid = 0;
}

bool programInstalled(const char *program)
{
    std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

std::string makeBenchDirectory(const char *name)
{
    std::string pattern = std::string("/tmp/velmar-bench-") + name + "-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with a closing
    // null.
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back('\0');
    if (mkdtemp(text.data()) == nullptr)
        return "";
    return text.data();
}

void removeBenchDirectory(const std::string &directory)
{
    if (directory.empty())
        return;
    std::string command = "rm -rf '" + directory + "'";
    if (system(command.c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", directory.c_str());
}

std::string writeWordFile(const std::string &directory, int lines)
{
    std::string file = directory + "/big.txt";
    std::ofstream out(file);
    const char *words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf",
                           "hotel", "india", "juliet", "kilo", "lima", "mike", "november"};
    unsigned seed = 12345;
    for (int i = 1; i <= lines; i++) {
        std::string text = std::to_string(i);
        while (text.size() < 78) {
            seed = seed * 1103515245u + 12345u;
            text += ' ';
            text += words[(seed >> 16) % 14];
        }
        // The last word may run past 78, so the line is cut to its exact length.
        text.resize(78);
        out << text << "\r\n";
    }
    return file;
}

std::string writeMarkFile(const std::string &path, int lines, const char *lineEnd)
{
    std::ofstream out(path);
    const char *words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf",
                           "hotel", "india", "juliet", "kilo", "lima", "nine", "november"};
    unsigned seed = 12345;
    for (int i = 1; i <= lines; i++) {
        std::string text = std::to_string(i) + " mark";
        while (text.size() < 78) {
            // The search from 8 passes over the first "mark" for line numbers of up to six digits.
            // The longest word adds 9 characters, so the second one starts by column 44 and the
            // cut at 78 leaves it whole.
            if (text.size() >= 36 && text.find("mark", 8) == std::string::npos) {
                text += " mark";
                continue;
            }
            seed = seed * 1103515245u + 12345u;
            text += ' ';
            text += words[(seed >> 16) % 14];
        }
        text.resize(78);
        out << text << lineEnd;
    }
    return path;
}

std::vector<std::string> velmarCommand(const std::string &velmar, const std::string &file)
{
    return {velmar, file, "-ED"};
}

std::vector<std::string> nanoCommand(const std::string &file)
{
    return {"nano", "--ignorercfiles", file};
}

std::vector<std::string> vimCommand(const std::string &file)
{
    // No vimrc and no viminfo; -N is needed because -u NONE would otherwise turn on Vi
    // compatibility.
    return {"vim", "-u", "NONE", "-i", "NONE", "-N", file};
}

namespace {

bool goalMet(double measured, const char *relation, double limit)
{
    if (strcmp(relation, "<") == 0)
        return measured < limit;
    if (strcmp(relation, "<=") == 0)
        return measured <= limit;
    if (strcmp(relation, ">") == 0)
        return measured > limit;
    // Any relation other than the three above is taken as ">=".
    return measured >= limit;
}

void printGoalLine(const char *name, const char *figure, const char *relation, double limit, const char *unit,
                   bool met)
{
    // The figure comes as text so that "-" can stand in its column.
    printf("goal %-40s %9s %-4s (goal %s %.2f%s%s)  %s\n", name, figure, unit, relation, limit, *unit ? " " : "",
           unit, met ? "met" : "NOT met");
}

} // namespace
std::vector<std::string> neCommand(const std::string &file)
{
    return {"ne", "--no-config", file};
}

BenchArguments benchArguments(int argc, char **argv)
{
    BenchArguments arguments = {argc > 1 ? argv[1] : "out/velmar", argc > 2 ? atoi(argv[2]) : 4999, 25, 80};
    // Rows count only together with columns; a lone third argument leaves 25 x 80.
    if (argc > 4) {
        arguments.rows = atoi(argv[3]);
        arguments.columns = atoi(argv[4]);
    }
    return arguments;
}

std::string benchSizeSuffix(const BenchArguments &arguments)
{
    if (arguments.rows == 25 && arguments.columns == 80)
        return "";
    return " at " + std::to_string(arguments.columns) + " x " + std::to_string(arguments.rows);
}

double benchRatio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

bool printGoal(const char *name, double measured, const char *relation, double limit, const char *unit)
{
    char figure[32];
    snprintf(figure, sizeof figure, "%.2f", measured);
    // Compares the unrounded figure: 1.104 against "<=" 1.1 prints as 1.10 but is not met.
    bool met = goalMet(measured, relation, limit);
    printGoalLine(name, figure, relation, limit, unit, met);
    return met;
}

void printGoalNotMeasured(const char *name, const char *relation, double limit, const char *unit)
{
    printGoalLine(name, "-", relation, limit, unit, false);
}

void printGoalAgainstBestPeer(const char *what, double velmarBytes, const std::vector<PeerFigure> &peers,
                              double limit)
{
    const PeerFigure *best = nullptr;
    // On a tie the earlier peer stays the best.
    for (const PeerFigure &peer : peers)
        if (best == nullptr || peer.bytes < best->bytes)
            best = &peer;
    // A fewest count of 0 cannot be divided by, so no goal line is printed then either.
    if (best == nullptr || best->bytes <= 0)
        return;
    printf("%s: best peer %s with %.1f bytes\n", what, best->name.c_str(), best->bytes);
    std::string name = std::string(what) + " bytes / best peer";
    // With 18 bytes against a best peer of 20 the figure is 0.90, which meets a limit of 1.1.
    printGoal(name.c_str(), benchRatio(velmarBytes, best->bytes), "<=", limit, "x");
}
