// help: the help viewer (Ctrl+H): the search for "Velmar.Hlp", the key dialog, the
// topic box with its pages, the notice for a key without a command, and the overview
// of the function-key groups and the menu-only commands. The viewer is modal: it owns
// the keyboard, the mouse and the cells it covers until it ends, and gives every cell
// back. A damaged or short help file is read only as far as it goes and never past
// the buffers.
#include "editor/ui/help.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "editor/ui/cmdtable.h"
#include "editor/core/filetype.h"
#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/editing/disped.h"
#include "platform/files.h"
#include "platform/keycodes.h"

HelpViewer helpViewer;

namespace {

// The key dialog covers rows 12 to 17, columns 27 to 52; the notice rows 15 to 19,
// columns 23 to 57; the topic box rows 9 to 24, columns 10 to 70.
SavedArea dialogCells;
SavedArea noticeCells;

// What a wait in the viewer gave: a key, or a mouse press and where it was.
struct HelpEvent {
    KeyEvent key;
    bool pressed;
    bool right; // the press was of the second button
    int row, column;
};

HelpEvent waitHelpEvent()
{
    HelpEvent event = {{0, 0}, false, false, 0, 0};
    event.pressed = waitKeyOrPress(event.key);
    if (event.pressed) {
        event.right = mouseState.rightPressed;
        getPointer(event.row, event.column);
        mouseState.leftPressed = false;
        mouseState.rightPressed = false;
    }
    return event;
}

bool pressedOn(const HelpEvent &event, int row, int firstColumn, int lastColumn)
{
    return event.pressed && event.row == row && event.column >= firstColumn && event.column <= lastColumn;
}

bool isEscape(const HelpEvent &event)
{
    return !event.pressed && event.key.charCode == charEscape;
}

uint32_t readLittleEndian(const unsigned char *bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; i--)
        value = value << 8 | bytes[i];
    return value;
}

// Copies a NUL-terminated field, cut to its size when the terminator is missing.
void copyField(char *to, const unsigned char *from, int size)
{
    memcpy(to, from, size);
    to[size - 1] = '\0';
}

// ---- opening and closing ------------------------------------------------------------

// Opens the help file, searching for it while none has been opened; false (the
// message shown) when there is none.
bool openHelpFile()
{
    if (!helpViewer.found && !findHelpFile(helpViewer.path)) {
        showMessage(errHelpFileNotFound);
        return false;
    }
    helpViewer.file = fopen(helpViewer.path.c_str(), "r+b");
    if (helpViewer.file == nullptr)
        helpViewer.file = fopen(helpViewer.path.c_str(), "rb"); // an installed file may be read-only
    if (helpViewer.file == nullptr) {
        showMessage(errHelpFileNotFound);
        return false;
    }
    helpViewer.found = true;
    return true;
}

void closeHelpFile()
{
    delete helpViewer.storage;
    helpViewer.storage = nullptr;
    if (helpViewer.file != nullptr)
        fclose(helpViewer.file);
    helpViewer.file = nullptr;
}

// Allocates the working storage and reads the index into it; a file shorter than
// the index leaves the entries it does not hold empty.
bool loadHelpIndex()
{
    helpViewer.storage = new (std::nothrow) HelpStorage;
    if (helpViewer.storage == nullptr) {
        showMessage(errCannotOpenHelp);
        return false;
    }
    memset(helpViewer.storage->index, 0, sizeof helpViewer.storage->index);
    size_t got = fread(helpViewer.storage->index, 1, sizeof helpViewer.storage->index, helpViewer.file);
    (void)got; // a short index reads as empty entries
    return true;
}

// ---- the notice for a key without a command ------------------------------------------

