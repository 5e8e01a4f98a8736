// The file commands of the main window driven as a user does: "Open Template ...", "Open
// Template As ...", "Save", "Save as ...", the unsaved-changes question, the recent files with
// their "Reopen ..." menu and the design named on the command line.
#include "app/FileCommands.h"
#include "ModalScript.h"
#include "app/ChartWidget.h"
#include "app/MainWindow.h"
#include "app/RecentFiles.h"
#include "convert/ui/TFWizzard.h"
#include "core/QuillError.h"
#include "core/SettingsStore.h"
#include "core/ui/TFNewImage.h"
#include "editing/ToolController.h"
#include "files/DesignFile.h"
#include "session/DesignSummary.h"
#include "support/TestSupport.h"
#include "view/ChartView.h"
#include "view/GhostState.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iostream>
#include <sys/resource.h>
#include <unistd.h>

// Readable failure messages.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Compact JSON cut to its first 400 bytes, so a mismatch between two design summaries stays
// readable in the failure output instead of filling the log.
void PrintTo(const QJsonObject& o, std::ostream* os)
{
    *os << QJsonDocument(o).toJson(QJsonDocument::Compact).left(400).toStdString();
}

namespace {

using namespace apptest;

// Every expected window caption starts with this fixed text; the tests append the file name and,
// for a titled design, " - " and the title, e.g. the prefix + "rose.qvxp - Rose 0".
const QString kPrefix = QStringLiteral("KORVALD Quillmark  - ");

// What a file dialog showed when it came up.
struct DialogSeen
{
    // Tells the save dialog ("SaveDialog") from the open dialog ("OpenDialog") in the checks.
    QString objectName;
    // Absolute path of the folder the dialog came up in, compared with the remembered save or
    // patterns folder.
    QString directory;
    QStringList filters;
    // Preselected files; the checks read only the file name of the first, which is the name
    // proposed for the design.
    QStringList selected;
    QString defaultSuffix;
};

// Answers a file dialog with `path` (typed as the file name), or cancels it when `path` is
// empty.
ModalScript::Step choose(const QString& path, DialogSeen* seen = nullptr)
{
    // The step runs later, when the script meets the modal window, so `path` is captured by copy
    // and `seen` must still exist then; callers keep it on their own stack around run().
    return [path, seen](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        // Any other window means the command took another turn: the test fails and the window is
        // closed so the command can end instead of waiting forever.
        if (!d) {
            ADD_FAILURE() << "expected a file dialog, got " << w->windowTitle().toStdString();
            w->close();
            return;
        }
        // Recorded before answering, so a cancelled dialog still reports where it started and what
        // it proposed.
        if (seen)
            *seen = {d->objectName(), d->directory().absolutePath(), d->nameFilters(), d->selectedFiles(),
                     d->defaultSuffix()};
        // An empty path means Cancel; callers pass QString() to check what a command does when no
        // file is chosen.
        if (path.isEmpty()) {
            d->reject();
            return;
        }
        // Typed into the file name field, as a user does.
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Without the field no path can be typed, so the dialog is rejected and the command still
        // ends.
        if (!edit) {
            ADD_FAILURE() << "no file name field";
            d->reject();
            return;
        }
        edit->setText(path);
        // accept() is virtual, so this runs the file dialog's own accept, which takes the typed
        // text as pressing Open or Save does; a bare name such as "fresh" is taken in the dialog's
        // folder and gets the default suffix, giving "fresh.qvxp".
        static_cast<QDialog*>(d)->accept(); // the dialog's Open / Save button
    };
}

// What the modal windows of one command showed.
struct Answers
{
    // False when the command ended before all scripted steps were used, e.g. a question that never
    // came.
    bool done = false; // every expected window came and was answered
    // Counts windows that came after the scripted steps ran out; every test expects zero.
    int unexpected = 0;
    // Texts of the message windows in the order they came; a failing open, for instance, gives
    // two: the unsaved-changes question and the error.
    QStringList texts;
    // Window titles seen; the tests look here for "New Image" to tell whether the New command went
    // on.
    QStringList titles;
};

// Triggers the main window's command `action`, answering its modal windows with `steps`.
Answers run(MainWindow& w, const char* action, QList<ModalScript::Step> steps = {})
{
    // The script is built before the trigger so it is in place when the command's first window
    // comes up; its results are read only after trigger() returns.
    ModalScript script(std::move(steps));
    // Actions are looked up by object name, so the strings passed to run() are action names such
    // as "MenuSaveAs", not menu texts.
    w.findChild<QAction*>(QString::fromLatin1(action))->trigger();
    return {script.done(), script.unexpected, script.texts, script.titles};
}

// The wizard as a user goes through it: Next until the last step, then Finish.
const ModalScript::Step throughTheWizard = [](QWidget* d) {
    // Anything but the wizard fails the test and is closed, so the convert command can end.
    auto* wizard = qobject_cast<TFWizzard*>(d);
    if (!wizard) {
        ADD_FAILURE() << "expected the wizard, got " << d->windowTitle().toStdString();
        d->close();
        return;
    }
    // A wizard that does not get on fails the test and is closed, so the command ends.
    const auto waitFor = [wizard](const std::function<bool()>& ready) {
        // Polls the condition while processing events, for at most 20 seconds per wait.
        if (QTest::qWaitFor(ready, 20000))
            return true;
        ADD_FAILURE() << "the wizard did not get on at step " << wizard->step();
        wizard->reject();
        return false;
    };
    // Below step 4 each pass waits until the wizard is idle and Next is enabled, presses Next,
    // then waits for the step number to rise; a step still being computed keeps isBusy true.
    while (wizard->step() < 4) {
        // Remembered so the second wait can tell that the click really moved the wizard on, not
        // just that it became idle again.
        const int step = wizard->step();
        if (!waitFor([&] { return !wizard->isBusy() && wizard->nextButton()->isEnabled(); }))
            return;
        wizard->nextButton()->click();
        if (!waitFor([&] { return wizard->step() > step; }))
            return;
    }
    // At step 4 the same button finishes the wizard once it is enabled.
    if (waitFor([&] { return wizard->nextButton()->isEnabled(); }))
        wizard->nextButton()->click(); // Finish
};

// A missing or unreadable file reads as an empty array, which the tests then compare with the
// bytes they expect.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE in a void helper returns only from the helper; the calling test goes on with the
    // failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each test gets its own settings file and working folder, both emptied before it starts; windows
// made here read and write those settings.
class FileCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removed before each test so a window starts without remembered folders or recent files
        // from an earlier run.
        m_settings = testsupport::currentTestPath(QStringLiteral(".ini"));
        QFile::remove(m_settings);
        m_dir = testsupport::currentTestPath();
        // The working folder is emptied and made again, so folder listings in the checks see only
        // files this test wrote.
        QDir(m_dir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_dir));
    }

    // A fresh start: settings and files of the previous row gone.
    void reset()
    {
        // Used between the rows of table-driven tests, where SetUp runs only once for all rows.
        QFile::remove(m_settings);
        QDir(m_dir).removeRecursively();
        QDir().mkpath(m_dir);
    }

    std::unique_ptr<MainWindow> makeWindow(const QString& fileArgument = {})
    {
        // A non-empty fileArgument plays the part of a design named on the command line.
        auto w = std::make_unique<MainWindow>(Session::Options{m_settings, testsupport::shippedDataDir()},
                                              fileArgument);
        // Shown so that visibility checks and the painted chart image reflect a real window.
        w->show();
        return w;
    }

    QString file(const QString& name) const { return m_dir + QLatin1Char('/') + name; }

    // A few cells in two colours and a title, marked unsaved.
    static void draw(MainWindow& w, int seed = 0)
    {
        // Uses colour keys 3 and 7, hence the check for more than ten; `seed` moves cells so
        // designs drawn with different seeds differ, e.g. seed 1 fills (2,2), (4,6) and (49,48),
        // all inside the default 50 by 50 design.
        TStitch& st = w.stitch();
        PatternDocument& doc = w.document();
        const QList<ColorKey> keys = st.Colors.keys();
        ASSERT_GT(keys.size(), 10);
        doc.updatePixel(1 + seed, 2, keys.at(3), true);
        doc.updatePixel(4, 5 + seed, keys.at(7), true);
        doc.updatePixel(49, 49 - seed, keys.at(3), true);
        st.Title = QStringLiteral("Rose %1").arg(seed);
        // Change() marks the design unsaved, which is what enables Save in the checks that follow.
        st.Change();
    }

    // Saves the window's design under `path` without the dialogs.
    static void saveDirectly(MainWindow& w, const QString& path) { saveDesignFile(w.document(), path); }

    // Save's enabled state is the window's view of whether the design has unsaved changes.
    static bool saveEnabled(MainWindow& w) { return w.command(Command::Save)->isEnabled(); }

    QString m_settings;
    QString m_dir;
};

