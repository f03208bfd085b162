// prnfile: printing a file on the printer device with the page layout (a 4-line top
// margin, 56 text lines, a form feed; a tab as the left margin of every line, tabs
// of the text expanded to multiples of 8), and Top of Form.
#include "editor/filemgr/prnfile.h"

#include <cstdio>

#include "editor/core/kbdmou.h"
#include "editor/core/msgfunc.h"
#include "editor/core/video.h"
#include "editor/filemgr/dirlist.h"
#include "platform/files.h"

PrintPage printPage;
static PrinterJob printer = {nullptr, ""}; // the job open while a file is printed

namespace {

const char formFeed = 12;
const char endOfFileMark = 26;
const int tabWidth = 8;

// Where the file being printed is named: row 20 of the panel (at 25 rows; the panel
// keeps its distance from the last row), 35 cells from column 5.
const int statusRow = 20;
const int statusColumn = 5;
const int statusWidth = 35;
const int nameColumn = 15;

// One printed line as it is built from the file's bytes.
struct PrintBuffer {
    char text[printLineLength + 1];
    int length;
};

// What a byte of the file did to the printout.
enum ByteEffect : int {
    byteTaken = 0, // kept in the line, or dropped
    lineEnded = 1, // a line feed printed the line
    textEnded = 2, // the end-of-file mark: nothing after it is text
};

void showPrinting(const std::string &name)
{
    blankRow(fromBottom(statusRow), statusColumn, statusWidth, colours.textColour);
    writeText("Printing:", colours.titleColour, fromBottom(statusRow), statusColumn);
    std::string shown = name.substr(0, statusColumn + statusWidth - nameColumn);
    writeText(shown.c_str(), colours.printingColour, fromBottom(statusRow), nameColumn);
    showScreenNow();
}

// A line longer than the buffer is printed in pieces of printLineLength characters,
// so that no text is lost.
void appendChar(PrintBuffer &line, char c)
{
    if (line.length == printLineLength) {
        printLine(line.text, line.length);
        line.length = 0;
    }
    line.text[line.length++] = c;
}

// Blanks up to the next multiple of 8 characters, at least one.
void appendTab(PrintBuffer &line)
{
    int blanks = tabWidth - line.length % tabWidth;
    for (int i = 0; i < blanks; i++)
        appendChar(line, ' ');
}

ByteEffect printByte(PrintBuffer &line, char byte)
{
    switch (byte) {
    case '\t':
        appendTab(line);
        return byteTaken;
    case '\n':
        printLine(line.text, line.length);
        line.length = 0;
        return lineEnded;
    case formFeed:
    case '\r':
        return byteTaken;
    case endOfFileMark:
        return textEnded;
    default:
        appendChar(line, byte);
        return byteTaken;
    }
}

// Prints the file's text up to the end mark or the end of the data (a last line
// without a line end included), or up to the line after which a break was asked for.
void printText(FILE *file)
{
    PrintBuffer line;
    line.length = 0;
    char block[printReadBlock];
    size_t count;
    bool ended = false;
    while (!ended && (count = fread(block, 1, sizeof block, file)) > 0) {
        for (size_t i = 0; i < count && !ended; i++) {
            ByteEffect effect = printByte(line, block[i]);
            if (effect == lineEnded && pollBreak())
                return;
            ended = effect == textEnded;
        }
    }
    if (line.length > 0)
        printLine(line.text, line.length);
}

// The file to print, opened for reading; null for a directory or a file that
// cannot be read.
FILE *openToPrint(const std::string &name)
{
    FileInfo info;
    if (fileGetInfo(name, info) && info.isDirectory)
        return nullptr;
    return fopen(name.c_str(), "rb");
}

} // namespace

void printLine(const char *text, int length)
{
    if (printer.stream == nullptr)
        return;
    if (printPage.atTop) {
        for (int i = 0; i < pageTopMargin; i++)
            fputc('\n', printer.stream);
        printPage.line = pageTopMargin;
        printPage.atTop = false;
    }
    fputc('\t', printer.stream);
    fwrite(text, 1, static_cast<size_t>(length), printer.stream);
    fputc('\n', printer.stream);
    if (++printPage.line >= pageLength) {
        fputc(formFeed, printer.stream);
        printPage.atTop = true;
    }
}

bool printFile(const std::string &name)
{
    // Cleared first: a Ctrl+C pressed from here on stops this job.
    clearBreak();
    FILE *file = openToPrint(name);
    if (file == nullptr) {
        showMessage(errFileNotFound);
        return false;
    }
    if (!prnOpen(printer)) {
        fclose(file);
        showMessageText(printerNotReadyText);
        return false;
    }
    showPrinting(name);
    printText(file);
    if (!printPage.atTop) {
        fputc(formFeed, printer.stream);
        printPage.atTop = true;
    }
    printPage.line = 0;
    fclose(file);
    bool printed = prnClose(printer);
    hideCursor();
    blankRow(fromBottom(statusRow), statusColumn, statusWidth, colours.textColour);
    if (!printed)
        showMessageText(printerNotReadyText);
    return printed;
}

void topOfForm()
{
    PrinterJob job;
    bool fed = prnOpen(job);
    if (fed) {
        fputc(formFeed, job.stream);
        fed = prnClose(job);
    }
    if (!fed)
        showMessageText(printerNotReadyText);
}

void printSelectedFile()
{
    if (directoryList.listCount > 0)
        printFile(entryName(directoryList.listSelection));
}
