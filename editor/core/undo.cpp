// undo: the history of the changes to each text, its steps and their notes, and
// their undoing and redoing.
#include "editor/core/undo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_set>

#include "editor/core/fileio.h"
#include "editor/core/pntrfunc.h"

namespace {

// ---- the notes of a log ------------------------------------------------------------
//
// Each note is its kind (one byte) and a line (four bytes), then:
//   noteText      the line's image: what it held before it changed
//   noteInserted  a count: the lines from line on were not there before
//   noteRemoved   a count and as many images: the lines that stood from line on
//   noteRotated   a count and a shift: the lines were rotated by shift
//   noteArranged  a count and for each place the place its line came from
//   noteCount     nothing more: line is the count of lines before
// An image is whether the line had storage, the text's length, the original's
// length and start, then the text.
enum NoteKind : uint8_t {
    noteText = 1,
    noteInserted = 2,
    noteRemoved = 3,
    noteRotated = 4,
    noteArranged = 5,
    noteCount = 6,
};
const size_t noteHead = 5;
const size_t imageHead = 8;
const size_t largestImage = imageHead + maxLineLength;

struct UndoHistory {
    std::deque<UndoStep> steps; // oldest first
    size_t applied = 0;         // steps[0, applied) are done, the rest undone
    size_t bytes = 0;           // what the steps hold
};
// The histories of the window texts, by their index. Made once and never destroyed: the steps
// and their logs stay held (and reachable) until the program ends, as the line
// tables do.
UndoHistory *const histories = new UndoHistory[windowCount];

// The step being noted, and what makes one line's note enough for it.
struct OpenStep {
    bool open = false;
    bool broken = false;        // a note could not be kept: the step cannot be undone
    TextTable *text = nullptr;  // the text it belongs to
    UndoStep step;
    bool typing = false;        // a step of typing
    int typingLine = 0;         // where the typing began
    int typingPosition = 0;     // where the last character left the cursor
    std::unordered_set<int> noted; // lines noted since the lines last moved
    int coveredFirst = 0;       // the lines inserted last (and not moved since): their
    int coveredEnd = 0;         // removal by an undo keeps whatever they come to hold
};
OpenStep current;

UndoHistory *historyOf(const TextTable *text)
{
    int i = windowTextIndex(text);
    return i < 0 ? nullptr : &histories[i];
}

size_t stepBytes(const UndoStep &step)
{
    return sizeof(UndoStep) + step.log.capacity;
}

void releaseLog(UndoLog &log)
{
    free(log.bytes);
    log = UndoLog{};
}

void dropOldest(UndoHistory &history)
{
    history.bytes -= stepBytes(history.steps.front());
    releaseLog(history.steps.front().log);
    history.steps.pop_front();
    if (history.applied > 0)
        history.applied--;
}

void dropUndone(UndoHistory &history)
{
    while (history.steps.size() > history.applied) {
        history.bytes -= stepBytes(history.steps.back());
        releaseLog(history.steps.back().log);
        history.steps.pop_back();
    }
}

void emptyHistory(UndoHistory &history)
{
    history.applied = 0;
    dropUndone(history);
}

bool growLog(UndoLog &log, size_t more)
{
    size_t wanted = static_cast<size_t>(log.size) + more;
    if (wanted <= log.capacity)
        return true;
    if (wanted > UINT32_MAX)
        return false;
    size_t capacity = std::max<size_t>({wanted, size_t{2} * log.capacity, 64});
    capacity = std::min<size_t>(capacity, UINT32_MAX);
    char *bytes = static_cast<char *>(realloc(log.bytes, capacity));
    if (bytes == nullptr)
        return false;
    log.bytes = bytes;
    log.capacity = static_cast<uint32_t>(capacity);
    return true;
}

void put(UndoLog &log, const void *data, size_t n)
{
    memcpy(log.bytes + log.size, data, n);
    log.size += static_cast<uint32_t>(n);
}

void putInt(UndoLog &log, int32_t value)
{
    put(log, &value, sizeof value);
}

void putHead(UndoLog &log, NoteKind kind, int line)
{
    uint8_t k = kind;
    put(log, &k, 1);
    putInt(log, line);
}

// The image of line index: what it holds, with its original.
void putImage(UndoLog &log, int index)
{
    const LineEntry &entry = lineEntry(index);
    uint8_t stored = entry.text != nullptr;
    uint8_t length = static_cast<uint8_t>(std::min(lineLength(index), maxLineLength));
    put(log, &stored, 1);
    put(log, &length, 1);
    put(log, &entry.originalLength, 2);
    put(log, &entry.originalStart, 4);
    if (length > 0)
        put(log, entry.text, length);
}

int32_t intAt(const char *bytes)
{
    int32_t value;
    memcpy(&value, bytes, sizeof value);
    return value;
}

size_t imageSize(const char *image)
{
    return imageHead + static_cast<uint8_t>(image[1]);
}

// One note as read from a log.
struct Note {
    NoteKind kind;
    int line;
    const char *body; // what follows the head
    size_t size;      // the whole note
};

Note noteAt(const UndoLog &log, size_t offset)
{
    const char *at = log.bytes + offset;
    Note note{static_cast<NoteKind>(static_cast<uint8_t>(at[0])), intAt(at + 1), at + noteHead, noteHead};
    switch (note.kind) {
    case noteText:
        note.size += imageSize(note.body);
        break;
    case noteInserted:
        note.size += 4;
        break;
    case noteRemoved: {
        int count = intAt(note.body);
        size_t size = 4;
        for (int k = 0; k < count; k++)
            size += imageSize(note.body + size);
        note.size += size;
        break;
    }
    case noteRotated:
        note.size += 8;
        break;
    case noteArranged:
        note.size += 4 + 4 * static_cast<size_t>(intAt(note.body));
        break;
    default: // noteCount
        break;
    }
    return note;
}

// ---- noting ------------------------------------------------------------------------

bool noting()
{
    return current.open && !current.broken && win->file == current.text;
}

// Room for n more bytes in the open step's log, older steps given up for it when
// memory is short; false (the step broken) when there is none even then.
bool roomForNote(size_t n)
{
    UndoHistory *history = historyOf(current.text);
    while (!growLog(current.step.log, n)) {
        if (history == nullptr || history->steps.empty()) {
            current.broken = true;
            return false;
        }
        dropOldest(*history);
    }
    return true;
}

// The lines moved: what was noted of them no longer names their places.
void linesMoved()
{
    current.noted.clear();
    current.coveredFirst = current.coveredEnd = 0;
}

UndoView viewOfWindow()
{
    UndoView view;
    view.topLine = win->topLine;
    view.currentLine = win->topLine + win->cursorRow - win->firstTextRow;
    view.cursorColumn = static_cast<int16_t>(win->cursorColumn);
    view.horizontalOffset = static_cast<int16_t>(win->horizontalOffset);
    view.blockDefined = static_cast<int8_t>(win->blockDefined);
    view.blockStart = win->blockStart;
    view.blockStop = win->blockStop;
    return view;
}

// ---- undoing -----------------------------------------------------------------------

// What an undo needs before it changes anything: the places of the notes, the
// new log, the blocks of the lines it gives back, room to put lines in order.
struct Preparation {
    size_t *offsets = nullptr;
    size_t noteCount = 0;
    UndoLog inverse;
    char **blocks = nullptr;
    size_t blockCount = 0;
    size_t blocksUsed = 0;
    LineEntry *entries = nullptr;
};

void releasePreparation(Preparation &p)
{
    free(p.offsets);
    for (size_t k = p.blocksUsed; k < p.blockCount; k++)
        releaseLineBlock(p.blocks[k]);
    free(p.blocks);
    free(p.entries);
    releaseLog(p.inverse);
}

// The notes' places, the bytes the new log may need, the blocks and whether the
// lines given back fit the table.
UndoResult prepare(const UndoLog &log, Preparation &p)
{
    size_t inverseBound = 0, blocks = 0, largestArrangement = 0;
    for (size_t at = 0; at < log.size; at += noteAt(log, at).size)
        p.noteCount++;
    p.offsets = static_cast<size_t *>(malloc(std::max<size_t>(p.noteCount, 1) * sizeof(size_t)));
    if (p.offsets == nullptr)
        return UndoResult::noMemory;
    size_t k = 0;
    for (size_t at = 0; at < log.size; at += noteAt(log, at).size)
        p.offsets[k++] = at;
    long lines = win->file->lineCount;
    long most = lines; // the most lines the text holds on the way back
    for (size_t n = p.noteCount; n-- > 0;) {
        Note note = noteAt(log, p.offsets[n]);
        int count = note.kind == noteCount || note.kind == noteText ? 0 : intAt(note.body);
        switch (note.kind) {
        case noteText:
            inverseBound += noteHead + largestImage;
            blocks += note.body[0] != 0;
            break;
        case noteInserted:
            inverseBound += noteHead + 4 + static_cast<size_t>(count) * largestImage;
            lines -= count;
            break;
        case noteRemoved: {
            inverseBound += noteHead + 4;
            size_t size = 4;
            for (int i = 0; i < count; i++) {
                blocks += note.body[size] != 0;
                size += imageSize(note.body + size);
            }
            lines += count;
            if (lines > maxLines)
                return UndoResult::tableFull;
            most = std::max(most, lines);
            break;
        }
        case noteArranged:
            largestArrangement = std::max(largestArrangement, static_cast<size_t>(count));
            inverseBound += note.size;
            break;
        default:
            inverseBound += note.size;
            if (note.kind == noteCount) {
                lines = note.line;
                most = std::max(most, lines);
            }
            break;
        }
    }
    // The entries the lines given back take, before any of them moves.
    if (!reserveLines(static_cast<int>(std::min<long>(most, maxLines))))
        return UndoResult::noMemory;
    if (!growLog(p.inverse, std::max<size_t>(inverseBound, 1)))
        return UndoResult::noMemory;
    p.blocks = static_cast<char **>(malloc(std::max<size_t>(blocks, 1) * sizeof(char *)));
    p.entries = static_cast<LineEntry *>(malloc(std::max<size_t>(largestArrangement, 1) * sizeof(LineEntry)));
    if (p.blocks == nullptr || p.entries == nullptr)
        return UndoResult::noMemory;
    for (size_t n = p.noteCount; n-- > 0;) {
        Note note = noteAt(log, p.offsets[n]);
        if (note.kind == noteText && note.body[0] != 0)
            p.blocks[p.blockCount++] = allocateLineBlock(static_cast<uint8_t>(note.body[1]));
        if (note.kind == noteRemoved) {
            size_t size = 4;
            for (int i = 0; i < intAt(note.body); i++) {
                if (note.body[size] != 0)
                    p.blocks[p.blockCount++] = allocateLineBlock(static_cast<uint8_t>(note.body[size + 1]));
                size += imageSize(note.body + size);
            }
        }
    }
    for (size_t b = 0; b < p.blockCount; b++)
        if (p.blocks[b] == nullptr)
            return UndoResult::noMemory;
    return UndoResult::done;
}

// Line index as the image has it, in one of the prepared blocks.
void restoreImage(int index, const char *image, Preparation &p)
{
    int length = static_cast<uint8_t>(image[1]);
    uint16_t originalLength;
    uint32_t originalStart;
    memcpy(&originalLength, image + 2, 2);
    memcpy(&originalStart, image + 4, 4);
    char *block = nullptr;
    if (image[0] != 0) {
        block = p.blocks[p.blocksUsed++];
        memcpy(block, image + imageHead, static_cast<size_t>(length));
    }
    putLine(index, block, length, originalStart, originalLength);
}

// Undoes one note, writing what does it again to the new log.
void undoNote(const Note &note, Preparation &p, std::vector<LineShift> &shifts)
{
    UndoLog &inverse = p.inverse;
    switch (note.kind) {
    case noteText:
        putHead(inverse, noteText, note.line);
        putImage(inverse, note.line);
        restoreImage(note.line, note.body, p);
        break;
    case noteInserted: {
        int count = intAt(note.body);
        putHead(inverse, noteRemoved, note.line);
        putInt(inverse, count);
        for (int k = 0; k < count; k++)
            putImage(inverse, note.line + k);
        closeLineGap(note.line, count);
        shifts.push_back(LineShift{linesDeleted, note.line, count});
        break;
    }
    case noteRemoved: {
        int count = intAt(note.body);
        openLineGap(note.line, count); // the table has room: prepare saw to it
        size_t size = 4;
        for (int k = 0; k < count; k++) {
            restoreImage(note.line + k, note.body + size, p);
            size += imageSize(note.body + size);
        }
        putHead(inverse, noteInserted, note.line);
        putInt(inverse, count);
        shifts.push_back(LineShift{linesInserted, note.line, count});
        break;
    }
    case noteRotated: {
        int count = intAt(note.body), shift = intAt(note.body + 4);
        int back = count - shift; // the lines from first on that go to the end
        rotateLines(note.line, note.line + back, note.line + count);
        putHead(inverse, noteRotated, note.line);
        putInt(inverse, count);
        putInt(inverse, back);
        // As the move of the fewer lines: they leave their places, then come in at
        // the other end.
        if (back <= shift) {
            shifts.push_back(LineShift{linesDeleted, note.line, back});
            shifts.push_back(LineShift{linesInserted, note.line + shift, back});
        } else {
            shifts.push_back(LineShift{linesDeleted, note.line + back, shift});
            shifts.push_back(LineShift{linesInserted, note.line, shift});
        }
        break;
    }
    case noteArranged: {
        int count = intAt(note.body);
        LineEntry *table = win->file->lineTable + note.line;
        memcpy(p.entries, table, static_cast<size_t>(count) * sizeof(LineEntry));
        putHead(inverse, noteArranged, note.line);
        putInt(inverse, count);
        int32_t *from = reinterpret_cast<int32_t *>(inverse.bytes + inverse.size);
        inverse.size += static_cast<uint32_t>(4 * count);
        for (int j = 0; j < count; j++) {
            int origin = intAt(note.body + 4 + 4 * j);
            table[origin] = p.entries[j];
            memcpy(&from[origin], &j, 4);
        }
        break;
    }
    default: // noteCount
        putHead(inverse, noteCount, win->file->lineCount);
        win->file->lineCount = note.line;
        break;
    }
}

// The view of a step in the active window: the cursor's line within its rows.
void applyView(const UndoView &view)
{
    win->topLine = std::max(0, view.topLine);
    win->currentLine = std::max(0, view.currentLine);
    if (win->currentLine < win->topLine)
        win->topLine = win->currentLine;
    if (win->currentLine - win->topLine > win->windowRows - 1)
        win->topLine = win->currentLine - (win->windowRows - 1);
    win->cursorRow = win->firstTextRow + (win->currentLine - win->topLine);
    win->cursorColumn = view.cursorColumn;
    win->horizontalOffset = view.horizontalOffset;
    win->blockDefined = view.blockDefined;
    win->blockStart = view.blockStart;
    win->blockStop = view.blockStop;
    refreshCurrentLine();
}

// Undoes (or, for an undone step, redoes) the step: its log becomes the one that
// reverses this again.
UndoResult replay(UndoHistory &history, UndoStep &step, std::vector<LineShift> &shifts)
{
    Preparation p;
    UndoResult result = prepare(step.log, p);
    if (result != UndoResult::done) {
        releasePreparation(p);
        return result;
    }
    for (size_t n = p.noteCount; n-- > 0;)
        undoNote(noteAt(step.log, p.offsets[n]), p, shifts);
    history.bytes -= stepBytes(step);
    releaseLog(step.log);
    step.log = p.inverse;
    p.inverse = UndoLog{};
    char *fitted = static_cast<char *>(realloc(step.log.bytes, std::max<uint32_t>(step.log.size, 1)));
    if (fitted != nullptr) {
        step.log.bytes = fitted;
        step.log.capacity = std::max<uint32_t>(step.log.size, 1);
    }
    history.bytes += stepBytes(step);
    releasePreparation(p);
    win->file->modified = textDiffersFromFile();
    return UndoResult::done;
}

} // namespace

