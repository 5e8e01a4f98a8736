/*
 * Lets the main window browse the motif library and add motifs to it. libraryDialog and addDialog
 * first look for an existing dialog among the window's direct children and otherwise create one
 * parented to the window, so each dialog is made once and keeps its state. Library1Click turns the
 * browser's clipboard into a floating block. MenuAddToLibraryClick hands the add dialog a
 * rectangle from MotifLibrary::addRectangle.
 */
#include "LibraryCommands.h"

#include "MainWindow.h"
#include "SelectionCommands.h"
#include "editing/ToolController.h"
#include "library/MotifLibrary.h"
#include "library/ui/TFLibrary.h"
#include "library/ui/TFLibraryAdd.h"

#include <QAction>

namespace LibraryCommands {

TFLibrary* libraryDialog(MainWindow& window)
{
    // The search is by type, with any object name, among direct children only; the dialog created
    // below becomes such a child, so the next call finds it.
    if (auto* d = window.findChild<TFLibrary*>(QString(), Qt::FindDirectChildrenOnly))
        return d;
    return new TFLibrary(window.stitch(), &window);
}

TFLibraryAdd* addDialog(MainWindow& window)
{
    if (auto* d = window.findChild<TFLibraryAdd*>(QString(), Qt::FindDirectChildrenOnly))
        return d;
    return new TFLibraryAdd(window.document(), &window);
}

bool Library1Click(MainWindow& window)
{
    TFLibrary* dialog = libraryDialog(window);
    dialog->translateUi();
    dialog->prepare(true);
    // A cancelled dialog and a browser that cannot load both return here, before the tool mode
    // changes.
    if (dialog->exec() != QDialog::Accepted || !dialog->browser().canLoad())
        return false;
    TClipboard clip = dialog->browser().clipboard();
    if (clip.isEmpty())
        return false;
    // The tool ends and the selection tool starts afresh, so the block appears at the first
    // visible cell, where a paste would put it.
    window.Setmode(modCursor);
    window.selectionCommands()->startFloatingBlock(std::move(clip));
    return true;
}

bool MenuAddToLibraryClick(MainWindow& window)
{
    const TSelection& selection = window.tools()->selection();
    const QRect frame = selection.SelectionRect();
    // With no active selection, null is passed and addRectangle picks the rectangle itself.
    const QRect rectangle = MotifLibrary::addRectangle(window.document(),
                                                       selection.active() ? &frame : nullptr);
    TFLibraryAdd* dialog = addDialog(window);
    dialog->translateUi();
    dialog->prepare(rectangle);
    return dialog->exec() == QDialog::Accepted;
}

} // namespace LibraryCommands
