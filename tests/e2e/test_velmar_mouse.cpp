// The mouse in a real terminal, on real SGR mouse reports sent through tmux: a click
// on " Help ", a drag from " File " to " Block ", a wheel notch and the scroll marker
// dragged to the top of the bar; items of the editor's and the file manager's
// pull-downs chosen by a click and by a drag, a pull-down let go away from, and the
// cursor put by a right click.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/e2e/tmuxharness.h"

namespace {

const std::string velmar = std::string(VELMAR_BIN_DIR) + "/velmar";

// The bytes of an SGR mouse report as tmux send-keys -H takes them: button code b
// (0 left, 32 motion with the left button, 65 wheel down), 1-based column and row,
// a press or motion ("M") or a release ("m").
std::string sgrReport(int b, int column, int row, bool release = false)
{
    char text[32];
    snprintf(text, sizeof text, "\x1b[<%d;%d;%d%c", b, column, row, release ? 'm' : 'M');
    std::string keys = "-H";
    for (const char *p = text; *p != '\0'; p++) {
        char hex[4];
        snprintf(hex, sizeof hex, " %02x", static_cast<unsigned char>(*p));
        keys += hex;
    }
    return keys;
}

struct Place {
    int column, row; // 1-based
};

// The left button (or, with button 2, the right one) pressed at a place, the pointer
// moved there with the left button held, and a button let go there.
void press(TmuxSession &session, Place at, int button = 0)
{
    tmuxSendKeys(session, sgrReport(button, at.column, at.row));
}
void moveTo(TmuxSession &session, Place at)
{
    tmuxSendKeys(session, sgrReport(32, at.column, at.row));
}
void letGo(TmuxSession &session, Place at, int button = 0)
{
    tmuxSendKeys(session, sgrReport(button, at.column, at.row, true));
}

void click(TmuxSession &session, Place at, int button = 0)
{
    press(session, at, button);
    letGo(session, at, button);
}

// Pressed at the first place, moved through the others and let go at the last.
void drag(TmuxSession &session, const std::vector<Place> &path)
{
    press(session, path.front());
    for (size_t i = 1; i < path.size(); i++)
        moveTo(session, path[i]);
    letGo(session, path.back());
}

struct Mouse : ::testing::Test {
    TmuxSession session{};
    std::string directory;
    void SetUp() override
    {
        directory = makeTestDirectory("velmar-e2e-mouse");
        ASSERT_FALSE(directory.empty());
        std::string text;
        for (int i = 1; i <= 100; i++)
            text += "line " + std::to_string(i) + "\n";
        writeFileBytes(directory + "/lines.txt", text);
        ASSERT_TRUE(tmuxStart(session, velmar + " lines.txt -ED", {"XDG_CONFIG_HOME=" + directory + "/.config"},
                              directory));
        ASSERT_TRUE(tmuxWaitFor(session, "line 21", 8000)) << tmuxCapture(session);
    }
    void TearDown() override
    {
        tmuxStop(session);
        removeTestDirectory(directory);
    }
    void send(const std::string &keys) { tmuxSendKeys(session, keys); }
    bool rowShows(int row, const std::string &text) { return tmuxWaitForRow(session, row, text); }
    // The screen row of the scroll marker (▓ in column 80), 0 when none shows.
    int markerRow()
    {
        for (int row = 3; row <= 24; row++)
            if (tmuxRow(session, row).find("\u2593") != std::string::npos)
                return row;
        return 0;
    }
};

TEST_F(Mouse, ClicksDragsAndTheWheelWorkOnRealReports)
{
    send(sgrReport(0, 69, 1));
    send(sgrReport(0, 69, 1, true));
    ASSERT_TRUE(tmuxWaitFor(session, "Press Function Key for")) << "a click on Help\n" << tmuxCapture(session);
    send("Escape");
    ASSERT_TRUE(rowShows(13, "line 11")) << tmuxCapture(session);

    send(sgrReport(0, 4, 1));
    send(sgrReport(32, 14, 1));
    send(sgrReport(32, 24, 1));
    send(sgrReport(0, 24, 1, true));
    ASSERT_TRUE(tmuxWaitFor(session, "Info")) << "the Block pull-down\n" << tmuxCapture(session);
    EXPECT_NE(tmuxRow(session, 3).find("Start"), std::string::npos) << tmuxCapture(session);
    send("Escape");
    ASSERT_TRUE(rowShows(3, "line 1")) << tmuxCapture(session);

    send(sgrReport(65, 40, 10));
    ASSERT_TRUE(rowShows(3, "line 4")) << "a wheel notch scrolls three lines\n" << tmuxCapture(session);

    send("PageDown PageDown PageDown");
    ASSERT_TRUE(rowShows(3, "line 64")) << tmuxCapture(session);
    int marker = markerRow();
    ASSERT_GT(marker, 5) << tmuxCapture(session);
    send(sgrReport(0, 80, marker));
    send(sgrReport(32, 80, 8));
    send(sgrReport(32, 80, 4));
    send(sgrReport(0, 80, 4, true));
    ASSERT_TRUE(rowShows(3, "line 1")) << "the marker dropped at the top\n" << tmuxCapture(session);
    ASSERT_TRUE(tmuxWaitFor(session, "Current Line:    1")) << tmuxCapture(session);
}

// A pull-down chooses at the release: a click on a title and then one on an item, or
// a press on the title dragged onto an item and let go there. Let go away from the
// menu, it closes at once. A right click puts the terminal's cursor there at once.
TEST_F(Mouse, MenuItemsAreChosenAtTheReleaseAndARightClickMovesTheCursorAtOnce)
{
    // " Line " is on columns 48 to 53; its items from row 3 on: Insert, Insert Lines,
    // Duplicate.
    click(session, {50, 1});
    ASSERT_TRUE(tmuxWaitFor(session, "Duplicate")) << "the Line pull-down\n" << tmuxCapture(session);
    click(session, {52, 5});
    ASSERT_TRUE(rowShows(4, "line 1")) << "Duplicate chosen by a click\n" << tmuxCapture(session);
    ASSERT_TRUE(rowShows(5, "line 2")) << tmuxCapture(session);

    drag(session, {{50, 1}, {51, 2}, {52, 3}});
    // Duplicate left the cursor on the copy; Insert adds a blank line after it.
    ASSERT_TRUE(rowShows(6, "line 2")) << "Insert chosen by a drag\n" << tmuxCapture(session);
    ASSERT_TRUE(rowShows(5, "")) << tmuxCapture(session);

    press(session, {50, 1});
    moveTo(session, {52, 4});
    ASSERT_TRUE(tmuxWaitFor(session, "Duplicate")) << tmuxCapture(session);
    moveTo(session, {20, 15});
    letGo(session, {20, 15});
    ASSERT_TRUE(rowShows(3, "line 1")) << "let go in the text, the pull-down closes\n" << tmuxCapture(session);
    EXPECT_TRUE(rowShows(6, "line 2")) << "and nothing was chosen\n" << tmuxCapture(session);

    click(session, {20, 10}, 2);
    bool moved = false;
    for (int i = 0; i < 100 && !moved; i++) {
        moved = tmuxQuery(session, "#{cursor_x},#{cursor_y}") == "19,9";
        if (!moved)
            tmuxWaitFor(session, "\x01", 50); // a short wait
    }
    EXPECT_TRUE(moved) << "the cursor stands at " << tmuxQuery(session, "#{cursor_x},#{cursor_y}");
    EXPECT_TRUE(tmuxWaitFor(session, "Current Line:    8")) << tmuxCapture(session);
}

// The file manager's pull-downs choose at the release too.
TEST(ManagerMouse, MenuItemsAreChosenAtTheReleaseAndALetGoAwayClosesThePullDown)
{
    std::string directory = makeTestDirectory("velmar-e2e-manager-mouse");
    ASSERT_FALSE(directory.empty());
    writeFileBytes(directory + "/a.txt", "a\n");
    ASSERT_EQ(mkdir((directory + "/subdir").c_str(), 0755), 0);
    TmuxSession session{};
    ASSERT_TRUE(tmuxStart(session, velmar, {"XDG_CONFIG_HOME=" + directory + "/.config"}, directory));
    ASSERT_TRUE(tmuxWaitFor(session, "a        txt", 8000)) << tmuxCapture(session);
    // Waits until the screen shows `shown` and no longer holds `gone`.
    auto shows = [&](const std::string &shown, const std::string &gone) {
        for (int i = 0; i < 100; i++) {
            std::string screen = tmuxCapture(session);
            if (screen.find(shown) != std::string::npos && screen.find(gone) == std::string::npos)
                return true;
            tmuxWaitFor(session, "\x01", 50); // a short wait
        }
        return false;
    };

    // " Directory " is on columns 20 to 30; Show Directory is its item on row 7, Show
    // File Area the one on row 8.
    click(session, {25, 1});
    ASSERT_TRUE(tmuxWaitFor(session, "Show File Area")) << "the Directory pull-down\n" << tmuxCapture(session);
    click(session, {25, 7});
    ASSERT_TRUE(shows("subdir", "Show File Area")) << "Show Directory chosen by a click\n" << tmuxCapture(session);
    EXPECT_EQ(tmuxCapture(session).find("a        txt"), std::string::npos) << tmuxCapture(session);

    drag(session, {{25, 1}, {25, 5}, {25, 8}});
    ASSERT_TRUE(shows("a        txt", "Show File Area")) << "Show File Area chosen by a drag\n" << tmuxCapture(session);

    press(session, {25, 1});
    moveTo(session, {25, 7});
    ASSERT_TRUE(tmuxWaitFor(session, "Show File Area")) << tmuxCapture(session);
    moveTo(session, {60, 12});
    letGo(session, {60, 12});
    ASSERT_TRUE(shows("a        txt", "Show File Area")) << "let go away, the pull-down closes\n" << tmuxCapture(session);
    tmuxSendKeys(session, "Escape");
    EXPECT_EQ(tmuxWaitExit(session), 0);
    tmuxStop(session);
    removeTestDirectory(directory);
}

} // namespace