void showUnusedKeyNotice(const HelpEntry &entry)
{
    saveArea(noticeCells, centredRow(15), centredColumn(23), centredRow(19), centredColumn(57));
    drawBox(centredRow(15), centredColumn(23), centredRow(19), centredColumn(57),
            boxDouble, colours.menuFrameColour, colours.alertColour);
    writeText("E r r o r", colours.alertColour, centredRow(16), centredColumn(36));
    char text[helpKeyNameSize + 32];
    snprintf(text, sizeof text, "%s is Not Currently Used", entry.keyName);
    writeText(text, colours.messageColour, centredRow(17),
              centredColumn(25 + (31 - static_cast<int>(strlen(text))) / 2));
    writeText("Hit Esc Key to Continue... ", colours.hintColour, centredRow(18), centredColumn(27));
    placeCursor(centredRow(18), centredColumn(53));
    if (win->settings.soundMode != 0)
        tone(100, 4);
    for (;;) {
        HelpEvent event = waitHelpEvent();
        if (isEscape(event) || pressedOn(event, centredRow(18), centredColumn(42), centredColumn(49)))
            break;
    }
    restoreArea(noticeCells);
}

// ---- the topic box -----------------------------------------------------------------

void drawTopicBox(const HelpEntry &entry)
{
    drawBox(centredRow(9), centredColumn(10), centredRow(24), centredColumn(70),
            boxDoubleVertical, colours.titleColour, colours.selectColour);
    drawScrollBar(centredRow(10), centredRow(23), centredColumn(70), barOnly);
    char heading[helpKeyNameSize + helpTitleSize + 4];
    snprintf(heading, sizeof heading, "%s - %s", entry.keyName, entry.topicTitle);
    writeText(heading, colours.selectColour, centredRow(10), centredColumn(12));
    writeText("Esc to Return", colours.messageColour, centredRow(23), centredColumn(56));
    drawBox(centredRow(11), centredColumn(11), centredRow(22), centredColumn(69),
            boxSingle, colours.promptColour, colours.promptColour);
}

// "PgUp", "PgDn" or both with a backslash between them, for the pages on either side.
void drawPageIndicator(int page, int lastPage)
{
    blankRow(centredRow(23), centredColumn(12), 9, colours.selectColour);
    int column = centredColumn(12);
    if (page > 0) {
        writeText("PgUp", colours.messageColour, centredRow(23), centredColumn(12));
        column = centredColumn(17);
    }
    if (page < lastPage) {
        writeText("PgDn", colours.messageColour, centredRow(23), column);
        if (column == centredColumn(17))
            writeText("\\", colours.messageColour, centredRow(23), centredColumn(16));
    }
}

// The page a key or press asks for, or `page` itself.
int requestedPage(const HelpEvent &event, int page)
{
    bool rightOnBar = event.pressed && event.right && event.column == centredColumn(70);
    if ((!event.pressed && event.key.charCode == 0 && event.key.scanCode == scanPgUp) ||
        (rightOnBar && event.row == centredRow(10)))
        return page - 1;
    if ((!event.pressed && event.key.charCode == 0 && event.key.scanCode == scanPgDn) ||
        (rightOnBar && event.row == centredRow(23)))
        return page + 1;
    return page;
}

void pageThroughTopic(const HelpEntry &entry)
{
    int page = 0;
    for (;;) {
        if (entry.lastTopicPage != 0)
            drawPageIndicator(page, entry.lastTopicPage);
        HelpEvent event = waitHelpEvent();
        if (isEscape(event) || pressedOn(event, centredRow(23), centredColumn(63), centredColumn(68)))
            return;
        int wanted = requestedPage(event, page);
        if (entry.lastTopicPage == 0 || wanted == page || wanted < 0 || wanted > entry.lastTopicPage)
            continue;
        page = wanted;
        showHelpPage(page);
    }
}

// Shows the topic already in the line buffers in the topic box until Esc.
void showTopicLines(const HelpEntry &entry)
{
    saveArea(helpViewer.storage->topicArea, centredRow(9), centredColumn(10), centredRow(24), centredColumn(70));
    hideCursor();
    drawTopicBox(entry);
    showHelpPage(0);
    pageThroughTopic(entry);
    restoreArea(helpViewer.storage->topicArea);
}

