// pulldown: the pull-down menu engine.
#include "editor/ui/pulldown.h"

#include "editor/core/video.h"

const MenuTitle editorTitles[editorTitleCount] = {
    {33, 1, 2, 7, " File "},
    {23, 2, 8, 13, " Find "},
    {24, 2, 14, 21, " Format "},
    {48, 1, 22, 28, " Block "},
    {31, 1, 29, 34, " Sort "},
    {18, 1, 35, 40, " Edit "},
    {50, 1, 41, 47, " Modes "},
    {38, 1, 48, 53, " Line "},
    {37, 1, 54, 58, " Key "},
    {17, 1, 59, 66, " Window "},
    {35, 1, 67, 72, " Help "},
};

const MenuTitle managerTitles[managerTitleCount] = {
    {33, 1, 2, 7, " File "},
    {18, 1, 8, 14, " Erase "},
    {19, 1, 15, 19, " Run "},
    {32, 1, 20, 30, " Directory "},
    {25, 1, 31, 37, " Print "},
};

int activeMenu = 0;

void drawMenuBar(bool editorSet)
{
    const MenuTitle *titles = editorSet ? editorTitles : managerTitles;
    int count = editorSet ? editorTitleCount : managerTitleCount;
    setAttributes(79, colours.menuTextColour, 1, 2);
    for (int i = 0; i < count; i++) {
        writeText(titles[i].label, colours.menuTextColour, 1, titles[i].firstColumn);
        setAttributes(1, colours.menuHotColour, 1, titles[i].firstColumn + titles[i].hotOffset);
    }
    Cell bar{179, colours.menuTextColour};
    writeCells(&bar, 1, editorSet ? 73 : 38, 1);
}

void openMenuBar(KeyEvent &key, int titleScan, bool editorSet)
{
    // The pull-downs come with the menu engine; until then a menu is left at once.
    (void)titleScan;
    (void)editorSet;
    key = KeyEvent{3, 0};
}
