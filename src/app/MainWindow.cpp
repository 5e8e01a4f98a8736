#include "MainWindow.h"
#include "ToolTipTime.h"
#include "library/ui/TFLibrary.h"
#include "library/ui/TFLibraryAdd.h"

#include "ChartWidget.h"
#include "FileCommands.h"
#include "PrintCommands.h"
#include "SelectionCommands.h"
#include "StitchCommands.h"
#include "convert/ui/TFWizzard.h"
#include "core/NewImageOptions.h"
#include "core/Product.h"
#include "core/QuillError.h"
#include "core/ui/ColorPanel.h"
#include "core/ui/TFNewImage.h"
#include "editing/ui/TFInsert.h"
#include "editing/ui/TFText.h"
#include "files/DesignFile.h"
#include "i18n/ui/Retranslate.h"
#include "i18n/ui/THelpWindow.h"
#include "palettes/ui/TFPalette.h"
#include "update/ui/TFUpdate.h"
#include "view/ChartView.h"
#include "view/GhostState.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

MainWindow::MainWindow(const Session::Options& options, const QString& fileArgument, QWidget* parent)
    : QMainWindow(parent), m_session(std::make_unique<Session>(options))
{
    setObjectName(QStringLiteral("FMain"));
    ToolTipTime::install();
    m_files = new FileCommands(*this);
    FormCreate(fileArgument);

    createEditor();
    m_printCommands = new PrintCommands(*this);

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    m_newImage = new TFNewImage(stitch(), this);
    connectDesign();
    connect(&stitch(), &TStitch::fileSavedChanged, this, &MainWindow::updateActions);
    m_files->UpdateMRUs();
    m_update = new UpdateCommands(this, stitch(), session().settings());
    m_homePageShown = !m_update->homePageUrl().isEmpty();

    translateUi();
    designReplaced();
    setZoom(m_zoom);
    updateDrawColor();
    resize(1000, 720);
}

MainWindow::~MainWindow()
{
    // The widgets and tools refer to the session's design, which the members free before the
    // base class deletes its children: they go first, hidden while the design still exists.
    hide();
    if (m_palette)
        m_palette->hide();
    delete takeCentralWidget(); // the splitter with the colour panel and the chart
    delete m_ghostCommands;     // takes the ghost's overlay off the chart view, which nothing shows now
    m_ghostCommands = nullptr;
    // The controllers follow the tools, which go with the window's children: they go first
    // and take their layers off the chart view.
    delete m_selection;
    m_selection = nullptr;
    delete m_stitches;
    m_stitches = nullptr;
}

void MainWindow::FormCreate(const QString& fileArgument)
{
    // Settings and catalogues; a QuillError leaves the constructor.
    m_startupMessages = m_session->initialise();
    TStitch& st = stitch();
    PatternDocument& doc = document();
    m_zoom = Product::kStartZoom;
    doc.SetCellWidthAndHeight(m_zoom);

    // The first design: the file named on the command line, or the default design when there
    // is none or it cannot be opened.
    if (!m_files->openFileArgument(fileArgument, &m_startupMessages))
        doc.CreateNewTemplate(Product::kDefaultDesignSize, Product::kDefaultDesignSize, st.defaultCharacters,
                              st.defaultPalette);
    st.setFileSaved(true);
}
void MainWindow::connectDesign()
{
    TStitch& st = stitch();
    PatternDocument& doc = document();
    connect(&st, &TStitch::filenameChanged, this, &MainWindow::setFormCaption);
    connect(&st, &TStitch::fileSavedChanged, this, &MainWindow::setFormCaption);
    connect(&st, &TStitch::colorsnameChanged, this, &MainWindow::updateColorsPanels);
    connect(&st, &TStitch::drawcolorChanged, this, &MainWindow::updateDrawColor);
    // A replaced colour table may give the same draw colour another name.
    connect(&doc, &PatternDocument::designReset, this, &MainWindow::updateDrawColor);
    // The symbol set's name changes only with the design or its character set.
    connect(&doc, &PatternDocument::colorListChanged, this, &MainWindow::updateStatusPanels);
    connect(&doc, &PatternDocument::designReset, this, &MainWindow::updateStatusPanels);
    connect(&doc, &PatternDocument::message, this,
            [this](const QString& text) { showMessage(QMessageBox::Warning, text); });
}

