// The options dialog driven as a user does: the fields show the settings, typed values and
// "Default" reach the values OK hands back, Cancel changes nothing, and the product mode's
// groups.
#include "core/ui/TFOptions.h"
#include "app/ModalScript.h"
#include "core/OptionsValues.h"
#include "core/Product.h"
#include "core/TStitch.h"
#include "support/SmallDesign.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;

class TFOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copies the "Small" palette under a second name so the palette box holds two entries, as
        // checked at 69, and index 1 can pick "Second" at 96; this relies on SmallDesign already
        // having a "Small" palette, since the find result is dereferenced unchecked.
        ColorTable second = *d.stitch.ColorPalettes.find(QStringLiteral("Small"));
        d.stitch.ColorPalettes.insert(QStringLiteral("Second"), second);
        d.stitch.defaultPalette = QStringLiteral("Small");
        d.stitch.defaultCharacters = QStringLiteral("Shapes");
        d.stitch.libraryPath = QStringLiteral("/home/someone/a/rather/long/path/to/the/motif/library/");
        d.stitch.SubTitle = Product::kDefaultSubtitle;
        d.stitch.BookInfo = QStringLiteral("<p>By <b>Anna</b></p>");
        d.stitch.checkForUpdates = true;
        // Each number is set one above its minimum, so a field showing that value proves it was
        // filled from the settings rather than left at its lower end.
        for (const OptionNumberDef& def : optionNumbers())
            def.field(d.stitch) = def.minimum + 1;
        dialog = std::make_unique<TFOptions>(d.stitch);
        // The dialog is filled from a snapshot of the settings, so edits in the fields touch
        // d.stitch only through values() or OK.
        dialog->setValues(OptionsValues::from(d.stitch));
        dialog->applyProductMode();
        dialog->show();
        // Asserting here stops the test if the window never appears; the visibility checks at 90
        // only mean something on a shown window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Types a number into a field as the user does: select all, type, leave the field.
    void type(QSpinBox* field, int value)
    {
        // Select-all makes the typed digits replace the preset value instead of joining it, and
        // interpretText commits the text at once rather than waiting for focus to leave.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::number(value));
        field->interpretText();
    }

    // Declared before dialog so the dialog, which is built on d.stitch, is destroyed first.
    SmallDesign d;
    std::unique_ptr<TFOptions> dialog;
};

TEST_F(TFOptionsTest, TheFieldsShowTheSettings)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Options"));
    ASSERT_EQ(dialog->tabs()->count(), 2);
    EXPECT_EQ(dialog->tabs()->tabText(0), QStringLiteral("General Settings"));
    EXPECT_EQ(dialog->tabs()->tabText(1), QStringLiteral("Printing Settings"));
    EXPECT_EQ(dialog->paletteBox()->count(), 2);
    EXPECT_EQ(dialog->paletteBox()->currentText(), QStringLiteral("Small"));
    EXPECT_EQ(dialog->symbolsBox()->currentText(), QStringLiteral("Shapes"));
    EXPECT_EQ(dialog->pathEdit()->text(), d.stitch.libraryPath);
    // The label shows the path shortened to its width.
    const QString shown = dialog->pathLabel()->text();
    // The qMax allows for a label laid out narrower than 50 pixels.
    EXPECT_LE(dialog->pathLabel()->fontMetrics().horizontalAdvance(shown),
              qMax(50, dialog->pathLabel()->width()));
    EXPECT_EQ(dialog->subTitleEdit()->text(), Product::kDefaultSubtitle);
    // The stored info is HTML; the edit shows it with the tags gone.
    EXPECT_EQ(dialog->bookInfoEdit()->toPlainText(), QStringLiteral("By Anna"));
    EXPECT_TRUE(dialog->updatesCheck()->isChecked());
    for (const OptionNumberDef& def : optionNumbers()) {
        QSpinBox* field = dialog->numberField(def.id);
        ASSERT_NE(field, nullptr) << def.control;
        EXPECT_EQ(field->objectName(), QString::fromLatin1(def.control));
        EXPECT_EQ(field->minimum(), def.minimum) << def.control;
        EXPECT_EQ(field->maximum(), def.maximum) << def.control;
        EXPECT_EQ(field->value(), def.minimum + 1) << def.control;
    }
    // The pixel-art product: bags shown, the stitch behaviour hidden.
    dialog->tabs()->setCurrentIndex(1);
    // Only widgets on the current tab count as visible, hence the switch to the printing tab just
    // above.
    EXPECT_TRUE(dialog->bagGroup()->isVisible());
    EXPECT_FALSE(dialog->stitchGroup()->isVisible());
}

