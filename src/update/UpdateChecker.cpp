/*
 * Checks a configured update server for newer help pages and palettes and downloads the chosen
 * ones into a per-user folder, where the next start applies them. check() empties the offers,
 * reloads the installed versions and starts the catalogue fetch. catalogueFetched compares the
 * catalogue with those versions, drops offers that would overwrite a user's own file and sets the
 * next monthly due date. download() queues the non-program items; fetchNext and fileFetched then
 * alternate one file at a time, staging and checking each file before the manifest is rewritten.
 * finishDownload ends every download path and deletes the staged files unless it succeeded.
 */
#include "UpdateChecker.h"

#include "UpdateLog.h"
#include "UpdateNames.h"
#include "core/Product.h"
#include "core/QuillError.h"
#include "core/SafeSave.h"
#include "core/SettingsStore.h"
#include "core/TStitch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcUpdate, "quillmark.update")

const QString UpdateChecker::kServerSetting = QStringLiteral("UpdateServer");

// Both fetches share one network manager, so the proxy chosen in check() also applies to file
// downloads; installed() reports this build's program even before the first check.
UpdateChecker::UpdateChecker(TStitch& stitch, SettingsStore& store, QObject* parent)
    : QObject(parent), m_stitch(stitch), m_store(store), m_program(buildProgramVersion())
{
    m_manager = new QNetworkAccessManager(this);
    m_catalogueFetch = new HttpFetch(*m_manager, this);
    m_fileFetch = new HttpFetch(*m_manager, this);
    connect(m_catalogueFetch, &HttpFetch::finished, this, &UpdateChecker::catalogueFetched);
    connect(m_fileFetch, &HttpFetch::finished, this, &UpdateChecker::fileFetched);
    // m_next is advanced when a file's fetch starts, so the file that is arriving is m_next - 1;
    // for the first of three files this emits index 0, count 3.
    connect(m_fileFetch, &HttpFetch::progress, this, [this](qint64 received, qint64 total) {
        emit downloadProgress(m_next - 1, int(m_queue.size()), received, total);
    });
    m_catalogueLimits.maxBytes = kMaxCatalogueBytes;
    m_fileLimits.maxBytes = kMaxUpdateFileBytes;
    m_installed.program = m_program;
}

UpdateChecker::~UpdateChecker()
{
    // The fetches go before the network manager, so that no reply it deletes can report to a
    // checker that is half destroyed.
    delete m_catalogueFetch;
    delete m_fileFetch;
}

QString UpdateChecker::serverAddress() const
{
    // A missing setting and one holding only spaces both give an empty address, which
    // isConfigured() treats as no server.
    return m_store.readString(kServerSetting).value_or(QString()).trimmed();
}

QUrl UpdateChecker::catalogueUrl() const
{
    QString base = serverAddress();
    if (base.isEmpty())
        return {};
    // A base without a trailing slash gets one, so "<base>" and "<base>/" give the same catalogue
    // address.
    if (!base.endsWith(u'/'))
        base += u'/';
    return QUrl(base + QStringLiteral("DownloadInfo/UpdatesQmk.xml"));
}

