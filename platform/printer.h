// printer: the printer device "LPT1": which device the environment names, and the
// stream of one print job to it.
//
// LPT1 set: a value starting with "|" is a command run through the command processor
// with the printed text on its standard input; any other value is a file or device
// path opened for appending. LPT1 unset (or empty): "|lp" when an lp program is on
// PATH, else there is no printer.
#pragma once

#include <cstdio>
#include <string>

// One print job, from prnOpen to prnClose.
struct PrinterJob {
    FILE *stream;        // where the printed text goes; null while no job is open
    std::string command; // a command printer's command line; empty for a path
};

// The device the environment names (the value of LPT1, "|lp", or "" for none).
std::string prnDeviceName();
// The device for a given LPT1 value (null when unset) and whether lp is on PATH.
std::string prnChooseDevice(const char *lpt1, bool lpOnPath);
// Opens the printer for one job. A command printer's text is kept in a temporary file
// until prnClose hands it to the command, so the command never waits on a pipe that
// the editor fills. False (stream null) when there is no printer or it cannot be
// opened.
bool prnOpen(PrinterJob &job);
// Ends the job: closes the stream and, for a command printer, runs the command on the
// text (its output and messages are dropped, they would land on the editor's screen).
// True when every byte was written and the command reported success.
bool prnClose(PrinterJob &job);
