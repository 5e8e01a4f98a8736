// The file commands of the main window: opening by extension, "Save", "Save as ...", the
// recent files with their "Reopen ..." menu and the file dialogs.
#include "MainWindow.h"

#include "RecentFiles.h"
#include "core/Product.h"
#include "core/QuillError.h"
#include "files/DesignFile.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A folder as the settings keep it: native separators, ending with a separator.
QString asSettingsFolder(const QString& folder)
{
    // An empty folder stays empty instead of becoming a lone separator, and a folder that already
    // ends in a separator is left as it is; on a system whose separator is "/", "/patterns"
    // becomes "/patterns/".
    QString f = QDir::toNativeSeparators(folder);
    if (!f.isEmpty() && !f.endsWith(QDir::separator()))
        f += QDir::separator();
    return f;
}

// The "Application mode" question of "Open Template As ...": true for OK, `knitting` the
// choice.
bool askApplicationMode(QWidget* parent, TStitch& st, bool* knitting)
{
    // The dialog lives on the stack, and the buttons and layout are parented to it, so all of them
    // go when the function returns. Because both radio buttons share that parent, Qt makes them
    // mutually exclusive, and "Stitches" starts checked so a choice is always made.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FApplicationMode"));
    dialog.setWindowTitle(st.translate(QStringLiteral("Application mode")));
    auto* stitches = new QRadioButton(st.translate(QStringLiteral("Stitches")), &dialog);
    stitches->setObjectName(QStringLiteral("RStitches"));
    stitches->setChecked(true);
    auto* knit = new QRadioButton(st.translate(QStringLiteral("Knitting")), &dialog);
    knit->setObjectName(QStringLiteral("RKnitting"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(st.translate(QStringLiteral("OK")));
    buttons->button(QDialogButtonBox::Cancel)->setText(st.translate(QStringLiteral("Cancel")));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(stitches);
    layout->addWidget(knit);
    layout->addWidget(buttons);
    // On Cancel or when the dialog is closed, *knitting is not written.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *knitting = knit->isChecked();
    return true;
}

} // namespace

QStringList MainWindow::openDialogFilters()
{
    TStitch& st = stitch();
    // The first filter, covering all four design extensions, is the one the dialog selects at
    // first. The "Ravlin 1/2" caption is not translated.
    return {st.translate(QStringLiteral("All design files")) + QStringLiteral(" (*.qvx *.stv *.qvxp *.oxs)"),
            st.translate(QStringLiteral("Brodora")) + QStringLiteral(" (*.qvx)"),
            st.translate(QStringLiteral("Tesselka")) + QStringLiteral(" (*.qvxp)"),
            QStringLiteral("Ravlin 1/2 (*.stv)"),
            st.translate(QStringLiteral("OXS file")) + QStringLiteral(" (*.oxs)"),
            st.translate(QStringLiteral("All files")) + QStringLiteral(" (*)")};
}

QStringList MainWindow::saveDialogFilters()
{
    return {stitch().translate(QStringLiteral("Design file")) + QStringLiteral(" (*")
            + Product::kNativeExtension + QLatin1Char(')')};
}

// --- recent files ---

void MainWindow::MRUListInsert(const QString& path)
{
    // The Reopen menu is rebuilt only when insertRecentFile reports that the list changed.
    if (insertRecentFile(stitch().RecentFiles, path))
        UpdateMRUs();
}

void MainWindow::UpdateMRUs()
{
    // Until the menus exist there is nothing to rebuild. The list itself stays in
    // stitch().RecentFiles.
    if (!m_reopenMenu)
        return;
    // clear() deletes the actions the menu owns, and their click connections go with them.
    m_reopenMenu->clear();
    const QStringList& files = stitch().RecentFiles;
    for (int i = 0; i < files.size(); ++i) {
        // The path is copied so that each entry's lambda keeps its own copy. The entries are
        // numbered from 1, so the third file shows as "3 - path", and an "&" is doubled so that
        // "R&D" shows as written rather than as an accelerator.
        const QString path = files[i];
        QString shown = QDir::toNativeSeparators(path);
        QAction* a = m_reopenMenu->addAction(QString::number(i + 1) + QStringLiteral(" - ")
                                             + shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setObjectName(QStringLiteral("MRU%1").arg(i + 1));
        // The data, and the path opened on click, keep the stored form of the path. Only the
        // caption and tips use native separators.
        a->setData(path);
        a->setToolTip(QDir::toNativeSeparators(path));
        a->setStatusTip(QDir::toNativeSeparators(path));
        connect(a, &QAction::triggered, this, [this, path] { MenuMRUClick(path); });
    }
    // The Reopen command's enabled state depends on whether this list is empty.
    updateActions();
}

// --- opening ---

QString MainWindow::openStartFolder() const
{
    const TStitch& st = m_session->stitch();
    // The dialog starts in the folder of the most recent file, so "/a/b/x.qvx" gives "/a/b". With
    // no recent files it falls back to PatternsPath.
    return st.RecentFiles.isEmpty() ? st.PatternsPath : QFileInfo(st.RecentFiles.first()).absolutePath();
}

QString MainWindow::saveStartFolder() const
{
    const TStitch& st = m_session->stitch();
    // The same rule as openStartFolder, but the fallback is SavePath.
    return st.RecentFiles.isEmpty() ? st.SavePath : QFileInfo(st.RecentFiles.first()).absolutePath();
}

QString MainWindow::chooseOpenFile(const QString& startFolder)
{
    QFileDialog dialog(this, stitch().translate(QStringLiteral("Open Template")), startFolder);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(openDialogFilters());
    // Cancelling returns an empty string, which every caller treats as nothing chosen.
    // ExistingFile lets only an existing file be accepted.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// initialise() reloads the settings store, which would overwrite the recent files and folders this
// run has changed. They are copied before the call and put back on both paths. The cell size is
// set again from m_zoom after each path.
bool MainWindow::reinitialise(QStringList* warnings)
{
    TStitch& st = stitch();
    PatternDocument& doc = document();
    // These are restored only when initialise throws, which leaves the old design in its old mode
    // with its old saved flag.
    const bool wasSaved = st.fileSaved();
    const bool wasKnitting = doc.KnittingMode;
    // What this run remembered since the settings were last written survives the new reading
    // of the store: the recent files and the dialogs' folders.
    const QStringList recent = st.RecentFiles;
    const QString patterns = st.PatternsPath;
    const QString save = st.SavePath;
    try {
        *warnings = m_session->initialise();
    } catch (const QuillError& e) {
        doc.KnittingMode = wasKnitting;
        doc.SetCellWidthAndHeight(m_zoom);
        st.setFileSaved(wasSaved);
        st.RecentFiles = recent;
        st.PatternsPath = patterns;
        st.SavePath = save;
        // The message is shown after the restore, so the window behind it already shows the old
        // state.
        showMessage(QMessageBox::Critical, e.translated(stitch()));
        return false;
    }
    st.RecentFiles = recent;
    st.PatternsPath = patterns;
    st.SavePath = save;
    doc.SetCellWidthAndHeight(m_zoom);
    return true;
}

bool MainWindow::applyOpenedFile(const DesignFileContent& content)
{
    PatternDocument& doc = document();
    OxsReport report;
    try {
        // The ghost picture of the old design goes; the file's own one (if any) comes.
        applyDesignFile(doc, content, &m_ghost, &report);
    } catch (const QuillError& e) {
        showMessage(QMessageBox::Critical, e.translated(stitch()));
        return false;
    }
    // The refreshes follow in this order after designReplaced, and updateActions comes last so
    // that the enabled states see the new design.
    designReplaced();
    // Back stitches and Rhodes stitches that came with the file are shown.
    if (!doc.DesignBackStitches.isEmpty() || !doc.DesignRhodes.empty())
        setBackStitchesShown(true);
    rebuildLanguagesMenu();
    updateStatusPanels();
    updateColorsPanels();
    updateDrawColor();
    setFormCaption();
    updateActions();
    // What an exchange file's threads became and what the design could not hold, in one message.
    if (!report.isEmpty())
        showMessage(QMessageBox::Information, report.text(&stitch()));
    return true;
}

bool MainWindow::OpenFile(const QString& path, bool knitting)
{
    TStitch& st = stitch();
    PatternDocument& doc = document();
    // The whole file is read before anything is re-initialised, so that a file that cannot
    // be read leaves the open design exactly as it was. Only the three design extensions
    // open: anything else is reported instead of leaving an empty design under its name.
    DesignFileContent content;
    try {
        content = readDesignFile(path);
    } catch (const QuillError& e) {
        showMessage(QMessageBox::Critical, e.translated(stitch()));
        return false;
    }
    // These are taken here because reinitialise undoes only its own failure. If applying the file
    // fails afterwards, this method must undo it itself.
    const bool wasSaved = st.fileSaved();
    const bool wasKnitting = doc.KnittingMode;
    QStringList warnings;
    if (!reinitialise(&warnings))
        return false;
    // The mode is set before the file is applied, and the cell size is recomputed each time the
    // mode changes.
    doc.KnittingMode = knitting;
    doc.SetCellWidthAndHeight(m_zoom);
    if (!applyOpenedFile(content)) {
        // The old design stays, in its own mode.
        doc.KnittingMode = wasKnitting;
        doc.SetCellWidthAndHeight(m_zoom);
        st.setFileSaved(wasSaved);
        return false;
    }
    // Warnings from re-reading the settings appear only once the new design is in place. On any
    // failure they are dropped.
    if (!warnings.isEmpty())
        showMessage(QMessageBox::Warning, warnings.join(QLatin1Char('\n')));
    return true;
}

// A plain Open never asks for a mode and opens in stitches mode.
void MainWindow::MenuTemplateClick() { openChosenFile(false); }

void MainWindow::OpenTemplateAs1Click() { openChosenFile(true); }

void MainWindow::openChosenFile(bool askMode)
{
    if (!Check())
        return;
    // The start folder is fixed before the dialog opens. After a successful open, PatternsPath
    // becomes that folder, not the folder of the chosen file.
    const QString start = openStartFolder();
    const QString path = chooseOpenFile(start);
    if (path.isEmpty())
        return;
    bool knitting = false;
    if (askMode && !askApplicationMode(this, stitch(), &knitting))
        return;
    // If the open fails, neither the folder nor the recent files change.
    if (!OpenFile(path, knitting))
        return;
    stitch().PatternsPath = asSettingsFolder(start);
    MRUListInsert(path);
}

void MainWindow::MenuMRUClick(const QString& path)
{
    // A recent file that has disappeared is ignored.
    if (!QFileInfo(path).isFile() || !Check())
        return;
    // Only a file that opened is put back into the recent list.
    if (OpenFile(path))
        MRUListInsert(path);
}

// --- saving ---

QString MainWindow::chooseSaveName(QString* startFolder)
{
    TStitch& st = stitch();
    *startFolder = saveStartFolder();
    QFileDialog dialog(this, st.translate(QStringLiteral("Save as")), *startFolder);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The replace question is asked below, after the extension is appended.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(saveDialogFilters());
    // setDefaultSuffix takes the suffix without its dot.
    dialog.setDefaultSuffix(Product::kNativeExtension.mid(1));
    // The current file name is offered, so "/a/rose.ext" suggests "rose.ext".
    dialog.selectFile(QFileInfo(st.filename()).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString name = saveAsFileName(dialog.selectedFiles().first());
    if (QFileInfo::exists(name)
        && MyMessageDlg(st.translate(QStringLiteral("File already exists, do you want to replace it?")),
                        QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
        return {};
    return name;
}

bool MainWindow::saveTo(const QString& path)
{
    try {
        saveDesignFile(document(), path, &m_ghost);
    } catch (const QuillError& e) {
        // The old file stays and the design keeps its name and its unsaved state.
        showMessage(QMessageBox::Critical, e.translated(stitch()));
        return false;
    }
    return true;
}

// The result tells whether the design ended up on disk. A design with no name goes through "Save
// as", and a design with no unsaved changes returns true without writing.
bool MainWindow::MenuSaveClick()
{
    TStitch& st = stitch();
    if (!st.FileNameAssigned)
        return MenuSaveAsClick();
    if (st.fileSaved())
        return true;
    if (!saveTo(st.filename()))
        return false;
    MRUListInsert(st.filename());
    return true;
}

bool MainWindow::MenuSaveAsClick()
{
    QString startFolder;
    const QString name = chooseSaveName(&startFolder);
    if (name.isEmpty())
        return false;
    // SavePath is updated before the write, so it is kept even when saving fails.
    stitch().SavePath = asSettingsFolder(startFolder);
    if (!saveTo(name))
        return false;
    MRUListInsert(name);
    return true;
}

// --- export ---

bool MainWindow::MenuExportOxsClick()
{
    TStitch& st = stitch();
    // Export leaves the design's name, saved state and recent files unchanged.
    QFileDialog dialog(this, st.translate(QStringLiteral("Export as OXS file")), saveStartFolder());
    dialog.setObjectName(QStringLiteral("ExportOxsDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The replace question is asked below, after the extension is appended.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({st.translate(QStringLiteral("OXS file")) + QStringLiteral(" (*.oxs)")});
    dialog.setDefaultSuffix(QStringLiteral("oxs"));
    // completeBaseName drops only the last extension, so "rose.v2.qvx" suggests "rose.v2.oxs".
    dialog.selectFile(QFileInfo(st.filename()).completeBaseName() + QStringLiteral(".oxs"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString name = dialog.selectedFiles().first();
    // The default suffix applies only to a name typed with no suffix at all. A name that
    // isOxsFileName rejects gets ".oxs" appended here as well.
    if (!isOxsFileName(name))
        name += QStringLiteral(".oxs");
    if (QFileInfo::exists(name)
        && MyMessageDlg(st.translate(QStringLiteral("File already exists, do you want to replace it?")),
                        QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
        return false;
    try {
        saveOxsFile(document(), name);
    } catch (const QuillError& e) {
        showMessage(QMessageBox::Critical, e.translated(st));
        return false;
    }
    return true;
}
