// fileio: reading text files into the line table with their line ends, end mark,
// encoding and each line's original bytes, the settings block, saving in the file's
// own format (unchanged lines as they were read) with backup and blank compression,
// and reading a file after the text.
#include "editor/core/fileio.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/undo.h"
#include "editor/core/settings.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/system.h"

const TextFormat pasteFileFormat{lineEndsCrLf, true, encodingBytes};

namespace {

const unsigned char signature[4] = {endOfText, 0x08, 0x04, 0x00};
const unsigned char blockEnd[3] = {endOfText, 0x00, 0x00};

// ---- the text format ----------------------------------------------------------

// What the bytes of a text show of how it is kept, and where the text ends,
// gathered byte by byte over the whole file.
struct FormatScan {
    TextFormat format;
    Utf8Reader utf8;
    bool valid;             // valid UTF-8 so far
    bool decodable;         // every character so far has a code page 437 byte
    bool lineEndSeen;       // the first line end has been seen
    unsigned char previous; // the last text byte before
    // A possible end of the text: a run of 1A bytes (from runStart to runLast), and
    // how many bytes of the rest of a settings signature (08 04 00) follow it.
    long runStart;          // -1: no run
    long runLast;
    int signatureMatched;   // -1: none
    long textEnd;           // where the text ends; -1 while not found
    bool upperSeen;         // a byte of the upper half was seen
};

// One byte of the text for the line ends and the encoding.
void scanTextByte(FormatScan &scan, unsigned char byte)
{
    if (byte == '\n' && !scan.lineEndSeen) {
        scan.format.lineEnds = scan.previous == '\r' ? lineEndsCrLf : lineEndsLf;
        scan.lineEndSeen = true;
    }
    scan.previous = byte;
    if (byte >= 0x80)
        scan.upperSeen = true;
    if (!scan.valid || (byte < 0x80 && scan.utf8.pending == 0))
        return;
    Utf8Step step = stepUtf8(scan.utf8, byte);
    if (step == utf8Invalid)
        scan.valid = false;
    else if (step == utf8Complete && cp437UpperByte(scan.utf8.codePoint) < 0)
        scan.decodable = false;
}

// The 1A run (and the signature bytes after it) turned out to be text: characters
// like any other, none of them a line end.
void runIsText(FormatScan &scan)
{
    scanTextByte(scan, endOfText);
    scan.runStart = -1;
    scan.signatureMatched = -1;
}

// Takes the byte at offset at; false once the end of the text is found. The text
// ends at a 1A byte followed by the rest of a settings signature (the block starts
// with that 1A), or at the first of 1A bytes that reach the end of the file.
bool scanByte(FormatScan &scan, unsigned char byte, long at)
{
    if (scan.signatureMatched >= 0) {
        if (byte == signature[1 + scan.signatureMatched]) {
            if (++scan.signatureMatched < 3)
                return true;
            if (scan.runStart < scan.runLast)
                scanTextByte(scan, endOfText); // the 1A bytes before the block's own
            scan.textEnd = scan.runLast;
            return false;
        }
        runIsText(scan);
    }
    if (byte == endOfText) {
        if (scan.runStart < 0)
            scan.runStart = at;
        scan.runLast = at;
        return true;
    }
    if (scan.runStart >= 0) {
        if (byte == signature[1]) {
            scan.signatureMatched = 1;
            return true;
        }
        runIsText(scan);
    }
    scanTextByte(scan, byte);
    return true;
}

// Eight bytes at p that the scan can pass over once the first line end is seen: no
// 1A byte, and no byte of the upper half while the text may still be UTF-8.
bool plainWord(const unsigned char *p, bool valid)
{
    uint64_t word;
    memcpy(&word, p, sizeof word);
    const uint64_t high = 0x8080808080808080ULL, ones = 0x0101010101010101ULL;
    uint64_t x = word ^ (ones * endOfText);
    uint64_t marks = (x - ones) & ~x & high;
    if (valid)
        marks |= word & high;
    return marks == 0;
}

// Where the bytes from i on stop being ones the scan can pass over (plainWord): at
// the next 1A byte (stop), or while the text may be UTF-8 the first word with a byte
// of the upper half.
size_t quietEnd(const unsigned char *bytes, size_t i, size_t stop, bool valid)
{
    if (!valid)
        return stop;
    const uint64_t high = 0x8080808080808080ULL;
    for (; i + 32 <= stop; i += 32) {
        uint64_t w[4];
        memcpy(w, bytes + i, sizeof w);
        if (((w[0] | w[1] | w[2] | w[3]) & high) != 0)
            break;
    }
    while (i + 8 <= stop && plainWord(bytes + i, valid))
        i += 8;
    return i;
}

// Takes the bytes at offset at of the text into the scan; false once the end of the
// text is found.
bool scanBytes(FormatScan &scan, const unsigned char *bytes, size_t count, long at)
{
    size_t i = 0;
    size_t mark = 0; // the next 1A byte at or after i (count: none), once looked for
    bool markFound = false;
    while (i < count) {
        bool quiet = scan.lineEndSeen && scan.runStart < 0 && scan.signatureMatched < 0 && scan.utf8.pending == 0;
        size_t from = i;
        if (quiet && (!markFound || mark < i)) {
            const void *at1A = memchr(bytes + i, endOfText, count - i);
            mark = at1A == nullptr ? count : static_cast<size_t>(static_cast<const unsigned char *>(at1A) - bytes);
            markFound = true;
        }
        if (quiet)
            i = quietEnd(bytes, i, mark, scan.valid);
        if (i != from)
            continue;
        if (!scanByte(scan, bytes[i], at + static_cast<long>(i)))
            return false;
        i++;
    }
    return true;
}

// How many line ends the bytes hold.
size_t lineEndsIn(const char *bytes, size_t count)
{
    size_t found = 0;
    const char *end = bytes + count;
#if defined(__SSE2__)
    // Sixteen bytes at a time, counted in byte lanes that are summed before any
    // of them can pass 255.
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - bytes >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int n = 0; n < 255 && end - bytes >= 16; n++, bytes += 16)
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes)), lf));
        __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        found += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (const char *p = bytes; (p = static_cast<const char *>(memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr; p++)
        found++;
    return found;
}

struct FreeBytes {
    void operator()(char *bytes) const { free(bytes); }
};

// Bytes held in one block (from malloc, so that the line store can take it) that the
// file is read into directly, never zeroed first.
struct HeldBytes {
    std::unique_ptr<char, FreeBytes> block;
    size_t size = 0;
    size_t capacity = 0;
};

// Room for at least total bytes, those held kept; false when memory is exhausted.
bool reserveHeld(HeldBytes &held, size_t total)
{
    if (total <= held.capacity)
        return true;
    std::unique_ptr<char, FreeBytes> grown(static_cast<char *>(malloc(total)));
    if (grown == nullptr)
        return false;
    if (held.size > 0)
        memcpy(grown.get(), held.block.get(), held.size);
    held.block.swap(grown);
    held.capacity = total;
    return true;
}

// The first count bytes held let go, the rest moved up.
void dropHeld(HeldBytes &held, size_t count)
{
    memmove(held.block.get(), held.block.get() + count, held.size - count);
    held.size -= count;
}

const size_t readBlockSize = 1 << 16;

// The bytes held from count on moved to a new block with room for a block more, the
// block they were in being the line store's now (its lines stored where they stand).
// False, nothing held, when memory is exhausted.
bool passHeldBlock(HeldBytes &held, size_t count)
{
    size_t rest = held.size - count, capacity = rest + readBlockSize;
    char *fresh = static_cast<char *>(malloc(capacity));
    if (fresh != nullptr) {
        // A long file's next block: its pages are taken at once, where the read
        // would fault them in one by one.
        sysTakePagesAhead(fresh, capacity);
        memcpy(fresh, held.block.get() + count, rest);
    }
    static_cast<void>(held.block.release()); // freed with the last line stored in it
    held.block.reset(fresh);
    held.size = fresh == nullptr ? 0 : rest;
    held.capacity = fresh == nullptr ? 0 : capacity;
    return fresh != nullptr;
}

// The text of a file being read from its position, once, in large blocks, and what
// its bytes show of how it is kept. The bytes already stored as lines are let go as
// the reading goes on, so that a long file is never held twice.
struct TextRead {
    HeldBytes bytes;    // the bytes read and not yet stored (and perhaps some after the text)
    size_t base = 0;    // where bytes[0] stands from the start of the text
    long textEnd = 0;   // where the text ends, from its start
    TextFormat format;
    bool cut = false;   // reading stopped at more lines than the table has room for
    FormatScan scan{TextFormat{}, Utf8Reader{}, true, true, false, 0, -1, -1, -1, -1, false};
    bool seekable = false;
    bool more = true;   // the end of the text is not found yet
    size_t lineEnds = 0; // line ends read so far
    size_t counted = 0;  // the bytes held from the first whose line ends are counted
    size_t fileSize = 0; // the file's size when known, else 0
    bool noMemory = false; // the bytes read could not be held
};

void startRead(FILE *file, TextRead &read)
{
    read.seekable = ftell(file) >= 0;
    FileIdentity identity;
    if (fileStreamIdentity(file, identity) && identity.size > 0 && identity.size < (int64_t{1} << 30))
        read.fileSize = static_cast<size_t>(identity.size);
    if (!read.seekable && read.fileSize > 0)
        reserveHeld(read.bytes, read.fileSize); // pages are only taken as they are filled
}

// Reads one more block while the text may go on and the table has room for its
// lines; false when there is nothing more to read. The reading stops as soon as
// the bytes hold more line ends than room (the file is then too long).
bool readBlock(FILE *file, int room, TextRead &read)
{
    if (!read.more || read.lineEnds > static_cast<size_t>(room))
        return false;
    HeldBytes &held = read.bytes;
    if (held.capacity - held.size < readBlockSize &&
        !reserveHeld(held, std::max(held.size + readBlockSize, 2 * held.capacity))) {
        read.noMemory = true;
        return false;
    }
    size_t at = held.size;
    size_t got = fread(held.block.get() + at, 1, std::min(held.capacity - at, readBlockSize), file);
    if (got == 0)
        return false;
    held.size += got;
    if (read.seekable)
        read.more = scanBytes(read.scan, reinterpret_cast<const unsigned char *>(held.block.get() + at), got,
                              static_cast<long>(read.base + at));
    else
        read.more = true;
    return true;
}

// How many of the bytes held are lines of the text whatever the rest of the file
// holds: those up to the last line end, while no byte of the upper half (whose
// reading waits for the encoding) and no 1A byte that may end the text was seen.
// Once a byte of the upper half is seen, the rest of the file is read whole.
size_t settledBytes(TextRead &read)
{
    const FormatScan &scan = read.scan;
    if (!read.seekable || !read.more || scan.upperSeen || scan.runStart >= 0 || scan.signatureMatched >= 0) {
        if (read.seekable && scan.upperSeen && read.fileSize > read.base + read.bytes.size)
            reserveHeld(read.bytes, read.fileSize - read.base); // else it grows as it is read
        return 0;
    }
    const void *last = memrchr(read.bytes.block.get(), '\n', read.bytes.size);
    return last == nullptr ? 0 : static_cast<size_t>(static_cast<const char *>(last) - read.bytes.block.get()) + 1;
}

// The format and the end of the text once the reading is over: up to its end mark,
// its end, or the lines the table has room for (the format judged on what was read).
// A file whose position cannot be told (no regular file) is taken as bytes, every 1A
// byte text.
void finishRead(int room, TextRead &read)
{
    FormatScan &scan = read.scan;
    read.cut = read.more && read.lineEnds > static_cast<size_t>(room);
    long size = static_cast<long>(read.base + read.bytes.size);
    if (!read.seekable) {
        read.textEnd = size;
        read.format.encoding = encodingBytes;
        return;
    }
    if (read.more) { // the end of the file (or of what was read) came first
        if (scan.signatureMatched >= 0)
            runIsText(scan);
        scan.textEnd = scan.runStart >= 0 && !read.cut ? scan.runStart : size;
    }
    read.textEnd = scan.textEnd;
    scan.format.endMark = read.more ? scan.runStart >= 0 && !read.cut : true;
    if (scan.utf8.pending > 0 && !read.cut) // a character cut off by the end of the text
        scan.valid = false;
    if (!scan.valid)
        scan.format.encoding = encodingBytes;
    else if (!scan.decodable)
        scan.format.encoding = encodingUtf8Kept;
    read.format = scan.format;
}

// ---- reading -------------------------------------------------------------------

// The line being built while a file is read.
struct LineBuilder {
    char text[maxLineLength + 1];
    int length;
    bool decode;     // UTF-8 characters become their code page 437 bytes
    Utf8Reader utf8; // the character being decoded
    bool tabsFound;  // a TAB was expanded
};

// The text byte that a file byte gives: the byte itself, or when decoding the code
// page 437 byte of the character it completes; -1 while a character is incomplete.
// A byte that does not decode stays as it is.
int textByte(LineBuilder &line, unsigned char byte)
{
    if (!line.decode || (byte < 0x80 && line.utf8.pending == 0))
        return byte;
    Utf8Step step = stepUtf8(line.utf8, byte);
    if (step == utf8Partial)
        return -1;
    int decoded = step == utf8Complete ? cp437UpperByte(line.utf8.codePoint) : -1;
    return decoded >= 0 ? decoded : byte;
}

// Blanks up to the next position that is a multiple of 8, never past a full line.
void expandTab(LineBuilder &line)
{
    int stop = std::min((line.length / 8 + 1) * 8, maxLineLength);
    while (line.length < stop)
        line.text[line.length++] = ' ';
    line.tabsFound = true;
}

void addCharacter(LineBuilder &line, int text)
{
    if (text == '\t')
        expandTab(line);
    else
        line.text[line.length++] = static_cast<char>(text);
}

// What one byte of the text does to the line being built.
enum ByteStep {
    stepNothing,   // dropped (a CR) or part of a character still incomplete
    stepCharacter, // a character to add: `text`
    stepLineFull,  // a character (`text`) that no longer fits: the line is broken before it
    stepLineEnd,   // LF
    stepNul,       // a NUL byte, which no line can hold
};

ByteStep takeTextByte(LineBuilder &line, unsigned char byte, int &text)
{
    if (byte == '\n')
        return stepLineEnd;
    if (byte == '\r')
        return stepNothing;
    if (byte == '\0')
        return stepNul;
    text = textByte(line, byte);
    if (text < 0)
        return stepNothing;
    return line.length < maxLineLength ? stepCharacter : stepLineFull;
}

// One line of the bytes being stored: its text from at to textEnd and its line end
// up to after, to be stored as it stands (plain), or its bytes from at to after
// read one by one (after: the end of the bytes when no line end came).
struct LineSpan {
    size_t at, textEnd, after;
    bool plain;
};

// Where the line ends (LF) of text[0, end) are, and what the other bytes hold.
struct LineEnds {
    std::vector<size_t> at;
    bool others = false; // a control byte but LF and CR, or (decoding) one of the upper half
    size_t crs = 0;      // CR bytes
};

// The reading of one file into the table: the line being built and, for the
// window's own file, where in the text the bytes it is built from begin.
// The offsets are those of the bytes being read (bytes); base is where they stand
// from the start of the text.
struct LineReader {
    LineBuilder line;
    bool longLinesSplit;     // a line was broken at maxLineLength characters
    bool keepOriginals;
    size_t originalStart;    // where the bytes of the line being built begin
    size_t characterStart;   // where the bytes of the character being read begin
    size_t storedEnd;        // where the bytes of the last line stored end
    const char *bytes;       // the bytes being read
    size_t base;
    std::string kept;        // the originals of the lines that are not plain
    std::vector<LineSpan> spans; // the lines of the bytes being stored
    LineEnds ends;               // and their line ends
};

// Gives line index the text (of length characters), with the bytes from the line's
// start up to end as its original (a plain line: only its record), and starts the
// next line there. readTableFull or readNoMemory when the table or memory has run
// out; index is then where it stopped.
ReadError storeText(LineReader &reader, int &index, const char *text, int length, size_t end, bool plain)
{
    if (index >= maxLines)
        return readTableFull;
    if (!(plain ? storeCarvedLine(index, text, length) : storeReadLine(index, text, length)))
        return readNoMemory;
    size_t bytes = end - reader.originalStart;
    if (reader.keepOriginals && plain) {
        setPlainLine(index, reader.base + reader.originalStart, length, static_cast<int>(bytes) - length);
    } else if (reader.keepOriginals) {
        setLineOriginal(index, reader.kept.size(), bytes);
        if (bytes <= longestOriginal)
            reader.kept.append(reader.bytes + reader.originalStart, bytes);
    }
    reader.originalStart = reader.storedEnd = end;
    reader.line.length = 0;
    index++;
    return readDone;
}

// The same for the line built.
ReadError storeLine(LineReader &reader, int &index, size_t end)
{
    return storeText(reader, index, reader.line.text, reader.line.length, end, false);
}

// The line is full before the character text: the line is stored, and the character
// (its bytes too) starts the next one. readDone, or what stopped the reading.
ReadError breakLongLine(LineReader &reader, int &index, int text)
{
    reader.longLinesSplit = true;
    ReadError stored = storeLine(reader, index, reader.characterStart);
    if (stored != readDone)
        return stored;
    addCharacter(reader.line, text);
    return readDone;
}

// Takes the byte at offset at of the text: readDone to go on, or what stops the reading.
ReadError readByte(LineReader &reader, unsigned char byte, size_t at, int &index)
{
    if (reader.line.utf8.pending == 0)
        reader.characterStart = at; // a new character starts here
    int text = 0;
    switch (takeTextByte(reader.line, byte, text)) {
    case stepNothing:
        return readDone;
    case stepLineEnd:
        return storeLine(reader, index, at + 1);
    case stepNul:
        // The line store keeps NUL-terminated texts: such a file cannot be held
        // without losing bytes, so it is not loaded at all.
        return readNulBytes;
    case stepLineFull:
        return breakLongLine(reader, index, text);
    case stepCharacter:
        addCharacter(reader.line, text);
        return readDone;
    }
    return readDone;
}

const size_t noPlainLine = static_cast<size_t>(-1);

// A byte that a line's text cannot hold as it stands in the file: TAB, CR, LF or
// NUL, or one of the upper half when decoding.
bool textByteNotPlain(unsigned char c, bool decode)
{
    return c == '\t' || c == '\r' || c == '\n' || c == '\0' || (decode && c >= 0x80);
}

// The bytes hold none that textByteNotPlain names. Eight at a time: only a word
// with a byte below 20 hex (or of the upper half when decoding) is looked at closer.
bool plainTextBytes(const char *bytes, size_t count, bool decode)
{
    const uint64_t ones = 0x0101010101010101ULL, high = 0x8080808080808080ULL;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        memcpy(&word, bytes + i, sizeof word);
        uint64_t marks = (word - ones * 0x20) & ~word & high;
        if (decode)
            marks |= word & high;
        if (marks == 0)
            continue;
        for (size_t k = i; k < i + 8; k++)
            if (textByteNotPlain(static_cast<unsigned char>(bytes[k]), decode))
                return false;
    }
    for (; i < count; i++)
        if (textByteNotPlain(static_cast<unsigned char>(bytes[i]), decode))
            return false;
    return true;
}

