// The Tools menu's "Options ..." and "Pattern settings ..." from the main window: both are
// enabled, confirmed options reach the settings file at once (a new start reads them), and the
// design settings change the design, the caption and, through Undo, come back.
#include "ModalScript.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"
#include "convert/ui/TFTemplateSettings.h"
#include "core/OptionsValues.h"
#include "core/SettingsStore.h"
#include "core/ui/TFOptions.h"
#include "i18n/ui/THelpWindow.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace apptest;

// Each test starts a fresh main window on its own settings file, named after the running test, so
// values written by one test never reach another.
class SettingsDialogsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_settings = testsupport::currentTestPath(QStringLiteral(".ini"));
        w = showFreshMainWindow(m_settings);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }

    // Opens a dialog through a menu action found by object name and lets a ModalScript answer it;
    // passes only if every step met a window and no extra modal window appeared.
    void run(const char* action, QList<ModalScript::Step> steps)
    {
        // The script is built before the trigger so its polling timer already runs when the
        // dialog's modal loop takes over; each step then runs inside that loop.
        ModalScript script(std::move(steps));
        QAction* a = w->findChild<QAction*>(QString::fromLatin1(action));
        // ASSERT_TRUE here ends only run(), not the calling test.
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
        // trigger() returns only once the modal dialog has closed, so by now the script has had
        // its chance to hand out every step.
        EXPECT_TRUE(script.done()) << action;
        EXPECT_EQ(script.unexpected, 0) << action;
    }

    QString m_settings;
    std::unique_ptr<MainWindow> w;
};

TEST_F(SettingsDialogsWindowTest, OptionsReachTheSettingsFile)
{
    ASSERT_TRUE(w->stitch().Title.isEmpty());
    // The step receives the active modal widget; the cast checks that the action opened the
    // options dialog and not some other window.
    run("MenuOptions", {[](QWidget* d) {
            auto* options = qobject_cast<TFOptions*>(d);
            ASSERT_NE(options, nullptr);
            options->titleEdit()->setText(QStringLiteral("Rose"));
            options->numberField(OptionNumber::BagSize)->setValue(321);
            options->numberField(OptionNumber::ThinLines)->setValue(7);
            options->okButton()->click();
        }});
    // The confirmed values reach the design's stitch settings as soon as OK closes the dialog.
    EXPECT_EQ(w->stitch().BagSize, 321);
    // The untitled design took the default title, and the caption shows it.
    EXPECT_EQ(w->stitch().Title, QStringLiteral("Rose"));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - Rose"))) << w->windowTitle().toStdString();

    // Written through at once: a new store on the file reads the values.
    SettingsStore store(m_settings);
    EXPECT_EQ(store.readInteger(QStringLiteral("BagSize")), 321);
    EXPECT_EQ(store.readInteger(QStringLiteral("ThinLines")), 7);
    EXPECT_EQ(store.readString(QStringLiteral("DefaultTitle")), QStringLiteral("Rose"));

    // Cancel writes nothing.
    run("MenuOptions", {[](QWidget* d) {
            auto* options = qobject_cast<TFOptions*>(d);
            ASSERT_NE(options, nullptr);
            options->numberField(OptionNumber::BagSize)->setValue(5);
            options->cancelButton()->click();
        }});
    EXPECT_EQ(w->stitch().BagSize, 321);
    EXPECT_EQ(SettingsStore(m_settings).readInteger(QStringLiteral("BagSize")), 321);
}

TEST_F(SettingsDialogsWindowTest, PatternSettingsChangeTheDesignAndUndoBringsItBack)
{
    // The width before the change, kept for comparison after Undo.
    const int width = w->document().width();
    run("MenuPatternSettings", {[](QWidget* d) {
            auto* settings = qobject_cast<TFTemplateSettings*>(d);
            ASSERT_NE(settings, nullptr);
            settings->titleEdit()->setText(QStringLiteral("Tulips"));
            settings->widthField()->setValue(20);
            settings->okButton()->click();
        }});
    EXPECT_EQ(w->document().width(), 20);
    EXPECT_EQ(w->stitch().Title, QStringLiteral("Tulips"));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - Tulips")));
    QAction* undo = w->command(Command::Undo);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(w->document().width(), width);
    // In a fresh window the settings change is the only history entry, so one Undo empties the
    // history and disables the command.
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(SettingsDialogsWindowTest, TheDialogsSpeakTheChosenLanguageAndOpenTheirHelp)
{
    // Filled inside the step while the dialog is open, then read once the dialog has closed.
    struct Seen
    {
        QString title, tab, ok, help;
    };
    // seen is captured by reference; this is sound because the step runs inside trigger(), before
    // run() and look() return.
    auto look = [this](const char* action) {
        Seen seen;
        run(action, {[&seen](QWidget* d) {
                seen.title = d->windowTitle();
                if (auto* options = qobject_cast<TFOptions*>(d)) {
                    // Index 1 is the options dialog's second tab, expected to be "Printing
                    // Settings" in English.
                    seen.tab = options->tabs()->tabText(1);
                    seen.ok = options->okButton()->text();
                    options->helpButton()->click();
                } else if (auto* settings = qobject_cast<TFTemplateSettings*>(d)) {
                    seen.ok = settings->okButton()->text();
                    settings->helpButton()->click();
                }
                // The help window is looked up as a child of the dialog, after its help button has
                // been clicked.
                if (auto* help = d->findChild<THelpWindow*>())
                    seen.help = help->title();
                // Closing the dialog ends its modal loop; without this, trigger() would not
                // return.
                d->close();
            }});
        return seen;
    };
    const Seen options = look("MenuOptions");
    const Seen settings = look("MenuPatternSettings");
    EXPECT_EQ(options.title, QStringLiteral("Options"));
    EXPECT_EQ(options.tab, QStringLiteral("Printing Settings"));
    EXPECT_EQ(options.help, QStringLiteral("Options"));
    EXPECT_EQ(settings.title, QStringLiteral("Design Settings"));
    EXPECT_EQ(settings.help, QStringLiteral("Pattern settings"));

    ASSERT_TRUE(w->MenuLanguageClick(QStringLiteral("deutsch.lang")));
    const Seen optionsDe = look("MenuOptions");
    const Seen settingsDe = look("MenuPatternSettings");
    EXPECT_EQ(optionsDe.title, QStringLiteral("Optionen"));
    EXPECT_EQ(optionsDe.tab, QStringLiteral("Druckeinstellungen"));
    EXPECT_EQ(optionsDe.help, QStringLiteral("Optionen"));
    EXPECT_EQ(settingsDe.title, QStringLiteral("Mustereinstellungen"));
    EXPECT_EQ(settingsDe.help, QStringLiteral("Mustereinstellungen"));

    // Switching back to English must give the first run's texts again, including the OK buttons,
    // which are never compared with a literal.
    ASSERT_TRUE(w->MenuLanguageClick(QStringLiteral("english.lang")));
    const Seen optionsEn = look("MenuOptions");
    const Seen settingsEn = look("MenuPatternSettings");
    EXPECT_EQ(optionsEn.title, options.title);
    EXPECT_EQ(optionsEn.tab, options.tab);
    EXPECT_EQ(optionsEn.ok, options.ok);
    EXPECT_EQ(settingsEn.title, settings.title);
    EXPECT_EQ(settingsEn.ok, settings.ok);
}

} // namespace
