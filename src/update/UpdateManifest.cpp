/*
 * Maps help and palette updates to their files in the data folders, decides whether an update
 * would overwrite a user's file, checks downloaded files, and writes and reads the manifest of
 * pending updates. updateFileIn is the single place that turns an item into a path;
 * updateDestination and shippedUpdateFile apply it to the user's folder and to the shipped one.
 * replacedFile compares the two and uses the hashes recorded for earlier written files.
 * checkUpdateFile runs after a download has been saved, and manifestBytes and readManifest share
 * one layout, with Helps before Palettes.
 */
#include "UpdateManifest.h"

#include "UpdateCatalogue.h"
#include "UpdateNames.h"
#include "XmlTree.h"
#include "core/DataPaths.h"
#include "core/QuillError.h"
#include "core/TStitch.h"
#include "palettes/PaletteFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamWriter>

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

void checkHelpPage(const QByteArray& bytes, const QString& path)
{
    // The whole body is decoded, and an invalid UTF-8 sequence or any NUL character rejects the
    // page.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError() || text.contains(QChar(0)))
        throw QuillError(QStringLiteral("The help page %1 is not UTF-8 text."), {shown(path)});
    // Only the first 64 characters matter; trimmed() does not remove U+FEFF, so a leading
    // byte-order mark is dropped afterwards, and a page starting with one and "<!DOCTYPE HTML>"
    // passes as "<!doctype html>".
    QString start = text.trimmed().left(64).toLower();
    if (start.startsWith(QChar(0xFEFF)))
        start.remove(0, 1);
    if (!start.startsWith(QStringLiteral("<!doctype html")) && !start.startsWith(QStringLiteral("<html")))
        throw QuillError(QStringLiteral("The help page %1 is not an HTML document."), {shown(path)});
}

} // namespace

QString pendingUpdatesFolder(const TStitch& stitch)
{
    if (stitch.PathData.isEmpty())
        return {};
    // cleanPath drops any trailing slash from PathData, so "/d/" and "/d" both give "/d/updates/".
    return QDir::cleanPath(stitch.PathData) + QStringLiteral("/updates/");
}

QString pendingManifestPath(const TStitch& stitch)
{
    const QString folder = pendingUpdatesFolder(stitch);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("updates.xml");
}

QString installedVersionsPath(const TStitch& stitch)
{
    if (stitch.PathData.isEmpty())
        return {};
    return QDir::cleanPath(stitch.PathData) + QStringLiteral("/CurrentVersion.xml");
}

namespace {

// The file of `item` below the data folder `root` (palettes, or the help with its language).
QString updateFileIn(const QString& root, const TVersionInfo& item)
{
    switch (item.updateType) {
    // A palette's file name comes from its Name, so a listed Filename is ignored; Blue gives
    // Blue.ctb.
    case utPalette: {
        const QString file = paletteUpdateFileName(item.Name);
        return isPlainUpdateFileName(file, utPalette) ? fileInFolder(root, file) : QString();
    }
    case utHelp:
        // For help, Name is the language and becomes a subfolder; root must be tested here,
        // because fileInFolder("", …) is empty and appending a slash would turn that into "/", the
        // filesystem root.
        if (!isPlainUpdateFileName(item.Filename, utHelp) || !isPlainLanguageName(item.Name)
            || root.isEmpty())
            return {};
        // Applying fileInFolder at both steps keeps the language folder inside root and the file
        // directly inside that folder.
        return fileInFolder(fileInFolder(root, item.Name) + u'/', item.Filename);
    case utProgram:
        break;
    }
    return {};
}

std::optional<QByteArray> readSmallFile(const QString& path, qint64 limit)
{
    QFile file(path);
    // Something that is not a regular file, cannot be opened or is longer than limit gives
    // nullopt; reading one byte past limit is what separates a file of exactly limit bytes from a
    // longer one.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit)
        return std::nullopt;
    return bytes;
}

} // namespace