// The text length of a line's bytes that read as they stand: plain bytes (no TAB,
// CR or NUL, nor the upper half when decoding) and at most a line end (LF or CR LF)
// after them, within a line's length; noPlainLine for any other bytes.
size_t plainLineLength(const char *bytes, size_t length, bool decode)
{
    size_t n = length;
    if (n > 0 && bytes[n - 1] == '\n')
        n -= n > 1 && bytes[n - 2] == '\r' ? 2 : 1;
    if (n > static_cast<size_t>(maxLineLength))
        return noPlainLine;
    return plainTextBytes(bytes, n, decode) ? n : noPlainLine;
}

// True when the original bytes of line index, read as a file's line is read, give
// the line's text: a line changed in any way since is saved from its text.
bool originalGivesText(int index, const char *bytes, size_t length)
{
    bool decode = win->file->format.encoding == encodingUtf8;
    size_t plain = plainLineLength(bytes, length, decode);
    if (plain != noPlainLine) {
        const char *current = lineText(index);
        size_t currentLength = current == nullptr ? 0 : strlen(current);
        return plain == currentLength && (plain == 0 || memcmp(bytes, current, plain) == 0);
    }
    LineBuilder line{};
    line.decode = decode;
    for (size_t k = 0; k < length; k++) {
        int text = 0;
        ByteStep step = takeTextByte(line, static_cast<unsigned char>(bytes[k]), text);
        if (step == stepLineEnd) {
            if (k + 1 != length)
                return false;
            break;
        }
        if (step == stepLineFull || step == stepNul)
            return false;
        if (step == stepCharacter)
            addCharacter(line, text);
    }
    const char *current = lineText(index);
    int currentLength = current == nullptr ? 0 : static_cast<int>(strlen(current));
    return line.length == currentLength && memcmp(line.text, current == nullptr ? "" : current,
                                                   static_cast<size_t>(currentLength)) == 0;
}

