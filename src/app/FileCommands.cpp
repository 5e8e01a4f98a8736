/*
 * Carries out the window's file commands: opening by dialog, from the recent-file menu or from a
 * path argument; saving, saving as, and OXS export. Before a design is replaced it asks whether to
 * save unsaved work. Reading and writing go through the design-file functions, and their
 * QuillError failures are reported in message boxes on the main window. The recent-file list lives
 * in the TStitch object. After a successful open or save the path goes to insertRecentFile, and
 * when the list changes the Reopen menu is rebuilt and the window's actions are refreshed. Check
 * must return true before a dialog- or menu-driven open goes ahead.
 */
#include "FileCommands.h"

#include "MainWindow.h"
#include "RecentFiles.h"
#include "core/Product.h"
#include "core/QuillError.h"
#include "files/DesignFile.h"

#include <QAbstractButton>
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
    // On Windows, for example, "C:/Patterns" becomes "C:\Patterns\". An empty folder stays empty
    // instead of becoming a lone separator.
    QString f = QDir::toNativeSeparators(folder);
    if (!f.isEmpty() && !f.endsWith(QDir::separator()))
        f += QDir::separator();
    return f;
}

// The "Application mode" question of "Open Template As ...": true for OK, `knitting` the
// choice.
bool askApplicationMode(QWidget* parent, TStitch& st, bool* knitting)
{
    // The dialog lives on the stack; the radio buttons, the button box and the layout are its
    // children and go with it.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FApplicationMode"));
    dialog.setWindowTitle(st.translate(QStringLiteral("Application mode")));
    auto* stitches = new QRadioButton(st.translate(QStringLiteral("Stitches")), &dialog);
    stitches->setObjectName(QStringLiteral("RStitches"));
    // Stitches starts checked, so accepting without a change sets *knitting to false.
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
    // Cancelling or closing returns false and leaves *knitting untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *knitting = knit->isChecked();
    return true;
}

} // namespace

FileCommands::FileCommands(MainWindow& window) : QObject(&window), m_window(window) { }

TStitch& FileCommands::stitch() const { return m_window.stitch(); }

QStringList FileCommands::openDialogFilters() const
{
    TStitch& st = stitch();
    // The first filter combines every readable extension. The stv entry is shown as written,
    // without translation.
    return {st.translate(QStringLiteral("All design files")) + QStringLiteral(" (*.qvx *.stv *.qvxp *.oxs)"),
            st.translate(QStringLiteral("Brodora")) + QStringLiteral(" (*.qvx)"),
            st.translate(QStringLiteral("Tesselka")) + QStringLiteral(" (*.qvxp)"),
            QStringLiteral("Ravlin 1/2 (*.stv)"),
            st.translate(QStringLiteral("OXS file")) + QStringLiteral(" (*.oxs)"),
            st.translate(QStringLiteral("All files")) + QStringLiteral(" (*)")};
}

QStringList FileCommands::saveDialogFilters() const
{
    // The single filter is built from Product::kNativeExtension, which carries its leading dot, as
    // the mid(1) in chooseSaveName also assumes.
    return {stitch().translate(QStringLiteral("Design file")) + QStringLiteral(" (*")
            + Product::kNativeExtension + QLatin1Char(')')};
}

QMessageBox::StandardButton FileCommands::MyMessageDlg(const QString& message,
                                                       QMessageBox::StandardButtons buttons)
{
    TStitch& st = stitch();
    QMessageBox box(QMessageBox::Question, st.translate(QStringLiteral("Warning")), message, buttons,
                    &m_window);
    box.setObjectName(QStringLiteral("MyMessageDlg"));
    const struct
    {
        QMessageBox::StandardButton button;
        const char* text;
    } captions[] = {{QMessageBox::Yes, "Yes"}, {QMessageBox::No, "No"}, {QMessageBox::Cancel, "Cancel"}};
    for (const auto& c : captions)
        if (QAbstractButton* b = box.button(c.button))
            b->setText(st.translate(QString::fromLatin1(c.text)));
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box answers "Cancel", or "No" where there is no "Cancel".
    const QMessageBox::StandardButton escape = buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
                                                                                     : QMessageBox::No;
    box.setEscapeButton(escape);
    // exec returns the clicked StandardButton. Any other result maps to the escape answer, so
    // callers see only Yes, No or Cancel.
    const int r = box.exec();
    return r == QMessageBox::Yes || r == QMessageBox::No || r == QMessageBox::Cancel
        ? QMessageBox::StandardButton(r)
        : escape;
}

// --- recent files ---

QMenu* FileCommands::reopenMenu() const { return m_window.commands().menu(Command::ReopenMenu); }

void FileCommands::MRUListInsert(const QString& path)
{
    // The menu is rebuilt only when insertRecentFile reports a change.
    if (insertRecentFile(stitch().RecentFiles, path))
        UpdateMRUs();
}