QString updateDestination(const TStitch& stitch, const TVersionInfo& item)
{
    // Palettes go under PalettesPath and everything else under HelpPath; a program item then
    // yields an empty path in updateFileIn.
    return updateFileIn(item.updateType == utPalette ? stitch.PalettesPath : stitch.HelpPath, item);
}

QString shippedUpdateFile(const TStitch& stitch, const TVersionInfo& item)
{
    // The shipped folder of the current settings: the one beside the program, or the folder
    // the command line's --data names.
    const DataFolders folders = dataFolders(stitch);
    return updateFileIn(
        folders.shippedFolder(item.updateType == utPalette ? DataKind::Palettes : DataKind::Help), item);
}

ReplacedFile replacedFile(const TStitch& stitch, const TVersionInfo& item, const InstalledVersions& installed)
{
    const QString destination = updateDestination(stitch, item);
    const QString shipped = shippedUpdateFile(stitch, item);
    const bool shippedExists = !shipped.isEmpty() && QFileInfo(shipped).isFile();
    // With no destination file, the result only reports whether a shipped copy exists.
    if (destination.isEmpty() || !QFileInfo::exists(destination))
        return shippedExists ? ReplacedFile::Shipped : ReplacedFile::Nothing;
    // The data folder is the shipped one itself: its file is the shipped file.
    if (shippedExists && QFileInfo(destination).canonicalFilePath() == QFileInfo(shipped).canonicalFilePath())
        return ReplacedFile::Shipped;
    // A destination that cannot be read or is oversized cannot be compared, so it counts as the
    // user's own.
    const std::optional<QByteArray> bytes = readSmallFile(destination, kMaxUpdateFileBytes);
    if (!bytes)
        return ReplacedFile::UsersOwn;
    // The lookup key uses the destination's file name, which matches the Filename that downloads
    // record for each update.
    TVersionInfo key = item;
    key.Filename = QFileInfo(destination).fileName();
    // The file an earlier update wrote, unchanged since.
    if (sha256Hex(*bytes) == installed.written.value(InstalledVersions::writtenKey(key)))
        return shippedExists ? ReplacedFile::Shipped : ReplacedFile::EarlierUpdate;
    // A copy of the shipped file.
    if (shippedExists && readSmallFile(shipped, kMaxUpdateFileBytes) == bytes)
        return ReplacedFile::Shipped;
    // Anything else at the destination, e.g. a palette the user edited after an update, is the
    // user's own.
    return ReplacedFile::UsersOwn;
}

void checkUpdateFile(const QString& path, const TVersionInfo& item)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QuillError(QStringLiteral("Cannot read the update file %1: %2"),
                         {shown(path), file.errorString()});
    // The size is checked from the file's metadata before reading and again on the bytes read,
    // which stop one byte past the limit.
    if (file.size() > kMaxUpdateFileBytes)
        throw QuillError(QStringLiteral("The update file %1 is larger than %2 bytes."),
                         {shown(path), QString::number(kMaxUpdateFileBytes)});
    const QByteArray bytes = file.read(kMaxUpdateFileBytes + 1);
    if (bytes.size() > kMaxUpdateFileBytes)
        throw QuillError(QStringLiteral("The update file %1 is larger than %2 bytes."),
                         {shown(path), QString::number(kMaxUpdateFileBytes)});
    // Closed before the palette reader opens the same path.
    file.close();
    switch (item.updateType) {
    case utPalette: {
        // The name is compared after trimming but with exact case, so a palette named "blue" for
        // the item Blue is refused.
        const PaletteFileData palette = loadpalette(path);
        if (palette.name.trimmed().isEmpty() || palette.colors.isEmpty())
            throw QuillError(QStringLiteral("The palette %1 has no name or no colours."), {shown(path)});
        // The palette the list offered under this name, not another one under its cover.
        if (palette.name.trimmed() != item.Name)
            throw QuillError(QStringLiteral("The palette %1 is named \"%2\", not \"%3\"."),
                             {shown(path), palette.name.trimmed(), item.Name});
        break;
    }
    case utHelp:
        checkHelpPage(bytes, path);
        break;
    case utProgram:
        // A program item is always refused here, even though download() already filters such items
        // out.
        throw QuillError(QStringLiteral("Programs are not installed by the update check (%1)."),
                         {shown(path)});
    }
}