// The original of line index when it still gives the line's text.
bool unchangedOriginal(int index, const char *&bytes, size_t &length)
{
    return lineOriginal(index, bytes, length) && originalGivesText(index, bytes, length);
}

// The text of the window's file read again for its plain lines, once something needs
// it; found false when the file under the window's name is no longer the one read.
struct ReadBack {
    bool tried = false;
    bool found = false;
    std::string bytes; // the text as read
};

bool readBackFound(ReadBack &back)
{
    if (back.tried)
        return back.found;
    back.tried = true;
    const OriginalText &original = win->file->original;
    if (!original.plainLines || !original.file.known)
        return false;
    FileKind kind = fileKindMissing;
    FILE *file = fileOpenRegular(fileSystemName(win->file->fileName), "rb", kind);
    if (file == nullptr)
        return false;
    FileIdentity now;
    if (fileStreamIdentity(file, now) && fileUnchanged(original.file, now)) {
        back.bytes.resize(original.textLength);
        back.found = fread(back.bytes.data(), 1, back.bytes.size(), file) == back.bytes.size();
    }
    fclose(file);
    return back.found;
}

// The line end (1: LF, 2: CR LF) of plain line index while its text could be the one
// read: of the length read, and plain itself, so that it reads as the bytes written;
// 0 otherwise. length receives the length of its text then.
int plainLineMayBeRead(int index, size_t &length)
{
    int readLength = 0;
    int lineEnd = plainLineEnd(index, readLength);
    if (lineEnd == 0)
        return 0;
    const char *current = lineText(index);
    length = current == nullptr ? 0 : strlen(current);
    bool decode = win->file->format.encoding == encodingUtf8;
    bool same = length == static_cast<size_t>(readLength) &&
                (length == 0 || plainTextBytes(current, length, decode));
    return same ? lineEnd : 0;
}

