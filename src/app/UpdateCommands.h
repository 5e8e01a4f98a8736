#pragma once
// The update commands of the main window: "Check for updates ..." with the update window, the
// monthly check in the background that shows the window only when something is offered, and
// "Home page".

#include <QObject>
#include <QUrl>
#include <functional>

class QTimer;
class QWidget;
class SettingsStore;
class TFUpdate;
class TStitch;
class UpdateChecker;

class UpdateCommands : public QObject
{
    Q_OBJECT
public:
    // `window` parents the update window; the timer starts when the monthly check is due.
    UpdateCommands(QWidget* window, TStitch& stitch, SettingsStore& settings);

    // "Check for updates ...": the update window, which checks as it opens.
    void MenuCheckForUpdatesClick();
    // The tick of the monthly check's timer: once per run, a check in the background that
    // shows the update window only when something is offered; a failure is only logged.
    void TimerCheckForUpdatesTimer();
    // The update window, made on first use; null until then for `existingDialog`.
    TFUpdate* updateDialog();
    TFUpdate* existingDialog() const { return m_dialog; }
    UpdateChecker* checker() const { return m_checker; }
    QTimer* timer() const { return m_timer; }

    // "Home page": the HTTPS address of the setting "HomePage", opened in the web browser;
    // empty while the setting is empty (the default) or no such address.
    QUrl homePageUrl() const;
    void MenuHomePageClick();
    // Replaces the opening of a web address in the user's browser (tests); null restores it.
    void setUrlOpener(std::function<void(const QUrl&)> opener) { m_urlOpener = std::move(opener); }

private:
    void backgroundCheckFinished(bool ok);

    QWidget* m_window;
    TStitch& m_stitch;
    SettingsStore& m_settings;
    UpdateChecker* m_checker = nullptr;
    TFUpdate* m_dialog = nullptr;
    QTimer* m_timer = nullptr;
    // The background check has run in this run; one is running now.
    bool m_backgroundCheckRan = false;
    bool m_backgroundCheckRunning = false;
    std::function<void(const QUrl&)> m_urlOpener;
};
