// The design-settings dialog driven as a user does: the fields show the design, the background
// panel takes the chosen colour, OK applies the changes through the history (undo gives the
// design back) and Cancel changes nothing.
#include "convert/ui/TFTemplateSettings.h"
#include "app/ModalScript.h"
#include "editing/TActions.h"
#include "support/SmallDesign.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// The fixture: a 6 x 4 design with its history. SetUp adds the palette "No blue", paints two red
// cells and one blue cell, recounts the colour usage and marks the file saved, so that any change
// the dialog makes shows up in fileSaved().
class TFTemplateSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The palette "Small" must exist, since the found value is dereferenced unchecked; it is
        // copied by value, so removing kBlue leaves "Small" itself whole.
        ColorTable other = *d.stitch.ColorPalettes.find(QStringLiteral("Small"));
        other.remove(kBlue);
        d.stitch.ColorPalettes.insert(QStringLiteral("No blue"), other);
        d.doc.updatePixel(0, 0, kRed, false);
        d.doc.updatePixel(1, 0, kRed, false);
        d.doc.updatePixel(2, 0, kBlue, false);
        // Recounted after the painting so the dialog sees two used colours, red and blue; the
        // colour-count field expects 2.
        d.doc.CalcColorUsage();
        d.stitch.Title = QStringLiteral("Roses");
        d.stitch.comment = {QStringLiteral("one"), QStringLiteral("two")};
        // Saved at the start, so OK can be seen clearing the flag and Cancel leaving it set.
        d.stitch.setFileSaved(true);
    }

    SmallDesign d{6, 4};
    // Declared after d, so it is built over a document that already exists.
    TActions history{d.doc};
};

TEST_F(TFTemplateSettingsTest, TheFieldsShowTheDesign)
{
    TFTemplateSettings dialog(d.doc);
    dialog.setValues(DesignSettingsValues::from(d.doc));
    dialog.applyProductMode();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Design Settings"));
    EXPECT_EQ(dialog.paletteBox()->currentText(), QStringLiteral("Small"));
    // "Small" and the "No blue" palette that SetUp added.
    EXPECT_EQ(dialog.paletteBox()->count(), 2);
    EXPECT_EQ(dialog.symbolsBox()->currentText(), QStringLiteral("Shapes"));
    EXPECT_EQ(dialog.titleEdit()->text(), QStringLiteral("Roses"));
    EXPECT_EQ(dialog.commentEdit()->toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(dialog.lenField()->value(), 10);
    EXPECT_FALSE(dialog.threadGroup()->isVisible());
    EXPECT_TRUE(dialog.colorsCountField()->isEnabled());
    EXPECT_EQ(dialog.colorsCountField()->value(), 2);
    EXPECT_EQ(dialog.colorsCountField()->minimum(), 1);
    // With two used colours the count ranges from 1 to 2, so the count can only be lowered.
    EXPECT_EQ(dialog.colorsCountField()->maximum(), 2);
    EXPECT_EQ(dialog.widthField()->value(), 6);
    EXPECT_EQ(dialog.heightField()->value(), 4);
    EXPECT_EQ(dialog.widthField()->maximum(), 32767);
    // The background panel shows the background colour.
    const QImage panel = dialog.backgroundPanel()->grab().toImage();
    EXPECT_EQ(QColor(panel.pixel(panel.rect().center())), QColor(Qt::white));

    // One used colour: the count cannot be changed.
    d.doc.updatePixel(2, 0, d.stitch.BackGroundColor, false);
    dialog.setValues(DesignSettingsValues::from(d.doc));
    EXPECT_FALSE(dialog.colorsCountField()->isEnabled());
    EXPECT_EQ(dialog.colorsCountField()->value(), 1);
}

TEST_F(TFTemplateSettingsTest, OkAppliesTheChangesAndUndoGivesTheDesignBack)
{
    // Kept to compare with the design after everything is undone.
    const QJsonObject before = snapshot(d.doc);
    const ColorKey chosen = makeColorKey(250, 240, 200);
    apptest::ModalScript script({[&](QWidget* w) {
        auto* dialog = qobject_cast<TFTemplateSettings*>(w);
        ASSERT_NE(dialog, nullptr);
        // The chooser stands in for the colour dialog. It gets the current background, white, and
        // its answer becomes the new background. An empty optional means the choice was cancelled.
        dialog->setColorChooser([&](const QColor& current) -> std::optional<QColor> {
            EXPECT_EQ(current, QColor(Qt::white));
            return keyToQColor(chosen);
        });
        dialog->backgroundPanel()->click();
        dialog->titleEdit()->setText(QStringLiteral("Tulips"));
        dialog->paletteBox()->setCurrentText(QStringLiteral("No blue"));
        // Narrows the design from 6 to 2 columns.
        dialog->widthField()->setValue(2);
        dialog->okButton()->click();
    }});
    // Runs the dialog modally, and the script above answers it. The result is empty when the
    // dialog is cancelled.
    const std::optional<DesignSettingsResult> r = showTemplateSettings(nullptr, d.doc, history);
    EXPECT_TRUE(script.done());
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->changed);
    EXPECT_TRUE(r->titleChanged);
    // Three history entries for the four changes, because the title is not recorded in the
    // history.
    EXPECT_EQ(r->actions, 3);
    EXPECT_EQ(d.stitch.Title, QStringLiteral("Tulips"));
    EXPECT_EQ(d.stitch.BackGroundColor, keyToBackground(chosen));
    EXPECT_EQ(d.stitch.colorsname(), QStringLiteral("No blue"));
    EXPECT_EQ(d.doc.width(), 2);
    EXPECT_FALSE(d.stitch.fileSaved());
    EXPECT_EQ(d.doc.checkInvariant().toStdString(), "");

    // Takes back exactly the entries OK added.
    for (int i = 0; i < r->actions; ++i)
        history.Undo();
    QJsonObject undone = snapshot(d.doc);
    // Undo does not bring the title back, so it is copied over before the comparison.
    undone["title"] = before["title"]; // the title is not in the history
    EXPECT_EQ(undone, before);
}

TEST_F(TFTemplateSettingsTest, CancelChangesNothing)
{
    const QJsonObject before = snapshot(d.doc);
    apptest::ModalScript script({[](QWidget* w) {
        auto* dialog = qobject_cast<TFTemplateSettings*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->titleEdit()->setText(QStringLiteral("Tulips"));
        dialog->heightField()->setValue(9);
        dialog->cancelButton()->click();
    }});
    EXPECT_FALSE(showTemplateSettings(nullptr, d.doc, history).has_value());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(snapshot(d.doc), before);
    // Cancel adds no history entry.
    EXPECT_EQ(history.count(), 0);
    EXPECT_TRUE(d.stitch.fileSaved());
}

TEST_F(TFTemplateSettingsTest, AChooserCancelledKeepsThePanel)
{
    TFTemplateSettings dialog(d.doc);
    dialog.setValues(DesignSettingsValues::from(d.doc));
    // The chooser returns no colour, as a cancelled choice does; the background must stay white.
    dialog.setColorChooser([](const QColor&) { return std::optional<QColor>(); });
    dialog.backgroundPanel()->click();
    EXPECT_EQ(dialog.values().background, kWhite);
}

} // namespace
