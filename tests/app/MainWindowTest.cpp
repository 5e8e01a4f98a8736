// The main window driven as a user does: start-up, menus, the New command with its dialog,
// the unsaved-changes question and closing.
#include "app/MainWindow.h"
#include "ModalScript.h"
#include "app/ChartWidget.h"
#include "app/FileCommands.h"
#include "app/SelectionCommands.h"
#include "core/NewImageOptions.h"
#include "core/QuillError.h"
#include "core/SettingsStore.h"
#include "core/ui/TFNewImage.h"
#include "editing/TActions.h"
#include "files/DesignFile.h"
#include "support/TestSupport.h"
#include "view/ChartView.h"
#include "view/ui/TFRealPreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace apptest;

// The values a step types into the New dialog. Rows elsewhere give them by position: width,
// height, palette index, character-set index, knitting. The defaults ask for a 50 x 50
// cross-stitch design with the first palette and the first character set.
struct NewValues
{
    int width = 50, height = 50;
    // An index below zero picks the last entry, whatever the list's length. This lets a row ask
    // for "the last one" without knowing how many catalogues the data folder holds.
    int paletteIndex = 0;    // index into the dialog's list; -1 for the last
    int charactersIndex = 0; // likewise
    bool knitting = false;
};

// Returns a step for a ModalScript that treats the modal widget as the New dialog. It fails the
// test if the widget is not that dialog, fills every field from the values, and ends with OK. The
// lambda captures the values by copy, so a step built from a temporary such as fillNewImage({10,
// 10, 0, 0, false}) keeps them after the call returns.
ModalScript::Step fillNewImage(const NewValues& v)
{
    return [v](QWidget* w) {
        auto* d = qobject_cast<TFNewImage*>(w);
        ASSERT_NE(d, nullptr);
        d->widthEdit()->setValue(v.width);
        d->heightEdit()->setValue(v.height);
        // A negative index selects the box's last entry; with three entries, -1 gives index 2. Any
        // other index is passed through as it stands.
        auto pick = [](QComboBox* box, int i) { box->setCurrentIndex(i < 0 ? box->count() - 1 : i); };
        pick(d->paletteBox(), v.paletteIndex);
        pick(d->charactersBox(), v.charactersIndex);
        (v.knitting ? d->knittingButton() : d->crossButton())->setChecked(true);
        // OK is the step's last action, so every field is set before the New command reads the
        // dialog.
        d->okButton()->click();
    };
}

// Each test builds its own windows through makeWindow and owns them. The fixture only provides a
// settings file named after the current test. It removes that file first, so start-up sees no
// settings left over from an earlier run.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_settings = testsupport::currentTestPath(QStringLiteral(".ini"));
        QFile::remove(m_settings);
    }

    // Builds a window without showing it. dataDir lets a test point at a copied or empty data
    // folder. fileArgument is handed to the window as the file to open at start-up; an empty
    // string means none.
    std::unique_ptr<MainWindow> makeWindow(const QString& dataDir = testsupport::shippedDataDir(),
                                           const QString& fileArgument = {})
    {
        return std::make_unique<MainWindow>(Session::Options{m_settings, dataDir}, fileArgument);
    }

    QString m_settings;
};

// The caption expected for a design that has no file name yet. The double space is part of the
// expected text, so it must stay exactly as written.
const QString kNewCaption = QStringLiteral("KORVALD Quillmark  - New file.qvxp");

