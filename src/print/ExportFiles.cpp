/*
 * Builds and checks export file names and writes page pictures through SafeSaveFile.
 * exportFileNames puts a zero-padded page number at the first "#" of a pattern;
 * ExportPictureWriter calls it in add to name each page as it is written, and again in commit for
 * the final names once the page count is fixed. Every added page stays an open SafeSaveFile in
 * Impl::pages until commit renames all of them together.
 */
#include "ExportFiles.h"

#include "core/QuillError.h"
#include "core/SafeSave.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <vector>

QString exportTypeCaption(TExportType type)
{
    switch (type) {
    case etJPEG:
        return QStringLiteral(".JPEG");
    case etBMP:
        return QStringLiteral(".BMP");
    case etPNG:
        return QStringLiteral(".PNG");
    case etPDF:
        return QStringLiteral("PDF file");
    }
    return {};
}

QString exportTypeExtension(TExportType type)
{
    switch (type) {
    case etJPEG:
        return QStringLiteral(".jpeg");
    case etBMP:
        return QStringLiteral(".bmp");
    case etPNG:
        return QStringLiteral(".png");
    case etPDF:
        return QStringLiteral(".pdf");
    }
    return {};
}

// Case is ignored and "jpg" also means JPEG; on false, `type` is left unchanged.
bool exportTypeFromName(const QString& name, TExportType& type)
{
    const QString n = name.toLower();
    if (n == QLatin1String("jpeg") || n == QLatin1String("jpg"))
        type = etJPEG;
    else if (n == QLatin1String("bmp"))
        type = etBMP;
    else if (n == QLatin1String("png"))
        type = etPNG;
    else if (n == QLatin1String("pdf"))
        type = etPDF;
    else
        return false;
    return true;
}

QString checkExportFileName(const QString& fileName)
{
    // Control characters below 0x20, such as a tab, are rejected too, and a name of spaces only
    // counts as empty.
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|");
    if (fileName.trimmed().isEmpty())
        return QString::fromLatin1(kFilenameNotValid);
    for (QChar c : fileName) {
        if (forbidden.contains(c) || c.unicode() < 0x20)
            return QString::fromLatin1(kFilenameNotValid);
    }
    return {};
}

