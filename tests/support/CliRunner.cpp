/*
 * Starts a command-line program as a child process, puts the shared settings and shipped-data
 * options before the test's own arguments, waits for it to end, and collects its exit code and
 * both output streams into a CliRun, whose lines() splits standard output.
 */
#include "support/CliRunner.h"

#include "support/TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace testsupport {

QStringList CliRun::lines() const { return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts); }

CliRun runCli(const QString& program, const QString& settingsFile, const QStringList& args, int timeoutMs,
              std::function<void()> inChild)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(QStringList{"--settings", settingsFile, "--data", shippedDataDir()} + args);
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.start();
    // EXPECT rather than ASSERT, so a run that times out still returns whatever output was
    // gathered.
    EXPECT_TRUE(p.waitForFinished(timeoutMs)) << program.toStdString() << " did not finish";
    CliRun r;
    // exitCode() only has meaning after a normal exit, so a crash is reported as -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace testsupport