void MainWindow::translateUi()
{
    // The one path that gives every window its captions again, after a language change too:
    // the main window with its menus, tool bar, panels and status bar, then each window it
    // keeps (shown or not), then whatever else carries its translation keys on its widgets.
    setUpdatesEnabled(false);
    translateActions();
    translateTools();
    m_ghostCommands->translate();
    m_colorPanel->retranslate();
    rebuildLanguagesMenu();
    updateStatusPanels();
    updateColorsPanels();
    m_newImage->translateUi();
    translateConversionWizard(this);
    if (m_insertDialog)
        m_insertDialog->translateUi();
    m_printCommands->translateUi();
    if (m_palette)
        m_palette->translateUi();
    if (m_textDialog)
        m_textDialog->translateUi();
    if (TFUpdate* d = m_update->existingDialog())
        d->translateUi();
    for (TFLibrary* d : findChildren<TFLibrary*>(QString(), Qt::FindDirectChildrenOnly))
        d->translateUi();
    for (TFLibraryAdd* d : findChildren<TFLibraryAdd*>(QString(), Qt::FindDirectChildrenOnly))
        d->translateUi();
    for (QWidget* w : findChildren<QWidget*>())
        if (w->isWindow())
            retranslate(w, stitch());
    for (THelpWindow* help : findChildren<THelpWindow*>())
        help->translateUi();
    applyProductMode();
    setUpdatesEnabled(true);
    update();
}

TFPrintOptions* MainWindow::printDialog() { return m_printCommands->dialog(); }

void MainWindow::applyProductMode()
{
    setFormCaption();
    // The draw tool paints pixels of a mosaic in this product.
    command(Command::ToolDraw)->setProperty(CommandRegistry::kHintKey, QStringLiteral("Draw Pixel"));
    translateTools();
    // The commands and tools it does not show; hidden tools still work through their keys.
    updateActions();
    m_stitches->hideButtons();
    // The shadow button is hidden; a ghost that comes with a design is still shown.
    m_ghostCommands->hideButton();
    m_newImage->applyProductMode();
}

void MainWindow::setFormCaption()
{
    const TStitch& st = stitch();
    QString caption = Product::kCaptionPrefix + QStringLiteral(" - ") + QFileInfo(st.filename()).fileName();
    if (!st.Title.isEmpty())
        caption += QStringLiteral(" - ") + st.Title;
    setWindowTitle(caption);
}

// --- status bar ---

void MainWindow::createStatusBar()
{
    const int widths[] = {110, 220, 200, 170, 170};
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(statusBar());
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setMinimumWidth(widths[i]);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(label, i == 4 ? 1 : 0);
        m_panels << label;
    }
}

QLabel* MainWindow::statusPanel(int index) const { return m_panels.value(index); }

void MainWindow::updateStatusPanels()
{
    TStitch& st = stitch();
    m_panels[1]->setText(st.translate(QStringLiteral("Symbols")) + QStringLiteral(": ") + st.chars.CharsName);
    // Panel 3 ("Colors used") is written by the colour panel alone.
}

void MainWindow::updateColorsPanels()
{
    TStitch& st = stitch();
    m_panels[2]->setText(st.translate(QStringLiteral("Colors")) + QStringLiteral(": ") + st.colorsname());
    // A palette name missing from the catalogue leaves the count as it was.
    const int count = st.paletteSize(st.colorsname());
    if (count >= 0)
        m_panels[4]->setText(st.translate(QStringLiteral("Available colours")) + QStringLiteral(": ")
                             + QString::number(count));
}

