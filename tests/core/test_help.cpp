// The help viewer and its file: the keys that select entries, damaged entries and
// topics cut to the buffers, the window width, the search order, the screen and
// cursor given back, the mouse words, the built Velmar.Hlp against the keys that
// have a command today, and the overview made from the command table.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/ui/cmdtable.h"
#include "editor/ui/help.h"
#include "editor/ui/pulldown.h"
#include "platform/cellbuffer.h"
#include "platform/files.h"
#include "platform/keycodes.h"
#include "platform/virtual.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/keynotation.h"
#include "tests/support/pushkeys.h"
#include "tests/support/scratchdir.h"

namespace {

// A topic of a fixture help file.
struct FixtureTopic {
    int number;
    const char *keyName;
    const char *title;
    std::vector<std::string> lines;
};

void putWord(std::string &file, size_t at, uint32_t value, int count)
{
    for (int i = 0; i < count; i++)
        file[at + i] = static_cast<char>(value >> (8 * i));
}

// A help file in the format the viewer reads, its pages counted from the lines.
std::string helpFileBytes(const std::vector<FixtureTopic> &topics)
{
    std::string file(helpIndexSize, '\0');
    for (const FixtureTopic &topic : topics) {
        size_t entry = static_cast<size_t>(topic.number) * helpEntrySize;
        memcpy(&file[entry], topic.keyName, strlen(topic.keyName));
        memcpy(&file[entry + helpKeyNameSize], topic.title, strlen(topic.title));
        int count = static_cast<int>(topic.lines.size());
        putWord(file, entry + helpOffsetField, static_cast<uint32_t>(file.size()), 4);
        putWord(file, entry + helpLastPageField, count == 0 ? 0 : (count - 1) / 10, 2);
        putWord(file, entry + helpLinesField, static_cast<uint32_t>(count), 2);
        for (const std::string &line : topic.lines)
            file += line + "\n";
    }
    return file;
}

std::vector<std::string> numberedLines(const char *stem, int count)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= count; i++)
        lines.push_back(stem + std::to_string(i));
    return lines;
}