void showTopic(const HelpEntry &entry)
{
    readHelpTopic(entry);
    showTopicLines(entry);
}

// ---- the overview ------------------------------------------------------------------

// The groups of function keys the overview lists: a label and the scan code of the
// group's F1, from which its ten keys follow one another.
struct KeyGroup {
    const char *label;
    int firstScan;
};
const KeyGroup keyGroups[] = {
    {"F", scanF1},
    {"Shift+F", scanShiftF1},
    {"Ctrl+F", scanCtrlF1},
    {"Alt+F", scanAltF1},
};
const int functionKeysInGroup = 10;

bool noKeyFor(const CommandEntry &command)
{
    return command.key.scanCode == 0 && command.key.charCode == 0;
}

bool isHelpKey(const KeyEvent &key)
{
    return key.scanCode == scanH && key.charCode == charBackspace;
}

// Puts the overview into the line buffers and shows it as a topic of its own.
void showOverview()
{
    std::vector<std::string> lines = editorKeyOverview();
    memset(helpViewer.storage->lines, 0, sizeof helpViewer.storage->lines);
    int count = std::min(static_cast<int>(lines.size()), helpMaxLines);
    for (int i = 0; i < count; i++)
        snprintf(helpViewer.storage->lines[i], helpLineSize, "%s", lines[i].c_str());
    HelpEntry entry{};
    snprintf(entry.keyName, sizeof entry.keyName, "%s", overviewKeyName);
    snprintf(entry.topicTitle, sizeof entry.topicTitle, "%s", overviewTitle);
    entry.textLines = static_cast<uint16_t>(count);
    entry.lastTopicPage = static_cast<uint16_t>(count == 0 ? 0 : (count - 1) / helpPageLines);
    showTopicLines(entry);
}

// Lays entries out after a label, two blanks between them, a new line (under the
// label's column) where the next one no longer fits; an entry too long for a line
// is cut to it.
std::vector<std::string> flowEntries(const char *label, const std::vector<std::string> &entries)
{
    std::vector<std::string> lines;
    std::string line = label;
    line.resize(overviewLabelWidth, ' ');
    bool first = true;
    for (std::string entry : entries) {
        entry.resize(std::min(entry.size(), static_cast<size_t>(helpWindowWidth - overviewLabelWidth)));
        if (!first && line.size() + 2 + entry.size() > static_cast<size_t>(helpWindowWidth)) {
            lines.push_back(line);
            line = std::string(overviewLabelWidth, ' ');
            first = true;
        }
        line += (first ? "" : "  ") + entry;
        first = false;
    }
    lines.push_back(line);
    return lines;
}

// Adds a group's lines, first moving to the next page when the group would be split
// between two pages and fits on one.
void addGroupLines(std::vector<std::string> &lines, const std::vector<std::string> &group)
{
    size_t onPage = lines.size() % helpPageLines;
    if (onPage != 0 && onPage + group.size() > static_cast<size_t>(helpPageLines) &&
        group.size() <= static_cast<size_t>(helpPageLines))
        lines.resize(lines.size() + helpPageLines - onPage);
    lines.insert(lines.end(), group.begin(), group.end());
}