void FileCommands::UpdateMRUs()
{
    // Without a Reopen menu there is nothing to rebuild, and updateActions is skipped too.
    QMenu* menu = reopenMenu();
    if (!menu)
        return;
    // Clearing removes the old entries, so each rebuild makes fresh actions and connections.
    menu->clear();
    const QStringList& files = stitch().RecentFiles;
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QString shown = QDir::toNativeSeparators(path);
        // Ampersands are doubled so the menu shows them literally instead of taking them as
        // accelerator markers. Numbering starts at 1, e.g. the second file reads "2 - path" and
        // its action is named MRU2.
        QAction* a = menu->addAction(QString::number(i + 1) + QStringLiteral(" - ")
                                     + shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setObjectName(QStringLiteral("MRU%1").arg(i + 1));
        a->setData(path);
        a->setToolTip(QDir::toNativeSeparators(path));
        a->setStatusTip(QDir::toNativeSeparators(path));
        // The path is captured by value, so each entry opens its own file even after the list
        // changes.
        connect(a, &QAction::triggered, this, [this, path] { MenuMRUClick(path); });
    }
    // The window re-applies its command states once the menu has changed.
    m_window.updateActions();
}

// --- opening ---

QString FileCommands::openStartFolder() const
{
    const TStitch& st = stitch();
    // Starts in the folder of the most recent file, or in PatternsPath when the list is empty.
    return st.RecentFiles.isEmpty() ? st.PatternsPath : QFileInfo(st.RecentFiles.first()).absolutePath();
}

QString FileCommands::saveStartFolder() const
{
    const TStitch& st = stitch();
    // Works like openStartFolder, but falls back to SavePath.
    return st.RecentFiles.isEmpty() ? st.SavePath : QFileInfo(st.RecentFiles.first()).absolutePath();
}

