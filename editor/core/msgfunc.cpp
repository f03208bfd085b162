// msgfunc: the message table and the error box.
#include "editor/core/msgfunc.h"

#include <cstring>

#include "editor/core/kbdmou.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "platform/keycodes.h"

// One array holds three groups: error messages first, then prompts, then message lines. Error
// callers index it directly, while prompts and message lines are reached by adding
// firstPromptMessage or firstLineMessage to a number counted from 0. An entry added, dropped or
// moved therefore shifts the number of every entry behind it.
const char *const messageTable[messageCount] = {
    "Directory Already Exists",
    "Cannot Remove \"previous dir\"",
    "Directory Not Empty",
    "Invalid Drive Designation",
    "File Not Found",
    "File too Large",
    "Not Enough Memory",
    "File too Long",
    "No File In Memory",
    "Illegal Line",
    "Block Defined",
    "Can't Copy Block on Self",
    "Illegal Filename",
    "String Not Found",
    "Illegal Alternate Key",
    "File Can't Be Deleted",
    "Block Not Defined",
    "No Sub-Directories Available",
    "Can't Move Block on Self",
    "Help File Not Found",
    "File Already Exists",
    "INTERNAL ERROR: Contact Quorvane Software",
    "Cannot Edit .EXE or .COM Files",
    "File Not Found, Cannot Reset Profile",
    "Cannot Insert Line, No More Lines Available",
    "Cannot Update Time/Date of File",
    "Cannot Open Help File, Not Enough Memory",
    "Directory List Not Selected",
    "File List Not Selected",
    "Cannot Change Directory",
    "Cannot Rename File",
    "Cannot Make Directory",
    // Only regular files are read as text; the name says which was refused.
    "%s is a Directory",
    "%s is Not a Regular File",
    "File is Read-Only",
    // prompts 0..27
    "Enter String to Search for:",
    "Enter String to Replace with:",
    "Enter y or n to Replace:",
    "Enter Line to Move to:",
    "Enter Name to Save File Under:",
    "Enter Name of File to Get:",
    "Enter Name of Profile to Get:",
    "Enter Right Margin:",
    "Enter Sort Zone Starting Column:",
    "Enter Sort Zone Ending Column:",
    "Enter New Tab Stop Positions:",
    "Enter Alternate Key:",
    "Enter Number of Lines to Insert:",
    "Enter Number of Lines to Delete:",
    "Select Item from List:",
    "Enter Alternate Key Value:",
    "Enter Target Drive/Path:",
    "Enter Source and Target Drive/Path:",
    "Enter Switches:",
    "Enter Operating System Command:",
    "Enter Program Parameters:",
    "Enter File Drive/Path:",
    "Enter Release Date:",
    "Enter Release Time:",
    "Enter New Directory Name:",
    "Remove Directory (y/n)?",
    "Enter Drive:",
    "Enter New File Name:",
    // The file manager asks before it removes files.
    "Erase File (y/n)?",
    "Erase Backups (y/n)?",
    // Asked before text that differs from its file would be lost.
    "Save Changes to %s? (y/n)",
    // Asked before a save replaces a file it did not read, or one changed since.
    "File Exists, Overwrite? (y/n)",
    "File Changed on Disk, Overwrite? (y/n)",
    // message lines
    "That key has no command: Ctrl+F1 Save, Ctrl+F3 Exit, F10 Menus, Ctrl+H Help",
    "Nothing to Undo",
    "Nothing to Redo",
};

int lastMessageShown = -1;
FieldState fieldState;