int plainLineMayBeRead(int index)
{
    size_t length = 0;
    return plainLineMayBeRead(index, length);
}

// The text of plain line index (plainLineMayBeRead) is the one read, as the file
// read again shows.
bool plainTextIsRead(int index, ReadBack &back)
{
    if (!readBackFound(back))
        return false;
    size_t start = plainLineStart(index);
    size_t length = static_cast<size_t>(lineLength(index));
    if (start + length > back.bytes.size())
        return false;
    return length == 0 || memcmp(back.bytes.data() + start, lineText(index), length) == 0;
}

// Line index holds an original or a plain record: it is a line of the file read.
bool lineWasRead(int index)
{
    const char *bytes = nullptr;
    size_t length = 0;
    int readLength = 0;
    return lineOriginal(index, bytes, length) || plainLineEnd(index, readLength) != 0;
}

// ---- the settings block ----------------------------------------------------------

// Reads the rest of file as alternate-key lines: key letter, blank, text, CR LF.
// Lines that do not start with a key letter (the closing 1A 00 00 among them) are
// skipped; a text longer than a key can hold is cut to its slot.
void readAlternateKeyLines(FILE *file)
{
    std::string line;
    for (;;) {
        int c = fgetc(file);
        if (c != EOF && c != '\n') {
            if (line.size() < 2 + alternateKeyLength + 1)
                line += static_cast<char>(c);
            continue;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        int i = line.empty() ? -1 : alternateKeyIndex(line[0]);
        if (i >= 0) {
            std::string text = line.size() > 2 ? line.substr(2, alternateKeyLength) : "";
            strncpy(alternateKeys[i], text.c_str(), alternateKeySlot - 1);
            alternateKeys[i][alternateKeySlot - 1] = '\0';
        }
        line.clear();
        if (c == EOF)
            return;
    }
}

// ---- writing -------------------------------------------------------------------

// A line's text in the file's encoding: of a UTF-8 file, the bytes of the upper
// half as the UTF-8 of their glyphs.
void appendText(std::string &out, const char *text, TextEncoding encoding)
{
    if (encoding != encodingUtf8) {
        out += text;
        return;
    }
    for (const char *p = text; *p != '\0'; p++) {
        unsigned char byte = static_cast<unsigned char>(*p);
        if (byte < 0x80)
            out += *p;
        else
            out += cp437Utf8(byte);
    }
}

void appendLineEnd(std::string &out, const TextFormat &format)
{
    out += format.lineEnds == lineEndsCrLf ? "\r\n" : "\n";
}

// What a save writes.
struct SaveText {
    int first;         // the first line, or noLines
    int end;           // the line after the last
    bool attach;       // the settings block follows the text
    TextFormat format; // line ends, end mark and encoding of the text
};

// The originals are bytes of the window's file: they stand for their lines only in
// a file kept as that one is (Put, a recovery file), not in the paste file's own
// layout.
bool keepsWindowFormat(const TextFormat &format)
{
    return format.lineEnds == win->file->format.lineEnds && format.encoding == win->file->format.encoding;
}

// A line nobody changed goes out as it was read. An original without its line end
// (the file's last line, or the first part of a line broken on reading) gets one
// unless it is the last line of the file, or ends with a 1A byte, which an end mark
// after it would turn into the end of the text. CRs just before a line end added
// are left out: they are nothing in the text, and would change the line end.
// The line end it went out with (1: LF, 2: CR LF), 0 when it was not written so.
int appendPlainLine(std::string &out, int index, const SaveText &text, bool originals, ReadBack &back)
{
    size_t length = 0;
    int lineEnd = originals ? plainLineMayBeRead(index, length) : 0;
    if (lineEnd == 0)
        return 0;
    const char *line = lineText(index);
    // Where its text written as a changed line would be is the same, it makes no
    // difference whether the line was changed; elsewhere the file tells.
    bool sameEnd = (lineEnd == 2) == (text.format.lineEnds == lineEndsCrLf);
    bool compresses = false;
    if (line != nullptr && win->settings.compressMode != 0) {
        char work[lineWorkSize];
        snprintf(work, sizeof work, "%s", line);
        compressBlanks(work);
        compresses = strcmp(work, line) != 0;
    }
    if ((!sameEnd || compresses) && !plainTextIsRead(index, back))
        return 0;
    out.append(line == nullptr ? "" : line, length);
    out += lineEnd == 2 ? "\r\n" : "\n";
    return lineEnd;
}

// Writes line index. The bytes of a line that went out as a plain line (its text
// and a line end) read again as that line: their line end is returned (1: LF, 2: CR
// LF); -1 for any other line, whose bytes tell.
int appendLine(std::string &out, int index, const SaveText &text, bool originals, ReadBack &back)
{
    int plainEnd = appendPlainLine(out, index, text, originals, back);
    if (plainEnd != 0)
        return plainEnd;
    const char *bytes = nullptr;
    size_t length = 0;
    if (originals && unchangedOriginal(index, bytes, length)) {
        unsigned char last = static_cast<unsigned char>(bytes[length - 1]);
        bool lastOfFile = index == text.end - 1 && text.end == win->file->lineCount;
        bool addLineEnd = last != '\n' && (!lastOfFile || last == endOfText);
        while (addLineEnd && length > 1 && bytes[length - 1] == '\r')
            length--;
        out.append(bytes, length);
        if (addLineEnd)
            appendLineEnd(out, text.format);
        return -1;
    }
    const char *line = lineText(index);
    if (line != nullptr && win->settings.compressMode != 0) {
        char work[lineWorkSize]; // compressed in a copy: the text in memory stays
        snprintf(work, sizeof work, "%s", line);
        compressBlanks(work);
        appendText(out, work, text.format.encoding);
    } else if (line != nullptr) {
        appendText(out, line, text.format.encoding);
    }
    appendLineEnd(out, text.format);
    return -1;
}

void appendSettingsBlock(std::string &out)
{
    unsigned char record[settingsRecordSize];
    encodeSettings(win->settings, record);
    out.append(reinterpret_cast<const char *>(signature + 1), 3);
    out.append(reinterpret_cast<const char *>(record), sizeof record);
    for (int i = 0; i < alternateKeyCount; i++) {
        if (alternateKeys[i][0] == '\0')
            continue;
        out += alternateKeyLetters[i];
        out += ' ';
        out += alternateKeys[i];
        out += "\r\n";
    }
    out.append(reinterpret_cast<const char *>(blockEnd), 3);
}

// What a whole-file save wrote of each line, for the records its lines get once
// the file is written.
struct WrittenLine {
    uint16_t length; // the bytes written, the line end included
    uint8_t lineEnd; // 1 (LF) or 2 (CR LF): read again, the bytes are a plain line of
                     // the line's text; 0: the line keeps its bytes as its original
};
static_assert(longestOriginal + 2 <= UINT16_MAX && 3 * maxLineLength + 2 <= UINT16_MAX,
              "a line's bytes as written fit a WrittenLine");

struct WrittenText {
    std::vector<WrittenLine> lines;
    std::string kept;   // the bytes of the lines that keep theirs, one after another
    size_t length = 0;  // the bytes of the text (its lines)
    bool plain = true;  // plain lines get plain records; false: every line keeps its bytes
};

// The bytes of a line as written, when reading them again would make it a plain
// line with this text: the line's text as it stands and a line end (1: LF, 2: CR
// LF); 0 otherwise.
int writtenPlainLineEnd(int index, const char *bytes, size_t length)
{
    if (length == 0 || bytes[length - 1] != '\n')
        return 0;
    size_t text = plainLineLength(bytes, length, win->file->format.encoding == encodingUtf8);
    if (text == noPlainLine || text != static_cast<size_t>(lineLength(index)) ||
        (text > 0 && memcmp(bytes, lineText(index), text) != 0))
        return 0;
    return static_cast<int>(length - text);
}

// The bytes just written for line index (plainEnd as appendLine returned it).
void recordLine(WrittenText &record, int index, const char *bytes, size_t length, int plainEnd)
{
    int lineEnd = !record.plain ? 0 : plainEnd > 0 ? plainEnd : writtenPlainLineEnd(index, bytes, length);
    record.lines.push_back(WrittenLine{static_cast<uint16_t>(length), static_cast<uint8_t>(lineEnd)});
    if (lineEnd == 0 && length <= longestOriginal)
        record.kept.append(bytes, length);
    record.length += length;
}

// The bytes a save makes, passed on to the save in pieces of about pieceSize (or,
// without one, held whole), so that a long file is never held whole beside its lines.
struct SaveOutput {
    std::string bytes;   // made and not yet passed on
    FileSaving *saving;  // null: the bytes are held whole
};
const size_t pieceSize = 1 << 17;

void passOn(SaveOutput &out, size_t least)
{
    if (out.saving == nullptr || out.bytes.size() < least || out.bytes.empty())
        return;
    fileSavePut(*out.saving, out.bytes.data(), out.bytes.size());
    out.bytes.clear();
}

// The whole file content. record (when given) receives what each line's bytes are.
// The end mark ends the text where the file had one, and always before a settings
// block, which starts with it.
void makeContent(const SaveText &text, WrittenText *record, SaveOutput &output)
{
    std::string &out = output.bytes;
    // About what the lines take, so that the content is not copied as it grows.
    size_t expected = 0;
    if (text.first != noLines && text.end > text.first)
        expected = win->file->original.textLength * static_cast<size_t>(text.end - text.first) /
                       static_cast<size_t>(std::max(win->file->lineCount, 1)) + 1024;
    out.reserve(output.saving == nullptr ? expected : std::min(expected, pieceSize + longestOriginal + 1024));
    bool originals = keepsWindowFormat(text.format);
    // The one empty line an empty file shows is no line of it.
    bool noText = text.first == 0 && text.end == 1 && win->file->lineCount == 1 && lineLength(0) == 0 &&
                  !lineWasRead(0);
    ReadBack back;
    if (text.first != noLines && !noText)
        for (int i = text.first; i < text.end; i++) {
            size_t start = out.size();
            int plainEnd = appendLine(out, i, text, originals, back);
            if (record != nullptr)
                recordLine(*record, i, out.data() + start, out.size() - start, plainEnd);
            passOn(output, pieceSize);
        }
    if (text.format.endMark || text.attach)
        out += static_cast<char>(endOfText);
    if (text.attach)
        appendSettingsBlock(out);
    passOn(output, 0);
}

SaveResult saveResultOf(FileWriteResult result)
{
    switch (result) {
    case fileWritten:
        return saveWritten;
    case fileNameTaken:
        return saveNameTaken;
    case fileWriteError:
        return saveWriteFailed;
    default:
        return saveNotCreated;
    }
}

// Writes the content to the named file, record (when given) receiving what each
// line's bytes are; written receives the file written, unknown when it was not.
SaveResult writeContent(const std::string &name, const SaveText &text, WrittenText *record, BackupChoice backup,
                        FileIdentity &written)
{
    written = FileIdentity{};
    std::string path = fileSystemName(name);
    if (backup == createPrivate) {
        SaveOutput output{std::string(), nullptr};
        makeContent(text, record, output);
        return saveResultOf(fileWriteNew(path, output.bytes, written));
    }
    FileSaving saving;
    fileSaveStart(path, backup == keepBackup ? withBackup : noBackup, saving);
    SaveOutput output{std::string(), &saving};
    makeContent(text, record, output);
    return saveResultOf(fileSaveFinish(saving, written));
}

// The lines 0 on a whole-file save wrote become the lines of the file written: a
// plain line keeps only its record, as when the file is read, the others their
// bytes. The plain records start past those of the text before, so that the ones
// the history holds from it stand for nothing.
void adoptWrittenText(WrittenText &record, const FileIdentity &written)
{
    OriginalText &original = win->file->original;
    size_t base = size_t{original.plainBase} + original.textLength;
    original.file = written;
    original.textLength = record.length;
    original.plainLines = record.plain;
    original.plainBase = record.plain ? static_cast<uint32_t>(base) : original.plainBase;
    size_t start = 0, kept = 0;
    for (size_t i = 0; i < record.lines.size(); i++) {
        int index = static_cast<int>(i);
        const WrittenLine &line = record.lines[i];
        if (line.lineEnd != 0) {
            setPlainLine(index, start, line.length - line.lineEnd, line.lineEnd);
        } else {
            setLineOriginal(index, kept, line.length);
            kept += line.length <= longestOriginal ? line.length : 0;
        }
        start += line.length;
    }
    record.kept.shrink_to_fit();
    original.bytes.swap(record.kept);
}

} // namespace

