// The main window's update check: the monthly check waits for its timer and never holds up
// the start, runs once per run, fails quietly into the log, and shows the update window only
// when something is offered; "Check for updates ..." works whatever the monthly setting says.
#include "ModalScript.h"
#include "app/MainWindow.h"
#include "core/SettingsStore.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "update/HttpFetch.h"
#include "update/UpdateChecker.h"
#include "update/ui/TFUpdate.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

using namespace apptest;

const QString kList = QStringLiteral("/DownloadInfo/UpdatesQmk.xml");

// The messages of the update log while a test runs.
QStringList g_log;
QtMessageHandler g_previous = nullptr;
void logHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category) == "quillmark.update")
        g_log << message;
    else if (g_previous)
        g_previous(type, context, message);
}

class UpdateCheckWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        g_previous = qInstallMessageHandler(logHandler);
        m_dir = testsupport::currentTestPath();
        QDir(m_dir).removeRecursively();
        QDir().mkpath(m_dir + "/appdata");
        m_ini = m_dir + "/settings.ini";
        // The loopback server is reachable over plain HTTP for these tests only.
        setLoopbackForTests(true);
    }
    void TearDown() override
    {
        w.reset();
        setLoopbackForTests(false);
        qInstallMessageHandler(g_previous);
    }

    // The settings of an installed program whose monthly check is due (or not).
    void start(bool due, const QString& server)
    {
        {
            SettingsStore s(m_ini);
            s.writeInteger("maxColors", 600);
            s.writeString("AppDataPath", m_dir + "/appdata/");
            s.writeString("DefaultColorTable", "DMC");
            s.writeString("DefaultCharacterMap", "Quillmark Symbols");
            s.writeString(UpdateChecker::kServerSetting, server);
            s.writeBool("CheckForUpdates", true);
            s.writeDateTime("CheckForUpdatesDate", QDateTime::currentDateTime().addDays(due ? -2 : 2));
            s.sync();
        }
        w = std::make_unique<MainWindow>(Session::Options{m_ini, testsupport::shippedDataDir()});
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        TVersionInfo installed;
        installed.Name = "Quillmark";
        installed.Major = 5;
        installed.Minor = 1;
        installed.Release = 3;
        w->updateChecker()->setInstalledProgram(installed);
    }

    QDateTime dueDate() const { return *SettingsStore(m_ini).readDateTime("CheckForUpdatesDate"); }

    LoopbackHttpServer server;
    QString m_dir;
    QString m_ini;
    std::unique_ptr<MainWindow> w;
};

TEST_F(UpdateCheckWindow, ADueCheckWaitsForItsTimerAndFailsQuietly)
{
    LoopbackHttpServer::Response slow;
    slow.body = "<Updates/>";
    slow.delayMs = 5000;
    server.setResponse(kList, slow);
    start(true, server.baseAddress());
    // The start asked the server nothing; the check waits 20 seconds for its timer.
    EXPECT_TRUE(server.requests().isEmpty());
    ASSERT_TRUE(w->updateTimer()->isActive());
    EXPECT_EQ(w->updateTimer()->interval(), 20000);
    const QDateTime due = dueDate();

    HttpFetch::Limits limits;
    limits.timeoutMs = 300;
    limits.maxBytes = kMaxCatalogueBytes;
    w->updateChecker()->setCatalogueLimits(limits);
    ModalScript script; // any modal window would be recorded as unexpected
    w->TimerCheckForUpdatesTimer();
    // The tick returns while the server has not answered: it does not wait for it.
    EXPECT_TRUE(w->updateChecker()->isChecking());
    EXPECT_FALSE(w->updateTimer()->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->updateChecker()->isChecking(); }, 5000));
    QCoreApplication::processEvents(); // whatever the end of the check posted
    EXPECT_EQ(script.unexpected, 0) << script.titles.join(", ").toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(w->updateDialog()->isHidden());
    EXPECT_TRUE(g_log.join('\n').contains("did not answer in time")) << g_log.join('\n').toStdString();
    EXPECT_EQ(dueDate(), due); // the next start tries again
    EXPECT_EQ(server.requests().size(), 1);

    // Once per run: a second tick asks nothing.
    w->TimerCheckForUpdatesTimer();
    EXPECT_FALSE(w->updateChecker()->isChecking());
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(UpdateCheckWindow, ABackgroundCheckShowsTheWindowOnlyWithAnOffer)
{
    server.setBody(kList, "<U><Installers><I Major=\"5\" Minor=\"1\" Release=\"3\"/></Installers></U>");
    start(true, server.baseAddress());
    w->TimerCheckForUpdatesTimer();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.requests().size() == 1 && !w->updateChecker()->isChecking(); }, 5000));
    QCoreApplication::processEvents(); // whatever the end of the check posted
    EXPECT_TRUE(w->updateDialog()->isHidden());
    EXPECT_GT(dueDate(), QDateTime::currentDateTime().addDays(27)); // moved on by a month

    // The next run finds a newer release: the window shows it.
    w.reset();
    server.setBody(kList,
                   "<U><Installers><I Major=\"5\" Minor=\"2\" Release=\"0\" "
                   "URL=\"https://example.org/d\"/></Installers></U>");
    start(true, server.baseAddress());
    w->TimerCheckForUpdatesTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->updateDialog()->isVisible(); }, 5000));
    QTreeWidgetItem* program = w->updateDialog()->groupItem(TFUpdate::groupProgram);
    ASSERT_EQ(program->childCount(), 1);
    EXPECT_EQ(program->child(0)->text(1), "5.2.0");
    w->updateDialog()->cancelButton()->click();
}