// A scratch directory holding a fixture help file that the viewer takes as found.
struct HelpViewer : ::testing::Test {
    std::string directory;
    void SetUp() override
    {
        directory = makeTestDirectory("velmar-help");
        std::vector<FixtureTopic> topics = {
            {10, "F1", "Three Pages", numberedLines("find line ", 25)},
            {20, "Shift+F1", "One Page", {"sort line 1", "sort line 2"}},
            {49, "Alt+F10", "", {}},
        };
        helpViewer.path = directory + "/Velmar.Hlp";
        writeFileBytes(helpViewer.path, helpFileBytes(topics));
        helpViewer.found = true;
        loadSession({"first", "second"});
        mouseState.enabled = true;
    }
    void TearDown() override
    {
        helpViewer.found = false;
        helpViewer.path.clear();
        mouseState.enabled = false;
        flushMouse();
        removeTestDirectory(directory);
    }
    void press(int kind, int row, int column) { virtPushMouse(kind, row - 1, column - 1); }
    // The screen while the viewer waits for input after the keys and presses pushed
    // so far: the viewer runs in a child that ends when its input runs out.
    std::string screenWhileWaiting()
    {
        std::string file = directory + "/.screen";
        fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            virtualConsole.starvationScreenFile = file;
            showHelp();
            _exit(0); // the viewer ended before its input ran out
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == starvationExitCode)
            << "the viewer was still waiting";
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

std::string screenRow(const std::string &screen, int row)
{
    std::istringstream in(screen);
    std::string line;
    for (int i = 1; i <= row && std::getline(in, line); i++) {
    }
    return line;
}

// ---- entries and topics cut to the buffers ------------------------------------------

TEST(HelpFile, FunctionKeysSelectEntriesTenToFortyNineAndOtherKeysNone)
{
    struct Case {
        const char *key;
        int entry;
    } cases[] = {
        {"<F1>", 10},     {"<F10>", 19},    {"<S-F1>", 20}, {"<S-F10>", 29}, {"<C-F1>", 30},
        {"<C-F10>", 39},  {"<A-F1>", 40},   {"<A-F10>", 49}, {"a", -1},      {"<PgDn>", -1},
        {"<Enter>", -1},  {"<A-x>", -1},
    };
    for (const Case &c : cases) {
        std::vector<KeyEvent> keys;
        std::string error;
        ASSERT_TRUE(parseKeys(c.key, keys, error)) << c.key;
        EXPECT_EQ(helpEntryForKey(keys[0]), c.entry) << c.key;
    }
    EXPECT_EQ(helpEntryForKey(KeyEvent{scanF11, 0}), -1);
    EXPECT_EQ(helpEntryForKey(KeyEvent{scanCtrlLeft, 0}), -1);
}

TEST(HelpFile, ADamagedEntryIsCutToItsFieldsAndTheBuffers)
{
    std::string index(helpIndexSize, 'x'); // no terminator anywhere
    putWord(index, 12 * helpEntrySize + helpLastPageField, 30, 2);
    putWord(index, 12 * helpEntrySize + helpLinesField, 300, 2);
    HelpEntry entry = helpEntryAt(reinterpret_cast<const unsigned char *>(index.data()), 12);
    EXPECT_STREQ(entry.keyName, "xxxxxxxxx");
    EXPECT_STREQ(entry.topicTitle, "xxxxxxxxxxxxxxxxxxx");
    EXPECT_EQ(entry.lastTopicPage, helpMaxPage);
    EXPECT_EQ(entry.textLines, helpMaxLines);
}

TEST(HelpFile, TopicLinesAreCutToTheBufferAndAShortFileLeavesTheRestEmpty)
{
    std::string directory = makeTestDirectory("velmar-help");
    std::string path = directory + "/Velmar.Hlp";
    std::string longLine(70, 'L');
    writeFileBytes(path, std::string(100, '\0') + longLine + "\nnext\nlast"); // cut short
    helpViewer.file = fopen(path.c_str(), "rb");
    helpViewer.storage = new HelpStorage;
    HelpEntry entry = {"F1", "T", 100, 0, 5};
    readHelpTopic(entry);
    EXPECT_EQ(std::string(helpViewer.storage->lines[0]), longLine.substr(0, helpLineLength));
    EXPECT_STREQ(helpViewer.storage->lines[1], "next");
    EXPECT_STREQ(helpViewer.storage->lines[2], "last");
    EXPECT_STREQ(helpViewer.storage->lines[3], "");

    entry.textOffset = 100000; // past the end of the file
    readHelpTopic(entry);
    EXPECT_STREQ(helpViewer.storage->lines[0], "");

    // A page shows each line within the window, the inner frame at column 69 kept.
    setupScreen();
    writeChars('|', 0x07, 12, 69);
    entry.textOffset = 100;
    readHelpTopic(entry);
    showHelpPage(0);
    EXPECT_EQ(virtRowText(11).substr(11, 58), longLine.substr(0, helpWindowWidth) + "|");
    delete helpViewer.storage;
    helpViewer.storage = nullptr;
    fclose(helpViewer.file);
    helpViewer.file = nullptr;
    removeTestDirectory(directory);
}

// ---- the search -------------------------------------------------------------------

TEST(HelpFile, TheSearchTakesTheEditorDirectoryThenTheCurrentOneThenPathThenTheDataDirectory)
{
    std::string directory = makeTestDirectory("velmar-help-search");
    for (const char *sub : {"/config", "/config/velmar", "/work", "/bin"})
        ASSERT_EQ(dirMake(directory + sub), fileOk);
    std::string savedPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
    const char *savedConfig = getenv("XDG_CONFIG_HOME");
    std::string config = savedConfig != nullptr ? savedConfig : "";
    setenv("XDG_CONFIG_HOME", (directory + "/config").c_str(), 1);
    setenv("PATH", (directory + "/none:" + directory + "/bin").c_str(), 1);
    DirectoryVisit visit;
    ASSERT_TRUE(enterDirectory(visit, directory + "/work"));

    std::string candidates[] = {directory + "/config/velmar/Velmar.Hlp", directory + "/work/Velmar.Hlp",
                                directory + "/bin/Velmar.Hlp"};
    for (const std::string &candidate : candidates)
        writeFileBytes(candidate, "x");
    for (const std::string &candidate : candidates) {
        std::string found;
        EXPECT_TRUE(findHelpFile(found));
        EXPECT_EQ(found, candidate);
        fileDelete(candidate);
    }
    // Nothing left before it: the build tree's own copy beside this program.
    std::string found;
    EXPECT_TRUE(findHelpFile(found));
    EXPECT_EQ(found, std::string(VELMAR_BIN_DIR) + "/share/velmar/Velmar.Hlp");

    leaveDirectory(visit);
    setenv("PATH", savedPath.c_str(), 1);
    if (savedConfig != nullptr)
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    removeTestDirectory(directory);
}

// ---- the viewer --------------------------------------------------------------------

TEST_F(HelpViewer, EveryBoxGivesTheScreenAndTheCursorBack)
{
    placeCursor(5, 9);
    setCursorShape(0, 7);
    CellBuffer before = screenBuffer;
    // A topic paged to its end and back, a key without a command, a letter (the
    // alarm), the overview paged, then Esc out of the dialog.
    pushKeys("<F1><PgDn><PgDn><PgDn><PgUp><Esc><A-F10><Esc>a<S-F1><PgDn><Esc><C-h><PgDn><Esc><Esc>");
    showHelp();
    EXPECT_TRUE(virtualConsole.keys.empty());
    EXPECT_EQ(memcmp(&before.cells, &screenBuffer.cells, sizeof before.cells), 0) << virtScreenText();
    int row = 0, column = 0, start = 0, end = 0;
    virtCursor(row, column);
    virtCursorShape(start, end);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(column, 8);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 7);
    EXPECT_EQ(helpViewer.storage, nullptr);
    EXPECT_EQ(helpViewer.file, nullptr);
}