namespace {

// The error box and the prompt panel stand over the middle of the screen: at these
// places at 25 x 80, moved with the centre on other sizes.
const int boxTop = 10, boxLeft = 12, boxBottom = 15, boxRight = 67;
// The columns strictly between the two frame sides: 67 - 12 - 1 = 54.
const size_t boxTextWidth = boxRight - boxLeft - 1; // the widest text the box shows

// Waits until Esc is typed or a mouse button is pressed; other keys are ignored.
void waitForEscape()
{
    KeyEvent key;
    while (!waitKeyOrPress(key) && key.charCode != charEscape) {
    }
}

const int panelTop = 15, panelBottom = 20;
// There is one save area for the panel, so panels do not nest: a second open before the close
// would replace the cells the first one has to put back.
SavedArea panelCells;

// Set by showMessageLine and used up by drawMessageLine, so a request made while a key is handled
// appears at the next wait for input.
int pendingLine = -1;   // the message line asked for, -1 none
bool lineShown = false; // a message line stands on its row (lineCells holds the row)
SavedArea lineCells;

const int fieldWork = 80; // the working text of a field holds up to 80 characters

// What ended a wait for field input: a key, or a mouse press taken as a key.
KeyEvent waitFieldInput()
{
    // A pending message line stands for just this one wait: it is drawn before and taken away as
    // soon as a key or press arrives. It is removed only if this call drew it.
    bool line = drawMessageLine();
    KeyEvent key;
    bool pressed = waitKeyOrPress(key);
    if (line)
        removeMessageLine();
    // A left press counts as Esc and any other press as Enter, so the field code below handles
    // keys only.
    if (pressed)
        key = mouseState.leftPressed ? KeyEvent{scanEsc, charEscape} : KeyEvent{scanEnter, charEnter};
    return key;
}

// The state of one field while it is edited.
struct Field {
    char text[fieldWork + 1];
    int length;
    // May lie beyond length, since the right arrow moves past the end of the text; typeIntoField
    // fills the gap with blanks when a character is typed there.
    int position; // 0-based cursor position in the field
    int row, column, maximum;
    unsigned char attribute;
    bool insert;
};

void drawField(const Field &f)
{
    writeText(f.text, f.attribute, f.row, f.column);
}

void blankAfterEnd(const Field &f)
{
    if (f.length < fieldWork)
        blankRow(f.row, f.column + f.length, 1, f.attribute);
}

void typeIntoField(Field &f, char c)
{
    if (f.position >= fieldWork)
        return;
    // The copy is taken before padding and shifting, because whether the result exceeds maximum is
    // known only after both, and a refusal must undo both.
    char before[fieldWork + 1];
    memcpy(before, f.text, sizeof before);
    int beforeLength = f.length;
    // With "ab" and the cursor at 5, three blanks bring length to 5, and the character is then
    // appended at 5, giving length 6.
    while (f.length < f.position)
        f.text[f.length++] = ' ';
    if (f.insert || f.position >= f.length) {
        // This early return needs no restoring: padding stops at position, which is below
        // fieldWork, so a full field was not padded.
        if (f.length >= fieldWork) {
            beep();
            return;
        }
        // Moves only the characters, not the terminator, which is written again below once length
        // has grown.
        memmove(f.text + f.position + 1, f.text + f.position, static_cast<size_t>(f.length - f.position));
        f.length++;
    }
    f.text[f.position] = c;
    f.text[f.length] = '\0';
    if (f.length > f.maximum) {
        // Refused: the field keeps what it had.
        memcpy(f.text, before, sizeof before);
        f.length = beforeLength;
        beep();
        return;
    }
    drawField(f);
    f.position++;
}

void deleteFieldChar(Field &f, int at)
{
    if (at < 0 || at >= f.length)
        return;
    // The count of length - at bytes takes the terminator along with the characters behind the
    // deleted one.
    memmove(f.text + at, f.text + at + 1, static_cast<size_t>(f.length - at));
    f.length--;
    drawField(f);
    // The redrawn text is one character shorter, so its former last cell would still show the old
    // character.
    blankAfterEnd(f);
}

void wordLeft(Field &f)
{
    int p = f.position;
    // Coming from beyond the text, p first falls back to its end, then over blanks. In "one two",
    // position 7 goes to 4, and from 4 to 0.
    while (p > 0 && (p > f.length || f.text[p - 1] == ' '))
        p--;
    while (p > 0 && f.text[p - 1] != ' ')
        p--;
    f.position = p;
}

void wordRight(Field &f)
{
    int p = f.position;
    while (p < f.length && f.text[p] != ' ')
        p++;
    while (p < f.length && f.text[p] == ' ')
        p++;
    // Without a further word the cursor stays: in "one two", position 0 goes to 4, but from 4 the
    // scan reaches the end and nothing moves.
    if (p < f.length)
        f.position = p;
}

// Handles one command key of a field; returns 2 to go on, else the field's result.
int fieldCommand(Field &f, KeyEvent key)
{
    switch (key.scanCode) {
    case scanLeft:
        if (f.position > 0)
            f.position--;
        break;
    case scanRight:
        // The limit is the field's width, not the text's length, so the cursor may move into the
        // empty part.
        if (f.position < f.maximum - 1)
            f.position++;
        break;
    case scanEnd:
        f.position = f.length;
        break;
    case scanUp:
    case scanShiftTab:
        return -1;
    case scanDown:
        return 1;
    case scanIns:
        f.insert = !f.insert;
        setCursorShape(f.insert ? 0 : videoState.cursorStartNormal, videoState.cursorEnd);
        break;
    case scanDel:
        deleteFieldChar(f, f.position);
        break;
    case scanCtrlLeft:
        wordLeft(f);
        break;
    case scanCtrlRight:
        wordRight(f);
        break;
    case scanCtrlEnd:
        if (f.position < f.length) {
            // Blanking comes before the cut because it needs the old length to know how many cells
            // to clear.
            blankRow(f.row, f.column + f.position, f.length - f.position, f.attribute);
            f.length = f.position;
            f.text[f.length] = '\0';
        }
        break;
    default:
        break;
    }
    return 2;
}

// Results: 2 goes on editing, 0 is Esc, 1 leaves forwards (Enter, Tab, Down) and -1 backwards (Up,
// Shift+Tab). Since 1 covers more than Enter, only fieldState.accepted tells that Enter ended the
// field.
int fieldKey(Field &f, KeyEvent key)
{
    switch (key.charCode) {
    // A character code of 0 marks a key known only by its scan code.
    case 0:
        return fieldCommand(f, key);
    case charBackspace:
        if (f.position > 0) {
            // Beyond the end of the text the deletion does nothing, and backspace merely moves the
            // cursor left.
            deleteFieldChar(f, f.position - 1);
            f.position--;
        }
        return 2;
    case charTab:
        return 1;
    case charEnter:
        fieldState.accepted = true;
        return 1;
    case charEscape:
        fieldState.escaped = true;
        return 0;
    case charCtrlP: {
        // A quoted character skips the control character test that ordinary keys go through below;
        // 0 means nothing to type.
        unsigned char quoted = readQuotedCharacter();
        if (quoted != 0)
            typeIntoField(f, static_cast<char>(quoted));
        return 2;
    }
    default:
        if (!isControlCharacter(key.charCode))
            typeIntoField(f, static_cast<char>(key.charCode));
        else if (fieldState.showNoCommand)
            showMessageLine(lineNoCommand);
        return 2;
    }
}

} // namespace