QString FileCommands::chooseOpenFile(const QString& startFolder)
{
    QFileDialog dialog(&m_window, stitch().translate(QStringLiteral("Open Template")), startFolder);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the dialog accept only a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(openDialogFilters());
    // Cancelling gives an empty string, which the callers take as "do nothing".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool FileCommands::OpenFile(const QString& path, bool knitting)
{
    PatternDocument& doc = m_window.document();
    // The whole file is read before anything is re-initialised, so that a file that cannot
    // be read leaves the open design exactly as it was. Only the design extensions open:
    // anything else is reported instead of leaving an empty design under its name.
    DesignFileContent content;
    try {
        // A read failure returns false here, before replaceDesign is called.
        content = readDesignFile(path);
    } catch (const QuillError& e) {
        m_window.showMessage(QMessageBox::Critical, e.translated(stitch()));
        return false;
    }
    QStringList warnings;
    // replaceDesign gets a callback that fills the document from the content already read. When it
    // fails, OpenFile returns false without touching the caption, the actions or the recent list.
    OxsReport report;
    // The ghost picture of the old design goes; the file's own one (if any) comes.
    if (!m_window.replaceDesign(
            knitting, QMessageBox::Critical,
            [&] { applyDesignFile(doc, content, &m_window.ghost(), &report); }, &warnings))
        return false;
    // Back stitches and Rhodes stitches that came with the file are shown.
    if (!doc.DesignBackStitches.isEmpty() || !doc.DesignRhodes.empty())
        m_window.setBackStitchesShown(true);
    m_window.setFormCaption();
    m_window.updateActions();
    // What an exchange file's threads became and what the design could not hold, in one message.
    if (!report.isEmpty())
        m_window.showMessage(QMessageBox::Information, report.text(&stitch()));
    // A non-empty report is shown before these warnings, and each gets its own message box.
    if (!warnings.isEmpty())
        m_window.showMessage(QMessageBox::Warning, warnings.join(QLatin1Char('\n')));
    return true;
}

bool FileCommands::openFileArgument(const QString& fileArgument, QStringList* messages)
{
    // An empty path, or one that is not an existing file, returns false without adding a message.
    if (fileArgument.isEmpty() || !QFileInfo(fileArgument).isFile())
        return false;
    const QFileInfo file(fileArgument);
    const QString path = file.absoluteFilePath();
    TStitch& st = stitch();
    try {
        OxsReport report;
        // Unlike OpenFile, this applies the file straight to the document without replaceDesign
        // and shows no box. The report text and any error go into *messages for the caller.
        applyDesignFile(m_window.document(), readDesignFile(path), &m_window.ghost(), &report);
        if (!report.isEmpty())
            *messages << report.text(&st);
    } catch (const QuillError& e) {
        *messages << e.translated(st);
        return false;
    }
    // PatternsPath takes the file's own folder in settings form.
    st.PatternsPath = asSettingsFolder(file.absolutePath());
    MRUListInsert(path);
    return true;
}

void FileCommands::MenuTemplateClick() { openChosenFile(false); }

void FileCommands::OpenTemplateAs1Click() { openChosenFile(true); }

void FileCommands::openChosenFile(bool askMode)
{
    // The unsaved-work question comes before the file dialog, so declining it ends the command
    // without asking for a file.
    if (!Check())
        return;
    const QString start = openStartFolder();
    const QString path = chooseOpenFile(start);
    if (path.isEmpty())
        return;
    bool knitting = false;
    if (askMode && !askApplicationMode(&m_window, stitch(), &knitting))
        return;
    if (!OpenFile(path, knitting))
        return;
    // PatternsPath takes the folder the dialog started in, and only after the open succeeded.
    stitch().PatternsPath = asSettingsFolder(start);
    MRUListInsert(path);
}

void FileCommands::MenuMRUClick(const QString& path)
{
    // A recent file that has disappeared is ignored.
    if (!QFileInfo(path).isFile() || !Check())
        return;
    // Calls OpenFile without the knitting argument and passes the path to MRUListInsert again
    // after success.
    if (OpenFile(path))
        MRUListInsert(path);
}

// --- saving ---

QString FileCommands::chooseSaveName(QString* startFolder)
{
    TStitch& st = stitch();
    *startFolder = saveStartFolder();
    QFileDialog dialog(&m_window, st.translate(QStringLiteral("Save as")), *startFolder);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The replace question is asked below, after the extension is appended.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(saveDialogFilters());
    dialog.setDefaultSuffix(Product::kNativeExtension.mid(1));
    // The current file name is preselected, without its folder.
    dialog.selectFile(QFileInfo(st.filename()).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The dialog's overwrite check is off, so the replace question is asked about the name after
    // saveAsFileName has adjusted it. Answering No, or closing the box, returns an empty name.
    const QString name = saveAsFileName(dialog.selectedFiles().first());
    if (QFileInfo::exists(name)
        && MyMessageDlg(st.translate(QStringLiteral("File already exists, do you want to replace it?")),
                        QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
        return {};
    return name;
}

bool FileCommands::saveTo(const QString& path)
{
    try {
        // On failure the old file stays, and the design keeps its name and its unsaved state.
        saveDesignFile(m_window.document(), path, &m_window.ghost());
    } catch (const QuillError& e) {
        // The old file stays and the design keeps its name and its unsaved state.
        m_window.showMessage(QMessageBox::Critical, e.translated(stitch()));
        return false;
    }
    return true;
}

bool FileCommands::MenuSaveClick()
{
    TStitch& st = stitch();
    // A design without an assigned name goes through Save As.
    if (!st.FileNameAssigned)
        return MenuSaveAsClick();
    // A design that is already saved returns true without writing.
    if (st.fileSaved())
        return true;
    if (!saveTo(st.filename()))
        return false;
    MRUListInsert(st.filename());
    return true;
}

bool FileCommands::MenuSaveAsClick()
{
    QString startFolder;
    const QString name = chooseSaveName(&startFolder);
    if (name.isEmpty())
        return false;
    // SavePath is set from the dialog's start folder as soon as a name is chosen, before the write
    // is attempted.
    stitch().SavePath = asSettingsFolder(startFolder);
    if (!saveTo(name))
        return false;
    MRUListInsert(name);
    return true;
}

bool FileCommands::Check()
{
    TStitch& st = stitch();
    // Returns true when the current design may be dropped: it is already saved, the user answered
    // No, or the save succeeded.
    if (st.fileSaved())
        return true;
    switch (MyMessageDlg(st.translate(QStringLiteral("Data is not saved, save now?")))) {
    case QMessageBox::No:
        return true;
    // Answering Yes for an unnamed design opens the save dialog; cancelling it returns false, so
    // the caller stops.
    case QMessageBox::Yes: {
        // The design may go only once it is written.
        if (st.FileNameAssigned)
            return saveTo(st.filename());
        QString startFolder;
        const QString name = chooseSaveName(&startFolder);
        return !name.isEmpty() && saveTo(name);
    }
    // Cancel, including closing the box, keeps the design and stops the caller.
    default:
        return false;
    }
}

// --- export ---

bool FileCommands::MenuExportOxsClick()
{
    TStitch& st = stitch();
    QFileDialog dialog(&m_window, st.translate(QStringLiteral("Export as OXS file")), saveStartFolder());
    dialog.setObjectName(QStringLiteral("ExportOxsDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The replace question is asked below, after the extension is appended.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({st.translate(QStringLiteral("OXS file")) + QStringLiteral(" (*.oxs)")});
    dialog.setDefaultSuffix(QStringLiteral("oxs"));
    // Proposes the current file's base name with ".oxs", e.g. "rose.qvx" gives "rose.oxs".
    dialog.selectFile(QFileInfo(st.filename()).completeBaseName() + QStringLiteral(".oxs"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString name = dialog.selectedFiles().first();
    // A name that isNotOxsFileName rejects gets ".oxs" appended, e.g. "rose" becomes "rose.oxs".
    if (!isOxsFileName(name))
        name += QStringLiteral(".oxs");
    if (QFileInfo::exists(name)
        && MyMessageDlg(st.translate(QStringLiteral("File already exists, do you want to replace it?")),
                        QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
        return false;
    try {
        // A successful export returns true and changes neither the recent list nor SavePath.
        saveOxsFile(m_window.document(), name);
    } catch (const QuillError& e) {
        m_window.showMessage(QMessageBox::Critical, e.translated(st));
        return false;
    }
    return true;
}
