// fileio: reading text files into the line table with their line ends, end mark
// and encoding, the settings block, saving in the file's own format with backup
// and blank compression, and reading a file after the text.
#include "editor/core/fileio.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "editor/core/linkage.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "platform/cp437.h"
#include "platform/files.h"

const char *const fileErrorTexts[4] = {
    "Cannot Write File, Disk Full or Write Error",
    "Cannot Edit Files Containing NUL Characters",
    "File Can't Be Read",
    "Lines Longer than 255 Characters Were Split",
};

const TextFormat pasteFileFormat{lineEndsCrLf, true, encodingBytes};
const char saveTemporarySuffix[] = ".VELMAR-SAVE";
int lastFileError = -1;
FILE *editFile = nullptr;
bool tabsFound = false;
bool longLinesSplit = false;

namespace {

const int readBlockSize = 512;
const unsigned char signature[4] = {endOfText, 0x08, 0x04, 0x00};
const unsigned char blockEnd[3] = {endOfText, 0x00, 0x00};

// ---- UTF-8 and the text format ------------------------------------------------------

// One UTF-8 character being read byte by byte.
struct Utf8Reader {
    uint32_t codePoint; // the bits gathered so far
    int pending;        // continuation bytes still to come
    uint32_t smallest;  // the smallest code point of its length (longer forms are invalid)
};

// What one byte did to the character being read.
enum Utf8Step { utf8Ascii, utf8Partial, utf8Complete, utf8Invalid };

// Starts a character at its lead byte: the lead's bits, the continuation bytes to
// follow and the smallest code point of that length.
Utf8Step startUtf8(Utf8Reader &reader, unsigned char byte)
{
    if (byte < 0x80)
        return utf8Ascii;
    if ((byte & 0xE0) == 0xC0)
        reader = Utf8Reader{byte & 0x1Fu, 1, 0x80};
    else if ((byte & 0xF0) == 0xE0)
        reader = Utf8Reader{byte & 0x0Fu, 2, 0x800};
    else if ((byte & 0xF8) == 0xF0)
        reader = Utf8Reader{byte & 0x07u, 3, 0x10000};
    else
        return utf8Invalid;
    return utf8Partial;
}

// Takes one byte of UTF-8 text. Overlong forms, surrogates and code points past
// U+10FFFF are invalid; after an invalid byte the reader starts afresh.
Utf8Step stepUtf8(Utf8Reader &reader, unsigned char byte)
{
    if (reader.pending == 0)
        return startUtf8(reader, byte);
    if ((byte & 0xC0) != 0x80) {
        reader.pending = 0;
        return utf8Invalid;
    }
    reader.codePoint = (reader.codePoint << 6) | (byte & 0x3Fu);
    if (--reader.pending > 0)
        return utf8Partial;
    uint32_t c = reader.codePoint;
    bool valid = c >= reader.smallest && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    return valid ? utf8Complete : utf8Invalid;
}

// What the bytes of a text show of how it is kept, gathered block by block.
struct FormatScan {
    TextFormat format;
    Utf8Reader utf8;
    bool valid;             // valid UTF-8 so far
    bool decodable;         // every character so far has a code page 437 byte
    bool lineEndSeen;       // the first line end has been seen
    unsigned char previous; // the last byte of the block before
};

// The line ends of the first LF in the bytes, if there is one.
void scanFirstLineEnd(FormatScan &scan, const unsigned char *bytes, size_t count)
{
    const void *found = memchr(bytes, '\n', count);
    if (found == nullptr)
        return;
    size_t at = static_cast<size_t>(static_cast<const unsigned char *>(found) - bytes);
    unsigned char before = at > 0 ? bytes[at - 1] : scan.previous;
    scan.format.lineEnds = before == '\r' ? lineEndsCrLf : lineEndsLf;
    scan.lineEndSeen = true;
}

// Checks the bytes as UTF-8; ASCII outside a character needs no check.
void scanUtf8(FormatScan &scan, const unsigned char *bytes, size_t count)
{
    for (size_t i = 0; scan.valid && i < count; i++) {
        if (bytes[i] < 0x80 && scan.utf8.pending == 0)
            continue;
        Utf8Step step = stepUtf8(scan.utf8, bytes[i]);
        if (step == utf8Invalid)
            scan.valid = false;
        else if (step == utf8Complete && cp437UpperByte(scan.utf8.codePoint) < 0)
            scan.decodable = false;
    }
}

// Takes one block of the file; false once the end mark ended the text in it.
bool scanBlock(FormatScan &scan, const unsigned char *bytes, size_t count)
{
    const void *mark = memchr(bytes, endOfText, count);
    size_t length = mark == nullptr ? count : static_cast<size_t>(static_cast<const unsigned char *>(mark) - bytes);
    if (!scan.lineEndSeen)
        scanFirstLineEnd(scan, bytes, length);
    scanUtf8(scan, bytes, length);
    if (length > 0)
        scan.previous = bytes[length - 1];
    scan.format.endMark = mark != nullptr;
    return mark == nullptr;
}

// Reads the text of a file from its position to its end mark or its end, and puts
// the position back. A file that cannot go back (no regular file) is taken as
// bytes.
TextFormat scanTextFormat(FILE *file)
{
    FormatScan scan{TextFormat{}, Utf8Reader{}, true, true, false, 0};
    long start = ftell(file);
    if (start < 0) {
        scan.format.encoding = encodingBytes;
        return scan.format;
    }
    unsigned char block[readBlockSize];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0 && scanBlock(scan, block, got)) {
    }
    if (scan.utf8.pending > 0) // a character cut off by the end of the text
        scan.valid = false;
    if (!scan.valid)
        scan.format.encoding = encodingBytes;
    else if (!scan.decodable)
        scan.format.encoding = encodingUtf8Kept;
    if (fseek(file, start, SEEK_SET) != 0)
        scan.format.encoding = encodingBytes;
    return scan.format;
}