// ---- steps -------------------------------------------------------------------------

void beginUndoStep()
{
    endUndoStep();
    current.open = true;
    current.broken = false;
    current.text = win->file;
    current.step = UndoStep{};
    current.step.before = viewOfWindow();
    current.typing = false;
    linesMoved();
}

void beginTypingStep()
{
    bool goesOn = current.open && current.typing && current.text == win->file &&
                  win->currentLine == current.typingLine &&
                  textPosition(win->cursorColumn) == current.typingPosition;
    if (goesOn)
        return;
    beginUndoStep();
    current.typing = true;
    current.typingLine = win->currentLine;
    current.typingPosition = -1;
}

void continueTypingStep()
{
    current.typingPosition = textPosition(win->cursorColumn);
    if (win->currentLine != current.typingLine)
        current.typing = false; // the typing went on into another line: a new step follows
}

void endUndoStep()
{
    if (!current.open)
        return;
    current.open = false;
    UndoHistory *history = historyOf(current.text);
    UndoStep step = current.step;
    current.step = UndoStep{};
    if (history == nullptr || step.log.size == 0) {
        releaseLog(step.log);
        return;
    }
    if (current.broken) { // what came before it can no longer be reached either
        releaseLog(step.log);
        emptyHistory(*history);
        return;
    }
    char *fitted = static_cast<char *>(realloc(step.log.bytes, step.log.size));
    if (fitted != nullptr) {
        step.log.bytes = fitted;
        step.log.capacity = step.log.size;
    }
    // The view after the step, as the active window shows the text it changed.
    step.after = win->file == current.text ? viewOfWindow() : step.before;
    dropUndone(*history);
    history->steps.push_back(step);
    history->bytes += stepBytes(step);
    history->applied = history->steps.size();
    while (history->bytes > undoMemoryLimit && history->steps.size() > 1)
        dropOldest(*history);
}

