// compile: which language tools run, in which order, with which command lines: the
// make step, one compile per source file with its listing post-processing, the full
// or incremental link and the debug-information packer.
//
// File names come from the directory and may hold blanks, tabs or double quotes; every
// name put into a command line is quoted so that it reaches the tool as one argument
// (names without such characters stand exactly as the tables give them).
#pragma once

#include <string>

// Results of compileOne.
const int compileDone = 0;       // compiled, or skipped in a group
const int compileFailed = 1;
const int compileNotSource = 3;  // single mode: the file is of no source kind
const int compileListFailed = 4; // listing post-processing failed

// A program and the argument text it is started with.
struct ToolCommand {
    std::string program;
    std::string arguments;
};

// The kind (kindAssembler .. kindFortran) of a file name by its extension (any case);
// -1 when it is no source file.
int sourceKind(const std::string &fileName);
// True when the file is a make file, which the make utility builds: a name whose
// extension is ".MAK", or one of make's own names (Makefile, makefile, GNUmakefile).
bool isMakeFile(const std::string &fileName);
// The name cut at its first ".".
std::string baseName(const std::string &fileName);
// A name as it goes into a command line: quoted when it holds a blank, a tab or a
// double quote, else unchanged (an empty text stays empty).
std::string commandName(const std::string &name);
// The object name of a base name: the build directory in front of it when BUILD is set.
std::string objectName(const std::string &base);

// The compiler and its argument text for one source file of kind `kind`.
ToolCommand composeCompile(int kind, const std::string &fileName);
// The make utility's command for the make file `makeFileName`.
ToolCommand composeMake(const std::string &makeFileName);
// The link command: "Link", or "ILink" with `stateName` for an incremental link.
ToolCommand composeLink(const std::string &stateName);

// make, or the compiles and then the link; 0, 1 or 2.
int buildStep();
// The make utility on the selected make file; 0 or 1.
int makeStep();
// Compiles the file at buildOptions.selectionIndex; a compileDone .. compileListFailed.
int compileOne();
// The listing tools after a compile of kind `kind` with base name `base`; 0 or 4.
int listStep(int kind, const std::string &base);
// The first incremental-link state name of the build directory; false when none.
bool findIncrementalState(std::string &stateName);
// Links (and packs); 0 or 2.
int linkStep();
// Runs the packer after a successful full link with debugging information; returns
// the new last exit status (`linkStatus` when the packer does not run).
int packDebugInfo(int linkStatus);