// ---- operations ------------------------------------------------------------------

namespace {

// The line ends of text[0, end), how many CRs it holds, and whether any other byte
// needs a closer look (a control byte, or one of the upper half when decoding).
void findLineEnds(const char *text, size_t end, bool decode, LineEnds &ends)
{
    ends.at.clear();
    ends.others = false;
    ends.crs = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), lastControl = _mm_set1_epi8(0x1F);
    const __m128i space = _mm_set1_epi8(0x20);
    // Decoding, a byte below 20 hex taken as signed is a control byte or one of the
    // upper half; else only the control bytes count.
    auto marked = [&](__m128i v) {
        return decode ? _mm_cmplt_epi8(v, space) : _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v);
    };
    auto mask = [](__m128i low, __m128i high) {
        return static_cast<unsigned>(_mm_movemask_epi8(low)) | static_cast<unsigned>(_mm_movemask_epi8(high)) << 16;
    };
    // Thirty-two bytes at a time, each a bit of the masks.
    for (; i + 32 <= end; i += 32) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + 16));
        unsigned ends32 = mask(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(w, lf));
        unsigned odd = mask(marked(v), marked(w)) & ~ends32;
        if (odd != 0) {
            unsigned crs = mask(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(w, cr));
            ends.others = ends.others || (odd & ~crs) != 0;
            ends.crs += static_cast<size_t>(__builtin_popcount(crs));
        }
        for (; ends32 != 0; ends32 &= ends32 - 1)
            ends.at.push_back(i + static_cast<size_t>(__builtin_ctz(ends32)));
    }
