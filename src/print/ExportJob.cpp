// An export: the job's pages drawn into picture files or one PDF file.
#include "PdfPageTarget.h"
#include "PrintJob.h"

#include "core/LargeMemory.h"
#include "core/QuillError.h"
#include "core/TStitch.h"

#include <QDir>
#include <QFileInfo>

// For a PDF export only the single output path is checked; for pictures the per-page names built
// from path, file name, type and page count are checked, so a three-page picture export checks
// three names. The result lists only the names that already exist.
QStringList existingExportTargets(const TExportRequest& request, int pages)
{
    if (request.type == etPDF)
        return existingFiles({request.path});
    return existingFiles(exportFileNames(request.path, request.fileName, request.type, pages));
}

namespace {

void refuseExisting(const TExportRequest& request, int pages)
{
    // With overwrite on, existing files never stop the export, and the page count is not even
    // needed.
    if (request.overwrite)
        return;
    // Only the first existing name goes into the message, shown with native separators.
    const QStringList existing = existingExportTargets(request, pages);
    if (!existing.isEmpty())
        throw QuillError(QStringLiteral("File exists: %1"), {QDir::toNativeSeparators(existing.first())});
}

const char* kNothingToExport = "There is no page to export.";

} // namespace

// Worked number: a 1000 x 1400 page needs 2 * 4 * 1000 * 1400 = 11,200,000 bytes. Sizes of zero or
// below count as 1 pixel, and a negative available value skips the check entirely.
void checkPageMemory(qint64 width, qint64 height, qint64 available)
{
    // The page in 32-bit pixels, and as much again for the copy the encoder writes from.
    const qint64 needed = 2 * 4 * std::max<qint64>(1, width) * std::max<qint64>(1, height);
    if (available >= 0 && needed > available)
        throw QuillError(QStringLiteral("There is not enough memory for a page of %1 x %2 pixels."),
                         {QString::number(width), QString::number(height)});
}

QStringList exportPages(PrintJob& job, const TExportRequest& request, const PrintJob::Progress& progress)
{
    const TPreview& preview = job.input().preview;
    if (preview.pageTooSmall)
        throw QuillError(QString::fromLatin1(TPreview::kPageTooSmallMessage));
    if (job.pageCount() <= 0)
        throw QuillError(QString::fromLatin1(kNothingToExport));
    // The memory check is made only for picture exports, which hold whole pages as images; the PDF
    // path skips it.
    if (request.type != etPDF)
        checkPageMemory(preview.pagewidthReal, preview.pageheightReal, availableMemoryBytes());
    if (request.type == etPDF) {
        if (QFileInfo(request.path).isDir())
            throw QuillError(QStringLiteral("Cannot write the PDF file \"%1\": %2."),
                             {QDir::toNativeSeparators(request.path),
                              QuillError::translatable(QStringLiteral("it is a folder"))});
    }
    // Refused before any page is drawn; checked again when the files are put in place.
    refuseExisting(request, job.pageCount());

    if (request.type == etPDF) {
        const QString folder = QFileInfo(request.path).absolutePath();
        makeExportFolder(folder);
        const TStitch& stitch = job.input().stitch;
        PdfInfo info;
        info.title = stitch.Title.trimmed().isEmpty() ? request.title : stitch.Title;
        info.author = pdfAuthor(stitch);
        info.subject = stitch.comment.join(QLatin1Char(' ')).trimmed();
        PdfPageTarget target(request.path, preview, info);
        // When run reports false, an empty list is returned, nothing is reported as written and
        // finish is never called.
        if (!job.run(target, progress))
            return {};
        // Checked a second time after drawing, before finish, because files may have appeared
        // while the pages were drawn.
        refuseExisting(request, job.pageCount());
        target.finish();
        return {request.path};
    }

    ExportPictureWriter writer(request.path, request.fileName, request.type, request.quality);
    // Each finished page image is passed straight on to the writer, which counts the pages it
    // receives.
    ImagePageTarget target(preview, [&writer](const QImage& page) { writer.add(page); });
    if (!job.run(target, progress))
        return {};
    target.finish();
    // A run that ends without handing over a single page throws instead of committing nothing.
    if (writer.count() == 0)
        throw QuillError(QString::fromLatin1(kNothingToExport));
    // commit receives the overwrite flag again, and its list of written files is what the caller
    // gets back.
    return writer.commit(request.overwrite);
}
