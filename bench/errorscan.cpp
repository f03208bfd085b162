// errorscan: the memory and time of the build error scan on a file that is one long
// line (a compiler gone wrong can write such a file). Writes a line of the given size
// in megabytes without a marker, and the same line with a marker at its very end, scans
// both, and prints the verdicts, the time and how far the peak memory of this process
// grew. Goal: the scan holds a bounded part of the line, under 1 MB of growth.
//   bench_errorscan [megabytes (default 200)]
#include "bench/support/ptyrun.h"
#include "tandril/blderr.h"
#include "tandril/tandril.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

long peakKilobytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes one line of `megabytes` MB of "x" and then `tail`, from a small buffer.
bool writeLongLine(const std::string &path, long megabytes, const char *tail)
{
    FILE *file = fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    std::string block(1 << 20, 'x');
    for (long i = 0; i < megabytes; i++)
        fwrite(block.data(), 1, block.size(), file);
    fputs(tail, file);
    return fclose(file) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    long megabytes = argc > 1 ? atol(argv[1]) : 200;
    char dir[] = "/tmp/tandril-bench-scan-XXXXXX";
    if (mkdtemp(dir) == nullptr)
        return 1;
    std::string path = std::string(dir) + "/build.err";
    buildEnvironment.errorFileName = path.c_str();

    struct Case {
        const char *what;
        const char *tail;
        int verdict;
    };
    const Case cases[] = {{"no marker", "\n", 0}, {"marker at the end", "): error\n", 1}};
    long grown = 0;
    int wrongVerdicts = 0;
    for (const Case &c : cases) {
        if (!writeLongLine(path, megabytes, c.tail))
            return 1;
        long before = peakKilobytes();
        auto begin = std::chrono::steady_clock::now();
        int verdict = scanErrorFile();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        grown = std::max(grown, peakKilobytes() - before);
        wrongVerdicts += verdict == c.verdict ? 0 : 1;
        printf("errorscan: one line of %ld MB, %s: verdict %d (want %d), %.2f s, %.0f MB/s\n", megabytes,
               c.what, verdict, c.verdict, seconds, megabytes / seconds);
    }
    unlink(path.c_str());
    rmdir(dir);
    printf("errorscan: peak memory grew by %ld KiB\n", grown);
    printGoal("error scan memory growth", static_cast<double>(grown), "<", 1024, "KiB");
    printGoal("error scan wrong verdicts", wrongVerdicts, "<=", 0, "");
    return 0;
}