// ---- notes -------------------------------------------------------------------------

void noteLineChange(int index)
{
    if (!noting() || index < 0 || index >= maxLines)
        return;
    if (index >= current.coveredFirst && index < current.coveredEnd)
        return;
    if (!current.noted.insert(index).second)
        return;
    if (!roomForNote(noteHead + largestImage))
        return;
    putHead(current.step.log, noteText, index);
    putImage(current.step.log, index);
}

void noteLinesInserted(int at, int count)
{
    if (!noting() || count <= 0 || !roomForNote(noteHead + 4))
        return;
    putHead(current.step.log, noteInserted, at);
    putInt(current.step.log, count);
    linesMoved();
    current.coveredFirst = at;
    current.coveredEnd = at + count;
}

void noteLinesRemoved(int at, int count)
{
    if (!noting() || count <= 0)
        return;
    size_t size = noteHead + 4;
    for (int k = 0; k < count; k++)
        size += imageHead + static_cast<size_t>(lineLength(at + k));
    if (!roomForNote(size))
        return;
    putHead(current.step.log, noteRemoved, at);
    putInt(current.step.log, count);
    for (int k = 0; k < count; k++)
        putImage(current.step.log, at + k);
    linesMoved();
}

void noteLineCount()
{
    if (!noting() || !roomForNote(noteHead))
        return;
    putHead(current.step.log, noteCount, win->file->lineCount);
}