// A label without its blanks and without what follows a ':' (the Sort pull-down's
// zone labels carry their columns).
std::string bareLabel(const char *label)
{
    std::string text = label;
    text = text.substr(0, text.find(':'));
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// "Title: item, item" for each title with items whose command has no key.
std::vector<std::string> menuOnlyEntries(const CommandEntry *commands, size_t count, const MenuTitle *titles,
                                         const PullDown *pullDowns, int titleCount)
{
    std::vector<std::string> entries;
    for (int t = 0; t < titleCount; t++) {
        std::string entry;
        const PullDown &pullDown = pullDowns[t];
        for (int i = 0; pullDown.items != nullptr && i < pullDown.itemCount; i++) {
            const MenuItem &item = pullDown.items[i];
            if (item.command >= count || !noKeyFor(commands[item.command]))
                continue;
            entry += (entry.empty() ? bareLabel(titles[t].label) + ": " : ", ") + bareLabel(item.label);
        }
        if (!entry.empty())
            entries.push_back(entry);
    }
    return entries;
}

// "N Name" for each key of the group, from its F1 on, whose command has a name.
std::vector<std::string> groupEntries(const CommandEntry *commands, size_t count, int firstScan)
{
    std::vector<std::string> entries;
    for (int k = 0; k < functionKeysInGroup; k++)
        for (size_t i = 0; i < count; i++) {
            const CommandEntry &command = commands[i];
            if (command.key.scanCode == firstScan + k && command.key.charCode == 0 && command.name[0] != '\0')
                entries.push_back(std::to_string(k + 1) + " " + command.name);
        }
    return entries;
}

// The name of a key of the table that is no function key: Ctrl with a letter, or
// Alt+Backspace; empty for any other.
std::string otherKeyName(const KeyEvent &key)
{
    if (key.scanCode == 0 && isControlCharacter(key.charCode))
        return std::string("Ctrl+") + static_cast<char>('A' + key.charCode - 1);
    if (key.scanCode == scanBackspace && key.charCode == 0)
        return "Alt+Backspace";
    return "";
}

// "Key Name" for each command of such a key.
std::vector<std::string> otherKeyEntries(const CommandEntry *commands, size_t count)
{
    std::vector<std::string> entries;
    for (size_t i = 0; i < count; i++) {
        std::string key = otherKeyName(commands[i].key);
        if (!key.empty() && commands[i].name[0] != '\0')
            entries.push_back(key + " " + commands[i].name);
    }
    return entries;
}

// ---- the key dialog ------------------------------------------------------------------

void drawKeyDialog()
{
    saveArea(dialogCells, centredRow(12), centredColumn(27), centredRow(17), centredColumn(52));
    saveCursor();
    setCursorShape(videoState.cursorStartNormal, videoState.cursorEnd);
    drawBox(centredRow(12), centredColumn(27), centredRow(17), centredColumn(52),
            boxDoubleHorizontal, colours.titleColour, colours.promptColour);
    writeText("Press Function Key for", colours.promptColour, centredRow(13), centredColumn(29));
    writeText("which Help is wanted", colours.promptColour, centredRow(14), centredColumn(30));
    writeText("Ctrl+H: Keys and Menus", colours.promptColour, centredRow(15), centredColumn(29));
    writeText("Press Esc to Exit...", colours.promptColour, centredRow(16), centredColumn(30));
}

void runKeyDialog()
{
    for (;;) {
        placeCursor(centredRow(16), centredColumn(50));
        HelpEvent event = waitHelpEvent();
        if (isEscape(event) || pressedOn(event, centredRow(16), centredColumn(43), centredColumn(46)))
            return;
        if (event.pressed)
            continue;
        if (isHelpKey(event.key)) {
            showOverview();
            if (screenResized())
                return;
            continue;
        }
        int number = helpEntryForKey(event.key);
        if (number < 0) {
            alarm();
            continue;
        }
        HelpEntry entry = helpEntryAt(helpViewer.storage->index, number);
        if (entry.textLines == 0)
            showUnusedKeyNotice(entry);
        else
            showTopic(entry);
        if (screenResized())
            return; // a resize closed the topic: the dialog closes too
    }
}

} // namespace

bool findHelpFile(std::string &path)
{
    return findFile(helpFileName, path);
}