void showMessage(int n)
{
    if (n < 0 || n >= messageCount)
        return;
    // Noted before the box is drawn, so it holds the number even if showMessageText returns
    // without showing anything. A number out of range leaves it unchanged.
    lastMessageShown = n;
    showMessageText(messageTable[n]);
}

void showMessageText(const char *text)
{
    // A message of the first session can come before the screen is taken over.
    if (!setUpPendingScreen())
        return;
    saveCursor();
    setCursorShape(videoState.cursorStartNormal, videoState.cursorEnd);
    static SavedArea saved;
    int top = centredRow(boxTop), left = centredColumn(boxLeft);
    saveArea(saved, top, left, centredRow(boxBottom), centredColumn(boxRight));

    drawBox(top, left, centredRow(boxBottom), centredColumn(boxRight), boxDouble, colours.menuFrameColour,
            colours.alertColour);
    writeText("E r r o r", colours.alertColour, top + 1, left + 22);
    int length = static_cast<int>(strlen(text));
    // Centres the text between the frame sides: 14 characters leave 40 of 54 columns, so 20 blanks
    // precede them. Text wider than boxTextWidth would start left of the frame, so callers with
    // variable text shorten it first.
    writeText(text, colours.messageColour, top + 3, left + 1 + (static_cast<int>(boxTextWidth) - length) / 2);
    writeText("Hit Esc Key to Continue... ", colours.hintColour, top + 4, left + 15);
    placeCursor(top + 4, left + 41);
    tone(100, 4);
    waitForEscape();

    restoreArea(saved);
    restoreCursor();
}

