/*
 * Applies the downloaded updates listed in the pending manifest to the data folders. Each entry
 * goes through applyOne, which checks its destination, its source folder, its size and hash, the
 * item's file check, and whether it would replace a file of the user's own, and only then writes
 * it. Failures are gathered as messages in result.refused. The installed-versions file is
 * rewritten only when at least one entry was applied. Afterwards the pending folder is removed,
 * whatever the outcome, unless no manifest existed.
 */
#include "PendingUpdates.h"

#include "core/QuillError.h"
#include "core/SafeSave.h"
#include "core/TStitch.h"
#include "update/UpdateCatalogue.h"
#include "update/UpdateLog.h"
#include "update/UpdateManifest.h"
#include "update/UpdateNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Applies one entry; throws QuillError saying why it is refused.
void applyOne(const TStitch& stitch, const QString& folder, const PendingUpdate& u,
              const InstalledVersions& installed)
{
    // The entry's stated destination must match the one derived for its item once both are in
    // cleaned form. An empty derived destination refuses the entry.
    const QString destination = updateDestination(stitch, u.item);
    if (destination.isEmpty() || QDir::cleanPath(u.destination) != destination)
        throw QuillError(
            QStringLiteral("The pending update %1 is refused: it does not go into its data folder."),
            {shown(u.destination)});
    // The source must be a file of the pending-updates folder itself.
    const QString source = fileInFolder(folder, QFileInfo(u.source).fileName());
    if (source.isEmpty() || QDir::cleanPath(u.source) != source || !QFileInfo(source).isFile())
        throw QuillError(
            QStringLiteral(
                "The pending update %1 is refused: its file is not in the folder of downloaded updates."),
            {shown(u.source)});
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        throw QuillError(QStringLiteral("Cannot read the update file %1: %2"),
                         {shown(source), file.errorString()});
    // At most one byte beyond the limit is read, so an oversized file is caught by its size
    // without being read whole.
    const QByteArray bytes = file.read(kMaxUpdateFileBytes + 1);
    file.close();
    if (bytes.size() > kMaxUpdateFileBytes || sha256Hex(bytes) != u.sha256)
        throw QuillError(
            QStringLiteral("The pending update %1 is refused: the file was changed after its download."),
            {shown(source)});
    checkUpdateFile(source, u.item);
    // The user may have made or edited a file of that name since the download.
    if (replacedFile(stitch, u.item, installed) == ReplacedFile::UsersOwn)
        throw QuillError(QStringLiteral("The pending update %1 is refused: it would replace your own file."),
                         {shown(destination)});
    // A help language's folder is made inside the help folder when it is new.
    const QString targetFolder = QFileInfo(destination).absolutePath();
    if (!QDir().mkpath(targetFolder))
        throw QuillError(QStringLiteral("The folder %1 cannot be made."), {shown(targetFolder)});
    // The bytes already read and hashed are what gets written; the file is not read a second time.
    writeFileSafely(destination, bytes, QStringLiteral("updated file"));
}

} // namespace

// With no manifest path, or no manifest file, the result comes back empty and the pending folder
// is left in place.
PendingUpdatesResult applyPendingUpdates(TStitch& stitch)
{
    PendingUpdatesResult result;
    const QString manifest = pendingManifestPath(stitch);
    if (manifest.isEmpty() || !QFileInfo::exists(manifest))
        return result;
    const QString folder = pendingUpdatesFolder(stitch);

    QList<PendingUpdate> updates;
    try {
        QFile file(manifest);
        if (!file.open(QIODevice::ReadOnly))
            throw QuillError(QStringLiteral("Cannot read the update file %1: %2"),
                             {shown(manifest), file.errorString()});
        // If the manifest cannot be opened or read, updates stays empty and the message goes to
        // refused. The folder is still removed further down.
        updates = readManifest(file.read((1 << 20) + 1), manifest);
    } catch (const QuillError& e) {
        result.refused << e.message();
    }

    InstalledVersions installed;
    const QString versionsPath = installedVersionsPath(stitch);
    // A missing versions file leaves installed default-constructed. A damaged one is only logged
    // as a warning and also leaves the default.
    if (QFile versions(versionsPath); versions.open(QIODevice::ReadOnly)) {
        try {
            installed = readInstalledVersions(versions.read(kMaxCatalogueBytes + 1), versionsPath);
        } catch (const QuillError& e) {
            qCWarning(lcUpdate).noquote() << e.message();
        }
    }
    for (const PendingUpdate& u : updates) {
        try {
            applyOne(stitch, folder, u, installed);
            // The hash is recorded only after the write succeeded. A later entry for the same item
            // is then judged against it.
            installed.record(u.item, u.sha256);
            result.applied << QDir::cleanPath(u.destination);
        } catch (const QuillError& e) {
            result.refused << e.message();
        }
    }
    if (!result.applied.isEmpty()) {
        // The program's own version is the one of this build (the package manager installs it).
        installed.program = buildProgramVersion();
        try {
            // If this write fails, the files already placed stay, and the failure is added to
            // refused.
            writeFileSafely(versionsPath, installedVersionsBytes(installed),
                            QStringLiteral("installed versions"));
        } catch (const QuillError& e) {
            result.refused << e.message();
        }
    }
    for (const QString& path : result.applied)
        qCInfo(lcUpdate).noquote() << "updated" << shown(path);
    for (const QString& message : result.refused)
        qCWarning(lcUpdate).noquote() << message;
    // Applied or refused, the downloads are not tried again.
    QDir(folder).removeRecursively();
    return result;
}
