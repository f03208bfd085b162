// prnfile: the Print pull-down of the file manager: printing the selected file as
// plain text (left margin, fixed page length, tabs expanded) and Top of Form, on the
// printer device "LPT1" (platform/printer). A job runs to its end unless Ctrl+C or
// Ctrl+Break stops it after the current line.
#pragma once

#include <string>

#include "platform/printer.h"

const int pageTopMargin = 4;    // empty lines that begin every page
const int pageLength = 60;      // lines of a page, the top margin included
const int printLineLength = 255; // characters of one printed line after tab expansion
const int printReadBlock = 512; // bytes read from the file at a time

// Where the printer stands on its page; a job always ends at the top of one.
struct PrintPage {
    bool atTop = true; // the next printed line begins a page
    int line = 0;      // lines of the current page so far, the margin included
};
extern PrintPage printPage;

// Print "File": the selected entry printed (nothing in an empty list). "Top of Form"
// is topOfForm.
void printSelectedFile();
// Prints a file; false when it cannot be read ("File Not Found") or the printer fails
// ("Printer Not Ready"). Every job ends at the top of a page.
bool printFile(const std::string &name);
// Prints one line: the top margin first when a page begins, then a tab (the left
// margin), the text and a line end; a form feed ends a full page.
void printLine(const char *text, int length);
// Opens the printer, writes one form feed and closes it; printPage stays.
void topOfForm();
