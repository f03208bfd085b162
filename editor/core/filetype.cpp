// filetype: file types, program names, the search for profiles and the help file,
// and the choice of a text's settings.
#include "editor/core/filetype.h"

#include <vector>

#include "editor/core/fileio.h"
#include "platform/files.h"

namespace {

// Each text is an extension (from its dot) or a whole file name, compared with the
// upper-cased last component of the name only: directories hold dots anywhere
// ("~/.config/", "example.com/"). The first row that matches decides.
const FileType fileTypes[] = {
    {".ASM", "Masm.Ini"},  {".INC", "Masm.Ini"},  {".SRC", "Masm.Ini"}, {".S", "Masm.Ini"},
    {".C", "C.Ini"},       {".H", "C.Ini"},       {".CPP", "C.Ini"},    {".CXX", "C.Ini"},
    {".CC", "C.Ini"},      {".HPP", "C.Ini"},     {".HXX", "C.Ini"},    {".HH", "C.Ini"},
    {".PAS", "Pas.Ini"},   {".INT", "Pas.Ini"},   {".PP", "Pas.Ini"},
    {".MAK", "Make.Ini"},  {".MK", "Make.Ini"},   {"MAKEFILE", "Make.Ini"}, {"GNUMAKEFILE", "Make.Ini"},
    {".BAS", "Bas.Ini"},
    {".FOR", "For.Ini"},   {".F", "For.Ini"},     {".F77", "For.Ini"},  {".F90", "For.Ini"},
    {".F95", "For.Ini"},   {".F03", "For.Ini"},   {".F08", "For.Ini"},
    {".PY", "Py.Ini"},     {".PYW", "Py.Ini"},
    {".SH", "Sh.Ini"},     {".BASH", "Sh.Ini"},   {".KSH", "Sh.Ini"},   {".ZSH", "Sh.Ini"},
    {"CMAKELISTS.TXT", "CMake.Ini"}, {".CMAKE", "CMake.Ini"},
    {".GO", "Go.Ini"},
    {".RS", "Rust.Ini"},
    {".JAVA", "Java.Ini"},
    {".JS", "Js.Ini"},     {".MJS", "Js.Ini"},    {".CJS", "Js.Ini"},
};

} // namespace

const char *profileFor(const std::string &name)
{
    std::string extension = fileUpperExtension(name);
    std::string component = fileUpperName(fileLastComponent(name));
    for (const FileType &type : fileTypes)
        if (type.text == (type.text[0] == '.' ? extension : component))
            return type.profile;
    return nullptr;
}

bool namesProgram(const std::string &name)
{
    std::string extension = fileUpperExtension(name);
    return extension == ".EXE" || extension == ".COM";
}

bool findFile(const std::string &name, std::string &path)
{
    // After the user's own places, the files installed with the program (the
    // profiles for program sources, the help file), so that those apply wherever
    // the user has none of their own.
    std::vector<std::string> directories = fileSearchDirectories();
    for (const std::string &directory : fileDataDirectories())
        directories.push_back(directory);
    for (const std::string &directory : directories) {
        path = fileJoinPath(directory, name);
        if (fileExists(path))
            return true;
    }
    path.clear();
    return false;
}

ProfileChoice loadProfileFor(const std::string &name, FILE *text, const LoadResult &loaded, EditorSettings &settings)
{
    ProfileChoice choice;
    const char *profile = profileFor(name);
    if (profile == nullptr) {
        readTextSettings(text, loaded.consumed - 1, loaded, settings);
        return choice;
    }
    if (!findFile(profile, choice.path)) {
        choice.source = profileMissing; // not reported: the defaults stay
        return choice;
    }
    OpenedFile opened = openTextFile(choice.path, "rb");
    if (opened.stream == nullptr) {
        choice.source = profileRefused;
        choice.error = opened.error;
        return choice;
    }
    readTextSettings(opened.stream, 0, loaded, settings);
    fclose(opened.stream);
    choice.source = profileLoaded;
    return choice;
}
