#pragma once
// Writing a whole file safely: the data go to a temporary file beside the target, which
// replaces the target only after a complete write that reached the disk, so a failed write
// (a full disk, a quota, a read-only folder, a folder that went away) leaves the old file as
// it was and no temporary file behind. Every file the program writes goes through here.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

// How a failed save is told: a message key with "%1" for the file and "%2" for the reason, or
// (with `what` set) the general "Cannot write the <what> "<path>": <reason>."
struct SaveMessage
{
    QString key;
    QString what;
    static SaveMessage of(const QString& what) { return {QString(), what}; }
    static SaveMessage keyed(const char* key) { return {QString::fromLatin1(key), QString()}; }
};

// One file written in pieces by an encoder that writes into a QIODevice (a PDF writer, a picture
// writer). The first failed write is remembered and every later one refused; `commit` reports
// it. Destroyed without a successful commit, the temporary file is removed and the target is
// untouched.
class SafeSaveFile
{
public:
    // Makes the temporary file beside `path` (beside the file a symbolic link `path` names).
    // Throws QuillError when it cannot be made.
    SafeSaveFile(const QString& path, const SaveMessage& message);
    ~SafeSaveFile();
    SafeSaveFile(const SafeSaveFile&) = delete;
    SafeSaveFile& operator=(const SafeSaveFile&) = delete;

    // Where the encoder writes.
    QIODevice& device();
    // True after a write failed (the encoder may stop early).
    bool failed() const;
    // Writes what is still buffered and makes it reach the disk; throws QuillError naming the
    // file when that or any earlier write failed. The target is not touched yet.
    void finishWriting();
    // finishWriting, then the temporary file replaces the target in one step.
    void commit();
    // The same with another target in the same folder (a name known only at the end).
    void commitAs(const QString& target);
    // Throws the save's error for `path` with `reason`.
    [[noreturn]] void fail(const QString& path, const QString& reason) const;

    // Commits several files as one (each with its target, or its own path when the target is
    // empty): when one cannot replace its target, the targets already replaced get their
    // earlier content back and new ones are removed, so that all of them change or none.
    static void commitTogether(const QList<std::pair<SafeSaveFile*, QString>>& files);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Throws QuillError ("Cannot write the <what> "<path>": <reason>.") when the file cannot be
// written.
void writeFileSafely(const QString& path, const QByteArray& data, const QString& what);
void writeFileSafely(const QString& path, const QByteArray& data, const SaveMessage& message);

// Several files, each written safely and committed together: a failure changes none of them.
void writeFilesSafely(const QList<std::pair<QString, QByteArray>>& files, const QString& what);

// A test seam: makes one step of saving a file fail as a full disk would. The steps of a save
// are, in order: making the temporary file, each block written to it, the final write and
// flush to the disk, and the rename over the target. Only saves whose target path contains
// `pathPart` take part; steps are counted over all of them from the call on.
namespace SafeSaveFaults {
// The `step`-th step (1-based) fails with `reason`; 0 counts steps without failing any.
void failAt(const QString& pathPart, int step,
            const QString& reason = QStringLiteral("No space left on device"));
// One step of a save made elsewhere (the settings file, which QSettings writes itself): true,
// with `reason`, when the seam makes it fail.
bool stepFails(const QString& path, QString& reason);
// Steps of matching saves seen since failAt.
int stepsSeen();
// The target paths of the matching saves seen since failAt, each once, in order (a test
// learns where a writer writes from the writer itself).
QStringList pathsSeen();
// No step fails any more.
void clear();
} // namespace SafeSaveFaults