#endif
    for (; i < end; i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            ends.at.push_back(i);
        else if (c == '\r')
            ends.crs++;
        else if (c < 0x20 || (decode && c >= 0x80))
            ends.others = true;
    }
}

// The lines of text[0, end), each plain when its bytes can be stored as they stand
// (their line ends found first, unless endsFound says ends holds them).
// When no byte but the line ends and CRs before them needs looking at, a line is
// plain by its length alone.
void findLines(const char *text, size_t end, bool decode, LineEnds &ends, std::vector<LineSpan> &spans,
               bool endsFound)
{
    if (!endsFound)
        findLineEnds(text, end, decode, ends);
    for (int pass = ends.others ? 1 : 0; pass < 2; pass++) {
        spans.clear();
        size_t at = 0, endingCrs = 0;
        for (size_t lf : ends.at) {
            size_t k = lf; // a line end is LF or CR LF
            if (k > at && text[k - 1] == '\r') {
                k--;
                endingCrs++;
            }
            bool plain = k - at <= static_cast<size_t>(maxLineLength) && (pass == 0 || plainTextBytes(text + at, k - at, decode));
            spans.push_back(LineSpan{at, k, lf + 1, plain});
            at = lf + 1;
        }
        if (at < end)
            spans.push_back(LineSpan{at, at, end, false});
        if (pass == 0 && endingCrs == ends.crs)
            return;
    }
}

// The storage the plain lines of spans take.
size_t plainStorage(const std::vector<LineSpan> &spans)
{
    size_t bytes = 0;
    for (const LineSpan &span : spans)
        if (span.plain && span.textEnd > span.at)
            bytes += 16 * ((span.textEnd - span.at + 16) / 16);
    return bytes;
}

// Stores the line of span: as it stands, or byte by byte up to and with its line end.
ReadError storeSpan(const char *text, const LineSpan &span, LineReader &reader, int &index)
{
    if (span.plain)
        return storeText(reader, index, text + span.at, static_cast<int>(span.textEnd - span.at), span.after, true);
    for (size_t at = span.at; at < span.after; at++) {
        ReadError error = readByte(reader, static_cast<unsigned char>(text[at]), at, index);
        if (error != readDone)
            return error;
    }
    return readDone;
}

// The bytes of spans that plain lines take as they stand, their line ends included.
size_t plainSpanBytes(const std::vector<LineSpan> &spans)
{
    size_t bytes = 0;
    for (const LineSpan &span : spans)
        if (span.plain)
            bytes += span.after - span.at;
    return bytes;
}