// ---- reading -------------------------------------------------------------------

// The line being built while a file is read.
struct LineBuilder {
    char text[maxLineLength + 1];
    int length;
    bool decode;     // UTF-8 characters become their code page 437 bytes
    Utf8Reader utf8; // the character being decoded
};

// The text byte that a file byte gives: the byte itself, or when decoding the code
// page 437 byte of the character it completes; -1 while a character is incomplete.
// A byte that does not decode (the file changed since it was scanned) stays as it is.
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

// Gives the built line its storage at index and starts the next one. False, after
// the message, when memory or the table has run out; index is then where it stopped.
bool storeLine(LineBuilder &line, int &index)
{
    if (index >= maxLines) {
        showMessage(errFileTooLong);
        return false;
    }
    if (!allocateLine(line.length, index)) {
        showMessage(errFileTooLarge);
        return false;
    }
    if (line.length > 0)
        memcpy(win.lineTable[index].text, line.text, static_cast<size_t>(line.length));
    line.length = 0;
    index++;
    if (index >= maxLines) {
        showMessage(errFileTooLong);
        return false;
    }
    return true;
}

// Makes room for one more character: a full line is stored and a new one begun.
bool roomForCharacter(LineBuilder &line, int &index)
{
    if (line.length < maxLineLength)
        return true;
    longLinesSplit = true;
    return storeLine(line, index);
}

// Blanks up to the next position that is a multiple of 8, never past a full line.
void expandTab(LineBuilder &line)
{
    int stop = std::min((line.length / 8 + 1) * 8, maxLineLength);
    while (line.length < stop)
        line.text[line.length++] = ' ';
    tabsFound = true;
}

// Result of taking one byte: go on, the end of the text, or an error shown.
enum ByteResult { byteTaken, byteEndOfText, byteFailed };

ByteResult takeByte(unsigned char byte, LineBuilder &line, int &index)
{
    switch (byte) {
    case endOfText:
        return byteEndOfText;
    case '\n':
        return storeLine(line, index) ? byteTaken : byteFailed;
    case '\r':
        return byteTaken;
    case '\0':
        // The line store keeps NUL-terminated texts: such a file cannot be held
        // without losing bytes, so it is not loaded at all.
        showFileError(fileHasNulBytes);
        return byteFailed;
    default: {
        int text = textByte(line, byte);
        if (text < 0)
            return byteTaken;
        if (!roomForCharacter(line, index))
            return byteFailed;
        if (text == '\t')
            expandTab(line);
        else
            line.text[line.length++] = static_cast<char>(text);
        return byteTaken;
    }
    }
}

// ---- the settings block ----------------------------------------------------------