TEST_F(HelpViewer, TheNoticeSoundsItsToneOnlyInSoundModeAndALetterSoundsTheAlarm)
{
    for (uint8_t sound : {0, 1}) {
        win->settings.soundMode = sound;
        virtualConsole.tones.clear();
        pushKeys("<A-F10><Esc><Esc>");
        showHelp();
        EXPECT_EQ(virtualConsole.tones.size(), sound != 0 ? 1u : 0u) << int(sound);
    }
    virtualConsole.tones.clear();
    pushKeys("q<Esc>");
    showHelp();
    EXPECT_EQ(virtualConsole.tones.size(), 2u); // the alarm's two tones
}

TEST_F(HelpViewer, AFileGoneAfterItWasFoundIsNotFoundAndNotSearchedFor)
{
    fileDelete(helpViewer.path);
    lastMessageShown = -1;
    pushKeys("<Esc>"); // closes the message box
    showHelp();
    EXPECT_EQ(lastMessageShown, errHelpFileNotFound);
    EXPECT_EQ(helpViewer.path, directory + "/Velmar.Hlp");
}

TEST_F(HelpViewer, TheNoticeNamesTheKeyCentred)
{
    pushKeys("<A-F10>");
    std::string screen = screenWhileWaiting();
    EXPECT_NE(screenRow(screen, 17).find("║  Alt+F10 is Not Currently Used  ║"), std::string::npos) << screen;
}

TEST_F(HelpViewer, TheMouseWordsCloseEachBoxAndTheBarPages)
{
    // The viewer looks at the mouse before the keyboard: a release ahead of a press
    // lets the key pushed for that wait be read first.
    // "Continue" closes the notice, "Return" the topic, "Exit" the dialog.
    pushKeys("<A-F10><F1>");
    press(mouseRelease, 1, 1);
    press(mouseLeftDown, 18, 42);
    press(mouseRelease, 1, 1);
    press(mouseRightDown, 23, 68);
    press(mouseLeftDown, 16, 46);
    showHelp();
    EXPECT_TRUE(virtualConsole.keys.empty());
    EXPECT_TRUE(virtualConsole.mouseEvents.empty());

    // The right button on the bar's arrows pages; the left one does not; presses
    // beside the words change nothing.
    pushKeys("<F1>");
    press(mouseRelease, 1, 1);
    press(mouseRightDown, 23, 70);
    press(mouseRightDown, 23, 70);
    press(mouseRightDown, 10, 70);
    press(mouseLeftDown, 23, 70);
    press(mouseLeftDown, 23, 62);
    press(mouseLeftDown, 16, 46); // "Exit" under the topic box
    std::string screen = screenWhileWaiting();
    EXPECT_NE(screenRow(screen, 12).find("│find line 11 "), std::string::npos) << screen;
    EXPECT_NE(screenRow(screen, 23).find("║ PgUp\\PgDn "), std::string::npos) << screen;
}