QByteArray sha256Hex(const QByteArray& bytes)
{
    // Every input gives 64 lowercase hexadecimal characters, because toHex writes lowercase.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray manifestBytes(const QList<PendingUpdate>& updates)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("TVLVersion"));
    // Both lists are always written, empty when no update of that kind waits; items of another
    // type are left out, and each kind keeps the order of the input.
    for (const TUpdateType type : {utHelp, utPalette}) {
        const bool help = type == utHelp;
        xml.writeStartElement(help ? QStringLiteral("Helps") : QStringLiteral("Palettes"));
        for (const PendingUpdate& u : updates) {
            if (u.item.updateType != type)
                continue;
            xml.writeStartElement(help ? QStringLiteral("Help") : QStringLiteral("Palette"));
            xml.writeAttribute(help ? QStringLiteral("Language") : QStringLiteral("Name"), u.item.Name);
            xml.writeAttribute(QStringLiteral("Major"), QString::number(u.item.Major));
            xml.writeAttribute(QStringLiteral("Minor"), QString::number(u.item.Minor));
            xml.writeAttribute(QStringLiteral("Release"), QString::number(u.item.Release));
            // Source and Destination are stored as full paths.
            xml.writeAttribute(QStringLiteral("Source"), u.source);
            xml.writeAttribute(QStringLiteral("Destination"), u.destination);
            // sha256 holds only hexadecimal digits, so the Latin-1 conversion keeps it unchanged.
            xml.writeAttribute(QStringLiteral("Sha256"), QString::fromLatin1(u.sha256));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QList<PendingUpdate> readManifest(const QByteArray& bytes, const QString& source)
{
    XmlLimits limits;
    limits.maxBytes = 1 << 20;
    // The element limit stops an oversized tree during parsing, before the count check below.
    limits.maxElements = 2 * kMaxPendingUpdates + 8;
    const XmlNode root = readXmlTree(bytes, source, limits);
    QList<PendingUpdate> updates;
    for (const TUpdateType type : {utHelp, utPalette}) {
        const bool help = type == utHelp;
        const XmlNode* list = root.child(help ? QStringLiteral("Helps") : QStringLiteral("Palettes"));
        // A missing list is read as empty.
        if (!list)
            continue;
        // Every child is read as an entry, whatever its element name.
        for (const XmlNode& node : list->children) {
            PendingUpdate u;
            u.item.updateType = type;
            u.item.Name = node.attribute(help ? QStringLiteral("Language") : QStringLiteral("Name"));
            u.item.Major = decimalAttribute(node, QStringLiteral("Major"), source);
            u.item.Minor = decimalAttribute(node, QStringLiteral("Minor"), source);
            u.item.Release = decimalAttribute(node, QStringLiteral("Release"), source);
            u.source = node.attribute(QStringLiteral("Source"));
            u.destination = node.attribute(QStringLiteral("Destination"));
            // Filename is derived from the destination, as fileFetched sets it when staging.
            u.item.Filename = QFileInfo(u.destination).fileName();
            u.sha256 = node.attribute(QStringLiteral("Sha256")).toLatin1();
            updates << u;
        }
    }
    // The limit applies to both lists together, so 300 help pages and 201 palettes are refused;
    // the message names the root element.
    if (updates.size() > kMaxPendingUpdates)
        throw QuillError(QStringLiteral("The file %1 lists more than %2 items under \"%3\"."),
                         {shown(source), QString::number(kMaxPendingUpdates), root.name});
    return updates;
}