// Reads the rest of editFile as alternate-key lines: key letter, blank, text, CR LF.
// Lines that do not start with a key letter (the closing 1A 00 00 among them) are
// skipped; a text longer than a key can hold is cut to its slot.
void readAlternateKeyLines()
{
    std::string line;
    for (;;) {
        int c = fgetc(editFile);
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

// The output of one save: the stream and whether every write so far succeeded.
struct SaveOutput {
    FILE *file;
    bool ok;
};

void writeBytes(SaveOutput &out, const void *bytes, size_t count)
{
    if (out.ok && count > 0 && fwrite(bytes, 1, count, out.file) != count)
        out.ok = false;
}

// A line's text in the file's encoding: of a UTF-8 file, the bytes of the upper
// half as the UTF-8 of their glyphs.
void writeText(SaveOutput &out, const char *text, TextEncoding encoding)
{
    if (encoding != encodingUtf8) {
        writeBytes(out, text, strlen(text));
        return;
    }
    std::string utf8;
    for (const char *p = text; *p != '\0'; p++) {
        unsigned char byte = static_cast<unsigned char>(*p);
        if (byte < 0x80)
            utf8 += *p;
        else
            utf8 += cp437Utf8(byte);
    }
    writeBytes(out, utf8.data(), utf8.size());
}

void writeLine(SaveOutput &out, int index, const TextFormat &format)
{
    const char *text = win.lineTable[index].text;
    if (text != nullptr && win.settings.compressMode != 0) {
        std::string work(text); // compressed in a copy: the text in memory stays
        compressBlanks(work.data());
        writeText(out, work.c_str(), format.encoding);
    } else if (text != nullptr) {
        writeText(out, text, format.encoding);
    }
    if (format.lineEnds == lineEndsCrLf)
        writeBytes(out, "\r\n", 2);
    else
        writeBytes(out, "\n", 1);
}

void writeSettingsBlock(SaveOutput &out)
{
    unsigned char record[settingsRecordSize];
    encodeSettings(win.settings, record);
    writeBytes(out, signature + 1, 3);
    writeBytes(out, record, sizeof record);
    for (int i = 0; i < alternateKeyCount; i++) {
        if (alternateKeys[i][0] == '\0')
            continue;
        char head[2] = {alternateKeyLetters[i], ' '};
        writeBytes(out, head, 2);
        writeBytes(out, alternateKeys[i], strlen(alternateKeys[i]));
        writeBytes(out, "\r\n", 2);
    }
    writeBytes(out, blockEnd, 3);
}

// What a save writes.
struct SaveText {
    int first;         // the first line, or noLines
    int end;           // the line after the last
    bool attach;       // the settings block follows the text
    TextFormat format; // line ends, end mark and encoding of the text
};

// Writes the whole file content; false when any write or the close failed. The end
// mark ends the text where the file had one, and always before a settings block,
// which starts with it.
bool writeContent(FILE *file, const SaveText &text)
{
    SaveOutput out{file, true};
    if (text.first != noLines)
        for (int i = text.first; i < text.end; i++)
            writeLine(out, i, text.format);
    if (text.format.endMark || text.attach)
        writeBytes(out, &endOfText, 1);
    if (text.attach)
        writeSettingsBlock(out);
    if (fflush(file) != 0)
        out.ok = false;
    if (fclose(file) != 0)
        out.ok = false;
    return out.ok;
}

// A name that is a symbolic link to a regular file is saved at the link's target,
// so that the link stays and the text reaches the file it names.
std::string resolveLink(const std::string &name)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(name, error) || !fileExists(name))
        return name;
    std::filesystem::path target = std::filesystem::canonical(name, error);
    return error ? name : target.string();
}

// A name with no file yet, or a device: written where it is. A new file whose
// writing failed is removed again; a device stays.
SaveResult writeDirectly(const std::string &path, const SaveText &text)
{
    FileInfo info;
    bool present = fileGetInfo(path, info);
    FILE *file = fopen(path.c_str(), "w+b");
    if (file == nullptr)
        return saveNotCreated;
    if (writeContent(file, text))
        return saveWritten;
    if (!present)
        fileDelete(path);
    return saveWriteFailed;
}

// The bytes of a file; false when it cannot be read whole.
bool readWholeFile(const std::string &path, std::string &bytes)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char block[readBlockSize];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, got);
    bool whole = ferror(file) == 0;
    fclose(file);
    return whole;
}

// No file can be made beside it (its directory cannot be written): the file itself
// is rewritten. Its old bytes are held meanwhile and written back when the new text
// fails, as far as the disk lets them.
SaveResult rewriteInPlace(const std::string &path, const SaveText &text)
{
    std::string old;
    bool held = readWholeFile(path, old);
    FILE *file = fopen(path.c_str(), "w+b");
    if (file == nullptr)
        return saveWriteFailed;
    if (writeContent(file, text))
        return saveWritten;
    file = held ? fopen(path.c_str(), "wb") : nullptr;
    if (file != nullptr) {
        fwrite(old.data(), 1, old.size(), file);
        fclose(file);
    }
    return saveWriteFailed;
}

