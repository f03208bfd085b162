// undoredo: the Undo and Redo commands.
#include "editor/editing/undoredo.h"

#include <vector>

#include "editor/builderr/blderrs.h"
#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/undo.h"
#include "editor/editing/disped.h"

namespace {

// Says what an undo or redo that changed nothing came to; after one that did, the
// messages and the other window follow its lines and the window shows the text.
void finishStep(UndoResult result, const std::vector<LineShift> &shifts, int nothingLine)
{
    switch (result) {
    case UndoResult::nothing:
        showMessageLine(nothingLine);
        return;
    case UndoResult::noMemory:
        showMessage(errNotEnoughMemory);
        return;
    case UndoResult::tableFull:
        showMessage(errNoMoreLines);
        return;
    case UndoResult::done:
        break;
    }
    for (const LineShift &shift : shifts)
        adjustErrorsAt(shift.change, shift.at, shift.count);
    drawWindow(win->topLine, win->firstTextRow);
    drawModeIndicators();
}

} // namespace

void undoCommand()
{
    std::vector<LineShift> shifts;
    finishStep(undoStep(shifts), shifts, lineNothingToUndo);
}

void redoCommand()
{
    std::vector<LineShift> shifts;
    finishStep(redoStep(shifts), shifts, lineNothingToRedo);
}