TEST_F(UpdateCheckWindow, NotDueNoTimerAndATickWhileTheWindowIsOpenIsSkipped)
{
    server.setBody(kList, "<U/>");
    start(false, server.baseAddress());
    EXPECT_FALSE(w->updateTimer()->isActive());
    EXPECT_FALSE(w->updateChecker()->isChecking());
    EXPECT_TRUE(server.requests().isEmpty());

    // The user opens the window; the monthly tick comes meanwhile and is skipped.
    QAction* command = w->command(Command::CheckUpdates);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    bool ticked = false;
    ModalScript script({[&](QWidget* d) {
        EXPECT_EQ(d, w->updateDialog());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !w->updateChecker()->isChecking() && server.requests().size() == 1; }, 5000));
        w->TimerCheckForUpdatesTimer();
        ticked = true;
        EXPECT_FALSE(w->updateChecker()->isChecking());
        EXPECT_EQ(w->updateDialog()->statusLabel()->text(), "Search closed");
        w->updateDialog()->cancelButton()->click();
    }});
    command->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(ticked);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(UpdateCheckWindow, WithoutAServerTheCommandSaysSo)
{
    start(true, QString());
    w->TimerCheckForUpdatesTimer(); // nothing to ask, nothing shown
    // The window opens and its check says at once that there is no server; the message box
    // may be seen before the window or after it.
    QStringList texts;
    const ModalScript::Step answer = [&](QWidget* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            texts << box->text();
            box->close();
            return;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !texts.isEmpty(); }, 5000));
        d->close();
    };
    ModalScript script({answer, answer});
    w->command(Command::CheckUpdates)->trigger();
    EXPECT_TRUE(script.done());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains("No update server is configured")) << texts[0].toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateCheckWindow, HomePageOpensTheAddressOfItsSettingAndIsHiddenWithoutOne)
{
    const struct
    {
        const char* setting; // null: not set
        const char* opened;  // empty: the entry is hidden
    } cases[] = {
        {nullptr, ""},
        {"", ""},
        {"https://quillmark.example.org/", "https://quillmark.example.org/"},
        {"  https://quillmark.example.org/start  ", "https://quillmark.example.org/start"},
        {"http://quillmark.example.org/", ""},
        {"file:///etc/passwd", ""},
        {"https://localhost/", ""},
        {"not an address", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(not set)");
        w.reset();
        QFile::remove(m_ini);
        if (c.setting) {
            SettingsStore s(m_ini);
            s.writeString("HomePage", QString::fromLatin1(c.setting));
            s.sync();
        }
        start(false, QString());
        QList<QUrl> opened;
        w->setUrlOpener([&](const QUrl& url) { opened << url; });
        QAction* home = w->command(Command::HomePage);
        ASSERT_NE(home, nullptr);
        const bool shown = *c.opened != 0;
        EXPECT_EQ(home->isVisible(), shown);
        EXPECT_EQ(home->isEnabled(), shown);
        home->trigger();
        EXPECT_EQ(opened, shown ? QList<QUrl>{QUrl(QString::fromLatin1(c.opened))} : QList<QUrl>{});
    }
}

} // namespace
