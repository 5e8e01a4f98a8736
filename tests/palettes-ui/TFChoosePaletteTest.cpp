// The palette list dialog driven as a user drives it: the rows and captions, the row of the
// design's palette, the fields of save mode, the file-name rule when the field is left, and
// the messages and result of OK.
#include "palettes/ui/TFChoosePalette.h"
#include "core/TStitch.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The dialog with its message boxes recorded instead of shown; questions get `answer`.
class RecordingChoosePalette : public TFChoosePalette
{
public:
    using TFChoosePalette::TFChoosePalette;

    // One message box that the dialog asked to show.
    struct Shown
    {
        QMessageBox::Icon icon;
        QString text;
        QMessageBox::StandardButtons buttons;
    };
    QList<Shown> shown;
    // Ok is the default answer, so a question is accepted unless a test sets Cancel.
    QMessageBox::StandardButton answer = QMessageBox::Ok;

    QStringList texts() const
    {
        QStringList t;
        for (const Shown& s : shown)
            t << s.text;
        return t;
    }

protected:
    // Replaces the real message box, so the tests run without blocking and can check the texts,
    // icons and buttons.
    QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons) override
    {
        shown.append({icon, text, buttons});
        // Only a box that offers Cancel is a question and gets `answer`; plain messages always
        // return Ok. For example, the Ok|Cancel box for an existing file returns `answer`.
        return buttons.testFlag(QMessageBox::Cancel) ? answer : QMessageBox::Ok;
    }
};

// These English texts also serve as the keys of the Language table, as the translation test shows.
const QString kExists = QStringLiteral("File already exists. Override it?");
const QString kSameVersion = QStringLiteral("Palette with same version already exists. Can not save.");
const QString kInvalid = QStringLiteral("Invalid file name.");

class TFChoosePaletteTest : public ::testing::Test
{
protected:
    // SetUp writes three palette files: sample.ctb lists as Sample 1.0 with one colour, other.ctb
    // lists as Other 2.0 with no colours, and plain.ctb lists as Plain with no version.
    void SetUp() override
    {
        // The folder is shared by every test in the fixture but recreated in each SetUp, so the
        // files always start the same.
        const QString folder = testsupport::tempRoot() + QStringLiteral("/choosepalette/");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        write(folder + QStringLiteral("sample.ctb"),
              ";$NSample\r\n;$V1.0\r\n\"Black\", 310, 0, 0, 0, 12\r\n");
        write(folder + QStringLiteral("other.ctb"), ";$NOther\r\n;$V2.0\r\n");
        write(folder + QStringLiteral("plain.ctb"), ";$NPlain\r\n\r\nB5200, 255, 255, 255, 3\r\n");
        // Each test's dialog reads this folder when it is built or prepared.
        m_stitch.PalettesPath = folder;
    }

    // The save mode as the palette editor opens it for the palette "Sample" 1.0 of sample.ctb.
    template <typename Dialog>
    static void showSaveModeForSample(Dialog& dlg)
    {
        // The fields must be set before prepare(vmAllowChange), which copies them into the edit
        // boxes.
        dlg.paletteFilename = QStringLiteral("sample.ctb");
        dlg.palettename = QStringLiteral("Sample");
        dlg.paletteVersion = QStringLiteral("1.0");
        dlg.prepare(vmAllowChange);
        dlg.show();
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // The ASSERT returns only from this helper; the QFile destructor closes the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Select all and Delete clear the field first, so an empty text leaves the field truly empty,
    // as the empty file-name case needs.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Each row becomes its three columns joined by '|'; an empty version leaves a trailing bar, as
    // in "plain.ctb|Plain|".
    static QStringList rowTexts(const QTreeWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = list->topLevelItem(i);
            out << it->text(0) + QLatin1Char('|') + it->text(1) + QLatin1Char('|') + it->text(2);
        }
        return out;
    }

    TStitch m_stitch;
};

