// The terminal model of the tests against a real terminal: the same bytes, the ones the
// flush relies on (ICH and DCH with the blanks they bring in, EL and ECH with the
// background in effect, CHA, VPA, CR, BS and LF,
// a glyph in the last column with autowrap off, scroll regions with line feed and
// reverse index, ESC 7 and ESC 8), go to tmux and to the model, and both must show the same cells,
// colours included. Where terminals differ the flush trusts nothing and the bytes stay out:
// tmux 3.3 leaves some old glyphs where ICH inserts more cells than it moves, and the
// colours of the rows a scroll brings in, with a background in effect, are not
// what its capture shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/e2e/tmuxharness.h"
#include "tests/support/termmodel.h"

namespace {

// Text of `length` letters from `first` on.
std::string letters(char first, int length)
{
    std::string text;
    for (int i = 0; i < length; i++)
        text += static_cast<char>('a' + (first - 'a' + i) % 26);
    return text;
}

std::string at(int row, int column)
{
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The bytes: autowrap off as the editor has it, then one row or two for each thing.
std::string sequences()
{
    std::string bytes = "\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
    bytes += at(1, 1) + "\x1b[37;40m" + letters('a', 80) + "\x1b[10G\x1b[3@X";     // ICH mid-row
    bytes += at(2, 1) + letters('b', 80) + "\x1b[5G\x1b[4P";                        // DCH, blanks at the end
    bytes += at(3, 1) + "\x1b[30;47m" + letters('c', 80) + "\x1b[79G\x1b[@\x1b[80G\x1b[P"; // the last columns
    bytes += at(4, 1) + letters('d', 80) + "\x1b[60G\x1b[8@\x1b[30G\x1b[45P";           // long ones
    bytes += at(5, 1) + "\x1b[0;97;44m" + letters('e', 80) + "\x1b[7m\x1b[20G\x1b[2@\x1b[27m"; // reverse in effect
    bytes += at(6, 79) + "\x1b[0;92;100myz\r\n" + "next\x1b[80Gw\x1b[80G";          // the last column, CR LF
    bytes += at(8, 78) + "abc!?";                                                  // past it: overwrites
    bytes += at(9, 20) + "back\b\b\bBS";                                            // BS
    bytes += at(17, 1) + "\x1b[0;30;46m" + letters('q', 80) + "\x1b[50G\x1b[1;97;44m\x1b[K";    // EL, bold
    bytes += "\x1b[20G\x1b[0;33;41m\x1b[0K" + at(19, 1) + letters('s', 80) + "\x1b[10G\x1b[7;42m\x1b[5X"; // ECH
    bytes += "\x1b[27;45m\x1b[30G\x1b[X\x1b[77G\x1b[9X\x1b[70G";                     // one, past the end
    bytes += at(16, 30) + "v\x1b[18dV";                                            // VPA
    bytes += at(7, 1) + "\x1b[30;46m" + letters('g', 80) + "\x1b[200G!\x1b[1;1H";   // CHA past the edge
    for (int row = 10; row <= 15; row++)
        bytes += at(row, 1) + "\x1b[0;33;40m" + letters(static_cast<char>('a' + row), 80);
    // Scrolled up twice and down once in the default colours: the flush trusts the
    // blanks a scroll brings in only so (in monochrome).
    bytes += "\x1b[10;15r" + at(15, 1) + "\x1b[0m\n\n" + at(10, 5) + "\x1bM";
    bytes += at(15, 10) + "\x1b[0;36;40mend";
    bytes += at(20, 1) + "below\n\r\nlast" + at(25, 1) + "\x1b[0m\n\n25";            // LF under the region
    bytes += "\x1b[r\x1b[0;35;40m" + at(24, 1) + "\r\nafter reset";
    // The cursor saved with its colours, then brought back, position and colours.
    bytes += at(21, 30) + "\x1b[0;31;43m\x1b" "7\x1b[0;32;44m" + at(12, 60) + "moved\x1b" "8here";
    return bytes;
}

// The pane with its colours, blanks at the ends of rows kept (a blank of a background
// colour is a cell like any other), through a file in `directory`.
std::string captureWhole(const TmuxSession &session, const std::string &directory)
{
    std::string file = directory + "/capture";
    std::string command = "tmux -L " + session.socket + " capture-pane -p -e -N -t e2e > " + file;
    return system(command.c_str()) == 0 ? readFileBytes(file) : "";
}

std::string describe(const ModelCell &cell)
{
    return "U+" + std::to_string(cell.glyph) + " fg " + std::to_string(cell.foreground) + " bg " +
           std::to_string(cell.background) + (cell.bold ? " bold" : "") + (cell.reverse ? " reverse" : "");
}

TEST(TermModel, ShowsWhatTmuxShowsForTheSameBytes)
{
    TmuxSession session{};
    std::string directory = makeTestDirectory("velmar-e2e-model");
    ASSERT_FALSE(directory.empty());
    writeFileBytes(directory + "/bytes", sequences());
    ASSERT_TRUE(tmuxStart(session, "cat bytes", {}, directory));
    ASSERT_EQ(tmuxWaitExit(session), 0);
    std::string shown = captureWhole(session, directory);

    TerminalModel model;
    termModelReset(model);
    termModelApply(model, sequences());
    EXPECT_EQ(model.unexpected, "");
    // tmux's capture, applied row by row to a model of default blanks, is what tmux
    // shows (the capture carries the colours from one row to the next).
    TerminalModel tmux;
    termModelReset(tmux);
    termModelApply(tmux, "\x1b[0m\x1b[2J");
    std::istringstream rows(shown);
    std::string line;
    for (int row = 1; row <= screenRows && std::getline(rows, line); row++)
        termModelApply(tmux, at(row, 1) + line);
    EXPECT_EQ(tmux.unexpected, "") << shown;
    int differences = 0;
    for (int row = 0; row < screenRows; row++)
        for (int column = 0; column < screenColumns; column++) {
            const ModelCell &want = tmux.cells[row][column], &got = model.cells[row][column];
            bool same = want.glyph == got.glyph && want.foreground == got.foreground &&
                        want.background == got.background && want.bold == got.bold && want.reverse == got.reverse;
            if (!same && differences++ < 10)
                ADD_FAILURE() << "row " << row + 1 << " column " << column + 1 << ": tmux " << describe(want)
                              << ", the model " << describe(got);
        }
    EXPECT_EQ(differences, 0) << shown;
    tmuxStop(session);
    removeTestDirectory(directory);
}

} // namespace
