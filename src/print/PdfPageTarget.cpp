/*
 * Writes the layout's pages either to any Qt paged device through PagedDeviceTarget or to one PDF
 * file through PdfPageTarget. The PDF target has QPdfWriter write into an in-memory byte buffer.
 * At finish, withPdfInfo appends an incremental update carrying the document information, the
 * result is written to a SafeSaveFile, and that file is committed last. Both targets begin their
 * painter in the constructor, so the first page is already open and beginPage is needed only for
 * each further page. finish must follow the last page.
 */
#include "PdfPageTarget.h"

#include "BuildConfig.h"
#include "TPreview.h"
#include "core/QuillError.h"
#include "core/SafeSave.h"

#include <QBuffer>
#include <QDateTime>
#include <QRegularExpression>

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>

PagedDeviceTarget::PagedDeviceTarget(QPagedPaintDevice& device) : m_device(device)
{
    // Beginning the painter opens the device's first page. A failure throws, so no target exists
    // that cannot draw.
    if (!m_painter.begin(&m_device))
        throw QuillError(QStringLiteral("The page device cannot be painted on."));
}

PagedDeviceTarget::~PagedDeviceTarget()
{
    // A target destroyed without finish still ends its painter.
    if (m_painter.isActive())
        m_painter.end();
}

void PagedDeviceTarget::beginPage()
{
    if (!m_device.newPage())
        throw QuillError(QStringLiteral("The page device refused a new page."));
    markFresh();
}

void PagedDeviceTarget::finish()
{
    // A second finish is harmless: it finds the painter inactive and does nothing.
    if (m_painter.isActive() && !m_painter.end())
        throw QuillError(QStringLiteral("The page device could not end the document."));
}

struct PdfPageTarget::Impl
{
    QString path;
    PdfInfo info;
    std::unique_ptr<SafeSaveFile> file;
    // The writer's bytes; the file gets them with the document information at the end.
    QByteArray bytes;
    // Declared after bytes, so the buffer is built over an array that already exists.
    QBuffer buffer{&bytes};
    // Declared after buffer, so on destruction the writer goes before the buffer it writes into.
    std::unique_ptr<QPdfWriter> writer;
    // Declared last, so it is destroyed before the writer it paints on.
    QPainter painter;
};

namespace {

// %1 is the file path and %2 the reason. The same text is also handed to the safe save as its
// message key.
const char* kPdfFailed = "Cannot write the PDF file \"%1\": %2.";

[[noreturn]] void pdfFailed(const QString& path, const QString& reason)
{
    throw QuillError(QString::fromLatin1(kPdfFailed),
                     {QDir::toNativeSeparators(path), QuillError::translatable(reason)});
}

// The program name with the build's version, used as both creator and producer in the information
// dictionary and in the XMP packet.
QString producer() { return QStringLiteral("Quillmark " QUILLMARK_VERSION); }

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray pdfText(const QString& s)
{
    QByteArray utf16("\xFE\xFF", 2);
    for (QChar c : s) {
        // Each UTF-16 unit goes out as its high byte, then its low byte, so characters outside the
        // basic plane come out as their surrogate pair. Example: "A" gives <FEFF0041>.
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

// toHtmlEscaped turns &, <, > and the double quote into entities, so user text cannot break the
// XML elements it is placed in.
QString xmlEscaped(const QString& s) { return s.toHtmlEscaped(); }

// The document's XMP metadata with the same information as its information dictionary.
QByteArray xmpMetadata(const PdfInfo& info)
{
    // %4 appears twice. A multi-argument arg call fills every occurrence of each marker, so both
    // places get the producer.
    const QString xmp =
        QStringLiteral(
            "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
            "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
            "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
            "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
            " xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
            "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
            "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
            "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%3</rdf:li></rdf:Alt></dc:description>\n"
            "<pdf:Producer>%4</pdf:Producer>\n"
            "<xmp:CreatorTool>%4</xmp:CreatorTool>\n"
            "</rdf:Description>\n"
            "</rdf:RDF>\n"
            "</x:xmpmeta>\n"
            "<?xpacket end='w'?>")
            .arg(xmlEscaped(info.title), xmlEscaped(info.author), xmlEscaped(info.subject),
                 xmlEscaped(producer()));
    return xmp.toUtf8();
}

} // namespace

// Builds the update from the last trailer: a new information object numbered by the old /Size, an
// xref section listing object 0 and that object, and a new trailer. That trailer keeps /Root,
// names the new object as /Info, and points /Prev at the old xref offset.
QByteArray withPdfInfo(const QByteArray& pdf, const PdfInfo& info)
{
    // The last trailer names the catalogue and the number of objects; the last startxref
    // where the cross-reference section begins.
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    // A file with no "trailer" keyword, or no startxref after it, is returned exactly as it came.
    if (trailerAt < 0 || startAt < trailerAt)
        return pdf;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startAt - trailerAt));
    const QRegularExpressionMatch root =
        QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    // Only the 64 bytes after the last startxref are searched for the old xref offset.
    const QRegularExpressionMatch prev = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)"))
                                             .match(QString::fromLatin1(pdf.mid(startAt, 64)));
    if (!root.hasMatch() || !size.hasMatch() || !prev.hasMatch())
        return pdf;
    // Objects are numbered 0 to Size-1, so Size is the first free number. Example: a /Size of 12
    // gives object 12 and a new /Size of 13.
    const qint64 object = size.captured(1).toLongLong();

    QByteArray out = pdf;
    // The new object must begin on a line of its own.
    if (!out.endsWith('\n'))
        out.append('\n');
    const qint64 objectAt = out.size();
    const QByteArray date = "D:"
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + 'Z';
    out += QByteArray::number(object) + " 0 obj\n<<\n/Title " + pdfText(info.title) + "\n/Author "
        + pdfText(info.author) + "\n/Subject " + pdfText(info.subject) + "\n/Creator " + pdfText(producer())
        + "\n/Producer " + pdfText(producer()) + "\n/CreationDate (" + date + ")\n>>\nendobj\n";
    const qint64 xrefAt = out.size();
    // Each xref entry is a 10-digit byte offset, a 5-digit generation and a type letter. The first
    // subsection keeps object 0 as the head of the free list.
    out += "xref\n0 1\n0000000000 65535 f \n" + QByteArray::number(object) + " 1\n"
        + QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " + root.captured(1).toLatin1()
        + "\n/Info " + QByteArray::number(object) + " 0 R\n/Prev " + prev.captured(1).toLatin1()
        + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

