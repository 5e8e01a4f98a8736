/*
 * Builds the print dialog on first use, sets it to the product's mode once, and reuses it for
 * later prints and language changes.
 */
#include "PrintCommands.h"

#include "MainWindow.h"
#include "print/ui/TFPrintOptions.h"

PrintCommands::PrintCommands(MainWindow& window) : QObject(&window), m_window(window) { }

void PrintCommands::print() { dialog()->Execute(m_window.document()); }

TFPrintOptions* PrintCommands::dialog()
{
    if (!m_dialog) {
        m_dialog = new TFPrintOptions(m_window.stitch(), &m_window);
        m_dialog->applyProductMode();
    }
    return m_dialog;
}

void PrintCommands::translateUi()
{
    if (m_dialog)
        m_dialog->translateUi();
}