HelpEntry helpEntryAt(const unsigned char *index, int number)
{
    const unsigned char *bytes = index + number * helpEntrySize;
    HelpEntry entry;
    copyField(entry.keyName, bytes, helpKeyNameSize);
    copyField(entry.topicTitle, bytes + helpKeyNameSize, helpTitleSize);
    entry.textOffset = readLittleEndian(bytes + helpOffsetField, 4);
    entry.lastTopicPage = static_cast<uint16_t>(readLittleEndian(bytes + helpLastPageField, 2));
    entry.textLines = static_cast<uint16_t>(readLittleEndian(bytes + helpLinesField, 2));
    if (entry.lastTopicPage > helpMaxPage)
        entry.lastTopicPage = helpMaxPage;
    if (entry.textLines > helpMaxLines)
        entry.textLines = helpMaxLines;
    return entry;
}

int helpEntryForKey(const KeyEvent &key)
{
    if (key.scanCode == 0 || key.charCode != 0) // Ctrl+Z and Ctrl+Y by their characters
        return key.charCode == charCtrlZ ? undoEntry : key.charCode == charCtrlY ? redoEntry : -1;
    if (key.scanCode == scanBackspace) // Alt+Backspace
        return undoEntry;
    if (key.scanCode >= scanF1 && key.scanCode <= scanF10)
        return helpFirstEntry + (key.scanCode - scanF1);
    if (key.scanCode >= scanShiftF1 && key.scanCode <= scanAltF10)
        return key.scanCode - 64; // Shift+F1 (84) is entry 20, Alt+F10 (113) entry 49
    return -1;
}

void readHelpTopic(const HelpEntry &entry)
{
    memset(helpViewer.storage->lines, 0, sizeof helpViewer.storage->lines);
    if (fseek(helpViewer.file, static_cast<long>(entry.textOffset), SEEK_SET) != 0)
        return;
    for (int line = 0; line < entry.textLines; line++) {
        int length = 0;
        int c = fgetc(helpViewer.file);
        if (c == EOF)
            return;
        // One stored line per line feed: characters past the buffer are skipped.
        for (; c != EOF && c != '\n'; c = fgetc(helpViewer.file))
            if (length < helpLineLength)
                helpViewer.storage->lines[line][length++] = static_cast<char>(c);
    }
}

void showHelpPage(int page)
{
    fillArea(centredRow(12), centredColumn(12), centredRow(21), centredColumn(68), colours.promptColour);
    for (int i = 0; i < helpPageLines; i++) {
        // A line is cut to the window, so the inner frame at column 69 stays.
        const char *line = helpViewer.storage->lines[page * helpPageLines + i];
        char text[helpWindowWidth + 1];
        size_t length = strnlen(line, helpWindowWidth);
        memcpy(text, line, length);
        text[length] = '\0';
        writeText(text, colours.promptColour, centredRow(12 + i), centredColumn(12));
    }
}

std::vector<std::string> keyOverviewLines(const CommandEntry *commands, size_t count, const MenuTitle *titles,
                                          const PullDown *pullDowns, int titleCount)
{
    std::vector<std::string> lines;
    for (const KeyGroup &group : keyGroups) {
        std::vector<std::string> entries = groupEntries(commands, count, group.firstScan);
        if (!entries.empty())
            addGroupLines(lines, flowEntries(group.label, entries));
    }
    std::vector<std::string> others = otherKeyEntries(commands, count);
    if (!others.empty())
        addGroupLines(lines, flowEntries("Keys", others));
    std::vector<std::string> menus = menuOnlyEntries(commands, count, titles, pullDowns, titleCount);
    if (!menus.empty())
        addGroupLines(lines, flowEntries("Menus", menus));
    return lines;
}

std::vector<std::string> editorKeyOverview()
{
    return keyOverviewLines(commandTable, std::size(commandTable), editorTitles, editorPullDowns, editorTitleCount);
}

void showHelp()
{
    if (!openHelpFile())
        return;
    if (!loadHelpIndex()) {
        closeHelpFile();
        return;
    }
    drawKeyDialog();
    runKeyDialog();
    restoreCursor();
    restoreArea(dialogCells);
    closeHelpFile();
}
