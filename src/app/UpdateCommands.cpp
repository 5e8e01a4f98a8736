/*
 * Wires the main window's update commands to one UpdateChecker and one TFUpdate window, which is
 * made on first use. When a check is due, a single-shot timer fires 20 seconds after construction
 * and starts at most one background check. Its result opens the update window, with vforceShow
 * cleared, only when offers arrived and the window is not already showing. The menu command and
 * the background path share the dialog and the checker, so m_backgroundCheckRunning tells the
 * background handler which results are its own.
 */
#include "UpdateCommands.h"

#include "core/SettingsStore.h"
#include "core/TStitch.h"
#include "update/HttpFetch.h"
#include "update/UpdateChecker.h"
#include "update/UpdateLog.h"
#include "update/ui/TFUpdate.h"

#include <QDesktopServices>
#include <QTimer>
#include <QWidget>

namespace {

// The background check waits until the window has been up for a while.
constexpr int kUpdateTimerInterval = 20000;

const QString kHomePageSetting = QStringLiteral("HomePage");

} // namespace

UpdateCommands::UpdateCommands(QWidget* window, TStitch& stitch, SettingsStore& settings)
    : QObject(window), m_window(window), m_stitch(stitch), m_settings(settings)
{
    m_checker = new UpdateChecker(stitch, settings, window);
    connect(m_checker, &UpdateChecker::checkFinished, this, [this](bool ok) { backgroundCheckFinished(ok); });
    m_timer = new QTimer(window);
    m_timer->setObjectName(QStringLiteral("TimerCheckForUpdates"));
    m_timer->setInterval(kUpdateTimerInterval);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &UpdateCommands::TimerCheckForUpdatesTimer);
    // The due date was read with the settings; the start itself never waits for the server.
    if (stitch.updateCheckDue)
        m_timer->start();
}

QUrl UpdateCommands::homePageUrl() const
{
    const QString text = m_settings.readString(kHomePageSetting).value_or(QString()).trimmed();
    // StrictMode refuses malformed text, and the address also comes back empty whenever
    // refusedAddress() returns a non-empty text.
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !refusedAddress(url).isEmpty())
        return {};
    return url;
}

void UpdateCommands::MenuHomePageClick()
{
    const QUrl url = homePageUrl();
    if (url.isEmpty())
        return;
    if (m_urlOpener)
        m_urlOpener(url);
    else
        QDesktopServices::openUrl(url);
}

TFUpdate* UpdateCommands::updateDialog()
{
    if (!m_dialog)
        m_dialog = new TFUpdate(m_stitch, *m_checker, m_window);
    return m_dialog;
}

void UpdateCommands::MenuCheckForUpdatesClick()
{
    TFUpdate* dialog = updateDialog();
    dialog->vforceShow = true;
    dialog->exec();
}

void UpdateCommands::TimerCheckForUpdatesTimer()
{
    // A second tick in the same run does nothing. The flag is set before any early return, so a
    // run in which the dialog was open or no server was configured never checks.
    if (m_backgroundCheckRan)
        return;
    m_timer->stop();
    m_backgroundCheckRan = true;
    // The user is looking already.
    if (m_dialog && m_dialog->isVisible())
        return;
    if (!m_checker->isConfigured()) {
        qCInfo(lcUpdate) << "no update server is configured; the monthly check is skipped";
        return;
    }
    // check() reports whether a check started; false leaves the running flag clear, so no later
    // checkFinished is taken as this check's result.
    m_backgroundCheckRunning = m_checker->check();
}

void UpdateCommands::backgroundCheckFinished(bool ok)
{
    // Results of checks started through the update window also arrive here and are ignored.
    if (!m_backgroundCheckRunning)
        return;
    m_backgroundCheckRunning = false;
    // A failure was logged by the checker; the due date stays, so the next start tries again.
    if (!ok || m_checker->offers().isEmpty())
        return;
    TFUpdate* dialog = updateDialog();
    if (dialog->isVisible())
        return;
    dialog->vforceShow = false;
    dialog->loadOffers();
    dialog->open();
}