void MainWindow::updateDrawColor()
{
    if (!m_drawColor)
        return;
    const ColorKey c = stitch().drawcolor();
    QPixmap swatch(16, 16);
    swatch.fill(keyToQColor(c));
    m_drawColor->setPixmap(swatch);
    m_drawColor->setAlignment(Qt::AlignCenter);
    const TColorInfo* info = stitch().Colors.find(c);
    m_drawColor->setToolTip(info ? info->colorID + QStringLiteral(" ") + info->colorName : QString());
}

// --- messages ---

void MainWindow::showMessage(QMessageBox::Icon icon, const QString& text)
{
    showMessageBox(this, icon, Product::kAboutTitle, text, stitch());
}

// --- unsaved changes, closing ---

bool MainWindow::FormCloseQuery()
{
    // A settings file that cannot be written is reported; closing goes on to the question
    // about unsaved changes all the same.
    QString error;
    if (!m_session->writeSettings(&error))
        showMessage(QMessageBox::Warning, error);
    return m_files->Check();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        // Switches the product mode on (updateActions() checks it once the window shows).
        updateActions();
    }
    applyProductMode();
}

// --- replacing the design: New, opening ---

bool MainWindow::reinitialise(QStringList* warnings)
{
    TStitch& st = stitch();
    PatternDocument& doc = document();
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
        showMessage(QMessageBox::Critical, e.translated(stitch()));
        return false;
    }
    st.RecentFiles = recent;
    st.PatternsPath = patterns;
    st.SavePath = save;
    doc.SetCellWidthAndHeight(m_zoom);
    return true;
}

bool MainWindow::replaceDesign(bool knitting, QMessageBox::Icon failureIcon,
                               const std::function<void()>& make, QStringList* warnings)
{
    TStitch& st = stitch();
    PatternDocument& doc = document();
    // Taken before the re-initialisation, which clears both.
    const bool wasSaved = st.fileSaved();
    const bool wasKnitting = doc.KnittingMode;
    if (!reinitialise(warnings))
        return false;
    doc.KnittingMode = knitting;
    doc.SetCellWidthAndHeight(m_zoom);
    try {
        make();
    } catch (const QuillError& e) {
        // The old design stays, in its own mode.
        doc.KnittingMode = wasKnitting;
        doc.SetCellWidthAndHeight(m_zoom);
        st.setFileSaved(wasSaved);
        showMessage(failureIcon, e.translated(st));
        return false;
    }
    showReplacedDesign();
    return true;
}

void MainWindow::showReplacedDesign()
{
    designReplaced();
    // The catalogues and language files were read again with the design.
    rebuildLanguagesMenu();
    updateStatusPanels();
    updateColorsPanels();
    updateDrawColor();
}

// --- New ---

void MainWindow::MenuNewClick()
{
    TStitch& st = stitch();
    PatternDocument& doc = document();
    if (!m_files->Check())
        return;

    m_newImage->setOptions(NewImageOptions::defaultsFrom(st, doc.KnittingMode));
    if (m_newImage->exec() != QDialog::Accepted)
        return;
    const NewImageOptions o = m_newImage->options();
    if (!o.validate().isEmpty())
        return;
    // Settings and catalogues are read again; when that fails the current design stays, as it
    // does when the memory cannot hold the new one.
    QStringList warnings;
    const bool made = replaceDesign(
        o.knitting, QMessageBox::Warning,
        [&] {
            doc.CreateNewTemplate(o.width, o.height, o.characters, o.palette);
            // A design made by New counts as unsaved.
            st.setFileSaved(false);
            m_ghost.drop();
        },
        &warnings);
    if (made && !warnings.isEmpty())
        showMessage(QMessageBox::Warning, warnings.join(QLatin1Char('\n')));
}
