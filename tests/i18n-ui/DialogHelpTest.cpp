// Every dialog's "Help" button opens the page of that dialog from the shipped English help,
// beside the dialog and without a message instead; a context without a page still opens a
// window that says so.
#include "support/ShippedSession.h"

#include "convert/ui/TFTemplateSettings.h"
#include "convert/ui/TFWizzard.h"
#include "core/ui/TFNewImage.h"
#include "core/ui/TFOptions.h"
#include "editing/ui/TFText.h"
#include "i18n/ui/THelpWindow.h"
#include "library/ui/TFLibrary.h"
#include "library/ui/TFLibraryAdd.h"
#include "palettes/ui/TFCMYK.h"
#include "palettes/ui/TFChangeCharacter.h"
#include "palettes/ui/TFCharacters.h"
#include "palettes/ui/TFPaletteEditor.h"
#include "print/ui/TFPrintOptions.h"
#include "update/UpdateChecker.h"
#include "update/ui/TFUpdate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each test gets a fresh shipped session and an update checker built from its stitch and settings.
class DialogHelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = testsupport::startShippedSession();
        // Kept as a member so it outlives the TFUpdate dialog built on it.
        checker = std::make_unique<UpdateChecker>(session->stitch(), session->settings());
    }

    // The dialog's one button captioned "Help".
    static QAbstractButton* helpButton(QWidget* dialog)
    {
        // '&' mnemonic markers are removed before comparing, so "&Help" matches. A second match is
        // reported as a failure, and the last match found is returned.
        QAbstractButton* found = nullptr;
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
            if (QString(b->text()).remove(QLatin1Char('&')) != QStringLiteral("Help"))
                continue;
            EXPECT_EQ(found, nullptr) << "two Help buttons";
            found = b;
        }
        return found;
    }

    // True while any visible top-level window is a QMessageBox, the thing a Help click must not
    // show instead of a page.
    static bool messageBoxShown()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) && w->isVisible())
                return true;
        return false;
    }

    std::unique_ptr<Session> session;
    std::unique_ptr<UpdateChecker> checker;
};

TEST_F(DialogHelpTest, HelpOpensThePageOfEachDialog)
{
    TStitch& st = session->stitch();
    PatternDocument& doc = session->document();
    using Make = std::function<std::unique_ptr<QWidget>()>;
    // Each row builds one dialog and gives the help context and page title its Help button must
    // open.
    const struct
    {
        const char* dialog;
        Make make;
        int context;
        const char* title;
    } rows[] = {
        {"Insert text", [&] { return std::make_unique<TFText>(st); }, 1400, "Insert text"},
        {"Characters editor", [&] { return std::make_unique<TFCharacters>(st); }, 3100, "Characters editor"},
        {"CMYK table", [&] { return std::make_unique<TFCMYK>(st); }, 3150, "CMYK colors"},
        {"Print options", [&] { return std::make_unique<TFPrintOptions>(st); }, 3200, "Printing"},
        {"New image", [&] { return std::make_unique<TFNewImage>(st); }, 3300, "New Image"},
        {"Design settings", [&] { return std::make_unique<TFTemplateSettings>(doc); }, 3400,
         "Pattern settings"},
        {"Change character", [&] { return std::make_unique<TFChangeCharacter>(doc); }, 3600,
         "Change character"},
        {"Options", [&] { return std::make_unique<TFOptions>(st); }, 3700, "Options"},
        {"Library", [&] { return std::make_unique<TFLibrary>(st); }, 3800, "Library"},
        {"Add to library", [&] { return std::make_unique<TFLibraryAdd>(doc); }, 3900, "Library"},
        {"Palette editor", [&] { return std::make_unique<TFPaletteEditor>(st); }, 4200, "Palette Editor"},
        {"Wizard", [&] { return std::make_unique<TFWizzard>(st); }, 5100,
         "Step 1: choose the part of the picture"},
        {"Update", [&] { return std::make_unique<TFUpdate>(st, *checker); }, 295, "Check for updates"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.dialog);
        // A fresh dialog for each row, destroyed at the end of the iteration along with any child
        // help window.
        const std::unique_ptr<QWidget> dialog = r.make();
        QAbstractButton* help = helpButton(dialog.get());
        ASSERT_NE(help, nullptr);
        help->click();
        EXPECT_FALSE(messageBoxShown());
        // The help window must be a child of the dialog, and there must be exactly one.
        const auto windows = dialog->findChildren<THelpWindow*>();
        ASSERT_EQ(windows.size(), 1);
        THelpWindow* page = windows.first();
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->context(), r.context);
        EXPECT_EQ(page->title(), QString::fromLatin1(r.title));
        EXPECT_FALSE(page->text().isEmpty());
        // A second click shows the same window again rather than a new one.
        help->click();
        EXPECT_EQ(dialog->findChildren<THelpWindow*>().size(), 1);
    }
}

TEST_F(DialogHelpTest, AContextWithoutAPageSaysSo)
{
    QWidget parent;
    // Context 1 has no page, yet a visible window is still returned.
    THelpWindow* page = showHelpContext(&parent, session->stitch(), 1);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->context(), 1);
    EXPECT_EQ(page->text(), QStringLiteral("There is no help for this topic yet."));
}

} // namespace
