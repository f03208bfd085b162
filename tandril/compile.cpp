// compile: composing the tool command lines and running the build's steps in order:
// make; or per source file the compiler and its listing tools; then the linker or the
// incremental linker; then the packer.
#include "tandril/compile.h"

#include "tandril/blderr.h"
#include "tandril/quesup.h"
#include "tandril/sysfunc.h"
#include "tandril/tandril.h"
#include "platform/files.h"
#include "platform/process.h"

static std::string listingPrefix; // the directory prefix of listing and cross-reference files (empty: beside the source)

// ---- source kinds -----------------------------------------------------------------

// The source kinds by their extensions.
struct SourceKindEntry {
    const char *extension; // the upper-cased extension, dot included
    int kind;
    const char *compiler;  // program name
};
static const SourceKindEntry sourceKinds[] = {
    {".ASM", kindAssembler, "Masm"},
    {".C", kindC, "CL"},
    {".PAS", kindPascal, "PL"},
    {".BAS", kindBasic, "BC"},
    {".FOR", kindFortran, "FL"},
};

int sourceKind(const std::string &fileName)
{
    std::string extension = fileUpperExtension(fileName);
    for (const SourceKindEntry &entry : sourceKinds) {
        if (extension == entry.extension)
            return entry.kind;
    }
    return -1;
}

static const char *compilerOf(int kind)
{
    for (const SourceKindEntry &entry : sourceKinds) {
        if (entry.kind == kind)
            return entry.compiler;
    }
    return "";
}

bool isMakeFile(const std::string &fileName)
{
    static const char *const makeFileNames[] = {"Makefile", "makefile", "GNUmakefile"};
    for (const char *name : makeFileNames)
        if (fileName == name)
            return true;
    return fileUpperExtension(fileName) == ".MAK";
}

std::string baseName(const std::string &fileName)
{
    return fileName.substr(0, fileName.find('.'));
}

std::string commandName(const std::string &name)
{
    return name.empty() ? name : procQuoteArgument(name);
}

std::string objectName(const std::string &base)
{
    if (!buildEnvironment.buildDirectorySet)
        return base;
    return buildEnvironment.buildDirectory + base;
}

// ---- composing ----------------------------------------------------------------------

// The listing forms of a compile: plain, to the printer, to files.
enum ListingChoice { plainListing, printerListing, fileListing };

static ListingChoice listingChoice()
{
    if (!buildOptions.listingWanted || buildOptions.captureToPrt)
        return plainListing;
    return buildOptions.listingToFiles ? fileListing : printerListing;
}

// The middle part and the tail of a compile's argument text. The source file is
// named by its own name, never rebuilt from the base name and an extension.
static void compileParts(int kind, const std::string &fileName, std::string &middle, std::string &tail)
{
    std::string source = commandName(fileName);
    std::string o = commandName(objectName(baseName(fileName)));
    std::string listing = commandName(listingPrefix + baseName(fileName));
    bool fieldForm = kind == kindAssembler || kind == kindBasic; // "source,object,listing;"
    switch (listingChoice()) {
    case plainListing:
        middle = fieldForm ? source + "," + o : "-Fo" + o + " " + source;
        tail = fieldForm ? ";" : "";
        break;
    case printerListing:
        middle = fieldForm ? source + ",NUL," : "-FoNUL ";
        if (fieldForm)
            tail = "LPT1," + listing + ";";
        else
            tail = (kind == kindPascal ? " -FlLPT1 " : "  -FsLPT1 ") + source;
        break;
    case fileListing:
        if (fieldForm) {
            middle = source + ",NUL,";
            tail = listing + "," + listing + ";";
        } else if (kind == kindPascal) {
            middle = "-FoNUL ";
            tail = " -Fl" + listing + " " + source;
        } else {
            middle = "-Zs ";
            tail = " -Sl132 -Fs" + listing + " " + source;
        }
        break;
    }
}

ToolCommand composeCompile(int kind, const std::string &fileName)
{
    std::string middle;
    std::string tail;
    compileParts(kind, fileName, middle, tail);
    std::string switches = buildEnvironment.languageSwitches[kind];
    return ToolCommand {compilerOf(kind), switches + " " + middle + tail};
}

ToolCommand composeMake(const std::string &makeFileName)
{
    // Each switch text travels as one word in double quotes, quoted by the splitting
    // rules, so blanks, quotes and trailing backslashes of a value reach make as they are.
    static const char *const keywords[kindCount] = {"asm_sw=", "c_sw=", "pas_sw=", "bas_sw=", "for_sw="};
    static const int order[kindCount] = {kindC, kindAssembler, kindPascal, kindBasic, kindFortran};
    std::string arguments;
    for (int kind : order)
        arguments += procQuoteAlways(std::string(keywords[kind]) + buildEnvironment.languageSwitches[kind]) + " ";
    arguments += commandName(makeFileName);
    return ToolCommand {"Make", arguments};
}

// The link response file of each target.
static const char *const responseFiles[4] = {"DOS.Lnk", "OS2.Lnk", "OS2MT.Lnk", "WIN.Lnk"};