QUrl UpdateChecker::updatePageUrl() const
{
    QString base = serverAddress();
    if (base.isEmpty())
        return {};
    if (!base.endsWith(u'/'))
        base += u'/';
    // The language is the default language file's name without its last suffix, e.g. a path ending
    // in french.lng gives french; without one the page is asked for in english.
    QString language = QFileInfo(m_stitch.DefaultLanguage).completeBaseName();
    if (language.isEmpty())
        language = QStringLiteral("english");
    QUrl url(base + QStringLiteral("DownloadInfo/UpdatePurchaseQMK.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("Language"), language);
    query.addQueryItem(QStringLiteral("Program"), QStringLiteral("QMK"));
    query.addQueryItem(QStringLiteral("Version"), versionText(m_program));
    url.setQuery(query);
    return url;
}

QString UpdateChecker::notConfiguredMessage() const
{
    return translated(QStringLiteral("No update server is configured: the setting \"%1\" in %2 is empty."),
                      {kServerSetting, QDir::toNativeSeparators(m_store.fileName())});
}

QString UpdateChecker::translated(const QString& key, const QStringList& arguments) const
{
    // Wraps the key and its arguments in a QuillError only to translate them through the current
    // language.
    return QuillError(key, arguments).translated(m_stitch);
}

// Only the catalogue fetch counts; a running download is tracked by m_downloading instead.
bool UpdateChecker::isChecking() const { return m_catalogueFetch->isRunning(); }

void UpdateChecker::readInstalled()
{
    // Resetting first means a missing, unreadable or malformed file leaves no help or palette
    // versions from an earlier check.
    m_installed = InstalledVersions();
    const QString path = installedVersionsPath(m_stitch);
    QFile file(path);
    // An empty path (no PathData) or an absent file is skipped without a message; only a failed
    // open or read is logged.
    if (!path.isEmpty() && file.exists()) {
        try {
            if (!file.open(QIODevice::ReadOnly))
                throw QuillError(QStringLiteral("Cannot read the update file %1: %2"),
                                 {QDir::toNativeSeparators(path), file.errorString()});
            m_installed = readInstalledVersions(file.read(kMaxCatalogueBytes + 1), path);
        } catch (const QuillError& e) {
            // What is installed is then unknown: every help page and palette is offered.
            qCWarning(lcUpdate).noquote() << e.message();
        }
    }
    // The program's version is the one of this build; the package manager installs it.
    m_installed.program = m_program;
}

bool UpdateChecker::check()
{
    // A check is also refused while a download runs, so the two never overlap; a refusal emits no
    // signal.
    if (!isConfigured() || isChecking() || m_downloading)
        return false;
    // The old offers are dropped before the fetch, so a check that fails leaves offers() empty.
    m_offers = UpdateOffers();
    readInstalled();
    const QUrl url = catalogueUrl();
    qCInfo(lcUpdate).noquote() << "checking" << url.toString();
    // The tests' server on this machine is reached directly, never through a proxy.
    if (loopbackAllowedForTests())
        m_manager->setProxy(QNetworkProxy::NoProxy);
    else
        m_manager->setProxy(QNetworkProxy::DefaultProxy);
    // The fetch reports through catalogueFetched; limits set with setCatalogueLimits take effect
    // from the next start.
    m_catalogueFetch->start(url, m_catalogueLimits);
    return true;
}

void UpdateChecker::catalogueFetched(const FetchResult& result)
{
    // Any fetch that is not ok ends the check with its translated message and leaves the due date
    // unchanged, so the monthly check stays due.
    if (!result.ok()) {
        qCWarning(lcUpdate).noquote() << QuillError::fill(result.key, result.arguments);
        emit checkFinished(false, translated(result.key, result.arguments));
        return;
    }
    try {
        // The catalogue address is rebuilt only to name the source in errors; markReplacedFiles
        // must follow compareVersions because it filters the offers compareVersions produced.
        const UpdateCatalogue catalogue = readUpdateCatalogue(result.body, catalogueUrl().toString());
        m_offers = compareVersions(m_installed, catalogue);
        markReplacedFiles();
    } catch (const QuillError& e) {
        qCWarning(lcUpdate).noquote() << e.message();
        emit checkFinished(false, e.translated(m_stitch));
        return;
    }
    // Refusals from the comparison and from markReplacedFiles are only logged here; they stay in
    // offers().refused.
    for (const auto& [key, arguments] : m_offers.refused)
        qCWarning(lcUpdate).noquote() << QuillError::fill(key, arguments);
    // The list was read: the monthly check is due again in a month (the same day and time,
    // or the last day of a shorter month).
    m_store.writeDateTime(QStringLiteral("CheckForUpdatesDate"), QDateTime::currentDateTime().addMonths(1));
    // A failed save of the due date is logged but does not turn the check into a failure.
    if (!m_store.sync())
        qCWarning(lcUpdate).noquote() << m_store.errorText();
    emit checkFinished(true, QString());
}

void UpdateChecker::markReplacedFiles()
{
    // A user's own file is never replaced, so its update is not offered; a shipped file that
    // an update replaces is shown as such.
    for (QList<UpdateOffer>* list : {&m_offers.helps, &m_offers.palettes})
        for (auto it = list->begin(); it != list->end();) {
            // Example: a palette whose destination holds a file the user edited is UsersOwn, so it
            // moves from palettes to refused; erase returns the following entry, which is why that
            // case continues without ++it.
            switch (replacedFile(m_stitch, it->item, m_installed)) {
            case ReplacedFile::UsersOwn:
                m_offers.refused.append(
                    {QStringLiteral("The update \"%1\" is not offered: it would replace your own file %2."),
                     {it->item.Name, QDir::toNativeSeparators(updateDestination(m_stitch, it->item))}});
                it = list->erase(it);
                continue;
            case ReplacedFile::Shipped:
                it->replacesShipped = true;
                break;
            case ReplacedFile::Nothing:
            case ReplacedFile::EarlierUpdate:
                break;
            }
            ++it;
        }
}

bool UpdateChecker::download(const QList<TVersionInfo>& selected)
{
    if (m_downloading || isChecking())
        return false;
    m_queue.clear();
    // Program items are removed before the size rule, so 501 palettes are refused while 500
    // palettes plus one program item pass as 500.
    for (const TVersionInfo& item : selected)
        if (item.updateType != utProgram)
            m_queue << item;
    // The next start reads at most kMaxPendingUpdates entries.
    if (m_queue.isEmpty() || m_queue.size() > kMaxPendingUpdates)
        return false;
    // State is set before the queued call, so isDownloading() is true at once, and a cancel()
    // before fetchNext runs ends the download; fetchNext then returns at its first test.
    m_downloading = true;
    m_next = 0;
    m_staged.clear();
    // The queue starts from the event loop, so that every result arrives as a signal.
    QMetaObject::invokeMethod(this, &UpdateChecker::fetchNext, Qt::QueuedConnection);
    return true;
}

void UpdateChecker::fetchNext()
{
    if (!m_downloading)
        return;
    // The folder is checked and made again before each file and before the final manifest write.
    const QString folder = pendingUpdatesFolder(m_stitch);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        finishDownload(DownloadError,
                       translated(QStringLiteral("The folder for downloaded updates %1 cannot be made."),
                                  {QDir::toNativeSeparators(folder)}));
        return;
    }
    if (m_next >= m_queue.size()) {
        // Every file is here and checked: the manifest lists them with the ones still waiting
        // from an earlier download (a later download of the same file replaces it).
        QList<PendingUpdate> all;
        // An old manifest that cannot be opened or parsed is logged and treated as empty; the read
        // stops at 1 << 20 bytes, the same limit readManifest applies.
        const QString manifest = pendingManifestPath(m_stitch);
        QFile old(manifest);
        if (old.exists() && old.open(QIODevice::ReadOnly)) {
            try {
                all = readManifest(old.read(1 << 20), manifest);
            } catch (const QuillError& e) {
                qCWarning(lcUpdate).noquote() << e.message();
            }
        }
        // Example: if the old manifest waits on Blue.ctb and this download staged Blue.ctb again,
        // the old entry is removed and the new one appended, so the list keeps arrival order with
        // the newest last.
        for (const PendingUpdate& u : m_staged) {
            all.erase(std::remove_if(all.begin(), all.end(),
                                     [&](const PendingUpdate& p) { return p.destination == u.destination; }),
                      all.end());
            all << u;
        }
        // The manifest holds what the next start reads: the earliest waiting downloads give
        // way (they are offered again by the next check).
        while (all.size() > kMaxPendingUpdates) {
            qCWarning(lcUpdate).noquote() << "dropped the waiting update" << all.first().destination;
            if (const QString source = fileInFolder(folder, QFileInfo(all.first().source).fileName());
                !source.isEmpty())
                QFile::remove(source);
            all.removeFirst();
        }
        try {
            // A failed write ends with an error, and finishDownload then deletes the files this
            // download staged.
            writeFileSafely(manifest, manifestBytes(all), QStringLiteral("update manifest"));
        } catch (const QuillError& e) {
            finishDownload(DownloadError, e.translated(m_stitch));
            return;
        }
        finishDownload(DownloadOk, QString());
        return;
    }
    // m_next is advanced here, before the fetch, which the progress signal and fileFetched rely on
    // when they use m_next - 1.
    const TVersionInfo& item = m_queue.at(m_next++);
    // One item without a plain destination ends the whole download and discards files already
    // staged; the message shows the palette's name-derived file name or the help's listed one.
    if (updateDestination(m_stitch, item).isEmpty()) {
        finishDownload(
            DownloadError,
            translated(
                QStringLiteral(
                    "The update \"%1\" was refused: its file name \"%2\" is not a plain name of its folder."),
                {item.Name,
                 item.updateType == utPalette ? paletteUpdateFileName(item.Name) : item.Filename}));
        return;
    }
    qCInfo(lcUpdate).noquote() << "downloading" << item.URL;
    // Each file first reports a total of -1, before any bytes arrive.
    emit downloadProgress(m_next - 1, int(m_queue.size()), 0, -1);
    m_fileFetch->start(QUrl(item.URL), m_fileLimits);
}

void UpdateChecker::fileFetched(const FetchResult& result)
{
    // Results that arrive after finishDownload has run are ignored.
    if (!m_downloading)
        return;
    // A cancel is tested before the general failure, so it ends as DownloadCanceled with no
    // message and no log entry.
    if (result.status == FetchResult::Canceled) {
        finishDownload(DownloadCanceled, QString());
        return;
    }
    if (!result.ok()) {
        finishDownload(DownloadError, translated(result.key, result.arguments));
        return;
    }
    // A copy, since its Filename is changed below.
    TVersionInfo item = m_queue.at(m_next - 1);
    // The staged name puts the current time in milliseconds and the queue position before the
    // destination's plain name, e.g. "<ms>-2-Blue.ctb" for the second item; pendingUpdatesFolder
    // already ends with a slash.
    const QString destination = updateDestination(m_stitch, item);
    // The download's own name in the folder: its place in the queue and the plain file name.
    const QString staged = pendingUpdatesFolder(m_stitch)
        + QStringLiteral("%1-%2-%3")
              .arg(QDateTime::currentMSecsSinceEpoch())
              .arg(m_next)
              .arg(QFileInfo(destination).fileName());
    // The file is written first because checkUpdateFile reads it by path; a failing check deletes
    // it before the download fails.
    try {
        writeFileSafely(staged, result.body, QStringLiteral("downloaded update"));
        checkUpdateFile(staged, item);
    } catch (const QuillError& e) {
        QFile::remove(staged);
        finishDownload(DownloadError, e.translated(m_stitch));
        return;
    }
    PendingUpdate u;
    u.destination = destination;
    u.source = staged;
    // The hash is taken from the same bytes that were written, and the manifest records it for the
    // start-up step.
    u.sha256 = sha256Hex(result.body);
    // For palettes the recorded Filename is the name-derived one, e.g. Blue.ctb, not the file name
    // the catalogue listed.
    item.Filename = QFileInfo(u.destination).fileName();
    u.item = item;
    m_staged << u;
    // Moving straight on keeps one fetch running at a time; after the last file fetchNext writes
    // the manifest.
    fetchNext();
}

void UpdateChecker::finishDownload(int code, const QString& message)
{
    // On success the staged files stay, because the manifest now lists them.
    if (code != DownloadOk)
        for (const PendingUpdate& u : m_staged)
            QFile::remove(u.source);
    if (code == DownloadError)
        qCWarning(lcUpdate).noquote() << message;
    m_staged.clear();
    m_queue.clear();
    // All state is cleared before the signal, so a handler may start a new check or download at
    // once.
    m_downloading = false;
    emit downloadFinished(code, message);
}

void UpdateChecker::cancel()
{
    if (isChecking())
        m_catalogueFetch->cancel();
    if (m_downloading) {
        // Between files, or before the queued first fetch, no fetch runs, so the download is
        // finished here directly.
        if (m_fileFetch->isRunning())
            m_fileFetch->cancel(); // fileFetched finishes as canceled
        else
            finishDownload(DownloadCanceled, QString());
    }
}
