// The main window's menus, tool bar and their captions.
#include "BuildConfig.h"
#include "MainWindow.h"

#include "FileCommands.h"
#include "LibraryCommands.h"
#include "PrintCommands.h"
#include "SelectionCommands.h"
#include "StitchCommands.h"
#include "ToolIcons.h"
#include "ToolKeys.h"
#include "core/Product.h"
#include "core/QuillError.h"
#include "core/ui/TFNewImage.h"
#include "editing/TActions.h"
#include "editing/ToolController.h"
#include "i18n/HelpTopics.h"
#include "i18n/LanguageFile.h"
#include "i18n/ui/THelpWindow.h"
#include "palettes/ui/TFCMYK.h"
#include "palettes/ui/TFPaletteEditor.h"
#include "view/ChartView.h"
#include "view/ZoomList.h"
#include "view/ui/TFRealPreview.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// A translated caption with its accelerator: "&" before the first occurrence of the letter,
// any "&" of the text itself doubled so that it shows. A translation without that letter
// ("Datei" for "File") gets its first letter instead, so that every menu keeps a key.
QString withAccelerator(QString text, char accel)
{
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (accel) {
        qsizetype i = text.indexOf(QLatin1Char(accel));
        if (i < 0)
            i = text.indexOf(QLatin1Char(accel), 0, Qt::CaseInsensitive);
        if (i < 0)
            for (qsizetype j = 0; j < text.size() && i < 0; ++j)
                if (text.at(j).isLetter())
                    i = j;
        if (i >= 0)
            text.insert(i, QLatin1Char('&'));
    }
    return text;
}

// Menu entries that open a dialog end in " ...": the key is the text before it, and the
// decoration is put back after translation ("Save as" gives "Save as ...").
QString decorated(TStitch& stitch, const QString& caption, QString* plain)
{
    static const QString dots = QStringLiteral(" ...");
    const bool opensDialog = caption.endsWith(dots);
    *plain = stitch.translate(opensDialog ? caption.chopped(dots.size()) : caption);
    return opensDialog ? *plain + dots : *plain;
}

} // namespace

void MainWindow::MenuRealPreviewClick()
{
    TFRealPreview preview(document(), this);
    preview.exec();
}

void MainWindow::createActions()
{
    m_commands.create(this, style());
    m_languagesMenu = m_commands.menu(Command::LanguagesMenu);
    // The hidden switch of the product mode carries no translated caption.
    command(Command::ProductMode)->setText(QStringLiteral("QuillmarkMode"));
    command(Command::About)->setMenuRole(QAction::AboutRole);
    command(Command::Exit)->setMenuRole(QAction::QuitRole);

    // View modes: one of four.
    m_viewGroup = new QActionGroup(this);
    for (Command c : {Command::ViewNone, Command::ViewGrid, Command::ViewSymbols, Command::ViewGridSymbols})
        m_viewGroup->addAction(command(c));
    // The tools: one group, exactly the current mode's button pressed. The group lets a
    // pressed button be clicked up, which only the highlight toggle uses; the others are
    // pressed again by updateActions. The text tool is in it for its enabled state.
    m_toolGroup = new QActionGroup(this);
    m_toolGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* a : m_commands.tools())
        m_toolGroup->addAction(a);

    createToolActions();
    m_stitches = new StitchCommands(*this, *m_tools, *m_view);
    m_selection = new SelectionCommands(*this, *m_tools, *m_view, *m_chart);
    connectCommands();
}

