#include "SafeSave.h"

#include "QuillError.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QMutex>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Blocks of this size go to the disk as the encoder fills them.
constexpr qsizetype kBlock = 64 * 1024;

struct FaultPlan
{
    QMutex mutex;
    bool active = false;
    QString pathPart, reason;
    int step = 0, seen = 0;
    QStringList paths;
};

FaultPlan& faultPlan()
{
    static FaultPlan plan;
    return plan;
}

// One step of a save of `path`: true (with `reason`) when the test seam makes it fail.
bool faultAt(const QString& path, QString& reason)
{
    FaultPlan& plan = faultPlan();
    QMutexLocker lock(&plan.mutex);
    if (!plan.active || !path.contains(plan.pathPart))
        return false;
    if (!plan.paths.contains(path))
        plan.paths << path;
    if (++plan.seen != plan.step)
        return false;
    reason = plan.reason;
    return true;
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

mode_t processUmask()
{
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}

// Writes all of `bytes` to `fd`; false with errno set when the system refuses.
bool writeAll(int fd, const char* bytes, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes += n;
        size -= n;
    }
    return true;
}

// The encoder's side: collects bytes into blocks and writes each block straight to the file,
// so that every failure of the system is seen where it happens and none waits in a buffer.
class SaveDevice : public QIODevice
{
public:
    SaveDevice(QString path, int fd) : m_path(std::move(path)), m_fd(fd) { }
    bool isSequential() const override { return true; }

    // Writes the buffer: whole blocks only, or everything with `all`.
    bool drain(bool all)
    {
        qsizetype done = 0;
        while (m_reason.isEmpty() && (m_buffer.size() - done >= kBlock || (all && done < m_buffer.size()))) {
            const qsizetype n = std::min(kBlock, m_buffer.size() - done);
            // The last write of the file is the finishing step's.
            if (!all)
                step();
            if (m_reason.isEmpty() && !writeAll(m_fd, m_buffer.constData() + done, n))
                m_reason = systemReason(errno);
            done += n;
        }
        m_buffer.remove(0, done);
        return m_reason.isEmpty();
    }
    // One step of the test seam.
    void step()
    {
        QString reason;
        if (m_reason.isEmpty() && faultAt(m_path, reason))
            m_reason = reason;
    }
    const QString& reason() const { return m_reason; }
    void setReason(const QString& reason)
    {
        if (m_reason.isEmpty())
            m_reason = reason;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (!m_reason.isEmpty())
            return -1;
        m_buffer.append(data, qsizetype(len));
        return drain(false) ? len : -1;
    }

private:
    QString m_path;
    int m_fd;
    QByteArray m_buffer;
    QString m_reason;
};

} // namespace

struct SafeSaveFile::Impl
{
    QString path;   // as the caller named it (messages)
    QString target; // the file replaced (a symbolic link's target)
    SaveMessage message;
    QTemporaryFile temp;
    std::unique_ptr<SaveDevice> device;
    bool finished = false;
};

