/*
 * Each test gets a freshly emptied folder, with the state object's folders pointed into it. SetUp
 * writes a settings file holding the loopback server's address and builds the checker over the
 * state and store, with a fixed installed program version. Tests call runCheck or runDownload,
 * which hook the matching finish signal, start the operation, spin the event loop until the signal
 * arrives or time runs out, then unhook. item builds download entries aimed at the server, and the
 * free helpers make palette and help page bodies and read or write files.
 */
#pragma once
// The update tests' world: a state object whose per-user and data folders lie in the running
// test's own folder, a settings file naming the loopback server, and small valid update files.

#include "core/SettingsStore.h"
#include "core/TStitch.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "update/HttpFetch.h"
#include "update/UpdateChecker.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace updatetest {

inline QByteArray paletteBytes(const QByteArray& name)
{
    // The name is spliced after the ;$N marker; the rest is fixed, with CRLF line endings.
    return ";$N" + name
        + "\r\n;$V2\r\n\"Snow White\", B5200, 255, 255, 255, 93\r\n\"Black\", 310, 0, 0, 0, 12\r\n";
}

inline QByteArray helpPageBytes(const QByteArray& title)
{
    // The title appears twice, and the body also carries non-ASCII bytes after it.
    return "<!DOCTYPE html>\n<html><head><title>" + title + "</title></head><body><p>" + title
        + " \xc3\xa4</p></body></html>\n";
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, so writes into nested folders such as help/english succeed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT_TRUE in a void helper returns only from this helper, not from the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file yields an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class UpdateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loopback server is reachable over plain HTTP for these tests only.
        setLoopbackForTests(true);
        m_dir = testsupport::currentTestPath();
        // Clearing first keeps files left by an earlier run of this test from satisfying its
        // checks.
        QDir(m_dir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_dir + QStringLiteral("/palettes")));
        ASSERT_TRUE(QDir().mkpath(m_dir + QStringLiteral("/help/english")));
        st.PathData = m_dir + QStringLiteral("/appdata/");
        st.PalettesPath = m_dir + QStringLiteral("/palettes/");
        st.HelpPath = m_dir + QStringLiteral("/help/");
        // The program's shipped data, as the settings of every start name it.
        st.ShippedDataPath = testsupport::shippedDataDir() + QStringLiteral("/");
        QDir().mkpath(st.PathData);
        const QString ini = m_dir + QStringLiteral("/settings.ini");
        store = std::make_unique<SettingsStore>(ini);
        store->writeInteger(QStringLiteral("maxColors"), 600);
        store->writeString(UpdateChecker::kServerSetting, server.baseAddress());
        // sync writes the values to the ini file before the checker is built over this store.
        store->sync();
        checker = std::make_unique<UpdateChecker>(st, *store);
        TVersionInfo installed;
        installed.Name = QStringLiteral("Quillmark");
        installed.Major = 5;
        installed.Minor = 1;
        installed.Release = 3;
        // item's default version 5.0.1 has a lower minor number than this 5.1.3.
        checker->setInstalledProgram(installed);
    }

    void TearDown() override
    {
        setLoopbackForTests(false);
        // Both overrides are reset so a later test in the same process doesn't inherit them.
        setHostLookupForTests({});
    }

    // Runs a check to its end; the result and message of checkFinished.
    bool runCheck(QString* message = nullptr, int waitMs = 10000)
    {
        bool done = false, ok = false;
        QString text;
        auto c = QObject::connect(checker.get(), &UpdateChecker::checkFinished,
                                  [&](bool good, const QString& m) {
                                      done = true;
                                      ok = good;
                                      text = m;
                                  });
        EXPECT_TRUE(checker->check());
        // On timeout the flags stay false, so a check that never finishes reports failure.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, waitMs));
        // The lambda captures locals by reference, so it must be disconnected before they go out
        // of scope.
        QObject::disconnect(c);
        if (message)
            *message = text;
        return ok;
    }

    // Runs a download to its end; its code and message.
    int runDownload(const QList<TVersionInfo>& items, QString* message = nullptr)
    {
        bool done = false;
        // If the wait times out, -1 is returned.
        int code = -1;
        QString text;
        auto c = QObject::connect(checker.get(), &UpdateChecker::downloadFinished,
                                  [&](int result, const QString& m) {
                                      done = true;
                                      code = result;
                                      text = m;
                                  });
        EXPECT_TRUE(checker->download(items));
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        QObject::disconnect(c);
        if (message)
            *message = text;
        return code;
    }

    TVersionInfo item(TUpdateType type, const QString& name, const QString& file, const QString& path,
                      int major = 5, int minor = 0, int release = 1)
    {
        TVersionInfo v;
        v.updateType = type;
        v.Name = name;
        v.Filename = file;
        // The URL is a plain concatenation of the server's base address and the given path.
        v.URL = server.baseAddress() + path;
        v.Major = major;
        v.Minor = minor;
        v.Release = release;
        return v;
    }

    QString m_dir;
    // Members are destroyed in reverse order, so the checker and store go away before the server.
    LoopbackHttpServer server;
    TStitch st;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<UpdateChecker> checker;
};

} // namespace updatetest