TEST_F(TFChoosePaletteTest, ShowsCaptionsColumnsAndOneRowPerFile)
{
    RecordingChoosePalette dlg(m_stitch);
    dlg.prepare(vmView);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Palette list"));
    EXPECT_EQ(dlg.findChild<QGroupBox*>()->title(), QStringLiteral(" Choose palette "));
    QTreeWidget* list = dlg.listView();
    const QTreeWidgetItem* header = list->headerItem();
    EXPECT_EQ(QStringList({header->text(0), header->text(1), header->text(2)}),
              QStringList({"Filename", "Palette", "Version"}));
    EXPECT_EQ(list->columnWidth(0), 200);
    EXPECT_EQ(list->columnWidth(1), 100);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    // The rows come in file-name order, not in the order SetUp wrote the files.
    EXPECT_EQ(rowTexts(list),
              QStringList({"other.ctb|Other|2.0", "plain.ctb|Plain|", "sample.ctb|Sample|1.0"}));
    // In view mode the file, name and version panel is hidden.
    EXPECT_FALSE(dlg.editPanel()->isVisible());
    EXPECT_EQ(dlg.okButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dlg.okButton()->isDefault());
    EXPECT_EQ(dlg.cancelButton()->text(), QStringLiteral("Cancel"));
    QStringList labels;
    for (const QLabel* l : dlg.editPanel()->findChildren<QLabel*>())
        labels << l->text();
    EXPECT_EQ(labels, QStringList({"Filename :", "Palette :", "Version :"}));
}

TEST_F(TFChoosePaletteTest, SelectsTheRowOfTheDesignsPalette)
{
    // Palettes are named "Name vVersion"; a null file means that no row should be selected.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Sample v1.0", "sample.ctb"},
        {"Other v2.0", "other.ctb"},
        // A palette without a version is catalogued under its bare name.
        {"Plain", "plain.ctb"},
        {"Missing v1", nullptr},
    };
    // One dialog is prepared again for each case, so "Missing v1" also shows that prepare drops
    // the earlier selection.
    RecordingChoosePalette dlg(m_stitch);
    for (const auto& [palette, file] : cases) {
        m_stitch.fcolorsName = QString::fromUtf8(palette);
        dlg.prepare(vmView);
        const auto row = dlg.selectedRow();
        ASSERT_EQ(row.has_value(), file != nullptr) << palette;
        if (file) {
            EXPECT_EQ(row->fileName, QString::fromUtf8(file)) << palette;
        }
    }
}

// View mode: the user clicks a row and OK; the dialog returns that row. The save checks do not
// run on the hidden fields, even when they hold a duplicate from an earlier save.
TEST_F(TFChoosePaletteTest, ViewModeReturnsTheClickedRow)
{
    RecordingChoosePalette dlg(m_stitch);
    dlg.paletteFilename = QStringLiteral("copy.ctb");
    dlg.palettename = QStringLiteral("Sample");
    dlg.paletteVersion = QStringLiteral("1.0");
    // Save mode first fills the hidden fields with a duplicate of Sample 1.0 in copy.ctb, which
    // would draw kSameVersion if the save checks ran.
    dlg.prepare(vmAllowChange);
    m_stitch.fcolorsName = QStringLiteral("Sample v1.0");
    dlg.prepare(vmView);
    dlg.show();
    QTreeWidget* list = dlg.listView();
    // Row 1 in file-name order is plain.ctb.
    const QRect r = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // No message box at all: view mode skips the save checks.
    EXPECT_TRUE(dlg.shown.isEmpty());
    ASSERT_TRUE(dlg.selectedRow().has_value());
    EXPECT_EQ(*dlg.selectedRow(), (PaletteFileRow{"plain.ctb", "Plain", "", false}));
    // The hidden fields kept their contents.
    EXPECT_EQ(dlg.enteredFilename(), QStringLiteral("copy.ctb"));
}