SafeSaveFile::SafeSaveFile(const QString& path, const SaveMessage& message) : d(std::make_unique<Impl>())
{
    d->path = path;
    d->message = message;
    const QFileInfo info(path);
    d->target = info.isSymLink() ? info.symLinkTarget() : path;
    if (QFileInfo(d->target).isDir())
        fail(path, QuillError::translatable(QStringLiteral("it is a folder")));
    const QFileInfo target(d->target);
    d->temp.setFileTemplate(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                            + QStringLiteral("-XXXXXX"));
    QString reason;
    if (faultAt(path, reason))
        fail(path, reason);
    if (!d->temp.open())
        fail(path, d->temp.errorString());
    // The new file keeps the permissions of the file it replaces, or gets those of a new file.
    struct stat old;
    const mode_t mode = ::stat(QFile::encodeName(d->target).constData(), &old) == 0
        ? (old.st_mode & 07777)
        : (0666 & ~processUmask());
    ::fchmod(d->temp.handle(), mode);
    d->device = std::make_unique<SaveDevice>(path, d->temp.handle());
    d->device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

SafeSaveFile::~SafeSaveFile()
{
    if (d->device)
        d->device->close();
    // QTemporaryFile removes the file unless it was committed.
}

QIODevice& SafeSaveFile::device() { return *d->device; }

bool SafeSaveFile::failed() const { return !d->device->reason().isEmpty(); }

void SafeSaveFile::fail(const QString& path, const QString& reason) const
{
    const QString shown = QDir::toNativeSeparators(path);
    const QString why = reason.isEmpty() ? QuillError::translatable(QStringLiteral("unknown error"))
                                         : QuillError::translatable(reason);
    if (!d->message.what.isEmpty())
        throw QuillError(QStringLiteral("Cannot write the %1 \"%2\": %3."), {d->message.what, shown, why});
    throw QuillError(d->message.key, {shown, why});
}

void SafeSaveFile::finishWriting()
{
    if (d->finished)
        return;
    SaveDevice& dev = *d->device;
    dev.step();
    dev.drain(true);
    if (dev.reason().isEmpty() && ::fsync(d->temp.handle()) != 0 && errno != EINVAL)
        dev.setReason(systemReason(errno));
    if (!dev.reason().isEmpty())
        fail(d->path, dev.reason());
    d->finished = true;
    // Closed but kept under its name: an export of many pages holds no descriptor per page.
    dev.close();
    d->temp.close();
}

void SafeSaveFile::commit() { commitAs(QString()); }

void SafeSaveFile::commitAs(const QString& target)
{
    const QString shownPath = target.isEmpty() ? d->path : target;
    const QString finalPath = target.isEmpty() ? d->target : target;
    finishWriting();
    QString reason;
    if (faultAt(d->path, reason))
        fail(shownPath, reason);
    if (QFileInfo(finalPath).isDir())
        fail(shownPath, QuillError::translatable(QStringLiteral("it is a folder")));
    // rename() replaces an existing target in one step; QFile::rename would refuse.
    if (std::rename(QFile::encodeName(d->temp.fileName()).constData(),
                    QFile::encodeName(finalPath).constData())
        != 0)
        fail(shownPath, systemReason(errno));
    d->temp.setAutoRemove(false);
}

void SafeSaveFile::commitTogether(const QList<std::pair<SafeSaveFile*, QString>>& files)
{
    // Every file reaches the disk before any target is touched.
    for (const auto& [file, target] : files)
        file->finishWriting();
    // The earlier content of each target is kept under a second name (a hard link: nothing
    // is copied) until all are replaced.
    struct Kept
    {
        QString target, backup; // backup empty: the target did not exist
    };
    std::vector<Kept> done;
    const auto dropBackups = [&done] {
        for (const Kept& k : done)
            if (!k.backup.isEmpty())
                ::unlink(QFile::encodeName(k.backup).constData());
    };
    for (const auto& [file, target] : files) {
        const QString path = target.isEmpty() ? file->d->target : target;
        Kept kept{path, QString()};
        if (QFileInfo::exists(path)) {
            const QFileInfo info(path);
            for (int i = 0; i < 100 && kept.backup.isEmpty(); ++i) {
                const QString name = info.absolutePath() + QStringLiteral("/.") + info.fileName()
                    + QStringLiteral("-earlier-%1").arg(i);
                if (::link(QFile::encodeName(path).constData(), QFile::encodeName(name).constData()) == 0)
                    kept.backup = name;
                else if (errno != EEXIST)
                    break;
            }
        }
        try {
            file->commitAs(target);
        } catch (const QuillError&) {
            if (!kept.backup.isEmpty())
                ::unlink(QFile::encodeName(kept.backup).constData());
            // Back to the earlier state, newest first.
            for (auto it = done.rbegin(); it != done.rend(); ++it) {
                if (it->backup.isEmpty())
                    ::unlink(QFile::encodeName(it->target).constData());
                else if (std::rename(QFile::encodeName(it->backup).constData(),
                                     QFile::encodeName(it->target).constData())
                         == 0)
                    it->backup.clear();
            }
            dropBackups();
            throw;
        }
        done.push_back(kept);
    }
    dropBackups();
}

void writeFileSafely(const QString& path, const QByteArray& data, const QString& what)
{
    writeFileSafely(path, data, SaveMessage::of(what));
}

void writeFileSafely(const QString& path, const QByteArray& data, const SaveMessage& message)
{
    SafeSaveFile file(path, message);
    file.device().write(data);
    file.commit();
}

void writeFilesSafely(const QList<std::pair<QString, QByteArray>>& files, const QString& what)
{
    std::vector<std::unique_ptr<SafeSaveFile>> open;
    QList<std::pair<SafeSaveFile*, QString>> commits;
    for (const auto& [path, data] : files) {
        auto file = std::make_unique<SafeSaveFile>(path, SaveMessage::of(what));
        file->device().write(data);
        file->finishWriting();
        commits.append({file.get(), QString()});
        open.push_back(std::move(file));
    }
    SafeSaveFile::commitTogether(commits);
}

namespace SafeSaveFaults {

void failAt(const QString& pathPart, int step, const QString& reason)
{
    FaultPlan& plan = faultPlan();
    QMutexLocker lock(&plan.mutex);
    plan.active = true;
    plan.pathPart = pathPart;
    plan.step = step;
    plan.seen = 0;
    plan.reason = reason;
    plan.paths.clear();
}

bool stepFails(const QString& path, QString& reason) { return faultAt(path, reason); }

int stepsSeen()
{
    FaultPlan& plan = faultPlan();
    QMutexLocker lock(&plan.mutex);
    return plan.seen;
}

QStringList pathsSeen()
{
    FaultPlan& plan = faultPlan();
    QMutexLocker lock(&plan.mutex);
    return plan.paths;
}

void clear()
{
    FaultPlan& plan = faultPlan();
    QMutexLocker lock(&plan.mutex);
    plan.active = false;
    plan.seen = 0;
    plan.paths.clear();
}

} // namespace SafeSaveFaults