// ---- the overview ---------------------------------------------------------------------

// The lines of the overview's section that starts with `label` (up to the next label).
std::string overviewSection(const std::vector<std::string> &lines, const std::string &label)
{
    std::string section;
    bool inside = false;
    for (const std::string &line : lines) {
        bool labelled = !line.empty() && line[0] != ' ';
        if (labelled)
            inside = line.rfind(label + " ", 0) == 0;
        if (inside)
            section += line + "\n";
    }
    return section;
}

// Each command of the table on a key of the group (from its F1 on) stands as
// "N Name" in the section of the group.
void expectGroupListed(const std::vector<std::string> &lines, const char *label, int firstScan,
                       const CommandEntry *commands, size_t count)
{
    std::string section = overviewSection(lines, label);
    int listed = 0;
    for (size_t i = 0; i < count; i++) {
        int k = commands[i].key.scanCode - firstScan;
        if (commands[i].key.charCode != 0 || k < 0 || k > 9 || commands[i].name[0] == '\0')
            continue;
        std::string entry = std::to_string(k + 1) + " " + commands[i].name;
        EXPECT_NE(section.find(entry), std::string::npos) << label << ": " << entry << " missing in\n" << section;
        listed++;
    }
    EXPECT_GT(listed, 0) << label;
}

// Each menu-only item stands by its label in the Menus section, after its title.
void expectMenuOnlyItemsListed(const std::vector<std::string> &lines, const PullDown *pullDowns)
{
    std::string section = overviewSection(lines, "Menus");
    int found = 0;
    for (int t = 0; t < editorTitleCount; t++) {
        for (int i = 0; pullDowns[t].items != nullptr && i < pullDowns[t].itemCount; i++) {
            const MenuItem &item = pullDowns[t].items[i];
            KeyEvent key = commandEntry(item.command).key;
            if (key.scanCode != 0 || key.charCode != 0)
                continue; // a command of a key, listed with its group
            std::string title = editorTitles[t].label;
            title = title.substr(1, title.size() - 2) + ":";
            // The Sort zone labels carry their columns after a ':'.
            std::string label = std::string(item.label).substr(0, std::string(item.label).find(':'));
            label.erase(label.find_last_not_of(' ') + 1);
            size_t at = section.find(title);
            EXPECT_NE(at, std::string::npos) << title << " missing in\n" << section;
            EXPECT_NE(section.find(label, at), std::string::npos) << title << " " << label << " missing in\n" << section;
            found++;
        }
    }
    EXPECT_GT(found, 0);
}

TEST(HelpOverview, EveryKeyOfTheFourGroupsAndEveryMenuOnlyItemIsListedOnTwoPages)
{
    std::vector<std::string> lines = editorKeyOverview();
    expectGroupListed(lines, "F", scanF1, commandTable, commandCount);
    expectGroupListed(lines, "Shift+F", scanShiftF1, commandTable, commandCount);
    expectGroupListed(lines, "Ctrl+F", scanCtrlF1, commandTable, commandCount);
    expectGroupListed(lines, "Alt+F", scanAltF1, commandTable, commandCount);
    expectMenuOnlyItemsListed(lines, editorPullDowns);
    // Keys without a command are no entries: the Alt group starts with Alt+F2.
    EXPECT_EQ(overviewSection(lines, "Alt+F").rfind("Alt+F   2 Undelete", 0), 0u) << overviewSection(lines, "Alt+F");
    // The keys that are no function keys: Undo's two and Redo's.
    std::string keys = overviewSection(lines, "Keys");
    for (const char *entry : {"Ctrl+Z Undo", "Alt+Backspace Undo", "Ctrl+Y Redo"})
        EXPECT_NE(keys.find(entry), std::string::npos) << entry << " missing in\n" << keys;

    EXPECT_LE(lines.size(), static_cast<size_t>(2 * helpPageLines));
    for (size_t i = 0; i < lines.size(); i++) {
        EXPECT_LE(lines[i].size(), static_cast<size_t>(helpWindowWidth)) << lines[i];
        // A group starts on the page that holds all of it.
        if (lines[i].empty() || lines[i][0] == ' ')
            continue;
        size_t end = i + 1;
        while (end < lines.size() && !lines[end].empty() && lines[end][0] == ' ')
            end++;
        EXPECT_EQ(i / helpPageLines, (end - 1) / helpPageLines) << "split between pages: " << lines[i];
    }
}