TEST_F(TFOptionsTest, TypedValuesReachTheValues)
{
    dialog->paletteBox()->setCurrentIndex(1);
    dialog->titleEdit()->setText(QStringLiteral("Rose"));
    dialog->updatesCheck()->click();
    // The printing tab is made current so its number fields can take focus and keys.
    dialog->tabs()->setCurrentIndex(1);
    type(dialog->numberField(OptionNumber::ThickLines), 70);
    // A negative value is accepted here, showing this field's range reaches below zero.
    type(dialog->numberField(OptionNumber::PrintPosTop), -20);
    type(dialog->numberField(OptionNumber::LabelWidth), 2999);
    // Beyond the range the field stops at its end; letters are not taken.
    type(dialog->numberField(OptionNumber::SymbolSize), 900);
    QSpinBox* bags = dialog->numberField(OptionNumber::BagSize);
    bags->setFocus();
    bags->selectAll();
    // The spin box refuses the letter, so "4", "x", "2" leaves 42, as checked at 119.
    QTest::keyClicks(bags, QStringLiteral("4x2"));
    bags->interpretText();

    const OptionsValues v = dialog->values();
    EXPECT_EQ(v.palette, QStringLiteral("Second"));
    EXPECT_EQ(v.defaultTitle, QStringLiteral("Rose"));
    EXPECT_FALSE(v.checkForUpdates);
    EXPECT_EQ(v.number(OptionNumber::ThickLines), 70);
    EXPECT_EQ(v.number(OptionNumber::PrintPosTop), -20);
    EXPECT_EQ(v.number(OptionNumber::LabelWidth), 2999);
    EXPECT_LE(v.number(OptionNumber::SymbolSize), 300);
    EXPECT_EQ(v.number(OptionNumber::BagSize), 42);
    // The book information was not edited: it stays as stored.
    EXPECT_EQ(v.bookInfo, d.stitch.BookInfo);
}

TEST_F(TFOptionsTest, EditedBookInfoIsHtml)
{
    QTextEdit* memo = dialog->bookInfoEdit();
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    // Text typed at the end carries on in the bold run, so the HTML at 135 still holds a
    // font-weight.
    QTest::keyClicks(memo, QStringLiteral(" and Ben"));
    const QString html = dialog->values().bookInfo;
    EXPECT_TRUE(Qt::mightBeRichText(html));
    QTextDocument read;
    read.setHtml(html);
    EXPECT_EQ(read.toPlainText(), QStringLiteral("By Anna and Ben"));
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight"))) << html.toStdString(); // still bold

    // An emptied memo must give an empty string, not an empty HTML page.
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    EXPECT_EQ(dialog->values().bookInfo, QString());
}

TEST_F(TFOptionsTest, DefaultThenCancelChangesNothing)
{
    // The fixture's dialog is dropped so showOptionsDialog opens its own modal one, which the
    // script then drives.
    dialog.reset();
    const OptionsValues before = OptionsValues::from(d.stitch);
    bool defaulted = false;
    apptest::ModalScript script({[&](QWidget* w) {
        auto* options = qobject_cast<TFOptions*>(w);
        ASSERT_NE(options, nullptr);
        options->defaultButton()->click();
        // The Default result is recorded in a flag and checked at 157, after the modal call has
        // returned.
        defaulted = options->numberField(OptionNumber::BagSize)->value() == 200
            && options->numberField(OptionNumber::BorderLeft)->value() == 10;
        options->cancelButton()->click();
    }});
    // False is the Cancel result; 158 then shows that the settings equal the earlier snapshot.
    EXPECT_FALSE(showOptionsDialog(nullptr, d.stitch));
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(defaulted);
    EXPECT_EQ(OptionsValues::from(d.stitch), before);
}

TEST_F(TFOptionsTest, OkPutsTheFieldsIntoTheSettings)
{
    dialog.reset();
    // With Title empty, OK also fills Title from the new default title and reports it through
    // titled.
    d.stitch.Title.clear();
    apptest::ModalScript script({[&](QWidget* w) {
        auto* options = qobject_cast<TFOptions*>(w);
        ASSERT_NE(options, nullptr);
        options->titleEdit()->setText(QStringLiteral("Rose"));
        // setValue skips typing, as only the copy into LegendDistance is under test.
        options->numberField(OptionNumber::LegendDistance)->setValue(12);
        options->okButton()->click();
    }});
    bool titled = false;
    EXPECT_TRUE(showOptionsDialog(nullptr, d.stitch, &titled));
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(titled);
    EXPECT_EQ(d.stitch.DefaultTitle, QStringLiteral("Rose"));
    EXPECT_EQ(d.stitch.Title, QStringLiteral("Rose"));
    EXPECT_EQ(d.stitch.LegendDistance, 12);
}

} // namespace
