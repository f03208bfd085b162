// The editor's mouse in a real terminal, on real SGR mouse reports sent through tmux:
// a click on " Help ", a drag from " File " to " Block ", a wheel notch and the scroll
// marker dragged to the top of the bar.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

} // namespace