TEST(HelpOverview, ACommandAddedToAGroupOrAMenuIsListed)
{
    std::vector<CommandEntry> commands(commandTable, commandTable + commandCount);
    commands.push_back({noCommand, "New Command", KeyEvent{scanF9, 0}, nullptr, false});
    std::vector<MenuItem> items(editorPullDowns[9].items, editorPullDowns[9].items + editorPullDowns[9].itemCount);
    items.push_back({1, scanN, cmdWindowJump, "New Item"});
    std::vector<PullDown> pullDowns(editorPullDowns, editorPullDowns + editorTitleCount);
    pullDowns[9] = {items.data(), pullDowns[9].width, static_cast<int>(items.size())};
    std::vector<std::string> lines =
        keyOverviewLines(commands.data(), commands.size(), editorTitles, pullDowns.data(), editorTitleCount);
    expectGroupListed(lines, "F", scanF1, commands.data(), commands.size());
    expectMenuOnlyItemsListed(lines, pullDowns.data());
    EXPECT_NE(overviewSection(lines, "F").find("9 New Command"), std::string::npos);
    EXPECT_NE(overviewSection(lines, "Menus").find("Window: Open, Close, Split, Jump, New Item"), std::string::npos);
}

// ---- the built help file ---------------------------------------------------------------

