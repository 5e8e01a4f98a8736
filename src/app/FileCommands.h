#pragma once
// The file commands of the main window: "Open Template ..." and "Open Template As ...", the
// recent files with their "Reopen ..." menu, "Save", "Save as ...", File > Export > "OXS file
// ...", the question about unsaved changes, and the open and save dialogs with their filters
// and start folders. The design itself is the window's: a read file replaces it through
// MainWindow::replaceDesign, as New does.

#include <QMessageBox>
#include <QObject>

class MainWindow;
class QMenu;
class TStitch;

class FileCommands : public QObject
{
    Q_OBJECT
public:
    explicit FileCommands(MainWindow& window);

    // "Open Template ...": Check, the open dialog, OpenFile, the recent files.
    void MenuTemplateClick();
    // "Open Template As ...": as "Open Template ..." with the application mode asked once the
    // file is chosen.
    void OpenTemplateAs1Click();
    // An entry of "Reopen ...": opens `path` when it still exists and Check allows.
    void MenuMRUClick(const QString& path);
    // "Save" and "Save as ..."; true when the design was written.
    bool MenuSaveClick();
    bool MenuSaveAsClick();
    // File > Export > "OXS file ...": the design as an OXS file; its name and saved state stay.
    bool MenuExportOxsClick();
    // True when the design may be replaced or closed: asks about unsaved changes and, on
    // "Yes", saves (choosing a name when the design has none); false when that save fails.
    bool Check();

    // Opens a design file as the commands do: the start-up initialisation runs again, then the
    // file becomes the design. A file that cannot be read shows the error and leaves the open
    // design exactly as it was (false). `knitting` is the application mode to open in.
    bool OpenFile(const QString& path, bool knitting = false);
    // The design file named on the command line, read during the start-up into the design the
    // session has just initialised: no re-initialisation and no message box, a problem is added
    // to `messages`. False when there is no such file or it cannot be read.
    bool openFileArgument(const QString& fileArgument, QStringList* messages);

    // The recent files: `path` at the top (at most 11 entries), and the "Reopen ..." menu.
    void MRUListInsert(const QString& path);
    void UpdateMRUs();
    // The "Reopen ..." menu; null until the window has made its commands.
    QMenu* reopenMenu() const;

    // Filters of the open and save dialogs, translated.
    QStringList openDialogFilters() const;
    QStringList saveDialogFilters() const;

private:
    TStitch& stitch() const;
    // The two open commands: Check, the dialog, (the mode), OpenFile, the recent files.
    void openChosenFile(bool askMode);
    // The folder the open and save dialogs start in: that of the last recent file, else the
    // remembered one.
    QString openStartFolder() const;
    QString saveStartFolder() const;
    // The open dialog; the chosen file or empty.
    QString chooseOpenFile(const QString& startFolder);
    // Steps of "Save as ..." that choose the name: the dialog, the appended extension and the
    // replace question. Empty when the user cancelled or declined.
    QString chooseSaveName(QString* startFolder);
    // Saves the whole design to `path`; shows the error and returns false when it fails.
    bool saveTo(const QString& path);
    // The question of the file commands ("Warning", translated Yes / No / Cancel).
    QMessageBox::StandardButton MyMessageDlg(const QString& message,
                                             QMessageBox::StandardButtons buttons = QMessageBox::Yes
                                                 | QMessageBox::No | QMessageBox::Cancel);

    MainWindow& m_window;
};