void noteLinesRotated(int first, int count, int shift)
{
    if (!noting() || count <= 0 || shift % count == 0 || !roomForNote(noteHead + 8))
        return;
    putHead(current.step.log, noteRotated, first);
    putInt(current.step.log, count);
    putInt(current.step.log, shift % count);
    linesMoved();
}

void noteLinesArranged(int first, const int *origins, int count)
{
    if (!noting() || count <= 1)
        return;
    // Records alike in storage and original are the same line to an undo: an order
    // that only exchanges such records changes nothing.
    const LineEntry *table = win->file->lineTable + first;
    bool moved = false;
    for (int k = 0; k < count && !moved; k++)
        moved = table[origins[k]].text != table[k].text || table[origins[k]].originalStart != table[k].originalStart;
    if (!moved || !roomForNote(noteHead + 4 + 4 * static_cast<size_t>(count)))
        return;
    UndoLog &log = current.step.log;
    putHead(log, noteArranged, first);
    putInt(log, count);
    memcpy(log.bytes + log.size, origins, 4 * static_cast<size_t>(count));
    log.size += static_cast<uint32_t>(4 * count);
    linesMoved();
}

// ---- undo and redo -----------------------------------------------------------------

UndoResult undoStep(std::vector<LineShift> &shifts)
{
    endUndoStep();
    UndoHistory *history = historyOf(win->file);
    if (history == nullptr || history->applied == 0)
        return UndoResult::nothing;
    UndoStep &step = history->steps[history->applied - 1];
    UndoResult result = replay(*history, step, shifts);
    if (result != UndoResult::done)
        return result;
    history->applied--;
    applyView(step.before);
    return result;
}