PdfPageTarget::PdfPageTarget(const QString& path, const TPreview& preview, const PdfInfo& info)
    : d(std::make_unique<Impl>())
{
    d->path = path;
    d->info = info;
    d->file = std::make_unique<SafeSaveFile>(path, SaveMessage::keyed(kPdfFailed));
    d->buffer.open(QIODevice::WriteOnly);
    d->writer = std::make_unique<QPdfWriter>(&d->buffer);
    // A layout without a resolution is treated as 72 pixels per inch.
    const int dpi = preview.pixelsPerInch > 0 ? preview.pixelsPerInch : 72;
    d->writer->setResolution(dpi);
    d->writer->setTitle(info.title);
    d->writer->setCreator(producer());
    d->writer->setDocumentXmpMetadata(xmpMetadata(info));
    // The page is exactly the layout's page: its pixels at its resolution, no margins, so
    // that device pixels are the layout's pixels.
    const QSizeF sizeMM(preview.pagewidthReal * 25.4 / dpi, preview.pageheightReal * 25.4 / dpi);
    const QPageSize pageSize(sizeMM, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    d->writer->setPageLayout(
        QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter, QMarginsF()));
    // Beginning the painter opens the first page here, so beginPage serves only the pages after
    // it.
    if (!d->painter.begin(d->writer.get()))
        pdfFailed(path, QStringLiteral("the PDF writer cannot begin"));
}

PdfPageTarget::~PdfPageTarget()
{
    // Not finished: the job failed or was cancelled; the partial file is thrown away.
    if (d->painter.isActive())
        d->painter.end();
    // The writer is dropped while the buffer and bytes it writes into still exist.
    d->writer.reset();
    // The safe save removes its temporary file.
}

QPainter& PdfPageTarget::painter() { return d->painter; }

void PdfPageTarget::beginPage()
{
    if (!d->writer->newPage())
        pdfFailed(d->path, QStringLiteral("a new page could not be begun"));
    markFresh();
}

void PdfPageTarget::finish()
{
    if (d->painter.isActive() && !d->painter.end())
        pdfFailed(d->path, QStringLiteral("the last page could not be ended"));
    // The writer is destroyed before its buffer is closed, while its output device is still open.
    d->writer.reset();
    d->buffer.close();
    // The information update is applied only to the complete bytes, after the writer is done with
    // them.
    const QByteArray pdf = withPdfInfo(d->bytes, d->info);
    if (d->file->device().write(pdf) != pdf.size())
        d->file->finishWriting();
    // Committed only when every byte reached the disk.
    d->file->commit();
}
