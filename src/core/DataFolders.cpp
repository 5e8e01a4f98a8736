/*
 * Looks up the files of each data kind in two folders, the user's and the shipped one, and lists
 * them. Every stored folder is passed through asFolder first, so it is absolute, clean and ends
 * with a separator, and a name can simply be appended to it. Reads try the user's folder before
 * the shipped one. Writes and redirected writes always land in the user's folder. list merges both
 * folders by file name. Every name passes plainName first, so no lookup reaches outside a kind's
 * folder.
 */
#include "DataFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>

namespace {

bool isFile(const QString& path) { return QFileInfo(path).isFile(); }

// A name is a path below the kind's folder (help pages sit in a folder per language), never
// one that leaves it.
bool plainName(const QString& name)
{
    // An absolute name would ignore the folder it is appended to.
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return false;
    // The name is cleaned before the check, so a sneaky escape is still caught: "a/../../x"
    // becomes "../x" and is refused, while "en/page.html" passes.
    const QString clean = QDir::cleanPath(name);
    return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../"));
}

} // namespace

DataFolders::DataFolders(const QString& shippedRoot, const QString& userRoot)
{
    for (int i = 0; i < kKinds; ++i) {
        m_shipped[i] = folderUnder(shippedRoot, DataKind(i));
        m_user[i] = folderUnder(userRoot, DataKind(i));
    }
}

QString DataFolders::defaultUserRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString DataFolders::subfolderName(DataKind kind)
{
    switch (kind) {
    case DataKind::Palettes:
    case DataKind::Cmyk:
        return QStringLiteral("palettes");
    case DataKind::Characters:
        return QStringLiteral("characters");
    case DataKind::Fonts:
        return QStringLiteral("fonts");
    case DataKind::Rhodes:
        return QStringLiteral("rhodes");
    case DataKind::Help:
        return QStringLiteral("help");
    case DataKind::Languages:
        return QStringLiteral("languages");
    case DataKind::Library:
        return QStringLiteral("library");
    }
    return {};
}

QString DataFolders::folderUnder(const QString& root, DataKind kind)
{
    // An empty root gives an empty folder, meaning the layer is missing. Without this, the path
    // would be taken relative to the current folder.
    return root.isEmpty() ? QString() : asFolder(root + u'/' + subfolderName(kind));
}

QString DataFolders::asFolder(const QString& path)
{
    if (path.isEmpty())
        return {};
    // cleanPath drops a trailing separator except on the root "/", which is why the separator is
    // added back only when it is absent.
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

void DataFolders::setUserFolder(DataKind kind, const QString& folder)
{
    m_user[index(kind)] = asFolder(folder);
}

void DataFolders::setShippedFolder(DataKind kind, const QString& folder)
{
    m_shipped[index(kind)] = asFolder(folder);
}

QString DataFolders::readPath(DataKind kind, const QString& name) const
{
    if (!plainName(name))
        return {};
    // The user's folder is tried first, so its file shadows a shipped file of the same name.
    for (const QString& folder : {userFolder(kind), shippedFolder(kind)})
        if (!folder.isEmpty() && isFile(folder + name))
            return folder + name;
    return {};
}

QString DataFolders::writePath(DataKind kind, const QString& name) const
{
    const QString folder = userFolder(kind);
    if (folder.isEmpty() || !plainName(name))
        return {};
    const QString path = QDir::cleanPath(folder + name);
    // The result of mkpath is ignored. A folder that cannot be made shows up later, when the
    // caller opens the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString DataFolders::redirectWrite(DataKind kind, const QString& path) const
{
    const QString shipped = shippedFolder(kind);
    // When both layers are one folder, a shipped path is already the user's, so nothing moves.
    if (shipped.isEmpty() || path.isEmpty() || shipped == userFolder(kind))
        return path;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The shipped folder ends with a separator, so "/d/palettes/x.pal" matches "/d/palettes/" but
    // "/d/palettes2/x.pal" does not. For example, "/d/palettes/DMC.pal" gives the name "DMC.pal",
    // which becomes the user's "DMC.pal".
    if (!absolute.startsWith(shipped))
        return path;
    const QString user = writePath(kind, absolute.mid(shipped.size()));
    return user.isEmpty() ? path : user;
}

bool DataFolders::isUserFile(DataKind kind, const QString& name) const
{
    return plainName(name) && !userFolder(kind).isEmpty() && isFile(userFolder(kind) + name);
}

bool DataFolders::isShippedFile(DataKind kind, const QString& name) const
{
    // A shipped folder that is also the user's (settings pointing both at one place) holds
    // the user's files.
    return plainName(name) && !shippedFolder(kind).isEmpty() && shippedFolder(kind) != userFolder(kind)
        && isFile(shippedFolder(kind) + name);
}

QList<DataFolders::Entry> DataFolders::list(DataKind kind, const QStringList& nameFilters) const
{
    // QMap::insert replaces the value of an existing key. The user pass runs second, so its entry
    // wins.
    QMap<QString, Entry> merged; // sorted by name
    // The shipped layer first, so that the user's file of a name replaces it.
    for (const bool user : {false, true}) {
        const QString folder = user ? userFolder(kind) : shippedFolder(kind);
        if (folder.isEmpty())
            continue;
        const QStringList names = QDir(folder).entryList(nameFilters, QDir::Files, QDir::Name);
        for (const QString& name : names)
            merged.insert(name, Entry{name, folder + name, user});
    }
    return merged.values();
}

QStringList DataFolders::listPaths(DataKind kind, const QStringList& nameFilters) const
{
    QStringList paths;
    for (const Entry& e : list(kind, nameFilters))
        paths << e.path;
    return paths;
}