TEST_F(FileCommandsTest, SaveAsThenOpenGivesTheSameDesign)
{
    // The name typed into the save dialog and the file written.
    const struct
    {
        // What the user types; the rows show the suffix added to a bare name, appended after
        // another extension, and left alone when it differs only in case.
        const char* typed;
        const char* written;
    } rows[] = {
        {"rose", "rose.qvxp"},
        {"pattern.txt", "pattern.txt.qvxp"},
        {"pattern.QVXP", "pattern.QVXP"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        // Each row starts from empty settings and an empty folder, so the recent list and the
        // folder listing hold only this row's file.
        reset();
        auto w = makeWindow();
        TStitch& st = w->stitch();
        PatternDocument& doc = w->document();
        // A fresh window has nothing to save until the design changes.
        EXPECT_FALSE(saveEnabled(*w));
        draw(*w);
        EXPECT_TRUE(saveEnabled(*w));
        const QString startFolder = file(QStringLiteral("start"));
        ASSERT_TRUE(QDir().mkpath(startFolder));
        // The remembered save folder ends in a separator; the save dialog must come up in it.
        st.SavePath = startFolder + QLatin1Char('/');
        const QString written = file(QString::fromLatin1(r.written));

        DialogSeen seen;
        const Answers save = run(*w, "MenuSaveAs", {choose(file(QString::fromLatin1(r.typed)), &seen)});
        EXPECT_TRUE(save.done);
        EXPECT_EQ(save.unexpected, 0);
        EXPECT_EQ(seen.objectName, QStringLiteral("SaveDialog"));
        EXPECT_EQ(seen.directory, startFolder);
        EXPECT_EQ(seen.filters, QStringList({QStringLiteral("Design file (*.qvxp)")}));
        EXPECT_EQ(seen.defaultSuffix, QStringLiteral("qvxp"));
        ASSERT_EQ(seen.selected.size(), 1);
        // A design that never had a file name proposes "New file.qvxp".
        EXPECT_EQ(QFileInfo(seen.selected.first()).fileName(), QStringLiteral("New file.qvxp"));

        EXPECT_TRUE(QFileInfo(written).isFile());
        // Only the written file is in the test folder; "start" is a folder and no second file with
        // a doubled or missing suffix appears.
        EXPECT_EQ(QDir(m_dir).entryList(QDir::Files), QStringList({QString::fromLatin1(r.written)}));
        EXPECT_EQ(st.filename(), written);
        EXPECT_TRUE(st.FileNameAssigned);
        EXPECT_TRUE(st.fileSaved());
        EXPECT_FALSE(saveEnabled(*w));
        EXPECT_EQ(st.RecentFiles, QStringList({written}));
        // The remembered save folder stays the one the dialog came up in, although the file went
        // to another folder.
        EXPECT_EQ(QDir(st.SavePath).absolutePath(), startFolder);
        EXPECT_EQ(w->windowTitle(), kPrefix + QString::fromLatin1(r.written) + QStringLiteral(" - Rose 0"));
        const QJsonObject saved = designSummary(doc, true);

        // Another design replaces it (its changes dropped), then the file is opened again.
        draw(*w, 1);
        // The title change makes the design differ from the file in more than its cells.
        st.Title = QStringLiteral("Other");
        // "No" to the unsaved-changes question drops the changes before the open dialog comes.
        const Answers open = run(*w, "MenuTemplate", {click("No"), choose(written)});
        EXPECT_TRUE(open.done);
        EXPECT_EQ(open.unexpected, 0);
        EXPECT_EQ(designSummary(doc, true), saved);
        EXPECT_EQ(st.Title, QStringLiteral("Rose 0"));
        EXPECT_TRUE(st.fileSaved());
        EXPECT_FALSE(saveEnabled(*w));
        EXPECT_EQ(st.fileMode, fmOpen);
        // The expected name goes through nativeDesignFileName, as the window's naming of an opened
        // file does.
        EXPECT_EQ(st.filename(), nativeDesignFileName(written));
        EXPECT_EQ(w->windowTitle(),
                  kPrefix + QFileInfo(nativeDesignFileName(written)).fileName()
                      + QStringLiteral(" - Rose 0"));
        // Opening starts with nothing to undo.
        EXPECT_FALSE(w->command(Command::Undo)->isEnabled());
        // Opening the path already in the list leaves a single entry.
        EXPECT_EQ(st.RecentFiles, QStringList({written}));
    }
}

TEST_F(FileCommandsTest, OpeningNamesTheDesignNativeAndSaveWritesBesideIt)
{
    // A design of the older native extension with a ghost picture beside it.
    {
        auto w = makeWindow();
        draw(*w);
        // The older extension is made by renaming a native save, so the content is a file the
        // program itself wrote.
        saveDirectly(*w, file(QStringLiteral("first.qvxp")));
    }
    ASSERT_TRUE(QFile::rename(file(QStringLiteral("first.qvxp")), file(QStringLiteral("motif.qvx"))));
    QImage ghost(4, 3, QImage::Format_ARGB32);
    ghost.fill(Qt::red);
    // The ghost picture sits beside the design under its base name with ".png".
    ASSERT_TRUE(ghost.save(file(QStringLiteral("motif.png"))));
    // Kept to prove later that saving never rewrites the opened file.
    const QByteArray original = readAll(file(QStringLiteral("motif.qvx")));

    auto w = makeWindow();
    TStitch& st = w->stitch();
    const Answers open = run(*w, "MenuTemplate", {choose(file(QStringLiteral("motif.qvx")))});
    EXPECT_TRUE(open.done);
    EXPECT_EQ(open.unexpected, 0);
    // The design is named with the native extension at once, while the recent list keeps the path
    // that was actually opened.
    EXPECT_EQ(st.filename(), file(QStringLiteral("motif.qvxp")));
    EXPECT_EQ(w->windowTitle(), kPrefix + QStringLiteral("motif.qvxp - Rose 0"));
    EXPECT_EQ(st.RecentFiles, QStringList({file(QStringLiteral("motif.qvx"))}));
    EXPECT_TRUE(w->ghost().isLoaded());

    // "Save" after a change writes motif.qvxp without asking; the opened file stays.
    w->document().updatePixel(0, 0, st.Colors.keys().at(5), true);
    // Change() marks the edit unsaved so Save has work to do.
    st.Change();
    // Save needs no dialog here: the native name counts as the design's own name, and writing it
    // leaves motif.qvx as it was.
    EXPECT_EQ(run(*w, "MenuSave").unexpected, 0);
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("motif.qvxp"))).isFile());
    EXPECT_EQ(readAll(file(QStringLiteral("motif.qvx"))), original);
    EXPECT_TRUE(st.fileSaved());
    EXPECT_EQ(st.RecentFiles.first(), file(QStringLiteral("motif.qvxp")));

    // The ghost picture goes with the design to its new name.
    EXPECT_TRUE(run(*w, "MenuSaveAs", {choose(file(QStringLiteral("copy")))}).done);
    EXPECT_EQ(QImage(file(QStringLiteral("copy.png"))).size(), QSize(4, 3));
    // Newest first: copy.qvxp, then motif.qvxp from the Save above, then the opened motif.qvx.
    EXPECT_EQ(st.RecentFiles,
              QStringList({file(QStringLiteral("copy.qvxp")), file(QStringLiteral("motif.qvxp")),
                           file(QStringLiteral("motif.qvx"))}));
}