void showMessageWithReason(int n, const std::string &reason)
{
    if (n < 0 || n >= messageCount)
        return;
    lastMessageShown = n;
    std::string text = messageTable[n];
    if (!reason.empty())
        text += ": " + reason;
    showMessageText(text.substr(0, boxTextWidth).c_str());
}

// Fits name into the message's "%s" so that the whole is at most width characters, provided the
// fixed words fit. n is not checked here; callers pass a valid table index.
std::string messageAbout(int n, const std::string &name, int width)
{
    std::string text = messageTable[n];
    size_t at = text.find("%s");
    if (at == std::string::npos)
        return text;
    // The 2 is the "%s" that the name replaces. "%s is a Directory" has 15 other characters, so a
    // width of 54 leaves 39 for the name.
    int room = width - static_cast<int>(text.size() - 2);
    std::string shown = name;
    // A long name keeps its end, where a path has the file's own name: with room 39, "..." and the
    // last 36 characters. With room for 3 or fewer it is dropped altogether.
    if (static_cast<int>(shown.size()) > room)
        shown = room > 3 ? "..." + shown.substr(shown.size() - static_cast<size_t>(room - 3)) : "";
    return text.replace(at, 2, shown);
}

void showMessageAbout(int n, const std::string &name)
{
    if (n < 0 || n >= messageCount)
        return;
    lastMessageShown = n;
    showMessageText(messageAbout(n, name, static_cast<int>(boxTextWidth)).c_str());
}

void showMessageLine(int n)
{
    pendingLine = n;
}

bool drawMessageLine()
{
    if (pendingLine < 0 || pendingLine >= messageLineCount)
        return false;
    // The row is saved only when no message line stands on it; otherwise the old message would be
    // saved as the screen's contents and come back on removal.
    if (!lineShown)
        saveArea(lineCells, layout.rows, 1, layout.rows, layout.columns);
    blankRow(layout.rows, 1, layout.columns, colours.selectColour);
    writeText(messageTable[firstLineMessage + pendingLine], colours.selectColour, layout.rows, 2);
    pendingLine = -1;
    lineShown = true;
    return true;
}

void removeMessageLine()
{
    // Also drops a request that was never drawn.
    pendingLine = -1;
    if (lineShown)
        restoreArea(lineCells);
    lineShown = false;
}

void openPromptPanel()
{
    hideCursor();
    int top = centredRow(panelTop), bottom = centredRow(panelBottom);
    int left = centredColumn(1), right = centredColumn(80);
    saveArea(panelCells, top, left, bottom, right);
    drawBox(top, left, bottom, right, boxDouble, colours.menuFrameColour, colours.promptColour);
    drawBox(top + 2, left + 1, top + 4, right - 1, boxSingle, colours.promptColour, colours.promptColour);
    // The prompt's row inside the frame: 80 columns less the two sides.
    blankRow(top + 1, left + 1, 78, colours.selectColour);
}

