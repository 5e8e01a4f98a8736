/*
 * Maps help context numbers to page files and finds those files in two help roots, the user's
 * folder and the shipped one, in that order. helpRoots underlies every lookup: helpPagePath tries
 * the current language and then English in each root. helpResourcePath maps a path inside either
 * root onto the same relative path in whichever root has it. readHelpResource refuses any file
 * that does not resolve inside a root.
 */
#include "HelpTopics.h"

#include "core/DataPaths.h"
#include "core/TStitch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kEnglish = QStringLiteral("english");

} // namespace

const QList<HelpTopic>& helpTopics()
{
    // Built on first call and kept for the program's life, so findHelpTopic can hand out pointers
    // into it.
    static const QList<HelpTopic> topics = {
        {kHelpContents, "index.html"},
        {295, "update-check.html"},
        {1400, "text-tool.html"},
        {3100, "characters-editor.html"},
        {3150, "cmyk-colors.html"},
        {3200, "print.html"},
        {3300, "new-design.html"},
        {3400, "design-settings.html"},
        {3600, "change-character.html"},
        {3700, "options.html"},
        {3800, "motif-library.html"},
        {3900, "add-to-library.html"},
        {4200, "palette-editor.html"},
        // The four steps of the conversion wizard.
        {5100, "convert-crop.html"},
        {5200, "convert-brightness.html"},
        {5300, "convert-size.html"},
        {5400, "convert-colors.html"},
    };
    return topics;
}

const HelpTopic* findHelpTopic(int context)
{
    // A linear search in which the first entry with the context wins.
    for (const HelpTopic& t : helpTopics())
        if (t.context == context)
            return &t;
    return nullptr;
}

QString helpLanguage(const TStitch& stitch)
{
    const QString name = QFileInfo(stitch.DefaultLanguage).completeBaseName();
    return name.isEmpty() ? kEnglish : name;
}

QStringList helpRoots(const TStitch& stitch)
{
    // The user's help folder (pages the update check brought) before the shipped one.
    const DataFolders folders = dataFolders(stitch);
    QStringList roots;
    // Empty folders are skipped, and a folder that is both user's and shipped is listed once. The
    // trailing slash keeps the prefix test in helpResourcePath from matching a sibling folder.
    for (QString root : {folders.userFolder(DataKind::Help), folders.shippedFolder(DataKind::Help)}) {
        if (root.isEmpty())
            continue;
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        if (!roots.contains(root))
            roots << root;
    }
    return roots;
}

QString helpFolder(const TStitch& stitch, const QString& language)
{
    const QStringList roots = helpRoots(stitch);
    return roots.isEmpty() ? QString() : roots.constFirst() + language + QLatin1Char('/');
}

std::optional<QByteArray> readHelpResource(const TStitch& stitch, const QString& path, qint64 maxBytes)
{
    // The real file behind every link of the path must be a regular file below a help root;
    // devices, pipes and files elsewhere are refused before they are opened.
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    if (path.isEmpty() || real.isEmpty())
        return std::nullopt;
    const QFileInfo target(real);
    if (!target.isFile() || target.isSymLink() || target.size() > maxBytes)
        return std::nullopt;
    bool inside = false;
    for (const QString& root : helpRoots(stitch)) {
        const QString base = QFileInfo(root).canonicalFilePath();
        // Canonical paths lose the trailing slash, so one is added back: a root of /a/help must
        // not accept /a/help2/page.html.
        if (!base.isEmpty() && real.startsWith(base + QLatin1Char('/'))) {
            inside = true;
            break;
        }
    }
    if (!inside)
        return std::nullopt;
    QFile file(real);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The size is checked again on what arrives: the file may grow after the check above.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}

QString helpPagePath(const TStitch& stitch, const QString& page)
{
    // A page the update check brought (in the user's help folder) wins over the shipped one.
    const QStringList roots = helpRoots(stitch);
    // The language loop is outside the root loop, so the current language in the shipped folder
    // beats English in the user's folder.
    for (const QString& language : {helpLanguage(stitch), kEnglish}) {
        for (const QString& root : roots) {
            const QString path = root + language + QLatin1Char('/') + page;
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return {};
}

QString helpResourcePath(const TStitch& stitch, const QString& path, bool page)
{
    const QString clean = QDir::cleanPath(path);
    const QStringList roots = helpRoots(stitch);
    for (const QString& root : roots) {
        if (!clean.startsWith(root))
            continue;
        const QString relative = clean.mid(root.size());
        for (const QString& other : roots) {
            const QString candidate = other + relative;
            if (QFileInfo(candidate).isFile())
                return candidate;
        }
        // Only the first root that prefixes the path is tried; when no root has its relative path,
        // the search ends here.
        break;
    }
    // The fallback tests the path as given, not the cleaned one, and looks the page up by its file
    // name alone.
    if (page && !QFileInfo(path).isFile()) {
        const QString fallback = helpPagePath(stitch, QFileInfo(path).fileName());
        if (!fallback.isEmpty())
            return fallback;
    }
    return path;
}

QString helpContextPath(const TStitch& stitch, int context)
{
    const HelpTopic* topic = findHelpTopic(context);
    return topic ? helpPagePath(stitch, QString::fromLatin1(topic->page)) : QString();
}