// Makes the old file the backup, in place of the previous backup; false when it
// could not be moved (the failure is not reported).
bool moveToBackup(const std::string &path, const std::string &backup)
{
    fileDelete(backup);
    return fileRename(path, backup) == fileOk;
}

// An existing file: the new text goes to a temporary beside it with the file's
// permission bits. Only when that is whole does the old file become the backup
// and the temporary take its name, so a failed save leaves both the file and its
// previous backup as they were.
SaveResult replaceFile(const std::string &path, const SaveText &text, bool withBackup)
{
    std::string temporary = path + saveTemporarySuffix;
    FILE *file = fopen(temporary.c_str(), "w+b");
    if (file == nullptr)
        return rewriteInPlace(path, text);
    std::error_code error;
    std::filesystem::perms mode = std::filesystem::status(path, error).permissions();
    if (!error)
        std::filesystem::permissions(temporary, mode, error);
    if (!writeContent(file, text)) {
        fileDelete(temporary);
        return saveWriteFailed;
    }
    std::string backup = fileBackupName(path);
    bool backedUp = withBackup && backup != path && moveToBackup(path, backup);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (backedUp)
            fileRename(backup, path);
        fileDelete(temporary);
        return saveWriteFailed;
    }
    return saveWritten;
}

} // namespace

// ---- operations ------------------------------------------------------------------

long loadLines(int &index, TextFormat &format, DecodeChoice decode)
{
    tabsFound = false;
    longLinesSplit = false;
    format = scanTextFormat(editFile);
    LineBuilder line{};
    line.decode = decode == decodeUtf8 && format.encoding == encodingUtf8;
    long consumed = 0;
    unsigned char block[readBlockSize];
    for (;;) {
        size_t got = fread(block, 1, sizeof block, editFile);
        if (got == 0) {
            if (ferror(editFile)) {
                showFileError(fileReadFailed);
                return -1;
            }
            break;
        }
        for (size_t i = 0; i < got; i++) {
            consumed++;
            ByteResult result = takeByte(block[i], line, index);
            if (result == byteFailed)
                return -1;
            if (result == byteEndOfText) {
                if (line.length > 0 && !storeLine(line, index))
                    return -1;
                return consumed;
            }
        }
    }
    if (line.length > 0 && !storeLine(line, index))
        return -1;
    return consumed;
}

bool readSettingsBlock(long offset)
{
    unsigned char head[4];
    unsigned char record[settingsRecordSize];
    bool found = offset >= 0 && fseek(editFile, offset, SEEK_SET) == 0 &&
                 fread(head, 1, sizeof head, editFile) == sizeof head &&
                 memcmp(head, signature, sizeof head) == 0 &&
                 fread(record, 1, sizeof record, editFile) == sizeof record;
    if (!found) {
        win.settings.compressMode = tabsFound ? 1 : 0;
        return false;
    }
    clearAlternateKeys();
    decodeSettings(record, win.settings);
    repairSettings(win.settings);
    readAlternateKeyLines();
    return true;
}

bool isDirectoryName(const std::string &name)
{
    FileInfo info;
    return fileGetInfo(fileSystemName(name), info) && info.isDirectory;
}

SaveResult writeLines(const std::string &name, int first, int end, SettingsBlockChoice attach, BackupChoice backup,
                      const TextFormat &format)
{
    std::string path = resolveLink(fileSystemName(name));
    SaveText text{first, std::min(end, maxLines), attach == withSettingsBlock, format};
    if (!fileExists(path))
        return writeDirectly(path, text);
    return replaceFile(path, text, backup == keepBackup);
}

int appendFile(const std::string &name, DecodeChoice decode)
{
    editFile = fopen(fileSystemName(name).c_str(), "r+b");
    if (editFile == nullptr) {
        showMessage(errFileNotFound);
        return -1;
    }
    int index = win.lineCount;
    TextFormat format;
    loadLines(index, format, decode);
    int added = index - win.lineCount;
    win.lineCount = index;
    fclose(editFile);
    editFile = nullptr;
    return added;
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

void showFileError(int which)
{
    lastFileError = which;
    showMessageText(fileErrorTexts[which]);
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