void closePromptPanel()
{
    restoreArea(panelCells);
}

namespace {

const int promptWidth = 76; // characters a prompt's row holds

// Asks with the prompt text given.
bool askShownText(const char *prompt, char *buffer, int maximum)
{
    openPromptPanel();
    writeText(prompt, colours.selectColour, centredRow(16), centredColumn(3));
    char initial[fieldWork + 1];
    strncpy(initial, buffer, fieldWork);
    initial[fieldWork] = '\0';
    lineInput(buffer, initial, colours.promptColour, centredRow(18), centredColumn(3), maximum);
    closePromptPanel();
    return fieldState.accepted;
}

} // namespace

bool askText(int p, char *buffer, int maximum)
{
    return askShownText(messageTable[firstPromptMessage + p], buffer, maximum);
}

bool askTextAbout(int p, const std::string &name, char *buffer, int maximum)
{
    return askShownText(messageAbout(firstPromptMessage + p, name, promptWidth).c_str(), buffer, maximum);
}

bool askYesNo(int prompt)
{
    // Typing starts at position 0 in overwrite mode, so y replaces the N, while Enter alone leaves
    // the answer no. Two characters and the terminator fill the array.
    char answer[3] = "N";
    return askText(prompt, answer, 2) && (answer[0] == 'y' || answer[0] == 'Y');
}

// Asks again with an emptied field until the number lies in range, Esc is hit or nothing is
// entered. number is written on every round, so it means something only when the result is true.
bool askNumber(int p, int smallest, int largest, int &number)
{
    openPromptPanel();
    writeText(messageTable[firstPromptMessage + p], colours.selectColour, centredRow(16), centredColumn(3));
    fieldState.empty = false;
    for (;;) {
        char answer[fieldWork + 1];
        lineInput(answer, "", colours.promptColour, centredRow(18), centredColumn(3), 8);
        char digits[fieldWork + 1];
        int n = 0;
        // Commas are dropped, so "12,345" is converted as "12345".
        for (const char *c = answer; *c != '\0'; c++)
            if (*c != ',')
                digits[n++] = *c;
        digits[n] = '\0';
        number = convertNumber(digits);
        // Tested before the empty answer, so Esc on an empty field counts as escaped and leaves
        // fieldState.empty false.
        if (fieldState.escaped)
            break;
        if (answer[0] == '\0') {
            fieldState.empty = true;
            break;
        }
        if (number >= smallest && number <= largest)
            break;
    }
    closePromptPanel();
    return !fieldState.escaped && !fieldState.empty;
}

// Edits a copy of initial and writes dest only at the end, whatever key ended the field. dest
// needs room for maximum characters (80 at most) and a terminator.
int lineInput(char *dest, const char *initial, unsigned char attribute, int row, int column, int maximum)
{
    if (maximum > fieldWork)
        maximum = fieldWork;
    saveCursor();
    Field f{};
    strncpy(f.text, initial, fieldWork);
    f.text[fieldWork] = '\0';
    f.length = static_cast<int>(strlen(f.text));
    f.row = row;
    f.column = column;
    f.maximum = maximum;
    f.attribute = attribute;
    f.insert = false;
    blankRow(row, column, maximum, attribute);
    drawField(f);
    setCursorShape(videoState.cursorStartNormal, videoState.cursorEnd);
    // Both flags are cleared for each field, as fieldKey only ever sets them.
    fieldState.escaped = false;
    fieldState.accepted = false;
    int result;
    for (;;) {
        placeCursor(row, column + f.position);
        result = fieldKey(f, waitFieldInput());
        if (result != 2)
            break;
    }
    // Initial text longer than maximum is not cut on entry, so the length is limited here before
    // it is copied to dest.
    if (f.length > maximum)
        f.length = maximum;
    memcpy(dest, f.text, static_cast<size_t>(f.length));
    dest[f.length] = '\0';
    restoreCursor();
    return result;
}
