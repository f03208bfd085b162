// The file types: which profile a name takes, by its extension or its whole name.
#include <gtest/gtest.h>

#include "editor/core/filetype.h"

namespace {

TEST(FileTypes, ProfileChosenByTheExtensionOrTheWholeName)
{
    // A null profile means the name must match nothing. CMakeLists.txt takes CMake.Ini while
    // notes.txt takes none, so the whole name has to count even where the extension alone selects
    // nothing. A directory in front must not hide a whole name, as src/GNUmakefile shows, and
    // Makefile.txt must not pass for Makefile.
    struct { const char *name; const char *profile; } cases[] = {
        {"WORK.C", "C.Ini"},        {"work.h", "C.Ini"},          {"WORK.CPP", "C.Ini"},
        {"lib/list.hpp", "C.Ini"},  {"WORK.INC", "Masm.Ini"},     {"boot.asm", "Masm.Ini"},
        {"x.src", "Masm.Ini"},      {"start.S", "Masm.Ini"},      {"unit.pas", "Pas.Ini"},
        {"unit.int", "Pas.Ini"},    {"prog.mak", "Make.Ini"},     {"Makefile", "Make.Ini"},
        {"src/GNUmakefile", "Make.Ini"}, {"rules.mk", "Make.Ini"}, {"game.bas", "Bas.Ini"},
        {"calc.for", "For.Ini"},    {"solve.f90", "For.Ini"},     {"tool.py", "Py.Ini"},
        {"run.sh", "Sh.Ini"},       {"CMakeLists.txt", "CMake.Ini"}, {"deps.cmake", "CMake.Ini"},
        {"main.go", "Go.Ini"},      {"lib.rs", "Rust.Ini"},       {"App.java", "Java.Ini"},
        {"app.js", "Js.Ini"},
        // Dots in directories and before the extension decide nothing.
        {"SRC.C/WORK.TXT", nullptr}, {"data.csv", nullptr},       {"app.conf", nullptr},
        {"/home/me/.config/app/settings.yaml", nullptr},          {"notes.c.txt", nullptr},
        {".c", nullptr},            {"Makefile.txt", nullptr},    {"README", nullptr},
        {"notes.txt", nullptr},
    };
    for (auto c : cases) {
        const char *got = profileFor(c.name);
        // The null rows need a pointer comparison, the others a comparison of the characters,
        // since equal names may lie at different addresses. Both checks let the loop go on after a
        // failure, so the name is printed to tell which row failed.
        if (c.profile == nullptr)
            EXPECT_EQ(got, nullptr) << c.name;
        else
            EXPECT_STREQ(got, c.profile) << c.name;
    }
}

} // namespace