std::string builtHelpFile()
{
    std::ifstream in(std::string(VELMAR_BIN_DIR) + "/share/velmar/Velmar.Hlp", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The keys that only sound the alarm; every other function key has a command
// (Shift+F3 and Shift+F4 step through build errors, and sound the alarm without them).
const char *const keysWithoutCommand[] = {"<F9>", "<S-F5>", "<S-F6>", "<A-F1>", "<A-F5>", "<A-F8>", "<A-F9>", "<A-F10>"};

bool withoutCommand(const std::string &key)
{
    for (const char *k : keysWithoutCommand)
        if (key == k)
            return true;
    return false;
}

// The key notation and the key name of entry 10 to 49.
void entryKey(int number, std::string &notation, std::string &name)
{
    const char *prefixes[] = {"", "S-", "C-", "A-"};
    const char *names[] = {"", "Shift+", "Ctrl+", "Alt+"};
    int group = number / 10 - 1, k = number % 10 + 1;
    notation = std::string("<") + prefixes[group] + "F" + std::to_string(k) + ">";
    name = std::string(names[group]) + "F" + std::to_string(k);
}

TEST(HelpText, EveryKeyWithACommandHasATopicThatFitsTheWindow)
{
    std::string file = builtHelpFile();
    ASSERT_GE(file.size(), static_cast<size_t>(helpIndexSize)) << "Velmar.Hlp was not built";
    const unsigned char *index = reinterpret_cast<const unsigned char *>(file.data());
    for (int number = helpFirstEntry; number <= helpLastEntry; number++) {
        std::string notation, name;
        entryKey(number, notation, name);
        HelpEntry entry = helpEntryAt(index, number);
        EXPECT_EQ(std::string(entry.keyName), name) << notation;
        if (withoutCommand(notation)) {
            EXPECT_EQ(entry.textLines, 0) << notation << " has no command yet";
            continue;
        }
        ASSERT_GT(entry.textLines, 0) << notation << " has no topic";
        EXPECT_NE(entry.topicTitle[0], '\0') << notation;
        EXPECT_EQ(entry.lastTopicPage, (entry.textLines - 1) / helpPageLines) << notation;
        size_t at = entry.textOffset;
        for (int line = 1; line <= entry.textLines; line++) {
            size_t end = file.find('\n', at);
            ASSERT_NE(end, std::string::npos) << notation << " line " << line << " has no line feed";
            EXPECT_LE(end - at, static_cast<size_t>(helpWindowWidth)) << notation << " line " << line;
            at = end + 1;
        }
    }
}

TEST(HelpText, TheKeysWithoutATopicReallyHaveNoCommand)
{
    for (const char *key : keysWithoutCommand) {
        loadSession({"one", "two"});
        pushKeys(std::string("<Down><Right>") + key);
        runPushedKeys();
        EXPECT_EQ(virtualConsole.tones.size(), 2u) << key << ": the alarm and nothing else";
        EXPECT_EQ(sessionLines(), Lines({"one", "two"})) << key;
        EXPECT_EQ(win->cursorColumn, 2) << key;
    }
}

// The commands with no topic of their own, on purpose: the cursor and editing keys
// and the two keys that lead elsewhere (the README's key table tells them), and what
// the file manager's pull-downs do when left without a choice.
const Command commandsWithoutTopic[] = {
    cmdCursorHome, cmdCursorUp, cmdPageUp, cmdCursorLeft, cmdCursorRight, cmdLineEnd, cmdCursorDown,
    cmdPageDown, cmdInsertMode, cmdDeleteCharacter, cmdWordLeft, cmdWordRight, cmdDeleteToEnd,
    cmdShowFileEnd, cmdLineToTop, cmdShowFileStart, cmdBackspace, cmdNextTab, cmdPreviousTab, cmdEnter,
    cmdEscape, cmdAlternateKey, cmdHelp, cmdFileNoChoice, cmdEraseNoChoice,
};

// The labels of the set's items that name the command (a Sort zone label without
// its columns).
std::vector<std::string> itemsNaming(Command command, MenuSet set)
{
    const PullDown *pullDowns = set == editorMenus ? editorPullDowns : managerPullDowns;
    int count = set == editorMenus ? editorTitleCount : managerTitleCount;
    std::vector<std::string> found;
    for (int t = 0; t < count; t++)
        for (int i = 0; pullDowns[t].items != nullptr && i < pullDowns[t].itemCount; i++)
            if (pullDowns[t].items[i].command == command) {
                std::string label = pullDowns[t].items[i].label;
                label = label.substr(0, label.find(':'));
                found.push_back(label.erase(label.find_last_not_of(' ') + 1));
            }
    return found;
}

// A command of a function key has that key's topic; one that only the editor's menus
// reach stands in the overview; the file manager has no help viewer, its commands
// none; every other command is listed above.
TEST(HelpText, EveryCommandHasATopicOrIsListedWithoutOne)
{
    std::string file = builtHelpFile();
    ASSERT_GE(file.size(), static_cast<size_t>(helpIndexSize)) << "Velmar.Hlp was not built";
    const unsigned char *index = reinterpret_cast<const unsigned char *>(file.data());
    std::string menus = overviewSection(editorKeyOverview(), "Menus");
    for (int c = noCommand + 1; c < commandCount; c++) {
        const CommandEntry &command = commandEntry(static_cast<Command>(c));
        std::string name = command.name[0] != '\0' ? command.name : "command " + std::to_string(c);
        bool listed = std::find(std::begin(commandsWithoutTopic), std::end(commandsWithoutTopic), command.command) !=
                      std::end(commandsWithoutTopic);
        bool keyless = command.key.scanCode == 0 && command.key.charCode == 0;
        std::vector<std::string> editorItems = itemsNaming(command.command, editorMenus);
        int number = helpEntryForKey(command.key);
        if (number >= 0) {
            EXPECT_GT(helpEntryAt(index, number).textLines, 0) << name << " has no topic";
        } else if (keyless && !editorItems.empty()) {
            EXPECT_NE(menus.find(editorItems[0]), std::string::npos) << name << " missing in the overview:\n" << menus;
        } else if (!itemsNaming(command.command, managerMenus).empty()) {
            EXPECT_TRUE(keyless) << name << ": a command of the file manager has no key in the editor";
        } else {
            EXPECT_TRUE(listed) << name << " has no topic: write one in data/velmar-help.txt or list it here";
            continue;
        }
        EXPECT_FALSE(listed) << name << " is listed without a topic, but has one";
    }
}

// Every item of both menu bars names a command of the table, and no command is named
// by the items of both bars: each bar's items run in their own loop.
TEST(MenuItems, EveryItemNamesACommandOfItsOwnBar)
{
    for (MenuSet set : {editorMenus, managerMenus}) {
        MenuSet other = set == editorMenus ? managerMenus : editorMenus;
        const PullDown *pullDowns = set == editorMenus ? editorPullDowns : managerPullDowns;
        int count = set == editorMenus ? editorTitleCount : managerTitleCount;
        for (int t = 0; t < count; t++)
            for (int i = 0; pullDowns[t].items != nullptr && i < pullDowns[t].itemCount; i++) {
                const MenuItem &item = pullDowns[t].items[i];
                EXPECT_NE(item.command, noCommand) << item.label;
                EXPECT_LT(item.command, commandCount) << item.label;
                EXPECT_EQ(commandEntry(item.command).command, item.command) << item.label;
                EXPECT_TRUE(itemsNaming(item.command, other).empty()) << item.label << " is named by both bars";
            }
    }
}

} // namespace

namespace {

// ---- the help compiler ------------------------------------------------------------------

std::string repeated(const std::string &piece, int count)
{
    std::string text;
    for (int i = 0; i < count; i++)
        text += piece;
    return text;
}

// Runs tools/helpc on a text; true when it wrote the file.
bool compileHelp(const std::string &directory, const std::string &text)
{
    writeFileBytes(directory + "/help.txt", text);
    std::string command = std::string(VELMAR_BIN_DIR) + "/helpc " + directory + "/help.txt " + directory +
                          "/Velmar.Hlp 2>/dev/null";
    return system(command.c_str()) == 0;
}

TEST(HelpCompiler, RefusesWhatTheViewerCouldNotShowWhole)
{
    std::string directory = makeTestDirectory("velmar-helpc");
    std::string wide(helpWindowWidth + 1, 'w');
    struct Case {
        const char *what;
        std::string text;
    } cases[] = {
        {"a line wider than the window", "@10 F1 | Find\n" + wide + "\n"},
        {"a key name of 10 characters", "@10 Shift+F10x | T\ntext\n"},
        {"a title of 20 characters", "@10 F1 | 12345678901234567890\ntext\n"},
        {"an entry given twice", "@10 F1 | A\ntext\n@10 F1 | B\ntext\n"},
        {"an entry outside the index", "@100 F1 | A\ntext\n"},
        {"text under a key without a command", "@49 Alt+F10\ntext\n"},
        {"a topic without text", "@10 F1 | Find\n\n"},
        {"a topic of 221 lines", "@10 F1 | Find\n" + repeated("l\n", helpMaxLines + 1)},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(compileHelp(directory, c.text)) << c.what;
    removeTestDirectory(directory);
}

TEST(HelpCompiler, WritesTheIndexAndTheLinesTheViewerReads)
{
    std::string directory = makeTestDirectory("velmar-helpc");
    std::string text = "# comment\n@49 Alt+F10\n@10 F1 | Find\r\n" + std::string(helpWindowWidth, 'a') + "\n";
    for (int i = 2; i <= 11; i++)
        text += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(compileHelp(directory, text + "\n\n"));
    std::ifstream in(directory + "/Velmar.Hlp", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string file = bytes.str();
    ASSERT_GE(file.size(), static_cast<size_t>(helpIndexSize));
    const unsigned char *index = reinterpret_cast<const unsigned char *>(file.data());
    HelpEntry f1 = helpEntryAt(index, 10), unused = helpEntryAt(index, 49);
    EXPECT_STREQ(f1.keyName, "F1");
    EXPECT_STREQ(f1.topicTitle, "Find");
    EXPECT_EQ(f1.textLines, 11); // the blank lines at the end dropped
    EXPECT_EQ(f1.lastTopicPage, 1);
    EXPECT_EQ(file.substr(f1.textOffset, helpWindowWidth + 8), std::string(helpWindowWidth, 'a') + "\nline 2\n");
    EXPECT_STREQ(unused.keyName, "Alt+F10");
    EXPECT_EQ(unused.textLines, 0);
    EXPECT_EQ(helpEntryAt(index, 11).keyName[0], '\0');
    removeTestDirectory(directory);
}

} // namespace