UndoResult redoStep(std::vector<LineShift> &shifts)
{
    endUndoStep();
    UndoHistory *history = historyOf(win->file);
    if (history == nullptr || history->applied >= history->steps.size())
        return UndoResult::nothing;
    UndoStep &step = history->steps[history->applied];
    UndoResult result = replay(*history, step, shifts);
    if (result != UndoResult::done)
        return result;
    history->applied++;
    applyView(step.after);
    return result;
}

void clearUndoHistory()
{
    if (current.open && current.text == win->file) {
        releaseLog(current.step.log);
        current = OpenStep{};
    }
    UndoHistory *history = historyOf(win->file);
    if (history != nullptr)
        emptyHistory(*history);
}

void clearAllUndoHistories()
{
    releaseLog(current.step.log);
    current = OpenStep{};
    for (int i = 0; i < windowCount; i++)
        emptyHistory(histories[i]);
}

size_t undoStepsHeld()
{
    UndoHistory *history = historyOf(win->file);
    return history == nullptr ? 0 : history->applied;
}

size_t redoStepsHeld()
{
    UndoHistory *history = historyOf(win->file);
    return history == nullptr ? 0 : history->steps.size() - history->applied;
}

size_t undoHistoryBytes()
{
    UndoHistory *history = historyOf(win->file);
    return history == nullptr ? 0 : history->bytes;
}
