#pragma once
// The two layers of every kind of data: the shipped folder (read-only once installed) and the
// user's folder (under the user's data home). Reading looks in both, the user's file of a name
// winning; writing always goes to the user's folder. Deleting the user's copy of a file brings
// the shipped one back.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

enum class DataKind { Palettes, Characters, Fonts, Rhodes, Cmyk, Help, Languages, Library };

class DataFolders
{
public:
    struct Entry
    {
        QString name;      // file name (relative to the kind's folder)
        QString path;      // the file read for this name
        bool user = false; // the user's folder holds it (a shipped file of that name is hidden)
    };

    DataFolders() = default;
    // Every kind's folders under the two roots ("<root>/palettes/" ...); either may be empty.
    DataFolders(const QString& shippedRoot, const QString& userRoot);

    // The user's data home of this program (QStandardPaths::AppDataLocation); may be empty.
    static QString defaultUserRoot();
    // The folder of a kind below a root: "palettes", "characters" ... (the CMYK table lives
    // with the palettes).
    static QString subfolderName(DataKind kind);
    // "<root>/<subfolder>/", or empty when root is empty.
    static QString folderUnder(const QString& root, DataKind kind);
    // A folder value as every data path keeps it: absolute, clean, ending with a separator
    // (a file name is appended to it); empty stays empty.
    static QString asFolder(const QString& path);

    void setUserFolder(DataKind kind, const QString& folder);
    void setShippedFolder(DataKind kind, const QString& folder);
    // Both end with a separator; empty when that layer is missing.
    QString userFolder(DataKind kind) const { return m_user[index(kind)]; }
    QString shippedFolder(DataKind kind) const { return m_shipped[index(kind)]; }

    // The file to read for `name`: the user's when it exists, else the shipped one when it
    // exists, else empty.
    QString readPath(DataKind kind, const QString& name) const;
    // The user's file of `name`; its folder is made when missing (a folder that cannot be made
    // shows in the save's own error). Empty when there is no user's folder.
    QString writePath(DataKind kind, const QString& name) const;
    // Where a write of `path` goes: a file of the shipped folder becomes the user's file of the
    // same name (its folder made); any other path stays as it is.
    QString redirectWrite(DataKind kind, const QString& path) const;
    // True when the user's folder has a file of that name.
    bool isUserFile(DataKind kind, const QString& name) const;
    // True when the shipped folder has a file of that name.
    bool isShippedFile(DataKind kind, const QString& name) const;

    // The files of both folders that match `nameFilters` (wildcards, as QDir takes them),
    // merged by file name, the user's file winning; sorted by name so that the order is the
    // same on every run.
    QList<Entry> list(DataKind kind, const QStringList& nameFilters) const;
    // The paths of list().
    QStringList listPaths(DataKind kind, const QStringList& nameFilters) const;

private:
    static constexpr int kKinds = 8;
    static int index(DataKind kind) { return int(kind); }
    std::array<QString, kKinds> m_user;
    std::array<QString, kKinds> m_shipped;
};
