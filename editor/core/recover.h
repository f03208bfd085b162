// recover: the text kept when the editor is told to end (SIGHUP, SIGTERM) or its
// terminal goes away. Where the editor waits it asks whether such an end came; if
// so, every window whose text was changed and differs from its file has that text
// written, as a save would write it, to a recovery file, and the program ends.
// Nothing else on disk changes: the file itself and its ".BAK" stay as they were. A
// recovery file is made new, of mode 0600, never through an existing name or link
// and never over an older recovery file: the next free name of the series is
// taken. A start on a file that has a recovery file says so before editing starts
// (editcont).
#pragma once

#include <string>

#include "editor/core/pntrfunc.h"

// A recovery file is named by the file's whole name and this suffix ("notes.txt"
// gives "notes.txt.SAV"), so that two files of one base name keep apart; later ones
// are numbered ("notes.txt.2.SAV").
extern const char recoverySuffix[];
// The stem of the recovery files in the temporary directory (TMP), for a file whose
// own directory cannot be written: the file's whole path, each "/" as "%".
std::string recoveryStemInTemp(const std::string &fileName);
// Writes the window's text to a new recovery file, beside the file or else in TMP;
// the path written, empty when neither could be written.
std::string writeRecoveryFile(WindowState &state);
// The newest recovery file of the file (beside it or in TMP); empty when there is
// none.
std::string existingRecoveryFile(const std::string &fileName);
// The notice of an existing recovery file, cut from the left to fit the error box.
std::string recoveryNotice(const std::string &path);
// When an end was asked for: keeps the text of every modified window and ends the
// program. Called by every wait of the editor's keyboard and mouse services.
void endIfRequested();