// The lines of text[0, end), when every one is plain and ends with LF (the bytes
// hold no CR and no control byte), stored where they stand all at once, the line
// store then holding text (taken); false, nothing stored and the line ends found,
// when not.
bool storeAllPlain(char *text, size_t end, LineReader &reader, int &index, bool &taken)
{
    findLineEnds(text, end, reader.line.decode, reader.ends);
    const std::vector<size_t> &ends = reader.ends.at;
    if (reader.ends.others || reader.ends.crs > 0 || reader.line.length > 0 || ends.empty() || ends.back() + 1 != end)
        return false;
    int count = static_cast<int>(std::min<size_t>(ends.size(), static_cast<size_t>(INT_MAX)));
    if (index + static_cast<int64_t>(count) > maxLines || !reserveLines(index + count))
        return false;
    beginLineBlockIn(text, end);
    bool stored = storePlainLinesInPlace(index, text, ends.data(), ends.size(), reader.base);
    taken = endLineBlock(); // not when every line was empty
    if (!stored)
        return false;
    index += count;
    reader.originalStart = reader.storedEnd = end;
    return true;
}

// Stores the lines of text[0, end) from index on: a line of plain bytes is stored
// as it stands (its storage carved from one block for them all), any other goes
// byte by byte; a last line without its line end is left being built. readDone,
// or what stopped it; index becomes the index after the last line stored.
// With mayTake (text a block from malloc) and nearly all of the bytes plain lines,
// those lines are stored where they stand in text, with no copy and no storage of
// their own; taken then says that the line store holds text now.
ReadError readLines(char *text, size_t end, LineReader &reader, int &index, bool mayTake, bool &taken)
{
    reader.bytes = text;
    bool endsFound = mayTake && reader.keepOriginals;
    if (endsFound && storeAllPlain(text, end, reader, index, taken))
        return readDone;
    findLines(text, end, reader.line.decode, reader.ends, reader.spans, endsFound);
    reserveLines(std::min(index + static_cast<int>(reader.spans.size()), maxLines)); // once for them all
    bool inPlace = mayTake && plainSpanBytes(reader.spans) >= end - end / 8;
    if (inPlace)
        beginLineBlockIn(text, end);
    else
        beginLineBlock(plainStorage(reader.spans));
    ReadError error = readDone;
    for (const LineSpan &span : reader.spans)
        if ((error = storeSpan(text, span, reader, index)) != readDone)
            break;
    taken = endLineBlock() && inPlace;
    return error;
}

// The same for the last bytes of the text: a last line without its line end is stored.
ReadError readText(char *text, size_t end, LineReader &reader, int &index)
{
    bool taken = false;
    ReadError error = readLines(text, end, reader, index, false, taken);
    return error == readDone && reader.line.length > 0 ? storeLine(reader, index, end) : error;
}

// The table reserved once for the lines the file is likely to hold, judged from the
// line ends of the first block read and the file's size (an eighth more, as lines
// differ), so that a long file's table is not copied as it grows; the room no line
// takes costs no memory (reserveLines), and more lines still grow it.
void reserveForFile(const TextRead &read, int index)
{
    size_t got = read.bytes.size;
    if (read.fileSize <= got || got == 0 || index >= maxLines)
        return; // the lines of the first block are all there are: reserved exactly
    double perByte = static_cast<double>(lineEndsIn(read.bytes.block.get(), got)) / static_cast<double>(got);
    double expected = perByte * static_cast<double>(read.fileSize) * 1.125 + 64;
    reserveLines(static_cast<int>(std::min(expected, static_cast<double>(maxLines - index))) + index);
}

// Reads file into the table from index on, storing the lines of each block read as
// soon as they are sure to be lines of the text (their bytes then let go), the rest
// once the format is known. readDone, or what stopped it.
ReadError readFileText(FILE *file, TextRead &read, LineReader &reader, int &index, DecodeChoice decode)
{
    int room = std::max(maxLines - index, 0);
    startRead(file, read);
    ReadError error = readDone;
    for (bool first = true; error == readDone && readBlock(file, room, read); first = false) {
        if (first)
            reserveForFile(read, index);
        size_t settled = settledBytes(read);
        if (settled == 0) {
            read.lineEnds += lineEndsIn(read.bytes.block.get() + read.counted, read.bytes.size - read.counted);
            read.counted = read.bytes.size;
            continue;
        }
        reader.base = read.base;
        bool taken = false;
        error = readLines(read.bytes.block.get(), settled, reader, index, true, taken);
        // The line ends of the bytes stored were found as they were stored; the
        // bytes after them hold none.
        const std::vector<size_t> &ends = reader.ends.at;
        read.lineEnds += static_cast<size_t>(ends.end() - std::lower_bound(ends.begin(), ends.end(), read.counted));
        if (taken && !passHeldBlock(read.bytes, settled))
            read.noMemory = true;
        if (error != readDone || read.noMemory)
            break;
        if (!taken)
            dropHeld(read.bytes, settled);
        read.counted = read.bytes.size;
        read.base += settled;
        reader.base = read.base;
        reader.originalStart = reader.characterStart = reader.storedEnd = 0;
    }
    finishRead(room, read);
    if (error == readDone && read.noMemory)
        error = readNoMemory;
    if (error != readDone)
        return error;
    reader.line.decode = decode == decodeUtf8 && read.format.encoding == encodingUtf8;
    reader.base = read.base;
    size_t textEnd = static_cast<size_t>(std::max<long>(read.textEnd - static_cast<long>(read.base), 0));
    error = readText(read.bytes.block.get(), std::min(textEnd, read.bytes.size), reader, index);
    if (error == readDone && read.cut)
        error = readTableFull; // never reached: the lines read are more than room
    return error;
}

} // namespace

LoadResult loadLines(FILE *file, int index, DecodeChoice decode, ReadPurpose purpose)
{
    LoadResult result;
    TextRead read;
    LineReader reader{};
    reader.keepOriginals = purpose == readWindowFile;
    if (reader.keepOriginals) {
        win->file->original = OriginalText{};
        fileStreamIdentity(file, win->file->original.file);
    }
    result.error = readFileText(file, read, reader, index, decode);
    result.format = read.format;
    if (reader.keepOriginals) {
        // The originals are the text up to the end of the last line stored.
        reader.kept.shrink_to_fit();
        win->file->original.bytes.swap(reader.kept);
        win->file->original.textLength = reader.base + reader.storedEnd;
        win->file->original.plainLines = true;
    }
    size_t textEnd = static_cast<size_t>(std::min<long>(read.textEnd, static_cast<long>(read.base + read.bytes.size)));
    result.end = index;
    result.tabsFound = reader.line.tabsFound;
    result.longLinesSplit = reader.longLinesSplit;
    if (result.error != readDone)
        result.consumed = -1;
    else
        result.consumed = result.format.endMark ? static_cast<long>(textEnd) + 1 : static_cast<long>(textEnd);
    return result;
}

