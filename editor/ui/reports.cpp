// reports: the messages of the services' results.
#include "editor/ui/reports.h"

#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"

bool checkLineResult(LineResult result)
{
    switch (result) {
    case lineDone:
        return true;
    case lineNoMemory:
        showMessage(errNotEnoughMemory);
        return false;
    case lineTableFull:
        showMessage(errNoMoreLines);
        return false;
    }
    return false;
}

bool checkCurrentLine()
{
    if (currentLineInFile())
        return true;
    showMessage(errIllegalLine);
    return false;
}
