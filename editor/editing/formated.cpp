// formated: word wrap at the right margin, the tab stops and their entry.
//
// A wrap keeps all text: when the moved tail cannot be placed (no line left in the
// table, no memory, or the next line would pass 255 characters) the line stays as it
// was. Tab stops are screen columns: they do not move with the view.
#include "editor/editing/formated.h"

#include <algorithm>
#include <cstring>

#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/settings.h"
#include "editor/core/undo.h"
#include "editor/core/video.h"
#include "editor/editing/blkmoves.h"
#include "editor/editing/disped.h"
#include "editor/ui/reports.h"


namespace {

const int tabStopsAnswerLength = 78;
const int largestTabStop = 254;
// Entry 0 is always column 1 and one entry must remain for the end marker.
const int lastTabStopEntry = tabStopCount - 2;

// Where a line breaks: the break position, and the first character that moves (the
// one after the break's blank, which is dropped; the break's own character when it
// is no blank).
struct LineBreak {
    int at;
    int movedFrom;
};

// The break of text t of length n, longer than the margin m; at is -1 without one.
LineBreak findBreak(const char *t, int n, int m)
{
    int p = -1;
    if (t[m] == ' ') {
        p = m;
    } else {
        // The rightmost blank within the margin that directly precedes a word.
        for (int i = std::min(n - 2, m - 1); i >= 0 && p < 0; i--)
            if (t[i] == ' ' && t[i + 1] != ' ')
                p = i;
    }
    // A break at 1 would leave a one-character word or two blanks on the line: the
    // line breaks at the margin instead, and its character there moves with the rest.
    if (p == 1)
        p = m;
    if (p <= 0)
        return {-1, -1};
    return {p, t[p] == ' ' ? p + 1 : p};
}

// moved = the text from position from on and one blank (none when the text is
// empty or already ends with a blank); its length.
int takeMovedText(char (&moved)[lineWorkSize], const char *t, int from)
{
    int w = static_cast<int>(strlen(t + from));
    memcpy(moved, t + from, static_cast<size_t>(w));
    if (w > 0 && moved[w - 1] != ' ')
        moved[w++] = ' ';
    moved[w] = '\0';
    return w;
}

// The moved text (w characters) goes on a line of its own when the next line is
// blank, when it is wider than the margins, or when it does not fit before the next
// line's text.
bool needsOwnLine(int line, int w)
{
    const EditorSettings &s = win->settings;
    if (isBlankLine(line + 1))
        return true;
    return w > 0 && (w > s.rightMargin - s.leftMargin || w + lineLength(line + 1) > s.rightMargin);
}

// Puts the moved text (w characters) in front of the next line's text; false, that
// line unchanged, when it would pass 255 characters or memory ran out.
bool placeMovedText(int line, const char *moved, int w)
{
    if (w == 0)
        return true;
    int k = w + lineLength(line + 1);
    if (k > maxLineLength || !checkLineResult(ensureLineRoom(line + 1, k)))
        return false;
    insertText(lineText(line + 1), moved, 0);
    return true;
}

// Takes the cursor with the moved text to the next line, onto the character it stood
// on (the first moved one when it stood on the dropped blank). It stays when it lies
// in the kept part, or when inserting at the end of the kept part within the margin.
// The view is unshifted unless the character lies beyond the visible columns.
void followMovedText(LineBreak cut, bool insert)
{
    int q = textPosition(win->cursorColumn);
    if (q < cut.at)
        return;
    if (insert && q < cut.movedFrom && win->cursorColumn <= win->settings.rightMargin)
        return;
    int moved = std::max(q - cut.movedFrom, 0);
    win->horizontalOffset = std::max(moved - rightColumn + 1, 0);
    win->cursorColumn = moved - win->horizontalOffset + 1;
    win->currentLine++;
    refreshCurrentLine();
    win->cursorRow++;
    if (win->cursorRow >= win->bottomRow) {
        win->topLine++;
        win->cursorRow = win->bottomRow - 1;
    }
}

} // namespace

void wrapCurrentLine()
{
    if (wrapLine(win->currentLine, insertMode)) {
        drawWindow(win->topLine, win->firstTextRow);
        return;
    }
    clearToEnd(win->cursorRow, 1);
    drawLine(win->currentLine, win->cursorRow);
}

bool wrapLine(int line, bool insert)
{
    int n = lineLength(line);
    if (n <= win->settings.rightMargin)
        return false;
    char *t = lineText(line);
    LineBreak cut = findBreak(t, n, win->settings.rightMargin);
    if (cut.at < 0)
        return false;
    if (line + 1 >= maxLines) {
        showMessage(errNoMoreLines);
        return false;
    }
    noteLineChange(line);
    // The line holds text now, so the file reaches it before lines go in after it.
    if (line >= win->file->lineCount) {
        noteLineCount();
        win->file->lineCount = line + 1;
    }
    char moved[lineWorkSize]; // the text the wrap moves, with its added blank
    int w = takeMovedText(moved, t, cut.movedFrom);
    bool newLine = needsOwnLine(line, w) && checkLineResult(insertLineAfter(line));
    if (!placeMovedText(line, moved, w)) {
        if (newLine)
            deleteLineAt(line + 1);
        return false;
    }
    t[cut.at] = '\0';
    if (newLine)
        adjustBlockForLine(linesInserted);
    if (line == win->currentLine)
        followMovedText(cut, insert);
    return true;
}

bool isBlankLine(int line)
{
    const char *text = lineText(line);
    return text == nullptr || text[strspn(text, " ")] == '\0';
}

void moveToTabStop(TabDirection direction)
{
    bool forward = direction == nextTabStop;
    // The stops are taken in the order they are stored; the list ends at its first
    // entry that is not positive.
    const int16_t *stops = win->settings.tabStops;
    int target = 0;
    for (int i = 0; i < tabStopCount && stops[i] > 0; i++) {
        if (forward && stops[i] > win->cursorColumn) {
            target = stops[i];
            break;
        }
        if (!forward) {
            if (stops[i] >= win->cursorColumn)
                break;
            target = stops[i];
        }
    }
    if (target == 0 || target > rightColumn)
        return;
    win->cursorColumn = target;
    placeCursor(win->cursorRow, win->cursorColumn);
}

void tabKey()
{
    moveToTabStop(nextTabStop);
}

void shiftTabKey()
{
    moveToTabStop(previousTabStop);
}

void enterTabStops()
{
    char answer[tabStopsAnswerLength + 1] = "";
    if (!askText(promptTabStops, answer, tabStopsAnswerLength))
        return;
    // The items between commas, in the order given; numbers outside 1 to 254 and
    // those beyond the table's room are left out.
    int16_t *stops = win->settings.tabStops;
    int stored = 0;
    for (const char *item = answer; item != nullptr; item = strchr(item, ',')) {
        item += *item == ',' ? 1 : 0;
        int column = convertNumber(item);
        if (column >= 1 && column <= largestTabStop && stored < lastTabStopEntry)
            stops[++stored] = static_cast<int16_t>(column);
    }
    stops[0] = 1;
    stops[stored + 1] = -1;
    drawRuler();
}