void MainWindow::connectCommands()
{
    using C = Command;
    const struct
    {
        Command id;
        std::function<void()> run;
    } handlers[] = {
        {C::New, [this] { MenuNewClick(); }},
        {C::Open, [this] { m_files->MenuTemplateClick(); }},
        {C::OpenAs, [this] { m_files->OpenTemplateAs1Click(); }},
        {C::Save, [this] { m_files->MenuSaveClick(); }},
        {C::SaveAs, [this] { m_files->MenuSaveAsClick(); }},
        {C::ExportOxs, [this] { m_files->MenuExportOxsClick(); }},
        {C::Convert, [this] { MenuConvertClick(); }},
        {C::Print, [this] { m_printCommands->print(); }},
        {C::Exit, [this] { close(); }},
        {C::Undo, [this] { m_history->Undo(); }},
        {C::Redo, [this] { m_history->Redo(); }},
        {C::Cut, [this] { m_selection->MenuCutClick(); }},
        {C::Copy, [this] { m_selection->MenuCopyClick(); }},
        {C::Paste, [this] { m_selection->MenuPasteClick(); }},
        {C::Merge, [this] { m_selection->MenuMergeClick(); }},
        {C::AddToLibrary, [this] { LibraryCommands::MenuAddToLibraryClick(*this); }},
        {C::Wizzard, [this] { MenuWizzardClick(); }},
        {C::RealPreview, [this] { MenuRealPreviewClick(); }},
        {C::ViewNone, [this] { setVisibility(false, false); }},
        {C::ViewGrid, [this] { setVisibility(true, false); }},
        {C::ViewSymbols, [this] { setVisibility(false, true); }},
        {C::ViewGridSymbols, [this] { setVisibility(true, true); }},
        {C::Library, [this] { LibraryCommands::Library1Click(*this); }},
        {C::CharactersEditor, [this] { MenuCharactersEditorClick(); }},
        {C::ChangeCharacter, [this] { changeCharacter(); }},
        {C::Cmyk, [this] { showCmykDialog(this, stitch()); }},
        // A saved palette joins the catalogue when it is next loaded.
        {C::NewPalette, [this] { showNewPalette(this, stitch()); }},
        {C::EditPalette, [this] { showEditPalette(this, stitch()); }},
        {C::RhodesEditor, [this] { m_stitches->Rhodeseditor1Click(); }},
        {C::CleanUp, [this] { m_stitches->MenuCleanUpClick(); }},
        {C::PatternSettings, [this] { MenuPatternSettingsClick(); }},
        {C::Options, [this] { MenuOptionsClick(); }},
        {C::HelpIndex, [this] { showHelpContext(this, stitch(), kHelpContents); }},
        {C::HomePage, [this] { m_update->MenuHomePageClick(); }},
        {C::CheckUpdates, [this] { m_update->MenuCheckForUpdatesClick(); }},
        {C::About, [this] { showAbout(); }},
        {C::RotateRight, [this] { m_selection->ButtonRotateRightClick(); }},
        {C::RotateLeft, [this] { m_selection->ButtonRotateLeftClick(); }},
        {C::MirrorHorz, [this] { m_selection->ButtonMirrorHorzClick(); }},
        {C::MirrorVert, [this] { m_selection->ButtonMirrorVertClick(); }},
        {C::ZoomIn, [this] { setZoom(ZoomList::zoomIn(m_view->zoom())); }},
        {C::ZoomOut, [this] { setZoom(ZoomList::zoomOut(m_view->zoom())); }},
        {C::ToolBackStitch, [this] { m_stitches->ButtonBackStitchDrawClick(); }},
        {C::ToolInsert, [this] { ButtonInsertClick(); }},
        {C::ToolText, [this] { ButtonTextClick(); }},
    };
    for (const auto& h : handlers)
        connect(command(h.id), &QAction::triggered, this, h.run);
    // The other tools choose their mode; the highlight is a toggle.
    for (QAction* a : m_commands.tools()) {
        const Command id = Command(m_commands.idOf(a));
        const int mode = commandDef(id).mode;
        if (id == C::ToolHighlight)
            connect(a, &QAction::triggered, this, [this](bool down) {
                m_tools->setHighlight(down);
                syncToolButtons();
            });
        else if (mode >= 0 && id != C::ToolBackStitch && id != C::ToolInsert)
            connect(a, &QAction::triggered, this, [this, mode] { Setmode(TMode(mode)); });
    }
    connect(command(C::ShowBackStitches), &QAction::toggled, this,
            [this](bool on) { setBackStitchesShown(on); });
    connect(command(C::ProductMode), &QAction::toggled, this, [this](bool on) {
        if (on)
            applyProductMode();
    });
    // The installed language files are listed afresh whenever the menu opens.
    connect(m_languagesMenu, &QMenu::aboutToShow, this, &MainWindow::rebuildLanguagesMenu);
}