TEST_F(TFChoosePaletteTest, SaveModeShowsTheCallersValues)
{
    RecordingChoosePalette dlg(m_stitch);
    showSaveModeForSample(dlg);
    EXPECT_TRUE(dlg.editPanel()->isVisible());
    EXPECT_EQ(dlg.filenameEdit()->text(), QStringLiteral("sample.ctb"));
    EXPECT_EQ(dlg.nameEdit()->text(), QStringLiteral("Sample"));
    EXPECT_EQ(dlg.versionEdit()->text(), QStringLiteral("1.0"));
}

// One row of the save table: the typed fields, the answer to the question, the messages expected
// in order, whether OK closes the dialog, and the file name after the extension rule.
struct SaveCase
{
    const char* fileName;
    const char* name;
    const char* version;
    QMessageBox::StandardButton answer; // to the file-exists question
    QStringList messages;
    bool accepted;
    const char* fileAfter; // the file-name field afterwards
};

TEST_F(TFChoosePaletteTest, OkInSaveModeAsksRefusesOrAccepts)
{
    const auto ok = QMessageBox::Ok, cancel = QMessageBox::Cancel;
    // The extension rule replaces ".txt" and appends ".ctb" to a bare name. "copy" is a new file,
    // but Sample 1.0 already exists in sample.ctb. other.ctb exists, so the question comes first,
    // and Cancel there stops before the version check. Plain with an empty version collides with
    // plain.ctb. An empty name becomes ".ctb" and "../escape" keeps its path, and both are refused
    // as invalid.
    const std::vector<SaveCase> cases = {
        {"fresh.txt", "Fresh", "1", ok, {}, true, "fresh.ctb"},
        {"fresh", "Sample", "1.1", ok, {}, true, "fresh.ctb"},
        // Saving again into its own file under its own name and version.
        {"sample.ctb", "Sample", "1.0", ok, {kExists}, true, "sample.ctb"},
        {"sample.ctb", "Sample", "1.0", cancel, {kExists}, false, "sample.ctb"},
        {"copy", "Sample", "1.0", ok, {kSameVersion}, false, "copy.ctb"},
        {"other.ctb", "Sample", "1.0", ok, {kExists, kSameVersion}, false, "other.ctb"},
        {"other.ctb", "Sample", "1.0", cancel, {kExists}, false, "other.ctb"},
        {"new.ctb", "Plain", "", ok, {kSameVersion}, false, "new.ctb"},
        {"", "Fresh", "1", ok, {kInvalid}, false, ".ctb"},
        {"../escape", "Fresh", "1", ok, {kInvalid}, false, "../escape.ctb"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " " << c.name << " " << c.version);
        // A fresh dialog per case starts with an empty record and no result.
        RecordingChoosePalette dlg(m_stitch);
        dlg.answer = c.answer;
        // Prepared without caller values, so the fields hold only what type() enters.
        dlg.prepare(vmAllowChange);
        dlg.show();
        type(dlg.filenameEdit(), QString::fromUtf8(c.fileName));
        type(dlg.nameEdit(), QString::fromUtf8(c.name));
        type(dlg.versionEdit(), QString::fromUtf8(c.version));
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        EXPECT_EQ(dlg.texts(), c.messages);
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
        // An accepted OK closes the dialog, while a refusal leaves it open for another try.
        EXPECT_EQ(dlg.isVisible(), !c.accepted);
        EXPECT_EQ(dlg.enteredFilename(), QString::fromUtf8(c.fileAfter));
        EXPECT_EQ(dlg.enteredName(), QString::fromUtf8(c.name));
        EXPECT_EQ(dlg.enteredVersion(), QString::fromUtf8(c.version));
        // The file-exists box is a warning offering Ok and Cancel, which is what makes showMessage
        // return `answer`.
        if (!dlg.shown.isEmpty() && dlg.shown.first().text == kExists) {
            EXPECT_EQ(dlg.shown.first().icon, QMessageBox::Warning);
            EXPECT_EQ(dlg.shown.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
        }
    }
}

// Cancel after the question keeps the dialog open; a second OK asks again and can then save.
TEST_F(TFChoosePaletteTest, TheDialogStaysUsableAfterARefusal)
{
    RecordingChoosePalette dlg(m_stitch);
    showSaveModeForSample(dlg);
    dlg.answer = QMessageBox::Cancel;
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    dlg.answer = QMessageBox::Ok;
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    // The second OK asks the question again rather than remembering the first answer.
    EXPECT_EQ(dlg.texts(), QStringList({kExists, kExists}));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(TFChoosePaletteTest, LeavingTheFileNameFieldAppliesTheExtension)
{
    RecordingChoosePalette dlg(m_stitch);
    dlg.prepare(vmAllowChange);
    dlg.show();
    // The window must be active for Tab to move the focus, and leaving the field is what applies
    // the extension rule.
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    type(dlg.filenameEdit(), QStringLiteral("green.txt"));
    // While the field has focus the text is left as typed; the rule is applied on leaving, not on
    // each key.
    ASSERT_TRUE(dlg.filenameEdit()->hasFocus());
    EXPECT_EQ(dlg.filenameEdit()->text(), QStringLiteral("green.txt"));
    QTest::keyClick(dlg.filenameEdit(), Qt::Key_Tab);
    EXPECT_FALSE(dlg.filenameEdit()->hasFocus());
    EXPECT_EQ(dlg.filenameEdit()->text(), QStringLiteral("green.ctb"));

    // Return in the field saves with the rule applied too.
    type(dlg.filenameEdit(), QStringLiteral("blue.pal"));
    type(dlg.nameEdit(), QStringLiteral("Blue"));
    type(dlg.versionEdit(), QStringLiteral("1"));
    dlg.filenameEdit()->setFocus();
    // Return triggers the default OK button, and the rule still turns "blue.pal" into "blue.ctb"
    // before the checks.
    QTest::keyClick(dlg.filenameEdit(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.enteredFilename(), QStringLiteral("blue.ctb"));
}

TEST_F(TFChoosePaletteTest, MessagesAndCaptionsAreTranslated)
{
    // Translations are looked up by the English text.
    m_stitch.Language.insert(kSameVersion, QStringLiteral("Diese Version gibt es schon."));
    m_stitch.Language.insert(QStringLiteral("Palette list"), QStringLiteral("Paletten"));
    RecordingChoosePalette dlg(m_stitch);
    // The caption is translated when the dialog is built.
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Paletten"));
    EXPECT_EQ(dlg.MessagePaletteWithSameVersion, QStringLiteral("Diese Version gibt es schon."));
    // A text that has no translation stays in English.
    EXPECT_EQ(dlg.MessageFileAlreadyExists, kExists);
    dlg.prepare(vmAllowChange);
    dlg.show();
    type(dlg.filenameEdit(), QStringLiteral("copy.ctb"));
    type(dlg.nameEdit(), QStringLiteral("Other"));
    // copy.ctb is a new file, but Other 2.0 already exists in other.ctb, so only the translated
    // same-version message appears.
    type(dlg.versionEdit(), QStringLiteral("2.0"));
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.texts(), QStringList({QStringLiteral("Diese Version gibt es schon.")}));
}

TEST_F(TFChoosePaletteTest, AnEmptyFolderGivesAnEmptyList)
{
    // SetUp never creates this folder.
    m_stitch.PalettesPath = testsupport::tempRoot() + QStringLiteral("/no-palettes-here/");
    RecordingChoosePalette dlg(m_stitch);
    dlg.prepare(vmView);
    // A missing folder yields an empty list and no selected row.
    EXPECT_EQ(dlg.listView()->topLevelItemCount(), 0);
    EXPECT_FALSE(dlg.selectedRow().has_value());
}

} // namespace
