// The Rhodes editor dialog driven as a user does: OK on a definition without stitches shows why
// it cannot be kept and leaves the dialog editing; with a stitch drawn, OK adds it to the list;
// a catalogue that cannot be written on close keeps the dialog open once, with the reason.
#include "editing/ui/TFRhodesEditor.h"
#include "core/TStitch.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Clicks `button` and answers the message box it opens, if any; returns the box's text.
QString clickAndReadMessage(QPushButton* button)
{
    QString text;
    QTimer::singleShot(0, [&text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return text;
}

} // namespace

TEST(TFRhodesEditorTest, OkOnADefinitionWithoutStitchesShowsWhyAndKeepsEditing)
{
    TStitch st;
    TFRhodesEditor dialog(st);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* newButton = dialog.findChild<QPushButton*>(QStringLiteral("ButtonNew"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ButtonOK"));
    auto* surface = dialog.findChild<QWidget*>(QStringLiteral("Image"));
    ASSERT_TRUE(newButton && ok && surface);

    QTest::mouseClick(newButton, Qt::LeftButton);
    ASSERT_TRUE(dialog.editor().editing());
    const QString problem = dialog.editor().okProblem();
    ASSERT_FALSE(problem.isEmpty());
    EXPECT_EQ(clickAndReadMessage(ok), st.translate(problem));
    EXPECT_TRUE(dialog.editor().editing());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(st.RhodeCatalogue.empty());

    // Two presses on the grid draw a stitch; OK then keeps the definition without a message.
    RhodesEditor& e = dialog.editor();
    QTest::mouseClick(surface, Qt::LeftButton, {}, e.pixelOf(QPoint(4, 0)));
    QTest::mouseClick(surface, Qt::LeftButton, {}, e.pixelOf(QPoint(0, 4)));
    EXPECT_EQ(clickAndReadMessage(ok), QString());
    EXPECT_FALSE(dialog.editor().editing());
    ASSERT_EQ(st.RhodeCatalogue.size(), 1u);
    EXPECT_EQ(dialog.findChild<QTreeWidget*>(QStringLiteral("ListView1"))->topLevelItemCount(), 1);
}

TEST(TFRhodesEditorTest, AFailedWriteOnCloseShowsWhyAndKeepsTheEditorOpenOnce)
{
    TStitch st; // no Rhodes folder: the catalogue cannot be written (nor into the current folder)
    TFRhodesEditor dialog(st);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("ButtonClose"));
    ASSERT_TRUE(close);
    const QString message = clickAndReadMessage(close);
    EXPECT_TRUE(message.contains(QStringLiteral("rhodes.xml"))) << message.toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(QFile::exists(QStringLiteral("rhodes.xml")));

    // Closing again closes it; the reason is still there for the window to show.
    EXPECT_EQ(clickAndReadMessage(close), QString());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.saveError().isEmpty());
}