void MainWindow::createMenus()
{
    for (Command c : topMenus())
        menuBar()->addAction(command(c));
}

void MainWindow::createToolBar()
{
    m_toolBar = addToolBar(QString());
    m_toolBar->setObjectName(QStringLiteral("MainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(24, 24));
    for (int c : toolBarCommands()) {
        if (c < 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(command(Command(c)));
    }
    // The view modes open from their button at once.
    if (auto* button = qobject_cast<QToolButton*>(
            m_toolBar->widgetForAction(command(Command::GridSymbolsMenu)))) {
        button->setObjectName(QStringLiteral("ButtonView"));
        button->setPopupMode(QToolButton::InstantPopup);
    }
    createToolButtons();
    // Every tool's key on the window itself, so that hidden tool buttons keep their keys.
    ToolKeys::bind(this, m_commands, *m_shapes);
    m_ghostCommands->addButton(m_toolBar);
    m_toolBar->addSeparator();
    m_drawColor = new QLabel(m_toolBar);
    m_drawColor->setObjectName(QStringLiteral("DrawColorSwatch"));
    m_drawColor->setFixedSize(22, 22);
    m_drawColor->setFrameShape(QFrame::Box);
    m_toolBar->addWidget(m_drawColor);
}

void MainWindow::translateActions()
{
    TStitch& st = stitch();
    for (const CommandDef& d : commandDefs()) {
        if (d.kind == CommandKind::Button || !d.text)
            continue;
        QString plain;
        const QString text = decorated(st, QString::fromLatin1(d.text), &plain);
        QAction* a = command(d.id);
        a->setText(withAccelerator(text, d.accel));
        a->setToolTip(plain);
    }
    m_toolBar->setWindowTitle(st.translate(QStringLiteral("Tool bar")));
}

void MainWindow::rebuildLanguagesMenu()
{
    // The entry that was chosen may be the sender of the signal that brought us here: the old
    // entries go once control is back in the event loop, nameless so that nothing finds them.
    for (QAction* old : m_languagesMenu->actions()) {
        m_languagesMenu->removeAction(old);
        old->setObjectName(QString());
        old->deleteLater();
    }
    for (const LanguageEntry& language : ReadLanguages(stitch())) {
        QAction* a = m_languagesMenu->addAction(language.caption);
        a->setObjectName(QStringLiteral("Language_") + language.caption);
        a->setStatusTip(language.fileName);
        a->setToolTip(language.caption);
        a->setCheckable(true);
        const QString fileName = language.fileName;
        connect(a, &QAction::triggered, this, [this, fileName] { MenuLanguageClick(fileName); });
    }
    // The language in use shows checked.
    updateActions();
}

bool MainWindow::MenuLanguageClick(const QString& fileName)
{
    try {
        selectLanguage(stitch(), session().settings(), fileName);
    } catch (const QuillError& e) {
        // Not read: the language in use stays, and so does every caption. Read but not kept
        // for the next start: the new language is in use.
        const bool inUse = stitch().DefaultLanguage == LanguageFile::fileNameOf(fileName);
        if (inUse)
            translateUi();
        showMessage(QMessageBox::Warning, e.translated(stitch()));
        rebuildLanguagesMenu();
        return inUse;
    }
    translateUi();
    return true;
}

void MainWindow::showAbout()
{
    QMessageBox box(this);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setWindowTitle(Product::kAboutTitle);
    box.setIconPixmap(ToolIcons::icon(ToolIcons::View, style()).pixmap(48, 48));
    box.setText(QStringLiteral("<b>%1</b>").arg(Product::kAboutTitle));
    box.setInformativeText(stitch().translate(QStringLiteral("Version")) + QLatin1Char(' ')
                           + QStringLiteral(QUILLMARK_VERSION));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