bool readSettingsBlock(FILE *file, long offset, EditorSettings &settings)
{
    unsigned char head[4];
    unsigned char record[settingsRecordSize];
    bool found = file != nullptr && offset >= 0 && fseek(file, offset, SEEK_SET) == 0 &&
                 fread(head, 1, sizeof head, file) == sizeof head && memcmp(head, signature, sizeof head) == 0 &&
                 fread(record, 1, sizeof record, file) == sizeof record;
    if (!found)
        return false;
    clearAlternateKeys();
    decodeSettings(record, settings);
    repairSettings(settings);
    readAlternateKeyLines(file);
    return true;
}

bool readTextSettings(FILE *file, long offset, const LoadResult &text, EditorSettings &settings)
{
    if (readSettingsBlock(file, offset, settings))
        return true;
    settings.compressMode = text.tabsFound ? 1 : 0;
    return false;
}

bool isDirectoryName(const std::string &name)
{
    FileInfo info;
    return fileGetInfo(fileSystemName(name), info) && info.isDirectory;
}

SaveResult writeLines(const std::string &name, int first, int end, SettingsBlockChoice attach, BackupChoice backup,
                      const TextFormat &format, FileIdentity *written)
{
    SaveText text{first, std::min(end, maxLines), attach == withSettingsBlock, format};
    FileIdentity file;
    SaveResult result = writeContent(name, text, nullptr, backup, file);
    if (written != nullptr)
        *written = file;
    return result;
}

std::string numberedName(const std::string &stem, const char *suffix, int n)
{
    return n <= 1 ? stem + suffix : stem + "." + std::to_string(n) + suffix;
}

SaveResult writeToFreeName(const std::string &stem, const char *suffix, int first, int end,
                           SettingsBlockChoice attach, const TextFormat &format, std::string &name,
                           FileIdentity *written)
{
    SaveResult result = saveNotCreated;
    for (int n = 1; n <= numberedNameCount; n++) {
        name = numberedName(stem, suffix, n);
        result = writeLines(name, first, end, attach, createPrivate, format, written);
        if (result != saveNameTaken)
            break;
    }
    if (result != saveWritten)
        name.clear();
    return result;
}

SaveResult saveWindowFile(const std::string &name, SettingsBlockChoice attach)
{
    SaveText text{0, std::min(win->file->lineCount, maxLines), attach == withSettingsBlock, win->file->format};
    // Plain records of this text start past those of the texts before; where a record
    // might not hold that, every line keeps its bytes.
    const OriginalText &original = win->file->original;
    size_t most = static_cast<size_t>(std::max(text.end, 0)) * (longestOriginal + 2);
    WrittenText record;
    record.plain = size_t{original.plainBase} + original.textLength + most <= UINT32_MAX;
    record.lines.reserve(static_cast<size_t>(std::max(text.end, 0)));
    FileIdentity written;
    SaveResult result = writeContent(name, text, &record, keepBackup, written);
    if (result == saveWritten)
        adoptWrittenText(record, written);
    return result;
}

bool textDiffersFromFile()
{
    const OriginalText &original = win->file->original;
    const std::string &kept = original.bytes;
    // An empty file shows as one empty line.
    if (original.textLength == 0 && win->file->lineCount <= 1 && (win->file->lineCount == 0 || lineLength(0) == 0))
        return false;
    // Each line's bytes follow those of the line before, in the file and, for a line
    // that is not plain, among the originals kept; the plain lines' texts are looked
    // at last, in the file read again.
    size_t expected = 0, expectedKept = 0;
    bool plainLines = false;
    for (int i = 0; i < win->file->lineCount; i++) {
        const char *bytes = nullptr;
        size_t length = 0;
        int lineEnd = plainLineMayBeRead(i);
        if (lineEnd != 0) {
            if (plainLineStart(i) != expected)
                return true;
            expected += static_cast<size_t>(lineLength(i) + lineEnd);
            plainLines = true;
            continue;
        }
        if (!unchangedOriginal(i, bytes, length) || bytes != kept.data() + expectedKept)
            return true;
        expected += length;
        expectedKept += length;
    }
    if (expected != original.textLength || expectedKept != kept.size())
        return true;
    ReadBack back;
    for (int i = 0; plainLines && i < win->file->lineCount; i++)
        if (plainLineMayBeRead(i) != 0 && !plainTextIsRead(i, back))
            return true;
    return false;
}

OpenedFile openTextFile(const std::string &name, const char *mode)
{
    OpenedFile opened;
    opened.stream = fileOpenRegular(fileSystemName(name), mode, opened.kind);
    if (opened.stream != nullptr)
        opened.error = readDone;
    else if (opened.kind == fileKindDirectory)
        opened.error = readIsDirectory;
    else if (opened.kind == fileKindOther)
        opened.error = readNotRegular;
    else
        opened.error = readMissing;
    return opened;
}

AppendResult appendFile(const std::string &name, DecodeChoice decode, const FileIdentity *expected)
{
    AppendResult result;
    OpenedFile opened = openTextFile(name, "rb");
    result.error = opened.error;
    if (opened.stream == nullptr)
        return result;
    FileIdentity identity;
    if (expected != nullptr && !(fileStreamIdentity(opened.stream, identity) && fileUnchanged(*expected, identity))) {
        fclose(opened.stream); // not the file this run wrote there
        result.error = readMissing;
        return result;
    }
    LoadResult loaded = loadLines(opened.stream, win->file->lineCount, decode, readInsertedFile);
    fclose(opened.stream);
    result.error = loaded.error;
    result.added = loaded.end - win->file->lineCount;
    int oldCount = win->file->lineCount;
    win->file->lineCount = loaded.end;
    if (result.added > 0) {
        win->file->modified = true;
        noteLinesInserted(oldCount, result.added);
    }
    return result;
}

void compressBlanks(char *text)
{
    char *out = text;
    int pending = 0;
    bool inDouble = false, inSingle = false;
    for (int k = 1; text[k - 1] != '\0'; k++) {
        char c = text[k - 1];
        if (c == ' ' && !inDouble && !inSingle) {
            pending++;
            if (k % 8 == 0) {
                *out++ = '\t';
                pending = 0;
            }
            continue;
        }
        if (c == '"')
            inDouble = !inDouble;
        else if (c == '\'')
            inSingle = !inSingle;
        for (; pending > 0; pending--)
            *out++ = ' ';
        *out++ = c;
    }
    // Only the blanks still pending go: a tab already written stays.
    *out = '\0';
}

std::string displayName(const std::string &name)
{
    std::string shown;
    Utf8Reader utf8{};
    for (char c : name) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && utf8.pending == 0) {
            shown += c;
            continue;
        }
        Utf8Step step = stepUtf8(utf8, byte);
        int decoded = step == utf8Complete ? cp437UpperByte(utf8.codePoint) : 0;
        if (step == utf8Invalid || decoded < 0)
            return name;
        if (step == utf8Complete)
            shown += static_cast<char>(decoded);
    }
    return utf8.pending == 0 ? shown : name;
}

