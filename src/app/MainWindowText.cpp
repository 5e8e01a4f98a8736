// The text tool of the main window: its tool button (key T) opens the text dialog, and the
// text it gives becomes the clipboard, pasted as a floating block to move and merge.
#include "MainWindow.h"

#include "SelectionCommands.h"
#include "ToolIcons.h"
#include "core/QuillError.h"
#include "editing/TextRendering.h"
#include "editing/ui/TFText.h"
#include "view/ChartView.h"

#include <QAction>
#include <QActionGroup>
#include <QToolBar>

void MainWindow::createTextTool()
{
    QAction* a = command(Command::ToolText);
    a->setProperty("hintSuffix", QStringLiteral("..."));
    m_toolBar->addAction(a);
    if (QWidget* w = m_toolBar->widgetForAction(a))
        w->setObjectName(a->objectName());
}

TFText* MainWindow::textDialog()
{
    if (!m_textDialog)
        m_textDialog = new TFText(stitch(), this);
    return m_textDialog;
}

void MainWindow::ButtonTextClick()
{
    TFText* dialog = textDialog();
    dialog->translateUi();
    dialog->prepare(m_view->zoom());
    if (dialog->exec() != QDialog::Accepted)
        return;
    TClipboard clip;
    try {
        // The enlargement, if any, is an undo action of its own before the block is merged.
        clip = TextRendering::makeTextBlock(document(), *m_history, dialog->settings(),
                                            dialog->autoEnlarge());
    } catch (const QuillError& e) {
        showMessage(QMessageBox::Warning, e.translated(stitch()));
        return;
    }
    if (clip.isEmpty())
        return;
    m_selection->startFloatingBlock(std::move(clip));
}