ToolCommand composeLink(const std::string &stateName)
{
    const BuildOptions &o = buildOptions;
    std::string response = responseFiles[o.target];
    std::string debug = o.debugInfo ? "/CO " : "";
    if (o.linkKind == linkIncremental) {
        return ToolCommand {"ILink", std::string("/A /E \"link /Inc ") + buildEnvironment.ilinkOptions +
                                         "\t" + debug + "@" + response + ";\" " + commandName(stateName)};
    }
    std::string option = o.packedExe ? "/E " : debug;
    std::string prefix = o.linkKind == linkBoth ? std::string("/Inc ") + buildEnvironment.ilinkOptions + " " : "";
    return ToolCommand {"Link", prefix + option + "@" + response + ";"};
}

// ---- running the steps -----------------------------------------------------------------

// True when the selection names an entry of the file list; an index outside it
// reports an error instead of reading outside the list.
static bool selectionInList()
{
    int index = buildOptions.selectionIndex;
    return index >= 0 && index < static_cast<int>(fileList.size());
}

int buildStep()
{
    if (!selectionInList()) {
        sendStatus(5, "ERROR");
        return exitCompileFailed;
    }
    if (isMakeFile(fileList[static_cast<size_t>(buildOptions.selectionIndex)]))
        return makeStep();
    if (buildOptions.buildMode == groupBuild) {
        int count = static_cast<int>(fileList.size());
        for (int index = buildOptions.selectionIndex; index < count; index++) {
            buildOptions.selectionIndex = index;
            if (compileOne() == compileFailed)
                return exitCompileFailed;
        }
    } else if (compileOne() != compileDone) {
        return exitCompileFailed;
    }
    if (buildOptions.linkKind != linkNone)
        return linkStep();
    return exitSuccess;
}

int makeStep()
{
    const std::string &makeFile = fileList[static_cast<size_t>(buildOptions.selectionIndex)];
    ToolCommand make = composeMake(makeFile);
    setEnvironmentValue("TRAP", buildOptions.trapErrors ? "ON" : "OFF");
    sendStatus(1, makeFile.c_str());
    int status = runTool(make.program, make.arguments);
    if (status != 0 || scanErrorFile() == 1) {
        sendStatus(5, "ERROR");
        return exitCompileFailed;
    }
    return exitSuccess;
}

int compileOne()
{
    const std::string fileName = fileList[static_cast<size_t>(buildOptions.selectionIndex)];
    int kind = sourceKind(fileName);
    if (kind < 0) {
        if (buildOptions.buildMode == groupBuild)
            return compileDone;
        sendStatus(5, "ERROR");
        return compileNotSource;
    }
    sendStatus(buildOptions.listingWanted ? 2 : 1, fileName.c_str());
    std::string base = baseName(fileName);
    ToolCommand compiler = composeCompile(kind, fileName);
    redirectToolOutput(base);
    int status = runTool(compiler.program, compiler.arguments);
    if (restoreToolOutput(status) != 0) {
        sendStatus(5, "ERROR");
        return compileFailed;
    }
    if (status == 0 && buildOptions.listingWanted)
        return listStep(kind, base);
    return compileDone;
}

// The listing tools of one kind: formatter, the cross-reference program and its
// argument form.
int listStep(int kind, const std::string &base)
{
    if (!buildOptions.listingToFiles)
        return 0;
    const std::string listed = listingPrefix + base;
    if (kind == kindC || kind == kindPascal) {
        if (runTool(kind == kindC ? "ListC" : "ListPas", commandName(listed + ".LST")) != 0)
            return compileListFailed;
        fileDelete(listed + ".LST");
        if (runTool(kind == kindC ? "XRefC" : "XRef", commandName(base)) != 0)
            return compileListFailed;
        return 0;
    }
    if (kind == kindAssembler) {
        if (runTool("ListMasm", commandName(listed + ".LST")) != 0)
            return compileListFailed;
        fileDelete(listed + ".LST");
        if (runTool("CRef", commandName(listed) + "," + commandName(listingPrefix) + ";") != 0)
            return compileListFailed;
        if (runTool("ListCref", commandName(listed + ".REF")) != 0)
            return compileListFailed;
        fileDelete(listed + ".REF");
        fileDelete(listed + ".Crf");
        return 0;
    }
    // BASIC and FORTRAN have no listing tools: their listing files stay as written.
    return 0;
}

bool findIncrementalState(std::string &stateName)
{
    enterBuildDirectory();
    readFileList();
    leaveBuildDirectory();
    for (const std::string &name : fileList) {
        if (fileUpperExtension(name) == ".ILK") {
            stateName = baseName(name);
            return true;
        }
    }
    return false;
}

int linkStep()
{
    const char *libraries = buildEnvironment.targetLibraries[buildOptions.target];
    if (libraries[0] != '\0')
        setEnvironmentValue("LIB", libraries);
    std::string stateName;
    if (buildOptions.linkKind == linkIncremental) {
        if (!findIncrementalState(stateName))
            return exitLinkFailed;
        sendStatus(4, "ILINK");
    } else {
        sendStatus(3, "LINK");
    }
    ToolCommand link = composeLink(stateName);
    enterBuildDirectory();
    int status = runTool(link.program, link.arguments);
    leaveBuildDirectory();
    status = packDebugInfo(status);
    return status != 0 ? exitLinkFailed : exitSuccess;
}

int packDebugInfo(int linkStatus)
{
    const BuildOptions &o = buildOptions;
    bool fullLink = o.linkKind == linkFull || o.linkKind == linkBoth;
    if (!o.exeNamed || !o.debugInfo || !fullLink || linkStatus != 0)
        return linkStatus;
    sendStatus(6, "CVPACK");
    return runTool("CVPack", "/p " + commandName(o.exeName));
}
