/*
 * Wraps a QPrinter as a paged drawing target titled with the document name. end() reports printer
 * failure as a QuillError, and a target destroyed mid-job aborts the print.
 */
#include "PrinterTarget.h"

#include "core/QuillError.h"

#include <QPrinter>

namespace {
// Names the printer before the base-class constructor receives it.
QPrinter& named(QPrinter& printer, const QString& title)
{
    printer.setDocName(title);
    return printer;
}
} // namespace

PrinterTarget::PrinterTarget(QPrinter& printer, const QString& title)
    : PagedDeviceTarget(named(printer, title)), m_printer(printer)
{ }

PrinterTarget::~PrinterTarget()
{
    if (!m_ended && m_painter.isActive()) {
        m_printer.abort();
        m_painter.end();
    }
}

void PrinterTarget::end()
{
    // Set before finish(), so that if finish() throws, the destructor still skips abort().
    m_ended = true;
    finish();
    if (m_printer.printerState() == QPrinter::Error || m_printer.printerState() == QPrinter::Aborted)
        throw QuillError(QStringLiteral("The printer reported a failure."));
}

TPageDevice pageDeviceOf(const QPrinter& printer)
{
    TPageDevice d;
    const QRectF mm = printer.pageRect(QPrinter::Millimeter);
    const QRect px = printer.pageRect(QPrinter::DevicePixel).toAlignedRect();
    d.widthMM = mm.width();
    d.heightMM = mm.height();
    d.widthPx = px.width();
    d.heightPx = px.height();
    // Only the horizontal resolution is recorded.
    d.pixelsPerInch = printer.logicalDpiX();
    return d;
}