TEST_F(MainWindowTest, StartUpShowsTheDefaultDesignInCaptionAndStatusBar)
{
    auto w = makeWindow();
    w->show();
    TStitch& st = w->stitch();
    PatternDocument& doc = w->document();
    EXPECT_EQ(doc.width(), 50);
    EXPECT_EQ(doc.height(), 50);
    EXPECT_TRUE(st.fileSaved());
    EXPECT_EQ(w->windowTitle(), kNewCaption);
    // The view's image is one pixel wider and taller than the viewport. A 600 x 400 viewport, for
    // example, gives a 601 x 401 image.
    EXPECT_EQ(w->chartView()->cellSize(), QSize(8, 8));
    EXPECT_EQ(w->chartView()->image().size(), w->chart()->viewport()->size() + QSize(1, 1));

    // Both counts come from the loaded data, so the expected panel texts do not fix the size of
    // the shipped catalogues.
    const int symbols = int(st.chars.fcharacters.size());
    const int paletteColours = st.paletteSize(QStringLiteral("DMC"));
    ASSERT_GT(symbols, 0);
    ASSERT_GT(paletteColours, 0);
    EXPECT_EQ(w->statusPanel(1)->text(), QStringLiteral("Symbols: Quillmark Symbols"));
    EXPECT_EQ(w->statusPanel(2)->text(), QStringLiteral("Colors: DMC"));
    EXPECT_EQ(w->statusPanel(3)->text(), QStringLiteral("Colors used: 0 (%1)").arg(symbols));
    EXPECT_EQ(w->statusPanel(4)->text(), QStringLiteral("Available colours: %1").arg(paletteColours));

    // The panels follow the design: a drawn cell makes one colour used.
    doc.updatePixel(3, 4, st.drawcolor(), true);
    // Only the cell drawn through the document changed, so the status panel must follow document
    // changes without any further call.
    EXPECT_EQ(w->statusPanel(3)->text(), QStringLiteral("Colors used: 1 (%1)").arg(symbols));
    // The caption follows the file name and the title.
    st.Title = QStringLiteral("Rose");
    // The caption shows only the file part of the path, followed by the title.
    st.setFilename(QStringLiteral("/some/folder/rose.qvxp"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("KORVALD Quillmark  - rose.qvxp - Rose"));
}

TEST_F(MainWindowTest, FileArgumentAndStartUpFailures)
{
    // A one-byte file with a design extension. It exists, but it is expected not to open as a
    // design, which makes it the "damaged file" row.
    QFile existing(testsupport::tempRoot() + QStringLiteral("/design.qvxp"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("x");
    existing.close();
    // Each row gives a label, the start-up file argument, and whether the start-up messages must
    // name that file.
    const struct
    {
        const char* label;
        QString file;
        bool message;
    } rows[] = {
        {"no argument", QString(), false},
        {"missing file", testsupport::tempRoot() + QStringLiteral("/missing.qvxp"), false},
        {"damaged file", existing.fileName(), true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        // Removed for each row, so every window starts without settings.
        QFile::remove(m_settings);
        auto w = makeWindow(testsupport::shippedDataDir(), r.file);
        // In all three rows the window shows the default 50 x 50 design, marked saved. A file that
        // fails to open, or does not exist, leaves the default in place.
        EXPECT_EQ(w->document().width(), 50);
        EXPECT_TRUE(w->stitch().fileSaved());
        const QString all = w->startupMessages().join(QLatin1Char('\n'));
        // A file that cannot be opened is named in the error; a missing one is no error.
        EXPECT_EQ(!r.file.isEmpty() && all.contains(QDir::toNativeSeparators(r.file)), r.message)
            << all.toStdString();
    }

    // Without palettes and character sets the application cannot run.
    QDir empty(testsupport::tempRoot() + QStringLiteral("/empty-data"));
    // A data folder with no palettes and no character sets.
    ASSERT_TRUE(empty.mkpath(QStringLiteral(".")));
    QFile::remove(m_settings);
    // The constructor itself throws, so no window exists to clean up.
    EXPECT_THROW(makeWindow(empty.path()), QuillError);
}

// Every action reachable from the menu bar, submenus included.
QList<QAction*> menuActions(QMenuBar* bar)
{
    QList<QAction*> all, todo = bar->actions();
    while (!todo.isEmpty()) {
        QAction* a = todo.takeFirst();
        all << a;
        if (a->menu())
            todo << a->menu()->actions();
    }
    return all;
}

// The lines of a language file, without the byte-order mark and the line ends.
QStringList languageLines(const QString& name)
{
    // Read as UTF-8 from the shipped languages folder.
    QFile f(testsupport::shippedDataDir() + QStringLiteral("/languages/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    QString text = QString::fromUtf8(f.readAll());
    // The byte-order mark is dropped so the first line compares equal to a key.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Split on CRLF only. A line index in the English file then points at the same entry in every
    // translation.
    return text.split(QStringLiteral("\r\n"));
}

// Checks every command definition against its action, the menus, the language files and the
// shortcuts, then the menu bar and tool bar, and finally the product-mode adjustments.
TEST_F(MainWindowTest, EveryCommandIsReachableCaptionedAndKeyedOnce)
{
    auto w = makeWindow();
    w->show();
    const QStringList keys = languageLines(QStringLiteral("english.lang"));
    const QStringList deutsch = languageLines(QStringLiteral("deutsch.lang"));
    const QStringList francais = languageLines(QStringLiteral("francais.lang"));
    const QList<QAction*> inMenus = menuActions(w->menuBar());
    QHash<QString, QString> shortcutOwner;
    for (const CommandDef& d : commandDefs()) {
        SCOPED_TRACE(d.name);
        // Each definition must yield an action whose object name and id map back to that same
        // definition.
        QAction* a = w->command(d.id);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->objectName(), QString::fromLatin1(d.name));
        EXPECT_EQ(w->commands().idOf(a), int(d.id));
        // Every kind except Button must be reachable from the menus and captioned from a language
        // key.
        if (d.kind != CommandKind::Button) {
            // A menu or entry: in the menus, captioned in English with its key (a dialog's
            // " ..." is decoration), and that key translated in every language file.
            EXPECT_TRUE(inMenus.contains(a));
            QString key = QString::fromLatin1(d.text);
            // A definition text "Open ..." gives the key "Open". The action's text, after plain(),
            // loses its " ..." the same way before the two are compared.
            if (key.endsWith(QStringLiteral(" ...")))
                key.chop(4);
            EXPECT_EQ(plain(a->text()).remove(QStringLiteral(" ...")), key);
            // The key's line in english.lang. QStringList::value returns an empty string past the
            // end, so a translation file that is shorter than the English one fails here.
            const qsizetype line = keys.indexOf(key);
            ASSERT_GE(line, 0) << "not a key of english.lang";
            EXPECT_FALSE(deutsch.value(line).isEmpty());
            EXPECT_FALSE(francais.value(line).isEmpty());
        } else if (d.text) {
            // A tool-bar action's hint is a key of the language files too.
            EXPECT_TRUE(keys.contains(QString::fromLatin1(d.text)));
        }
        const QList<QKeySequence> shortcuts = a->shortcuts();
        // An action has shortcuts exactly when its definition has a non-empty shortcut text or a
        // standard key. The shortcut text is dereferenced, so it must never be null; an empty
        // string means none.
        EXPECT_EQ(shortcuts.isEmpty(), !*d.shortcut && !d.standardKey);
        if (*d.shortcut) {
            // A definition may list several sequences separated by ';'. Only the first is compared
            // with the action's first; "Ctrl+Z;Alt+Backspace", for example, must yield Ctrl+Z
            // first.
            EXPECT_EQ(shortcuts.first(),
                      QKeySequence(QString::fromLatin1(d.shortcut).section(QLatin1Char(';'), 0, 0)));
        }
    }
    // No key sequence belongs to two actions of the window (tool keys included).
    for (QAction* a : w->findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts()) {
            // Sequences are keyed by their text. Every QAction child of the window is walked,
            // including tool actions outside the command definitions, so a clash between any two
            // of them is reported with both names.
            const QString text = k.toString();
            EXPECT_FALSE(shortcutOwner.contains(text))
                << text.toStdString() << ": " << a->objectName().toStdString() << " and "
                << shortcutOwner.value(text).toStdString();
            shortcutOwner.insert(text, a->objectName());
        }

    QStringList bar;
    for (QAction* a : w->menuBar()->actions())
        bar << plain(a->text());
    // The menu bar's top-level order is fixed.
    EXPECT_EQ(bar, QStringList({"File", "Edit", "View", "Tools", "Help", "Languages"}));
    for (const char* language : {"Language_deutsch", "Language_english", "Language_francais"})
        EXPECT_TRUE(inMenus.contains(w->findChild<QAction*>(QString::fromLatin1(language)))) << language;

    // The tool bar repeats commands with the same actions, each with an icon.
    for (int c : toolBarCommands()) {
        // Negative entries in the tool-bar list name no command and are skipped.
        if (c < 0)
            continue;
        QAction* a = w->command(Command(c));
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_TRUE(w->mainToolBar()->actions().contains(a));
        EXPECT_FALSE(a->icon().isNull());
    }

    // What this product hides, and the home page without an address in the settings.
    for (Command c : {Command::OpenAs, Command::RealPreview, Command::RhodesEditor, Command::HomePage,
                      Command::ProductMode}) {
        // These must be both hidden and disabled, so no shortcut or menu path can run them.
        EXPECT_FALSE(w->command(c)->isVisible()) << commandDef(c).name;
        EXPECT_FALSE(w->command(c)->isEnabled()) << commandDef(c).name;
    }

    // The product-mode switch: hidden, checkable, and running the adjustment again changes
    // nothing.
    QAction* mode = w->command(Command::ProductMode);
    // Turning product mode off and on again, then repeating the adjustment and the translation,
    // must leave the same state as after start-up. That state is RealPreview hidden, New shown,
    // and the caption unchanged.
    EXPECT_TRUE(mode->isCheckable());
    mode->setChecked(false);
    mode->setChecked(true);
    w->applyProductMode();
    w->translateUi();
    EXPECT_FALSE(w->command(Command::RealPreview)->isVisible());
    EXPECT_TRUE(w->command(Command::New)->isVisible());
    EXPECT_EQ(w->windowTitle(), kNewCaption);
    TFNewImage* d = w->newImageDialog();
    // isVisibleTo checks visibility relative to the dialog, which works even though the dialog has
    // never been shown.
    EXPECT_FALSE(d->crossButton()->isVisibleTo(d));
    EXPECT_FALSE(d->knittingButton()->isVisibleTo(d));
    EXPECT_TRUE(d->widthEdit()->isVisibleTo(d));
}

// The commands whose enabled state follows the session's state.
using C = Command;
// Its order fixes the order of names in the strings that enabledOf and the test's with() build.
// Both sides list names in this order, so they can be compared as whole strings.
const Command kFollowing[] = {C::Save,
                              C::SaveAs,
                              C::ReopenMenu,
                              C::Print,
                              C::Undo,
                              C::Redo,
                              C::Cut,
                              C::Copy,
                              C::Paste,
                              C::Merge,
                              C::RotateRight,
                              C::RotateLeft,
                              C::MirrorHorz,
                              C::MirrorVert,
                              C::Wizzard,
                              C::ChangeCharacter,
                              C::PatternSettings,
                              C::GridSymbolsMenu,
                              C::ZoomIn,
                              C::ToolDraw};

// The enabled commands among kFollowing.
std::string enabledOf(MainWindow& w)
{
    // If only Save and Undo are enabled, for example, the result is "Save Undo".
    QStringList on;
    for (Command c : kFollowing)
        if (w.command(c)->isEnabled())
            on << QString::fromLatin1(commandDef(c).name);
    return on.join(QLatin1Char(' ')).toStdString();
}

TEST_F(MainWindowTest, CommandStatesFollowOpenEditSelectPasteUndoAndClose)
{
    // A saved design with one drawn cell to open.
    const QString file = testsupport::tempRoot() + QStringLiteral("/states.qvxp");
    {
        // A separate window writes the file. The inner scope destroys it before the window under
        // test is built.
        auto maker = makeWindow();
        maker->document().updatePixel(1, 1, maker->stitch().drawcolor(), true);
        saveDesignFile(maker->document(), file);
    }
    // Removed again so the tested window does not start from settings the first window may have
    // left.
    QFile::remove(m_settings);
    auto w = makeWindow();
    w->show();
    TStitch& st = w->stitch();
    // Always there while a design is open.
    const std::initializer_list<Command> open = {C::SaveAs,          C::Print,  C::PatternSettings,
                                                 C::GridSymbolsMenu, C::ZoomIn, C::ToolDraw};
    // Builds the expected string from the always-enabled commands plus more, filtered through
    // kFollowing. The order of the commands passed in therefore does not matter, and a repeated
    // one appears once.
    auto with = [&](std::initializer_list<Command> more) {
        QList<Command> all(open.begin(), open.end());
        all << QList<Command>(more.begin(), more.end());
        QStringList list;
        for (Command c : kFollowing)
            if (all.contains(c))
                list << QString::fromLatin1(commandDef(c).name);
        return list.join(QLatin1Char(' ')).toStdString();
    };

    // Start-up: nothing to save, undo, paste or merge; no recent file; the draw colour unused.
    EXPECT_EQ(enabledOf(*w), with({}));

    // Open (as the open commands do): the recent file appears, the design counts as saved,
    // the drawn colour is used.
    ASSERT_TRUE(w->files()->OpenFile(file));
    // The recent-file list is fed by hand, as the open commands do, which is what enables
    // ReopenMenu.
    w->files()->MRUListInsert(file);
    // The draw colour becomes the colour of the opened design's drawn cell (1, 1), so it counts as
    // a used colour.
    st.setDrawcolor(pixelToKey(w->document().CrossCells.pixel(1, 1)));
    EXPECT_EQ(enabledOf(*w), with({C::ReopenMenu, C::ChangeCharacter}));

    // An edit through the history: Undo, and Save for the unsaved change.
    QTest::mouseClick(w->chart()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5 * 8 + 4, 5 * 8 + 4));
    // With 8-pixel cells the click at (44, 44) falls in cell (5, 5). It must add exactly one
    // history entry.
    ASSERT_EQ(w->history()->count(), 1);
    EXPECT_EQ(enabledOf(*w), with({C::ReopenMenu, C::ChangeCharacter, C::Save, C::Undo}));

    // Select: Cut and Copy; Paste waits for something copied.
    w->Setmode(modSelection);
    EXPECT_EQ(enabledOf(*w), with({C::ReopenMenu, C::ChangeCharacter, C::Save, C::Undo, C::Cut, C::Copy}));
    // Copying fills the clipboard, which is what enables Paste.
    w->selectionCommands()->MenuCopyClick();
    EXPECT_EQ(enabledOf(*w),
              with({C::ReopenMenu, C::ChangeCharacter, C::Save, C::Undo, C::Cut, C::Copy, C::Paste}));

    // Paste: a floating block to merge, turn and mirror.
    w->selectionCommands()->MenuPasteClick();
    // A pasted block floats, so Merge and the four turn and mirror commands join Cut, Copy and
    // Paste.
    EXPECT_EQ(enabledOf(*w),
              with({C::ReopenMenu, C::ChangeCharacter, C::Save, C::Undo, C::Cut, C::Copy, C::Paste, C::Merge,
                    C::RotateRight, C::RotateLeft, C::MirrorHorz, C::MirrorVert}));

    // Leaving the selection drops the block and the clipboard commands; undo then redo.
    w->Setmode(modDraw);
    // Paste stays enabled because the clipboard outlives the selection.
    EXPECT_EQ(enabledOf(*w), with({C::ReopenMenu, C::ChangeCharacter, C::Save, C::Undo, C::Paste}));
    w->command(C::Undo)->trigger();
    EXPECT_EQ(enabledOf(*w), with({C::ReopenMenu, C::ChangeCharacter, C::Save, C::Redo, C::Paste}));
    w->command(C::Redo)->trigger();
    EXPECT_EQ(enabledOf(*w), with({C::ReopenMenu, C::ChangeCharacter, C::Save, C::Undo, C::Paste}));

    // Close, answered "Cancel": the window and every state stay.
    {
        // Cancel answers the unsaved-changes question, so close() returns false.
        ModalScript script({click("Cancel")});
        EXPECT_FALSE(w->close());
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(enabledOf(*w), with({C::ReopenMenu, C::ChangeCharacter, C::Save, C::Undo, C::Paste}));

    // Opening again replaces the design: history, clipboard and unsaved state go.
    st.setFileSaved(true);
    ASSERT_TRUE(w->files()->OpenFile(file));
    // Reopening leaves only what start-up plus an open file enables: Save, Undo, Redo and Paste
    // are gone.
    EXPECT_EQ(enabledOf(*w), with({C::ReopenMenu, C::ChangeCharacter}));

    // Close, answered "No" after a change: the window goes.
    QTest::mouseClick(w->chart()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(6 * 8 + 4, 6 * 8 + 4));
    // A new edit, at cell (6, 6), makes the design unsaved again.
    EXPECT_TRUE(w->command(C::Save)->isEnabled());
    ModalScript script({click("No")});
    // "No" discards the change, and the window closes.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(script.done());
}

// Runs the preview through its handler even though the action is hidden and disabled, and checks
// the picture it draws.
TEST_F(MainWindowTest, TheHiddenRealPreviewCommandOpensThePreview)
{
    auto w = makeWindow();
    w->show();
    QAction* a = w->command(Command::RealPreview);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(a->isEnabled());
    QSize drawn;
    // The first drawing runs as soon as the window shows; it lets events through, so the
    // script looks again by timer instead of waiting inside it.
    std::function<void(TFRealPreview*)> closeWhenDrawn = [&](TFRealPreview* preview) {
        // The check repeats every 10 ms until drawing has finished and a picture exists. The
        // timer's context is the preview, and Qt drops a single-shot call whose context object is
        // destroyed, so no call arrives after the preview is gone.
        if (preview->drawing() || preview->picture().isNull()) {
            QTimer::singleShot(10, preview, [&, preview] { closeWhenDrawn(preview); });
            return;
        }
        // The size is recorded before closing, because the picture is not read after close().
        drawn = preview->picture().size();
        preview->close();
    };
    apptest::ModalScript script({[&](QWidget* m) {
        auto* preview = qobject_cast<TFRealPreview*>(m);
        ASSERT_NE(preview, nullptr);
        closeWhenDrawn(preview);
    }});
    w->MenuRealPreviewClick();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_EQ(script.titles, QStringList{QStringLiteral("Real Preview")});
    // One preview pixel per 8 x 8 cell: the default 50 x 50 design gives 400 x 400.
    EXPECT_EQ(drawn, QSize(8 * w->document().width(), 8 * w->document().height()));
}

TEST_F(MainWindowTest, NewMakesTheChosenDesignUnsaved)
{
    // Each row gives a label, the dialog values, and the cell size expected afterwards.
    const struct
    {
        const char* label;
        NewValues v;
        QSize cell;
    } rows[] = {
        {"smallest", {1, 1, -1, 0, false}, {8, 8}},
        {"wide, last character set", {120, 3, 0, -1, false}, {8, 8}},
        {"knitting", {7, 5, 1, 1, true}, {8, 6}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        QFile::remove(m_settings);
        auto w = makeWindow();
        w->show();
        TStitch& st = w->stitch();
        PatternDocument& doc = w->document();
        // A drawn cell, marked saved, so New asks no question and must still empty the design.
        doc.updatePixel(0, 0, st.drawcolor(), true);
        st.setFileSaved(true);
        // The expected names are taken by the row's index from the catalogues' key order. The test
        // expects the dialog to list them in that same order.
        const QStringList palettes = st.ColorPalettes.keys();
        const QStringList sets = st.characters.keys();
        const QString palette = r.v.paletteIndex < 0 ? palettes.last() : palettes.at(r.v.paletteIndex);
        const QString set = r.v.charactersIndex < 0 ? sets.last() : sets.at(r.v.charactersIndex);

        ModalScript script({fillNewImage(r.v)});
        w->command(Command::New)->trigger();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.unexpected, 0);
        EXPECT_EQ(script.titles.value(0), QStringLiteral("New Image"));

        EXPECT_EQ(doc.width(), r.v.width);
        EXPECT_EQ(doc.height(), r.v.height);
        // Quarter cells have twice the resolution in each direction, so a 7 x 5 design gives 14 x
        // 10.
        EXPECT_EQ(doc.QuarterCells.size(), QSize(2 * r.v.width, 2 * r.v.height));
        EXPECT_EQ(doc.KnittingMode, r.v.knitting);
        EXPECT_EQ(doc.cellSize, r.cell);
        EXPECT_EQ(st.colorsname(), palette);
        EXPECT_EQ(st.chars.CharsName, st.characters.value(set).Name);
        EXPECT_FALSE(st.fileSaved());
        EXPECT_FALSE(st.FileNameAssigned);
        EXPECT_EQ(st.fileMode, fmNew);
        EXPECT_EQ(st.usedColors(), 0);
        EXPECT_EQ(doc.checkInvariant(), QString());
        for (int y = 0; y < doc.height(); ++y)
            for (int x = 0; x < doc.width(); ++x)
                ASSERT_EQ(doc.CrossCells.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
        // The list may be empty; only when it has entries must the draw colour be its first
        // colour.
        if (!doc.ColorSymbolsList.isEmpty()) {
            EXPECT_EQ(st.drawcolor(), doc.ColorSymbolsList.first().Color);
        }
        EXPECT_EQ(w->windowTitle(), kNewCaption);
        EXPECT_EQ(w->statusPanel(2)->text(), QStringLiteral("Colors: ") + palette);
        EXPECT_EQ(w->statusPanel(4)->text(),
                  QStringLiteral("Available colours: %1").arg(st.paletteSize(palette)));
        EXPECT_EQ(w->statusPanel(1)->text(), QStringLiteral("Symbols: ") + st.characters.value(set).Name);
        EXPECT_EQ(w->chartView()->cellSize(), r.cell);
        // The scroll bars count in cells: a width of 120 gives a maximum of 119.
        EXPECT_EQ(w->chart()->horizontalScrollBar()->maximum(), r.v.width - 1);
        EXPECT_EQ(w->chart()->verticalScrollBar()->maximum(), r.v.height - 1);
    }
}

// Each row gives the label, whether the design is unsaved, the answers the script gives, and
// whether the unsaved-changes question must appear.
TEST_F(MainWindowTest, NewCancelledOrRefusedKeepsTheDesign)
{
    // Each row: whether the design has unsaved changes, the answers given, whether the
    // question was asked.
    const struct
    {
        const char* label;
        bool unsaved;
        QList<ModalScript::Step> steps;
        bool asked;
    } rows[] = {
        {"dialog cancelled", false, {click("Cancel")}, false},
        {"question cancelled", true, {click("Cancel")}, true},
        {"question answered yes, name dialog cancelled", true, {click("Yes"), dismiss()}, true},
        {"question answered no, dialog cancelled", true, {click("No"), click("Cancel")}, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        QFile::remove(m_settings);
        auto w = makeWindow();
        w->show();
        TStitch& st = w->stitch();
        PatternDocument& doc = w->document();
        const ColorKey c = st.drawcolor();
        doc.updatePixel(2, 3, c, true);
        // A saved design makes New skip the question, so the "dialog cancelled" row needs only a
        // single Cancel.
        st.setFileSaved(!r.unsaved);

        ModalScript script(r.steps);
        w->command(Command::New)->trigger();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.unexpected, 0);
        // The script records every modal text. The question must appear exactly in the rows that
        // expect it.
        EXPECT_EQ(script.texts.contains(QStringLiteral("Data is not saved, save now?")), r.asked);
        if (r.asked) {
            EXPECT_EQ(script.titles.value(0), QStringLiteral("Warning"));
        }
        // In every row the 50 x 50 design, its drawn cell, its colour count and its saved state
        // survive.
        EXPECT_EQ(doc.width(), 50);
        EXPECT_EQ(pixelToKey(doc.CrossCells.pixel(2, 3)), c);
        EXPECT_EQ(st.usedColors(), 1);
        EXPECT_EQ(st.fileSaved(), !r.unsaved);
    }
}

TEST_F(MainWindowTest, NewKeepsTheDesignWhenTheDataCannotBeReadAgain)
{
    // A private copy of the shipped data whose palettes disappear after start-up.
    const QString data = testsupport::tempRoot() + QStringLiteral("/data-copy");
    // Only these three folders are copied into a private folder, so removing its palettes never
    // touches the shipped data.
    for (const QString& sub :
         {QStringLiteral("palettes"), QStringLiteral("characters"), QStringLiteral("fonts")}) {
        QDir src(testsupport::shippedDataDir() + QLatin1Char('/') + sub);
        ASSERT_TRUE(QDir().mkpath(data + QLatin1Char('/') + sub));
        for (const QString& f : src.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(src.filePath(f), data + QLatin1Char('/') + sub + QLatin1Char('/') + f));
    }
    auto w = makeWindow(data);
    w->show();
    TStitch& st = w->stitch();
    PatternDocument& doc = w->document();
    const ColorKey c = st.drawcolor();
    doc.updatePixel(1, 1, c, true);
    st.setFileSaved(true);
    const QString palette = st.colorsname();
    // The palettes are removed after start-up, so the window has loaded them but New cannot read
    // them again.
    for (const QString& f : QDir(data + QStringLiteral("/palettes")).entryList(QDir::Files))
        ASSERT_TRUE(QFile::remove(data + QStringLiteral("/palettes/") + f));

    // The first step fills and confirms the New dialog; the second acknowledges the error that
    // follows.
    ModalScript script({fillNewImage({10, 10, 0, 0, false}), click("OK")});
    w->command(Command::New)->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.unexpected, 0);
    // Exactly one message appears, and it mentions the palette.
    ASSERT_EQ(script.texts.size(), 1);
    EXPECT_TRUE(script.texts.first().contains(QStringLiteral("palette")))
        << script.texts.first().toStdString();
    EXPECT_EQ(doc.width(), 50);
    EXPECT_EQ(pixelToKey(doc.CrossCells.pixel(1, 1)), c);
    // The colour table still counts the one drawn cell, so the old design was kept in full, not
    // only its pixels.
    EXPECT_EQ(st.Colors.find(c)->colorCount, 1);
    EXPECT_TRUE(st.fileSaved());
    EXPECT_EQ(st.colorsname(), palette);
    EXPECT_EQ(w->windowTitle(), kNewCaption);
}

// Each row gives the label, whether the design is unsaved, the answers, and whether close()
// succeeds.
TEST_F(MainWindowTest, ClosingWritesTheSettingsThenAsksAboutUnsavedChanges)
{
    const struct
    {
        const char* label;
        bool unsaved;
        QList<ModalScript::Step> steps;
        bool closes;
    } rows[] = {
        {"saved design closes without a question", false, {}, true},
        {"no closes without saving", true, {click("No")}, true},
        {"cancel keeps the window", true, {click("Cancel")}, false},
        {"yes, name dialog cancelled, keeps the window", true, {click("Yes"), dismiss()}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        QFile::remove(m_settings);
        auto w = makeWindow();
        w->show();
        // Settings must hold this value in every row, including rows where the window stays open.
        // This shows they are written before the unsaved-changes question.
        w->stitch().DefaultTitle = QStringLiteral("Written on closing");
        w->stitch().setFileSaved(!r.unsaved);

        ModalScript script(r.steps);
        EXPECT_EQ(w->close(), r.closes);
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.unexpected, 0);
        // A refused close leaves the window visible.
        EXPECT_EQ(w->isVisible(), !r.closes);

        // The settings file is read back fresh from disk.
        SettingsStore store(m_settings);
        EXPECT_EQ(store.readString(QStringLiteral("DefaultTitle")).value_or(QString()),
                  QStringLiteral("Written on closing"));
    }
}

TEST_F(MainWindowTest, ChartShowsCellsGridAndPointer)
{
    auto w = makeWindow();
    w->show();
    TStitch& st = w->stitch();
    PatternDocument& doc = w->document();
    const ColorKey c = st.drawcolor();
    ColorKey other = c;
    // Picks the first non-white catalogue colour other than the draw colour. If there is none,
    // other stays equal to the draw colour.
    for (const auto& [key, info] : st.Colors)
        if (keyToQColor(key) != QColor(Qt::white) && key != c) {
            other = key;
            break;
        }
    doc.updatePixel(2, 1, other, true);
    ChartWidget* chart = w->chart();
    const QColor white(Qt::white);
    const QColor grid = QColor::fromRgb(ChartView::kGridColor);
    const QColor grey = QColor::fromRgb(ChartView::kOutsideColor);
    // The viewport must be wider than 50 * 8 + 8 = 408 pixels, so the probes at x 400 and 404 lie
    // inside it, right of the design.
    ASSERT_GT(chart->viewport()->width(), 50 * 8 + 8);

    // Cell (2, 1) spans pixels 16..23 x 8..15; with the grid its top and left pixels are the
    // grid line. Right of the design (x 400 on) the view is grey without grid lines.
    const struct
    {
        Command mode;
        bool grid;
    } rows[] = {
        {Command::ViewGrid, true},
        {Command::ViewNone, false},
        {Command::ViewGridSymbols, true},
        {Command::ViewSymbols, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(commandDef(r.mode).name);
        w->command(r.mode)->trigger();
        EXPECT_TRUE(w->command(r.mode)->isChecked());
        const QImage img = chart->viewport()->grab().toImage();
        // With the grid on, the cell's top and left pixels are grid lines; without it they show
        // the cell's own colour.
        const QColor edge = r.grid ? grid : keyToQColor(other);
        // (23, 15) is the cell's bottom-right pixel, which no grid line covers in any mode.
        EXPECT_EQ(QColor(img.pixel(23, 15)), keyToQColor(other));
        // (12, 12) lies in the empty cell (1, 1), which shows the white background.
        EXPECT_EQ(QColor(img.pixel(12, 12)), white);
        EXPECT_EQ(QColor(img.pixel(16, 12)), edge);
        EXPECT_EQ(QColor(img.pixel(20, 8)), edge);
        // (24, 12) is the left edge of the empty cell (3, 1): a grid line, or white without the
        // grid.
        EXPECT_EQ(QColor(img.pixel(24, 12)), r.grid ? grid : white);
        EXPECT_EQ(QColor(img.pixel(400, 12)), grey);
        EXPECT_EQ(QColor(img.pixel(404, 200)), grey);
    }

    // Emptying the cell shows the background again.
    doc.updatePixel(2, 1, st.BackGroundColor, true);
    // (20, 12) is inside cell (2, 1), away from any grid line.
    EXPECT_EQ(QColor(chart->viewport()->grab().toImage().pixel(20, 12)), white);

    // The pointer's cell, 1-based, in the first panel, also beyond the design's edge.
    const struct
    {
        QPoint pos;
        const char* text;
    } moves[] = {
        {{3 * 8 + 4, 2 * 8 + 4}, "X: 4  Y: 3"},
        {{0, 0}, "X: 1  Y: 1"},
        {{49 * 8 + 7, 49 * 8 + 7}, "X: 50  Y: 50"},
        {{50 * 8 + 5, 10}, "X: 51  Y: 2"},
    };
    for (const auto& m : moves) {
        // The move is delivered with sendEvent, which is synchronous, so the panel is already
        // updated when it is checked.
        QMouseEvent move(QEvent::MouseMove, QPointF(m.pos), chart->viewport()->mapToGlobal(QPointF(m.pos)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart->viewport(), &move);
        EXPECT_EQ(w->statusPanel(0)->text(), QString::fromLatin1(m.text)) << m.pos.x() << "," << m.pos.y();
    }
}

// The catalogues are filled by hand. The expected name lists keep insertion order, so the
// catalogues must not sort their keys.
TEST(NewImageOptionsTest, DefaultsFollowTheCatalogues)
{
    TStitch st;
    st.ColorPalettes.insert(QStringLiteral("Madeira"), {});
    st.ColorPalettes.insert(QStringLiteral("Anchor"), {});
    st.characters.insert(QStringLiteral("Shapes"), {});
    st.characters.insert(QStringLiteral("Letters"), {});

    // Each row gives the stored defaults, the knitting flag, and the palette and character set
    // expected. A name missing from its catalogue, or empty, falls back to the first entry in
    // insertion order.
    const struct
    {
        const char* palette;
        const char* characters;
        bool knitting;
        const char* wantPalette;
        const char* wantCharacters;
    } rows[] = {
        {"Anchor", "Letters", false, "Anchor", "Letters"},
        {"DMC", "Missing", true, "Madeira", "Shapes"}, // missing: the first in catalogue order
        {"", "", false, "Madeira", "Shapes"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.palette);
        st.defaultPalette = QString::fromLatin1(r.palette);
        st.defaultCharacters = QString::fromLatin1(r.characters);
        const NewImageOptions o = NewImageOptions::defaultsFrom(st, r.knitting);
        EXPECT_EQ(o.width, 50);
        EXPECT_EQ(o.height, 50);
        EXPECT_EQ(o.palette, QString::fromLatin1(r.wantPalette));
        EXPECT_EQ(o.characters, QString::fromLatin1(r.wantCharacters));
        EXPECT_EQ(o.knitting, r.knitting);
        // The name lists are the same in every row, whichever defaults are stored.
        EXPECT_EQ(o.paletteNames, QStringList({"Madeira", "Anchor"}));
        EXPECT_EQ(o.characterNames, QStringList({"Shapes", "Letters"}));
        EXPECT_EQ(o.validate(), QString());

        // The dialog shows the same values and gives them back.
        TFNewImage d(st);
        d.setOptions(o);
        EXPECT_EQ(d.paletteBox()->currentText(), o.palette);
        EXPECT_EQ(d.charactersBox()->currentText(), o.characters);
        EXPECT_EQ(d.knittingButton()->isChecked(), r.knitting);
        const NewImageOptions back = d.options();
        EXPECT_EQ(back.palette, o.palette);
        EXPECT_EQ(back.characters, o.characters);
        EXPECT_EQ(back.knitting, o.knitting);
        EXPECT_EQ(back.width, 50);
    }

    // Empty catalogues leave nothing to choose, which validation refuses.
    const NewImageOptions none = NewImageOptions::defaultsFrom(TStitch(), false);
    EXPECT_EQ(none.palette, QString());
    EXPECT_FALSE(none.validate().isEmpty());
}

TEST(NewImageOptionsTest, SizesFromOneTo32767)
{
    TStitch st;
    st.ColorPalettes.insert(QStringLiteral("DMC"), {});
    st.characters.insert(QStringLiteral("Shapes"), {});
    // Each row gives a width, a height and whether they pass validation. 1 and 32767 are the
    // accepted limits; 0, 32768 and -1 fail in either direction.
    const struct
    {
        int width, height;
        bool valid;
    } rows[] = {
        {1, 1, true},      {32767, 32767, true}, {0, 5, false},  {5, 0, false},
        {32768, 5, false}, {5, 32768, false},    {-1, 5, false},
    };
    NewImageOptions o = NewImageOptions::defaultsFrom(st, false);
    for (const auto& r : rows) {
        o.width = r.width;
        o.height = r.height;
        EXPECT_EQ(o.validate().isEmpty(), r.valid) << r.width << " x " << r.height;
    }
    o.width = o.height = 10;
    // A palette name absent from the catalogue is refused as well.
    o.palette = QStringLiteral("Anchor");
    EXPECT_FALSE(o.validate().isEmpty());

    // The dialog's fields cannot leave that range.
    TFNewImage d(st);
    d.setOptions(NewImageOptions::defaultsFrom(st, false));
    for (QSpinBox* s : {d.widthEdit(), d.heightEdit()}) {
        EXPECT_EQ(s->minimum(), 1);
        EXPECT_EQ(s->maximum(), 32767);
        // The spin boxes clamp: setting 0 leaves 1.
        s->setValue(0);
        EXPECT_EQ(s->value(), 1);
    }
}

} // namespace