TEST_F(FileCommandsTest, OpenThatFailsShowsTheErrorAndKeepsTheDesign)
{
    // A valid native design, used whole or cut short to build the broken rows.
    QByteArray good;
    {
        auto w = makeWindow();
        draw(*w, 2);
        saveDirectly(*w, file(QStringLiteral("good.qvxp")));
        good = readAll(file(QStringLiteral("good.qvxp")));
    }
    // Each row is a file the open must refuse: bytes that are no design, an empty file, a native
    // design cut short, valid native bytes under the text-design extension, and a valid design
    // under an extension the reader does not take.
    const struct
    {
        const char* label;
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"garbage", "garbage.qvxp", "this is no design"},
        {"empty", "empty.qvxp", ""},
        {"cut in half", "half.qvxp", good.left(good.size() / 2)},
        {"cut before the last byte", "short.qvx", good.left(good.size() - 1)},
        {"text design that is no text design", "bad.stv", good},
        {"other extension", "picture.txt", good},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        // Only the settings are cleared between rows; the files stay, but each row writes under
        // its own name.
        QFile::remove(m_settings);
        const QString path = file(QString::fromLatin1(r.name));
        writeAll(path, r.bytes);
        auto w = makeWindow();
        TStitch& st = w->stitch();
        draw(*w, 1);
        const QJsonObject before = designSummary(w->document(), true);
        const QString caption = w->windowTitle();
        const QString palette = st.colorsname();

        // "No" to the unsaved-changes question, then the broken file, then "OK" on the error
        // message.
        const Answers script = run(*w, "MenuTemplate", {click("No"), choose(path), click("OK")});
        EXPECT_TRUE(script.done);
        EXPECT_EQ(script.unexpected, 0);
        ASSERT_EQ(script.texts.size(), 2);
        // The error (the second text, after the question) names the file with native separators.
        EXPECT_TRUE(script.texts.at(1).contains(QDir::toNativeSeparators(path)))
            << script.texts.at(1).toStdString();
        // The design drawn before stays as it was, palette, title and unsaved state included.
        EXPECT_EQ(designSummary(w->document(), true), before);
        EXPECT_EQ(st.colorsname(), palette);
        EXPECT_EQ(st.Title, QStringLiteral("Rose 1"));
        EXPECT_FALSE(st.fileSaved());
        EXPECT_TRUE(saveEnabled(*w));
        EXPECT_FALSE(st.FileNameAssigned);
        EXPECT_EQ(w->windowTitle(), caption);
        // A file that failed to open is not added to the recent list.
        EXPECT_TRUE(st.RecentFiles.isEmpty());
        // The failed open does not touch the file.
        EXPECT_EQ(readAll(path), r.bytes);
    }
}