namespace {

// The name with "#" taken out, split into the part before the extension and the place where
// the number goes (the first "#", or the front).
struct NamePattern
{
    QString stem; // without the extension
    qsizetype at = 0;
};

// Example: "rose_#.PNG" loses its "#" to become "rose_.PNG" with at = 5, and the last "." cuts the
// stem to "rose_". Without "#", at stays 0 and the number goes to the front.
NamePattern namePattern(const QString& fileName)
{
    NamePattern p;
    QString name = fileName;
    const qsizetype hash = name.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        name.remove(hash, 1);
        p.at = hash;
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    p.stem = dot >= 0 ? name.left(dot) : name;
    // A "#" inside the extension numbers the end of the stem.
    p.at = std::min(p.at, p.stem.size());
    return p;
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QStringList exportFileNames(const QString& folder, const QString& fileName, TExportType type, int pages)
{
    QStringList names;
    if (pages <= 0)
        return names;
    const NamePattern p = namePattern(fileName);
    // With 12 pages digits is 2, so page 3 of "rose_#.PNG" becomes "rose_03.png"; the extension
    // comes from `type`, not from the pattern.
    const int digits = int(QString::number(pages).size());
    const QString prefix = folder.isEmpty() ? QString() : withSlash(folder);
    const QString ext = exportTypeExtension(type);
    for (int i = 1; i <= pages; ++i) {
        QString stem = p.stem;
        stem.insert(p.at, QStringLiteral("%1").arg(i, digits, 10, QLatin1Char('0')));
        names << prefix + stem + ext;
    }
    return names;
}

QStringList existingFiles(const QStringList& paths)
{
    QStringList found;
    for (const QString& path : paths) {
        if (QFileInfo::exists(path))
            found << path;
    }
    return found;
}

void makeExportFolder(const QString& folder)
{
    // A blank name throws before mkpath is tried; a path that is not a folder afterwards also
    // throws.
    if (folder.trimmed().isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw QuillError(QString::fromLatin1(kFoldernameNotValidNamed), {QDir::toNativeSeparators(folder)});
}

QString defaultExportFolder(const TExportFolderInput& in)
{
    if (!in.fileNameAssigned) {
        if (!in.recentFiles.isEmpty())
            return QFileInfo(in.recentFiles.first()).absolutePath();
        return in.savePath;
    }
    const QString designFolder = QFileInfo(in.designFile).absolutePath();
    if (!in.fileSaved || in.current.isEmpty())
        return designFolder;
    return in.current;
}

QString defaultExportFileName(const QString& designFile, TExportType type)
{
    // Only the last "." counts: "rose.old.abc" gives "rose.old_#.JPEG", or "rose.old.pdf" for PDF.
    // namePattern later treats ".JPEG" as the extension and exportFileNames uses ".jpeg" instead.
    QString name = QFileInfo(designFile).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (type == etPDF)
        return (dot >= 0 ? name.left(dot) : name) + QStringLiteral(".pdf");
    if (dot >= 0)
        return name.left(dot) + QStringLiteral("_#") + exportTypeCaption(type);
    return QStringLiteral("_#") + name + exportTypeCaption(type);
}

QString fileExistsMessage(const QString& path)
{
    return QStringLiteral("File exists: %1").arg(QDir::toNativeSeparators(path));
}

// --- the picture writer ---

struct ExportPictureWriter::Impl
{
    QString folder, fileName;
    TExportType type = etPNG;
    int quality = 70;
    // One open file per added page, in page order; commit pairs them with names by index.
    std::vector<std::unique_ptr<SafeSaveFile>> pages;
    bool committed = false;
};

namespace {

const char* kPagePictureFailed = "Cannot write the page picture \"%1\": %2.";

// PDF pages are encoded as PNG, matching the constructor's mapping of etPDF to etPNG.
const char* formatOf(TExportType type)
{
    switch (type) {
    case etJPEG:
        return "jpeg";
    case etBMP:
        return "bmp";
    case etPNG:
    case etPDF:
        break;
    }
    return "png";
}

} // namespace

ExportPictureWriter::ExportPictureWriter(const QString& folder, const QString& fileName, TExportType type,
                                         int quality)
    : d(std::make_unique<Impl>())
{
    // The name is checked before the folder is made, so a bad name creates no folder.
    const QString bad = checkExportFileName(fileName);
    if (!bad.isEmpty())
        throw QuillError(bad);
    makeExportFolder(folder);
    d->folder = folder;
    d->fileName = fileName;
    d->type = type == etPDF ? etPNG : type;
    // Example: a quality of 150 becomes 100, and -5 becomes 0.
    d->quality = qBound(0, quality, 100);
}

ExportPictureWriter::~ExportPictureWriter() = default;

void ExportPictureWriter::add(const QImage& page)
{
    // The page's name is known only when the number of pages is: it is written beside the
    // pages under a temporary name and takes its own at the commit.
    const QString name = exportFileNames(d->folder, d->fileName, d->type, count() + 1).constLast();
    auto file = std::make_unique<SafeSaveFile>(name, SaveMessage::keyed(kPagePictureFailed));
    QImageWriter writer(&file->device(), formatOf(d->type));
    if (d->type == etJPEG)
        writer.setQuality(d->quality);
    // BMP keeps the page as it is; JPEG has no alpha and PNG needs none: the pages are white.
    const QImage picture = d->type == etBMP ? page : page.convertToFormat(QImage::Format_RGB32);
    const bool written = writer.write(picture);
    // A failed write is told with the system's reason (finishWriting throws it); the encoder's
    // own reason only when the disk took every byte.
    file->finishWriting();
    if (!written)
        file->fail(name, writer.errorString());
    d->pages.push_back(std::move(file));
}

int ExportPictureWriter::count() const { return int(d->pages.size()); }

QStringList ExportPictureWriter::fileNames() const
{
    return exportFileNames(d->folder, d->fileName, d->type, count());
}

QStringList ExportPictureWriter::commit(bool overwrite)
{
    // The final count fixes the padding: with 10 pages the first name is "rose_01.jpeg".
    const QStringList names = fileNames();
    if (!overwrite) {
        const QStringList existing = existingFiles(names);
        if (!existing.isEmpty())
            throw QuillError(QStringLiteral("File exists: %1"), {QDir::toNativeSeparators(existing.first())});
    }
    QList<std::pair<SafeSaveFile*, QString>> commits;
    // Page i, counted from 0, gets names[i], the name numbered i + 1.
    for (size_t i = 0; i < d->pages.size(); ++i)
        commits.append({d->pages[i].get(), names[qsizetype(i)]});
    // All pages or none: a failed rename puts the earlier pages back.
    SafeSaveFile::commitTogether(commits);
    d->committed = true;
    return names;
}
