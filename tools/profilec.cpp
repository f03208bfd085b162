// profilec: writes the profiles shipped for program sources (data/profiles.txt) at
// build time, each as Profile Save writes one: the end-of-text byte, the settings
// record and no alternate keys. A profile starts from the editor's built-in
// settings; the table gives its right margin, its tab stops and its blank
// compression. It refuses a table line it cannot take whole (a margin or a tab stop
// outside 1 to 255, stops not ascending, more stops than a profile holds).
//
// A table line: NAME MARGIN TABS COMPRESS, separated by blanks. TABS is a number n
// (the columns 1, 1 + n, 1 + 2n, ... as many as a profile holds, up to column 255)
// or a list of columns separated by commas; COMPRESS is "on" or "off". Empty lines
// and lines starting with "#" are comments.
//
//     profilec TABLE DIRECTORY      exit code 0 when all are written, 1 on an error
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "editor/core/fileio.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "platform/files.h"

namespace {

const int maxTabStops = tabStopCount - 1; // the last entry ends the list

const char *tableName = "";
int lineNumber = 0;

bool complain(const char *what, const std::string &detail)
{
    fprintf(stderr, "%s:%d: %s: %s\n", tableName, lineNumber, what, detail.c_str());
    return false;
}

// A whole number from 1 to 255; -1 otherwise.
int columnValue(const std::string &text)
{
    char *end = nullptr;
    long value = strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > maxLineLength)
        return -1;
    return static_cast<int>(value);
}

bool readTabStops(const std::string &text, std::vector<int> &stops)
{
    if (text.find(',') == std::string::npos) {
        int step = columnValue(text);
        if (step < 0)
            return complain("tab interval outside 1 to 255", text);
        for (int column = 1; column <= maxLineLength && static_cast<int>(stops.size()) < maxTabStops;
             column += step)
            stops.push_back(column);
        return true;
    }
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        int column = columnValue(item);
        if (column < 0)
            return complain("tab stop outside 1 to 255", item);
        if (!stops.empty() && column <= stops.back())
            return complain("tab stops not ascending", text);
        stops.push_back(column);
    }
    if (static_cast<int>(stops.size()) > maxTabStops)
        return complain("more tab stops than a profile holds (26)", text);
    return true;
}

// The settings of one table line; false when the line is refused.
bool readProfileLine(const std::string &line, std::string &name, EditorSettings &settings)
{
    std::stringstream words(line);
    std::string margin, tabs, compress, more;
    if (!(words >> name >> margin >> tabs >> compress) || (words >> more))
        return complain("not NAME MARGIN TABS COMPRESS", line);
    settings = defaultSettings;
    int rightMargin = columnValue(margin);
    if (rightMargin < 0)
        return complain("right margin outside 1 to 255", margin);
    settings.rightMargin = static_cast<int16_t>(rightMargin);
    std::vector<int> stops;
    if (!readTabStops(tabs, stops))
        return false;
    for (int i = 0; i < tabStopCount; i++)
        settings.tabStops[i] = i < static_cast<int>(stops.size()) ? static_cast<int16_t>(stops[i]) : -1;
    if (compress != "on" && compress != "off")
        return complain("compression neither on nor off", compress);
    settings.compressMode = compress == "on" ? 1 : 0;
    return true;
}

bool writeProfile(const std::string &path, const EditorSettings &settings)
{
    win->settings = settings;
    clearAlternateKeys();
    if (writeLines(path, noLines, 0, withSettingsBlock, replaceSafely, TextFormat{}, nullptr) == saveWritten)
        return true;
    fprintf(stderr, "%s: cannot be written\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: profilec TABLE DIRECTORY\n");
        return 1;
    }
    tableName = argv[1];
    FILE *table = fopen(tableName, "rb");
    if (table == nullptr) {
        fprintf(stderr, "%s: cannot be read\n", tableName);
        return 1;
    }
    bool ok = true;
    char buffer[1024];
    while (fgets(buffer, sizeof buffer, table) != nullptr) {
        lineNumber++;
        std::string line = buffer;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::string name;
        EditorSettings settings;
        if (!readProfileLine(line, name, settings))
            ok = false;
        else if (!writeProfile(fileJoinPath(argv[2], name), settings))
            ok = false;
    }
    fclose(table);
    return ok ? 0 : 1;
}