TEST_F(FileCommandsTest, FailedSaveShowsTheErrorAndKeepsTheOldFileAndTheUnsavedState)
{
    // Each row makes the next save of `target` fail; the returned function undoes it.
    using Breaker = std::function<std::function<void()>(const QString& folder, const QString& target)>;
    // Each row returns its own undo, so a row can break saving, check the result and restore the
    // machine state.
    const struct
    {
        const char* label;
        Breaker brk;
    } rows[] = {
        {"read-only folder",
         [](const QString& folder, const QString&) -> std::function<void()> {
             // Owner read and search only, so nothing new can be created in the folder.
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
             return [folder] {
                 QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
             };
         }},
        {"disk full",
         [](const QString&, const QString&) -> std::function<void()> {
             // Writes beyond a few bytes fail as on a full disk.
             std::signal(SIGXFSZ, SIG_IGN);
             // The old limit is saved so the undo can restore it exactly.
             rlimit old{};
             getrlimit(RLIMIT_FSIZE, &old);
             rlimit small = old;
             // Any write past the 64th byte of a file fails; SIGXFSZ is ignored first so the
             // process is not killed and the write returns an error instead.
             small.rlim_cur = 64;
             setrlimit(RLIMIT_FSIZE, &small);
             // Restores the file-size limit; SIGXFSZ stays ignored.
             return [old] { setrlimit(RLIMIT_FSIZE, &old); };
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        reset();
        const QString folder = file(QStringLiteral("designs"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/rose.qvxp");
        auto w = makeWindow();
        TStitch& st = w->stitch();
        draw(*w);
        // A good copy on disk that the failing saves must leave byte for byte intact.
        saveDirectly(*w, target);
        const QByteArray old = readAll(target);
        ASSERT_FALSE(old.isEmpty());
        // Seed 3 makes the design differ from the file, so Save is enabled.
        draw(*w, 3);
        ASSERT_TRUE(saveEnabled(*w));

        const std::function<void()> undo = r.brk(folder, target);
        // The super-user writes into read-only folders: nothing to show there.
        QFile probe(folder + QStringLiteral("/probe"));
        // A 256-byte probe passes the 64-byte limit and cannot be created in a read-only folder,
        // so it fails whenever the breaking took effect; running as the super-user lets the
        // read-only row write.
        const bool broken = !probe.open(QIODevice::WriteOnly) || probe.write(QByteArray(256, 'x')) != 256
            || !probe.flush();
        probe.close();
        probe.remove();
        // The row is skipped rather than failed where the machine cannot be broken this way.
        if (!broken) {
            undo();
            std::cout << "[ skipped  ] " << r.label << ": the folder stays writable here\n";
            continue;
        }
        // "OK" answers the error message; no other window is expected.
        const Answers script = run(*w, "MenuSave", {click("OK")});
        // Undone before the checks, so reading the files and the next row work normally.
        undo();
        EXPECT_TRUE(script.done);
        EXPECT_EQ(script.unexpected, 0);
        ASSERT_EQ(script.texts.size(), 1);
        EXPECT_TRUE(script.texts.first().contains(QDir::toNativeSeparators(target)))
            << script.texts.first().toStdString();
        EXPECT_FALSE(st.fileSaved());
        EXPECT_TRUE(saveEnabled(*w));
        EXPECT_EQ(readAll(target), old);
        // Hidden files are listed too: no temporary or partial file is left beside rose.qvxp.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral("rose.qvxp")}));

        // "Yes" to the unsaved-changes question fails the same way and keeps the design.
        const QJsonObject design = designSummary(w->document(), true);
        // Its undo is not kept; the one from the first call restores the same state.
        r.brk(folder, target);
        // "Yes" tries to save, the save fails, "OK" closes the error; the New Image dialog must
        // not come.
        const Answers question = run(*w, "MenuNew", {click("Yes"), click("OK")});
        undo();
        EXPECT_TRUE(question.done);
        EXPECT_EQ(question.unexpected, 0);
        EXPECT_FALSE(question.titles.contains(QStringLiteral("New Image")));
        EXPECT_EQ(designSummary(w->document(), true), design);
        EXPECT_FALSE(st.fileSaved());
        EXPECT_EQ(readAll(target), old);
    }
}

TEST_F(FileCommandsTest, UnsavedChangesQuestionOnNewAndOnClosing)
{
    // Shadows the window's Command enum inside this test, so the window's commands are written
    // ::Command below.
    enum Command { New, Close };
    // NamedInMissingFolder points the design at a folder that does not exist, so saving under that
    // name fails.
    enum Name { Unnamed, Named, NamedInMissingFolder };
    // The answers given, whether the design is written to `written`, whether the command goes
    // on (the New Image dialog comes, or the window closes).
    const struct
    {
        const char* label;
        Command command;
        Name name;
        QList<ModalScript::Step> steps;
        const char* written;
        bool goesOn;
    } rows[] = {
        {"new: yes saves under the name", New, Named, {click("Yes"), click("Cancel")}, "named.qvxp", true},
        {"new: yes asks for a name",
         New,
         Unnamed,
         {click("Yes"), choose(QStringLiteral("fresh")), click("Cancel")},
         "fresh.qvxp",
         true},
        {"new: yes, name dialog cancelled", New, Unnamed, {click("Yes"), choose(QString())}, nullptr, false},
        {"new: yes, replacing declined",
         New,
         Unnamed,
         {click("Yes"), choose(QStringLiteral("old")), click("No")},
         nullptr,
         false},
        {"new: yes, replacing accepted",
         New,
         Unnamed,
         {click("Yes"), choose(QStringLiteral("old")), click("Yes"), click("Cancel")},
         "old.qvxp",
         true},
        {"new: yes, save fails", New, NamedInMissingFolder, {click("Yes"), click("OK")}, nullptr, false},
        {"new: no", New, Named, {click("No"), click("Cancel")}, nullptr, true},
        {"new: cancel", New, Named, {click("Cancel")}, nullptr, false},
        {"close: yes saves under the name", Close, Named, {click("Yes")}, "named.qvxp", true},
        {"close: yes asks for a name",
         Close,
         Unnamed,
         {click("Yes"), choose(QStringLiteral("fresh"))},
         "fresh.qvxp",
         true},
        {"close: yes, name dialog cancelled",
         Close,
         Unnamed,
         {click("Yes"), choose(QString())},
         nullptr,
         false},
        {"close: yes, save fails", Close, NamedInMissingFolder, {click("Yes"), click("OK")}, nullptr, false},
        {"close: no", Close, Unnamed, {click("No")}, nullptr, true},
        {"close: cancel", Close, Unnamed, {click("Cancel")}, nullptr, false},
    };
    // Rows differ in answers only; each starts from cleared settings and a folder holding just
    // old.qvxp.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        reset();
        const QByteArray oldBytes = "an old file";
        // A file named "old" for the rows whose typed name collides with it, where a replace
        // question follows.
        writeAll(file(QStringLiteral("old.qvxp")), oldBytes);
        auto w = makeWindow();
        TStitch& st = w->stitch();
        // Save dialogs come up in the test folder, so a typed bare name lands there.
        st.SavePath = m_dir + QLatin1Char('/');
        draw(*w);
        // A named design is saved by "Yes" without a dialog; an unnamed one gets the save dialog
        // first.
        if (r.name != Unnamed) {
            st.setFilename(r.name == Named ? file(QStringLiteral("named.qvxp"))
                                           : file(QStringLiteral("missing/named.qvxp")));
            st.FileNameAssigned = true;
        }
        // The design before the command, to prove afterwards that nothing replaced it.
        const QJsonObject design = designSummary(w->document(), true);

        // Built before the command so its first window, the question, is answered.
        ModalScript script(r.steps);
        bool goesOn = false;
        if (r.command == New) {
            w->command(::Command::New)->trigger();
            // New goes on only if the New Image dialog came; every row cancels it, so the design
            // stays.
            goesOn = script.titles.contains(QStringLiteral("New Image"));
        } else {
            // close() returns false when a declined or failed save stops the window from closing.
            goesOn = w->close();
        }
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.unexpected, 0);
        // Whatever happens later, the first window is the unsaved-changes question.
        EXPECT_EQ(script.texts.value(0), QStringLiteral("Data is not saved, save now?"));
        EXPECT_EQ(goesOn, r.goesOn);
        EXPECT_EQ(st.fileSaved(), r.written != nullptr);
        // Each candidate file exists only in the row that writes it; e.g. "new: yes, replacing
        // declined" writes neither.
        for (const char* name : {"named.qvxp", "fresh.qvxp"}) {
            SCOPED_TRACE(name);
            const bool expected = r.written && qstrcmp(r.written, name) == 0;
            EXPECT_EQ(QFileInfo(file(QString::fromLatin1(name))).isFile(), expected);
        }
        if (r.written) {
            DesignFileContent content = readDesignFile(file(QString::fromLatin1(r.written)));
            // Read back to prove a real design was written: the 50-cell width of the default
            // design.
            EXPECT_EQ(content.qvx.width, 50u);
            EXPECT_EQ(st.filename(), file(QString::fromLatin1(r.written)));
            EXPECT_TRUE(st.FileNameAssigned);
        } else {
            // Declining, cancelling or failing leaves the older file's bytes as they were.
            EXPECT_EQ(readAll(file(QStringLiteral("old.qvxp"))), oldBytes);
        }
        // Nothing replaced the design (the New Image dialog was cancelled where it came).
        EXPECT_EQ(designSummary(w->document(), true), design);
    }
}

TEST(RecentFilesList, InsertKeepsOrderMaximumAndNoDuplicates)
{
    // Builds "/d/1.qvxp" up to "/d/n.qvxp", oldest last.
    auto list = [](int n) {
        QStringList l;
        for (int i = 1; i <= n; ++i)
            l << QStringLiteral("/d/%1.qvxp").arg(i);
        return l;
    };
    const struct
    {
        const char* label;
        QStringList before;
        QString path;
        QStringList after;
        bool changed;
    } rows[] = {
        {"into an empty list", {}, "/d/a.qvxp", {"/d/a.qvxp"}, true},
        {"new path goes on top",
         {"/d/a.qvxp", "/d/b.qvxp"},
         "/d/c.qvxp",
         {"/d/c.qvxp", "/d/a.qvxp", "/d/b.qvxp"},
         true},
        {"already first", {"/d/a.qvxp", "/d/b.qvxp"}, "/d/a.qvxp", {"/d/a.qvxp", "/d/b.qvxp"}, false},
        {"further down moves up",
         {"/d/a.qvxp", "/d/b.qvxp", "/d/c.qvxp"},
         "/d/c.qvxp",
         {"/d/c.qvxp", "/d/a.qvxp", "/d/b.qvxp"},
         true},
        {"names differing in case are two files",
         {"/d/A.qvxp"},
         "/d/a.qvxp",
         {"/d/a.qvxp", "/d/A.qvxp"},
         true},
        {"ten entries grow to eleven", list(10), "/d/new.qvxp", QStringList{"/d/new.qvxp"} + list(10), true},
        {"eleven entries: only the oldest goes", list(11), "/d/new.qvxp",
         QStringList{"/d/new.qvxp"} + list(10), true},
        {"eleven entries, the oldest chosen again", list(11), "/d/11.qvxp",
         QStringList{"/d/11.qvxp"} + list(10), true},
        {"eleven entries, one in the middle chosen", list(11), "/d/5.qvxp",
         QStringList{"/d/5.qvxp", "/d/1.qvxp", "/d/2.qvxp", "/d/3.qvxp", "/d/4.qvxp", "/d/6.qvxp",
                     "/d/7.qvxp", "/d/8.qvxp", "/d/9.qvxp", "/d/10.qvxp"},
         true},
    };
    // Each row starts from its own copy; the return value tells whether the list changed.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        QStringList l = r.before;
        EXPECT_EQ(insertRecentFile(l, r.path), r.changed);
        EXPECT_EQ(l, r.after);
        // No row may leave more entries than the maximum.
        EXPECT_LE(l.size(), kMaxRecentFiles);
    }
}

TEST_F(FileCommandsTest, ReopenMenuFollowsTheRecentFilesAndTheSettings)
{
    const QString a = file(QStringLiteral("a.qvxp"));
    // The "&" would become a keyboard accelerator in a menu text unless escaped.
    const QString b = file(QStringLiteral("b & c.qvxp"));
    // Never created, to check what reopening a vanished file does.
    const QString gone = file(QStringLiteral("gone.qvxp"));
    {
        auto w = makeWindow();
        draw(*w, 0);
        saveDirectly(*w, a);
        draw(*w, 4);
        saveDirectly(*w, b);
    }

    auto w = makeWindow();
    TStitch& st = w->stitch();
    QAction* reopen = w->command(Command::ReopenMenu);
    // With an empty recent list the Reopen menu is disabled and empty.
    EXPECT_FALSE(reopen->isEnabled());
    EXPECT_TRUE(w->files()->reopenMenu()->actions().isEmpty());
    // Each insert goes on top, so inserting a, gone, b yields b, gone, a.
    for (const QString& p : {a, gone, b})
        w->files()->MRUListInsert(p);
    EXPECT_TRUE(reopen->isEnabled());
    const QStringList expected{b, gone, a};
    EXPECT_EQ(st.RecentFiles, expected);
    auto menuShows = [&](const QStringList& paths) {
        const QList<QAction*> entries = w->files()->reopenMenu()->actions();
        ASSERT_EQ(entries.size(), paths.size());
        for (int i = 0; i < paths.size(); ++i) {
            // "&" of a path shows as itself, not as an accelerator.
            EXPECT_EQ(entries[i]->text(),
                      QStringLiteral("%1 - %2").arg(i + 1).arg(QDir::toNativeSeparators(paths[i]).replace(
                          QLatin1Char('&'), QStringLiteral("&&"))));
            EXPECT_EQ(entries[i]->toolTip(), QDir::toNativeSeparators(paths[i]));
        }
    };
    menuShows(expected);

    // A file that has disappeared does nothing.
    const QJsonObject before = designSummary(w->document(), true);
    {
        // An empty script counts every window that comes as unexpected.
        ModalScript script;
        // Entry 1 is the vanished file; the design and the list must stay as they were.
        w->files()->reopenMenu()->actions().at(1)->trigger();
        EXPECT_EQ(script.unexpected, 0);
    }
    EXPECT_EQ(designSummary(w->document(), true), before);
    EXPECT_EQ(st.RecentFiles, expected);

    // An existing one opens and comes to the top; the list survives the new start-up
    // initialisation that opening runs.
    {
        ModalScript script;
        // Entry 2 is a.qvxp, which opens and moves to the top.
        w->files()->reopenMenu()->actions().at(2)->trigger();
        EXPECT_EQ(script.unexpected, 0);
    }
    EXPECT_EQ(st.filename(), a);
    EXPECT_EQ(st.Title, QStringLiteral("Rose 0"));
    EXPECT_EQ(st.RecentFiles, QStringList({a, b, gone}));
    menuShows({a, b, gone});

    // Unsaved changes are asked about first; "Cancel" keeps the design.
    draw(*w, 5);
    {
        ModalScript script({click("Cancel")});
        // Entry 1 is now b.qvxp; "Cancel" on the question keeps a.qvxp open.
        w->files()->reopenMenu()->actions().at(1)->trigger();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(st.filename(), a);
    EXPECT_EQ(st.RecentFiles, QStringList({a, b, gone}));

    // Closing writes the list; the next start reads it back in order.
    {
        // "No" to the unsaved-changes question lets the window close.
        ModalScript script({click("No")});
        EXPECT_TRUE(w->close());
    }
    // The window is destroyed before the settings file is read, so the list written on closing is
    // on disk.
    w.reset();
    SettingsStore store(m_settings);
    EXPECT_EQ(store.subkeyStrings(QStringLiteral("LastFiles")), QStringList({a, b, gone}));
    auto again = makeWindow();
    EXPECT_EQ(again->stitch().RecentFiles, QStringList({a, b, gone}));
    // The new window rebuilds one menu entry for each remembered file.
    EXPECT_EQ(again->files()->reopenMenu()->actions().size(), 3);
}

TEST_F(FileCommandsTest, DialogsStartInTheRememberedFolders)
{
    const QString first = file(QStringLiteral("first"));
    const QString second = file(QStringLiteral("second"));
    const QString patterns = file(QStringLiteral("patterns"));
    for (const QString& d : {first, second, patterns})
        ASSERT_TRUE(QDir().mkpath(d));
    {
        auto w = makeWindow();
        draw(*w);
        // These saves only put files on disk; the next window starts with an empty recent list, as
        // the first dialog check shows.
        saveDirectly(*w, second + QStringLiteral("/x.qvxp"));
        saveDirectly(*w, first + QStringLiteral("/y.qvxp"));
    }
    auto w = makeWindow();
    TStitch& st = w->stitch();
    // Both folders are set to "patterns", so a dialog starting elsewhere must have taken its
    // folder from the recent list.
    st.PatternsPath = patterns + QLatin1Char('/');
    st.SavePath = patterns + QLatin1Char('/');

    // Without recent files: the patterns folder, which is remembered.
    DialogSeen seen;
    EXPECT_TRUE(run(*w, "MenuTemplate", {choose(second + QStringLiteral("/x.qvxp"), &seen)}).done);
    EXPECT_EQ(seen.objectName, QStringLiteral("OpenDialog"));
    EXPECT_EQ(seen.directory, patterns);
    EXPECT_EQ(seen.filters,
              QStringList({QStringLiteral("All design files (*.qvx *.stv *.qvxp *.oxs)"),
                           QStringLiteral("Brodora (*.qvx)"), QStringLiteral("Tesselka (*.qvxp)"),
                           QStringLiteral("Ravlin 1/2 (*.stv)"), QStringLiteral("OXS file (*.oxs)"),
                           QStringLiteral("All files (*)")}));
    EXPECT_EQ(QDir(st.PatternsPath).absolutePath(), patterns);
    // The remembered folder keeps its trailing separator.
    EXPECT_TRUE(st.PatternsPath.endsWith(QDir::separator()));

    // With recent files: the folder of the first one, for opening and for saving.
    EXPECT_TRUE(run(*w, "MenuTemplate", {choose(first + QStringLiteral("/y.qvxp"), &seen)}).done);
    // The dialog starts in the folder of x.qvxp, the newest recent file, not in the patterns
    // folder.
    EXPECT_EQ(seen.directory, second);
    // The patterns folder remembered is the one the dialog came up in, "second", not "first" where
    // y.qvxp lives.
    EXPECT_EQ(QDir(st.PatternsPath).absolutePath(), second);

    EXPECT_TRUE(run(*w, "MenuSaveAs", {choose(QString(), &seen)}).done);
    // Save As starts in the folder of y.qvxp, now the newest recent file, and proposes its name.
    EXPECT_EQ(seen.directory, first);
    EXPECT_EQ(QFileInfo(seen.selected.value(0)).fileName(), QStringLiteral("y.qvxp"));
    // A cancelled dialog changes nothing.
    EXPECT_EQ(QDir(st.SavePath).absolutePath(), patterns);
    // The cancelled save leaves the design on y.qvxp.
    EXPECT_EQ(st.filename(), first + QStringLiteral("/y.qvxp"));
}

TEST_F(FileCommandsTest, OpenTemplateAsAsksForTheApplicationMode)
{
    {
        auto w = makeWindow();
        draw(*w);
        saveDirectly(*w, file(QStringLiteral("m.qvxp")));
    }
    // Answers the mode dialog; the stitches button must be checked when it comes up.
    auto pick = [](bool knitting, bool ok) -> ModalScript::Step {
        return [knitting, ok](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Application mode"));
            auto* stitches = d->findChild<QRadioButton*>(QStringLiteral("RStitches"));
            auto* knit = d->findChild<QRadioButton*>(QStringLiteral("RKnitting"));
            ASSERT_TRUE(stitches && knit);
            EXPECT_TRUE(stitches->isChecked());
            (knitting ? knit : stitches)->setChecked(true);
            // OK keeps the chosen mode, Cancel drops the whole open.
            click(ok ? QStringLiteral("OK") : QStringLiteral("Cancel"))(d);
        };
    };
    const struct
    {
        const char* label;
        bool knitting;
        bool ok;
        // The cell size the design ends with; knitting charts use 8 by 6 cells.
        QSize cell;
    } rows[] = {
        {"stitches", false, true, {8, 8}},
        {"knitting", true, true, {8, 6}},
        {"cancelled", true, false, {8, 8}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        QFile::remove(m_settings);
        auto w = makeWindow();
        QAction* openAs = w->command(Command::OpenAs);
        // The command is hidden in the menus but can still be triggered.
        EXPECT_FALSE(openAs->isVisible());
        ModalScript script({choose(file(QStringLiteral("m.qvxp"))), pick(r.knitting, r.ok)});
        openAs->trigger();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.unexpected, 0);
        EXPECT_EQ(w->document().KnittingMode, r.ok && r.knitting);
        EXPECT_EQ(w->document().cellSize, r.cell);
        // A cancelled mode dialog keeps the unnamed new design.
        EXPECT_EQ(w->stitch().filename(),
                  r.ok ? file(QStringLiteral("m.qvxp")) : QStringLiteral("New file.qvxp"));
        EXPECT_EQ(w->stitch().RecentFiles.size(), r.ok ? 1 : 0);
    }
}

TEST_F(FileCommandsTest, TheGhostBesideADesignShowsOverTheChartUntilTheNextDesign)
{
    // Two saved designs of empty (white) cells, one with a black ghost picture beside it.
    {
        auto w = makeWindow();
        // Both designs are saved from the same fresh window, so their cells are alike and empty.
        saveDirectly(*w, file(QStringLiteral("plain.qvxp")));
        saveDirectly(*w, file(QStringLiteral("traced.qvxp")));
    }
    QImage ghost(1, 1, QImage::Format_ARGB32);
    // Opaque black, as an ARGB value.
    ghost.fill(0xFF000000u);
    ASSERT_TRUE(ghost.save(file(QStringLiteral("traced.png"))));

    // Named on the command line, so the ghost is loaded during start-up.
    auto w = makeWindow(file(QStringLiteral("traced.qvxp")));
    ChartView* view = w->chartView();
    auto cellPixel = [view] {
        // Colour of the painted chart at the centre of cell (0,0).
        return TColor32(view->image().pixel(view->geometry().cellRect(0, 0).center()));
    };
    // Shown at once at the start opacity of 50; the shadow button is hidden in this product
    // but follows the ghost.
    ASSERT_TRUE(w->ghostState()->showGhostLayer());
    EXPECT_EQ(w->ghostState()->ghostOpacity(), 50);
    // The white cell under the black ghost is expected to show their blend at opacity 50 over the
    // background colour.
    EXPECT_EQ(cellPixel(), GhostOverlay::blend(0xFFFFFFFFu, 0xFF000000u, 50, w->stitch().BackGroundColor));
    EXPECT_TRUE(w->shadowButton()->isEnabled());
    EXPECT_FALSE(w->shadowButton()->isVisible());

    // The next design has no ghost: the overlay goes and the chart is plain again.
    EXPECT_TRUE(run(*w, "MenuTemplate", {choose(file(QStringLiteral("plain.qvxp")))}).done);
    EXPECT_FALSE(w->ghostState()->GhostLoaded());
    EXPECT_FALSE(w->ghostState()->showGhostLayer());
    EXPECT_FALSE(w->shadowButton()->isEnabled());
    // The cell is plain opaque white again.
    EXPECT_EQ(cellPixel(), 0xFFFFFFFFu);
}

TEST_F(FileCommandsTest, ConvertingAPictureShowsItsGhostOverTheNewDesign)
{
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(qRgb(30, 60, 200));
    ASSERT_TRUE(picture.save(file(QStringLiteral("blue.png"))));

    auto w = makeWindow();
    // The picture is chosen in the file dialog, then the wizard is walked through to Finish.
    const Answers convert = run(*w, "MenuConvert",
                                {choose(file(QStringLiteral("blue.png"))), throughTheWizard});
    EXPECT_TRUE(convert.done);
    EXPECT_EQ(convert.unexpected, 0);

    // The 40-pixel-wide picture becomes a 40-cell-wide design.
    EXPECT_EQ(w->document().width(), 40);
    EXPECT_EQ(w->ghost().ghostPicture.size(), QSize(40, 30));
    EXPECT_TRUE(w->ghost().resample); // a whole copy of the adjusted picture
    EXPECT_TRUE(w->ghostState()->showGhostLayer());
    EXPECT_EQ(w->ghostState()->ghostOpacity(), 50);
}

TEST_F(FileCommandsTest, DesignNamedOnTheCommandLine)
{
    QJsonObject saved;
    {
        auto w = makeWindow();
        draw(*w, 6);
        saveDirectly(*w, file(QStringLiteral("start.qvxp")));
        saved = designSummary(w->document(), true);
    }
    // Bytes that are no design, for the row that must report an error.
    writeAll(file(QStringLiteral("damaged.qvxp")), "not a design");
    const struct
    {
        const char* label;
        QString argument;
        bool opens;
        bool message;
    } rows[] = {
        {"existing file", file(QStringLiteral("start.qvxp")), true, false},
        {"relative path", QDir::current().relativeFilePath(file(QStringLiteral("start.qvxp"))), true, false},
        {"missing file", file(QStringLiteral("missing.qvxp")), false, false},
        {"damaged file", file(QStringLiteral("damaged.qvxp")), false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        QFile::remove(m_settings);
        auto w = makeWindow(r.argument);
        TStitch& st = w->stitch();
        // Whether the file opened or not, the start-up design counts as saved.
        EXPECT_TRUE(st.fileSaved());
        EXPECT_FALSE(saveEnabled(*w));
        const QString messages = w->startupMessages().join(QLatin1Char('\n'));
        // Only the damaged file's message names it, with its absolute path in native separators.
        EXPECT_EQ(messages.contains(QDir::toNativeSeparators(QFileInfo(r.argument).absoluteFilePath())),
                  r.message)
            << messages.toStdString();
        if (r.opens) {
            EXPECT_EQ(designSummary(w->document(), true), saved);
            EXPECT_EQ(st.filename(), file(QStringLiteral("start.qvxp")));
            EXPECT_TRUE(st.FileNameAssigned);
            EXPECT_EQ(st.RecentFiles, QStringList({file(QStringLiteral("start.qvxp"))}));
            EXPECT_EQ(w->windowTitle(), kPrefix + QStringLiteral("start.qvxp - Rose 6"));
            // The patterns folder becomes the folder of the opened file.
            EXPECT_EQ(QDir(st.PatternsPath).absolutePath(), m_dir);
        } else {
            // Without a design the window starts with the empty default 50 by 50 design.
            EXPECT_EQ(w->document().width(), 50);
            EXPECT_EQ(w->document().height(), 50);
            EXPECT_EQ(st.usedColors(), 0);
            EXPECT_FALSE(st.FileNameAssigned);
            EXPECT_TRUE(st.RecentFiles.isEmpty());
            EXPECT_EQ(w->windowTitle(), kPrefix + QStringLiteral("New file.qvxp"));
        }
    }
}

TEST_F(FileCommandsTest, WizzardFollowsTheOpenedPictureAndTheCommandStatesReachTheWindow)
{
    QImage picture(20, 16, QImage::Format_ARGB32);
    picture.fill(qRgb(200, 40, 40));
    ASSERT_TRUE(picture.save(file(QStringLiteral("red.png"))));
    // A ".png" name whose bytes are no picture.
    writeAll(file(QStringLiteral("broken.png")), "no picture");

    auto w = makeWindow();
    // A plain design to open later; it sets the wizard command off again.
    saveDirectly(*w, file(QStringLiteral("plain.qvxp")));
    QAction* wizzard = w->command(Command::Wizzard);
    // Reads an action's enabled state by its object name.
    const auto enabled = [&w](const char* name) {
        return w->findChild<QAction*>(QString::fromLatin1(name))->isEnabled();
    };
    const auto newDesign = [](bool knitting) -> ModalScript::Step {
        return [knitting](QWidget* d) {
            auto* dialog = qobject_cast<TFNewImage*>(d);
            ASSERT_NE(dialog, nullptr);
            // Both buttons are set, so the choice does not depend on which one the dialog checked
            // first.
            dialog->knittingButton()->setChecked(knitting);
            dialog->crossButton()->setChecked(!knitting);
            dialog->okButton()->click();
        };
    };
    const auto wizardShown = [](QWidget* d) {
        EXPECT_NE(qobject_cast<TFWizzard*>(d), nullptr);
        // Closing the wizard ends the command without converting.
        d->close();
    };

    // Each step: a command with its answers, then whether "Wizzard ..." is enabled.
    const struct
    {
        const char* label;
        const char* command;
        QList<ModalScript::Step> steps;
        // Whether "Wizzard ..." is enabled after the row's command.
        bool wizard;
    } rows[] = {
        {"picture that cannot be read",
         "MenuConvert",
         {choose(file(QStringLiteral("broken.png"))), click("OK")},
         false},
        {"picture chosen, wizard cancelled",
         "MenuConvert",
         {choose(file(QStringLiteral("red.png"))), dismiss()},
         true},
        {"the wizard shown again", "MenuWizzard", {wizardShown}, true},
        {"a new design", "MenuNew", {newDesign(false)}, false},
        {"converted",
         "MenuConvert",
         {click("No"), choose(file(QStringLiteral("red.png"))), throughTheWizard},
         true},
        {"the converted picture shown again", "MenuWizzard", {wizardShown}, true},
        {"an opened design",
         "MenuTemplate",
         {click("No"), choose(file(QStringLiteral("plain.qvxp")))},
         false},
    };
    // No picture yet, so nothing can be shown in the wizard.
    EXPECT_FALSE(wizzard->isEnabled());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        // Rows run in order on one window; each leaves the state the next starts from.
        const Answers a = run(*w, r.command, r.steps);
        EXPECT_TRUE(a.done);
        EXPECT_EQ(a.unexpected, 0);
        EXPECT_EQ(wizzard->isEnabled(), r.wizard);
        // The other states of an open design as the window shows them: no selection and
        // nothing copied; the design's settings can be changed.
        for (const char* name : {"MenuCut", "MenuCopy", "MenuPaste", "MenuMerge"})
            EXPECT_FALSE(enabled(name)) << name;
        // Design settings and zoom stay usable in every state.
        EXPECT_TRUE(enabled("MenuPatternSettings"));
        EXPECT_TRUE(enabled("ButtonZoomIn"));
        EXPECT_TRUE(w->chart()->viewport()->isEnabled());
    }
    // Opening plain.qvxp at the end replaced the 20-cell converted design with the 50-cell one.
    EXPECT_EQ(w->document().width(), 50);

    // A knitting chart has no quarter stitches: the (hidden) quarter tool cannot be chosen;
    // the next cross-stitch design has it again.
    const struct
    {
        bool knitting;
        TMode mode;
    } designs[] = {{true, modDraw}, {false, modQDraw}};
    for (const auto& d : designs) {
        SCOPED_TRACE(d.knitting);
        // Marked saved so New asks no unsaved-changes question and the New Image dialog comes
        // first.
        w->stitch().setFileSaved(true);
        EXPECT_TRUE(run(*w, "MenuNew", {newDesign(d.knitting)}).done);
        EXPECT_EQ(w->document().KnittingMode, d.knitting);
        // Triggered although the tool is hidden; the mode shows whether the choice took.
        w->command(Command::ToolQuarter)->trigger();
        EXPECT_EQ(w->tools()->mode(), d.mode);
        EXPECT_TRUE(enabled("ButtonDraw"));
    }
}

} // namespace

TEST_F(FileCommandsTest, OxsFileOpensWithItsReportAndTheDesignExportsAsOxs)
{
    // A chart of another program: a thread of a brand without a palette here, and a bead.
    const QString oxs = file(QStringLiteral("chart.oxs"));
    // A 5 by 4 chart with three palette items, two full stitches, one backstitch ending between
    // cells and one bead.
    writeAll(oxs, R"(<?xml version="1.0" encoding="UTF-8"?>
<chart>
 <properties oxsversion="1.0" chartwidth="5" chartheight="4" charttitle="Tulip"/>
 <palette>
  <palette_item index="0" number="cloth" name="cloth" color="FFFFFF"/>
  <palette_item index="1" number="DMC    310" name="Black" color="000000"/>
  <palette_item index="2" number="Cosmo 99" name="Poppy" color="FF0000"/>
 </palette>
 <fullstitches><stitch x="1" y="1" palindex="1"/><stitch x="2" y="1" palindex="2"/></fullstitches>
 <backstitches><backstitch x1="0" y1="0" x2="2.5" y2="2" palindex="1" objecttype="backstitch"/></backstitches>
 <ornaments_inc_knots_and_beads><object x1="3" y1="3" palindex="1" objecttype="bead"/></ornaments_inc_knots_and_beads>
</chart>
)");
    auto w = makeWindow();
    TStitch& st = w->stitch();
    PatternDocument& doc = w->document();
    DialogSeen seen;
    // The file, then "OK" on the report shown after opening.
    const Answers open = run(*w, "MenuTemplate", {choose(oxs, &seen), click(QStringLiteral("OK"))});
    EXPECT_TRUE(open.done);
    EXPECT_EQ(open.unexpected, 0);
    EXPECT_TRUE(seen.filters.contains(QStringLiteral("OXS file (*.oxs)")));
    // One message: the thread chosen for the other brand's item and what was left out.
    ASSERT_EQ(open.texts.size(), 1);
    // The report names the item from another brand and the thread it became, and counts the bead
    // left out.
    EXPECT_TRUE(open.texts[0].contains(QStringLiteral("\"Cosmo 99 Poppy\" became DMC")))
        << open.texts[0].toStdString();
    EXPECT_TRUE(open.texts[0].contains(QStringLiteral("beads: 1"))) << open.texts[0].toStdString();
    EXPECT_EQ(doc.width(), 5);
    EXPECT_EQ(st.Title, QStringLiteral("Tulip"));
    // The backstitch is kept although one end lies between cells.
    EXPECT_EQ(doc.DesignBackStitches.size(), 1);
    EXPECT_EQ(st.RecentFiles, QStringList({oxs}));
    // The design has no file of its own: after a change "Save" asks for a native name.
    EXPECT_FALSE(st.FileNameAssigned);
    draw(*w);
    ASSERT_TRUE(saveEnabled(*w));
    DialogSeen saveSeen;
    // Save proposes the chart's name with the native suffix; the dialog is cancelled, so no file
    // is written.
    EXPECT_TRUE(run(*w, "MenuSave", {choose(QString(), &saveSeen)}).done);
    EXPECT_EQ(saveSeen.objectName, QStringLiteral("SaveDialog"));
    EXPECT_EQ(QFileInfo(saveSeen.selected.value(0)).fileName(), QStringLiteral("chart.qvxp"));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("chart.qvxp"))));

    // File > Export > "OXS file ...": the extension is added; the design keeps its name and
    // its unsaved state.
    QAction* exportOxs = w->command(Command::ExportOxs);
    // Export is enabled although the design is unsaved, and it sits in the Export menu.
    EXPECT_TRUE(exportOxs->isEnabled());
    EXPECT_TRUE(w->command(Command::ExportMenu)->menu()->actions().contains(exportOxs));
    DialogSeen exportSeen;
    // "given" gets the ".oxs" suffix added.
    const Answers exported = run(*w, "MenuExportOxs", {choose(file(QStringLiteral("given")), &exportSeen)});
    EXPECT_TRUE(exported.done);
    EXPECT_EQ(exported.unexpected, 0);
    EXPECT_EQ(exportSeen.filters, QStringList({QStringLiteral("OXS file (*.oxs)")}));
    EXPECT_EQ(QFileInfo(exportSeen.selected.value(0)).fileName(), QStringLiteral("chart.oxs"));
    // Exporting changes neither the design's name nor its unsaved state.
    EXPECT_FALSE(st.FileNameAssigned);
    EXPECT_FALSE(st.fileSaved());
    const QJsonObject shown = designSummary(doc, true);
    // Read back beside the window, with the same catalogues.
    TStitch other;
    // The same palettes and characters make colours and symbols of the read copy comparable with
    // the window's design.
    other.ColorPalettes = st.ColorPalettes;
    other.characters = st.characters;
    other.defaultPalette = st.defaultPalette;
    other.defaultCharacters = st.defaultCharacters;
    // A second document beside the window, so reading the export leaves the window untouched.
    PatternDocument copy(other);
    openDesignFile(copy, file(QStringLiteral("given.oxs")));
    const QJsonObject read = designSummary(copy, true);
    // Only these parts are compared: the ones an export is expected to carry through.
    for (const char* part : {"cells", "quarters", "backStitches", "frenchKnots", "title"})
        EXPECT_EQ(read[part], shown[part]) << part;

    // An existing file is replaced only when the user agrees.
    const QByteArray before = readAll(file(QStringLiteral("given.oxs")));
    // Changes a cell so an accepted second export writes different bytes.
    doc.updatePixel(4, 3, st.Colors.keys().at(9), true);
    // "No" to the replace question keeps the existing file byte for byte.
    EXPECT_TRUE(
        run(*w, "MenuExportOxs", {choose(file(QStringLiteral("given.oxs"))), click(QStringLiteral("No"))})
            .done);
    EXPECT_EQ(readAll(file(QStringLiteral("given.oxs"))), before);
    EXPECT_TRUE(
        run(*w, "MenuExportOxs", {choose(file(QStringLiteral("given.oxs"))), click(QStringLiteral("Yes"))})
            .done);
    // "Yes" replaces it with the changed design.
    EXPECT_NE(readAll(file(QStringLiteral("given.oxs"))), before);
}
