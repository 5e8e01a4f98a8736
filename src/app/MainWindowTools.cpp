// The editor side of the main window: chart, colour panel, undo history, tool buttons, pen
// size, zoom controls and the dialogs of the colour panel.
#include "MainWindow.h"

#include "ChartWidget.h"
#include "ShapeToolBar.h"
#include "StitchCommands.h"
#include "ToolIcons.h"
#include "ToolKeys.h"
#include "core/ui/ColorPanel.h"
#include "editing/TActions.h"
#include "editing/ToolController.h"
#include "palettes/ui/TFCMYK.h"
#include "palettes/ui/TFChangeCharacter.h"
#include "palettes/ui/TFCharacters.h"
#include "palettes/ui/TFPalette.h"
#include "palettes/ui/TFPaletteEditor.h"
#include "view/ChartView.h"
#include "view/GhostState.h"
#include "view/ZoomList.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Property names under which the command registry tags actions: the hint text to translate and,
// for tool actions, the TMode number that toolAction matches against.
const char* const kHintKey = CommandRegistry::kHintKey;
const char* const kModeKey = CommandRegistry::kModeKey;

// The hint of a tool action with its key (or its own shortcut) in brackets.
void showHint(QAction* a, TStitch& st)
{
    // The hint is translated, then the untranslated hintSuffix is appended, and the key goes in
    // brackets; for example hint H with suffix "..." and key T becomes "H... (T)". ToolKeys is
    // asked first, and the action's own shortcut is used only when ToolKeys gives no text.
    QString text = st.translate(a->property(kHintKey).toString()) + a->property("hintSuffix").toString();
    QString key = ToolKeys::keyText(a);
    if (key.isEmpty())
        key = a->shortcut().toString(QKeySequence::NativeText);
    if (!key.isEmpty())
        text += QStringLiteral(" (") + key + QLatin1Char(')');
    a->setToolTip(text);
    a->setText(text);
}

} // namespace

void MainWindow::createEditor()
{
    m_history = new TActions(document(), this);
    m_view = new ChartView(document(), this);
    m_view->setZoom(m_zoom);
    // ToolController takes the history by reference, and ChartWidget takes the view and the tools,
    // so the history and the view must be created before these lines.
    m_tools = new ToolController(document(), *m_history, this);
    m_ghostCommands = new GhostCommands(this, *m_view, document(), m_ghost, stitch());
    m_chart = new ChartWidget(*m_view, *m_tools);
    m_colorPanel = new ColorPanel(document());
    m_colorPanel->setObjectName(QStringLiteral("PanelColors"));
    m_colorPanel->paletteButton()->setObjectName(QStringLiteral("ButtonPalette"));
    // The button is checkable so that togglePalette can keep it pressed while the palette pop-up
    // is open.
    m_colorPanel->paletteButton()->setCheckable(true);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->addWidget(m_colorPanel);
    m_splitter->addWidget(m_chart);
    // Neither pane can be collapsed, and with stretch factors 0 and 1 a resize changes only the
    // chart's width; the split starts at 200 to 800.
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({200, 800});
    setCentralWidget(m_splitter);

    connect(m_tools, &ToolController::statusText, this,
            [this](const QString& text) { m_panels[0]->setText(text); });
    connect(m_tools, &ToolController::scrollBy, m_chart, &ChartWidget::scrollByCells);
    connect(m_tools, &ToolController::highlightChanged, m_view, &ChartView::setHighlightActive);
    // A mode change made inside the tools also resyncs the buttons, not only one made through
    // Setmode.
    connect(m_tools, &ToolController::modeChanged, this, [this] { syncToolButtons(); });
    // A zoom coming from the chart goes through setZoom, so that the combo box and the zoom button
    // follow it.
    connect(m_chart, &ChartWidget::zoomChanged, this, [this](int value) { setZoom(value); });
    connect(m_colorPanel, &ColorPanel::usedColorsTextChanged, this, [this](const QString& text) {
        // The used-colours text is written only when a fourth status panel exists.
        if (m_panels.size() > 3)
            m_panels[3]->setText(text);
    });
    connect(m_colorPanel, &ColorPanel::paletteRequested, this, &MainWindow::togglePalette);
    connect(m_colorPanel, &ColorPanel::changeCharacterRequested, this, [this] { changeCharacter(); });

    // The palette button comes up again shortly after the pop-up lost the focus.
    m_paletteButtonTimer = new QTimer(this);
    m_paletteButtonTimer->setObjectName(QStringLiteral("TimerPaletteButton"));
    // The timer is started by the palette's deactivated signal, which togglePalette connects;
    // being single-shot, each loss of focus unchecks the button once, 100 ms later.
    m_paletteButtonTimer->setSingleShot(true);
    m_paletteButtonTimer->setInterval(100);
    connect(m_paletteButtonTimer, &QTimer::timeout, this,
            [this] { m_colorPanel->paletteButton()->setChecked(false); });
}

void MainWindow::createToolActions()
{
    // The pen menu and the shape toolbar created here are used later by createToolButtons and
    // translateTools, so this must run before them.
    TStitch& st = stitch();
    // Undo and Redo follow the history.
    connect(m_history, &TActions::buttonsChanged, this, &MainWindow::updateActions);

    // Pen sizes.
    m_penMenu = new QMenu(this);
    m_penMenu->setObjectName(QStringLiteral("PopupPenSize"));
    // Object names of the four pen-size entries, indexed by size − 1: size 1 gets N11 and size 4
    // gets N42.
    const char* penNames[] = {"N11", "N22", "N32", "N42"};
    for (int size = 1; size <= 4; ++size) {
        QAction* a = m_penMenu->addAction(ToolIcons::penIcon(size), QString());
        a->setObjectName(QString::fromLatin1(penNames[size - 1]));
        a->setCheckable(true);
        // A click only sets the size in TStitch; the button icon and the actions then follow
        // through pensizeChanged below.
        connect(a, &QAction::triggered, this, [this, size] { stitch().setPensize(size); });
    }
    auto penChanged = [this](int size) {
        // A size outside 1..4 leaves the icon as it was, but the actions are still refreshed.
        if (size >= 1 && size <= 4)
            m_penButton->setIcon(ToolIcons::penIcon(size));
        updateActions();
    };
    connect(&st, &TStitch::pensizeChanged, this, penChanged);

    m_shapes = new ShapeToolBar(this, st, *m_tools, *m_view, m_toolGroup);
    connect(m_shapes, &ShapeToolBar::backStitchesNeeded, this, [this] { setBackStitchesShown(true); });
    connect(m_shapes, &ShapeToolBar::toolChosen, this, &MainWindow::updateActions);

    // "Change character ..." follows the draw colour's use.
    connect(&st, &TStitch::drawcolorChanged, this, &MainWindow::updateActions);
    connect(&document(), &PatternDocument::colorUsageChanged, this, &MainWindow::updateActions);
    connect(&document(), &PatternDocument::designReset, this, &MainWindow::updateActions);
}

void MainWindow::MenuCharactersEditorClick()
{
    // The symbols are redrawn whatever the editor returns.
    showCharactersEditor(this, stitch());
    // The editor may have rewritten the set in use: draw the symbols anew.
    m_view->symbolsChanged();
}

void MainWindow::createToolButtons()
{
    m_toolBar->addSeparator();
    for (Command c : {Command::ToolSelection, Command::ToolCursor, Command::ToolDraw, Command::ToolQuarter,
                      Command::ToolErase, Command::ToolPipette, Command::ToolFill, Command::ToolReplaceColor,
                      Command::ToolHighlight}) {
        QAction* a = command(c);
        m_toolBar->addAction(a);
        if (QWidget* w = m_toolBar->widgetForAction(a))
            w->setObjectName(a->objectName());
    }
    m_toolBar->addAction(command(Command::ShowBackStitches));
    createInsertTool();
    createTextTool();
    // The stitch buttons are added by m_stitches, which must exist before this call.
    m_stitches->addButtons(m_toolBar);

    m_penButton = new QToolButton(m_toolBar);
    m_penButton->setObjectName(QStringLiteral("DropDownPenSize"));
    // With InstantPopup a click opens the menu directly; the menu itself is attached only by
    // syncToolButtons, and only for pen tools.
    m_penButton->setPopupMode(QToolButton::InstantPopup);
    m_penButton->setIcon(ToolIcons::penIcon(stitch().pensize()));
    m_toolBar->addWidget(m_penButton);
    m_shapes->addButtons(m_toolBar);

    m_toolBar->addSeparator();
    m_toolBar->addAction(command(Command::ZoomOut));
    m_zoomList = new QComboBox(m_toolBar);
    m_zoomList->setObjectName(QStringLiteral("ComboZoom"));
    // Each item stores its zoom value as item data, so activated(i) is mapped to a value and not
    // to the item's text.
    for (int v : ZoomList::kValues)
        m_zoomList->addItem(QString::number(v), v);
    connect(m_zoomList, &QComboBox::activated, this,
            [this](int i) { setZoom(m_zoomList->itemData(i).toInt()); });
    m_toolBar->addWidget(m_zoomList);
    m_toolBar->addAction(command(Command::ZoomIn));

    m_zoomButton = new QToolButton(m_toolBar);
    m_zoomButton->setObjectName(QStringLiteral("ButtonZoom"));
    m_zoomButton->setPopupMode(QToolButton::InstantPopup);
    m_zoomButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_zoomMenu = new QMenu(m_zoomButton);
    m_zoomMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // The actions share an exclusive group, so at most one zoom entry is checked.
    auto* zoomGroup = new QActionGroup(m_zoomMenu);
    const QStringList captions = ZoomList::menuCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        QAction* a = m_zoomMenu->addAction(captions[i]);
        a->setCheckable(true);
        zoomGroup->addAction(a);
        // Captions and ZoomList::kValues are paired by index, so menuCaptions must give no more
        // entries than kValues holds.
        const int value = ZoomList::kValues[size_t(i)];
        connect(a, &QAction::triggered, this, [this, value] { setZoom(value); });
    }
    m_zoomButton->setMenu(m_zoomMenu);
    m_toolBar->addWidget(m_zoomButton);

    // Each widget is renamed only if its action is on this toolbar; otherwise widgetForAction
    // returns null and the step is skipped.
    if (QWidget* w = m_toolBar->widgetForAction(command(Command::Undo)))
        w->setObjectName(QStringLiteral("BUndo"));
    if (QWidget* w = m_toolBar->widgetForAction(command(Command::Redo)))
        w->setObjectName(QStringLiteral("BRedo"));
}

void MainWindow::translateTools()
{
    TStitch& st = stitch();
    // Every child action that carries a hint property is relabelled, wherever it was added, so a
    // change of language reaches all of them.
    for (QAction* a : findChildren<QAction*>())
        if (a->property(kHintKey).isValid())
            showHint(a, st);
    const QStringList sizes = {QStringLiteral("1 px"), QStringLiteral("2 px"), QStringLiteral("3 px"),
                               QStringLiteral("4 px")};
    for (int i = 0; i < sizes.size(); ++i)
        m_penMenu->actions().at(i)->setText(st.translate(sizes[i]));
    m_penButton->setToolTip(st.translate(QStringLiteral("Pen size")));
    m_zoomList->setToolTip(st.translate(QStringLiteral("Zoom")));
    m_zoomButton->setToolTip(st.translate(QStringLiteral("Zoom")));
    m_shapes->translate();
}

QAction* MainWindow::toolAction(TMode mode) const
{
    // This is a linear search for the first action in the tool group whose mode property equals
    // mode; it returns null when none matches.
    for (QAction* a : m_toolGroup->actions())
        if (a->property(kModeKey).toInt() == int(mode))
            return a;
    return nullptr;
}

void MainWindow::Setmode(TMode mode)
{
    // The quarter tool is hidden in this product but reachable; a knitting chart has none.
    if (mode == modQDraw && !m_commandStates.quarterTool)
        return;
    m_tools->Setmode(mode);
    syncToolButtons();
}

void MainWindow::syncToolButtons()
{
    const TMode mode = m_tools->mode();
    // The chart cursor follows the mode in the tools, however that mode was set.
    m_chart->setToolCursor(mode);
    // The pen button: with its menu for the freehand and shape tools, otherwise disabled.
    m_penButton->setMenu(ToolController::penMenu(mode) ? m_penMenu : nullptr);
    // Outside the pen tools the icon shows size 1; the stored size stays in TStitch and comes back
    // with the next pen tool.
    m_penButton->setIcon(ToolController::penMenu(mode) ? ToolIcons::penIcon(stitch().pensize())
                                                       : ToolIcons::penIcon(1));
    updateActions();
}

void MainWindow::setZoom(int value)
{
    // Only a real change resets the view's zoom and lays out the chart again; the rest always
    // runs, so the controls catch up even when the value was already current.
    if (value != m_view->zoom()) {
        m_view->setZoom(value);
        m_chart->designChanged();
    }
    // m_zoom keeps the value the view holds after the call, and createEditor gives that value to
    // the next view.
    m_zoom = m_view->zoom();
    const int index = m_view->zoomIndex();
    // A zoom that is not in the list (index -1) leaves the combo on its old item, while the button
    // caption still shows the view's zoom.
    if (index >= 0)
        m_zoomList->setCurrentIndex(index);
    m_zoomButton->setText(m_view->zoomCaption());
    updateActions();
}

void MainWindow::setVisibility(bool grid, bool symbols)
{
    m_view->setVisibility(grid, symbols);
    // The menu icon shows both flags together.
    command(Command::GridSymbolsMenu)->setIcon(ToolIcons::viewIcon(grid, symbols));
    updateActions();
}

void MainWindow::applyCommandStates(const CommandStates& s)
{
    // The states are stored first, because SelectionCommands compares its expectations against
    // commandStates before asking for another UpdateGUI.
    m_commandStates = s;
    updateActions();
}

void MainWindow::UpdateGUI()
{
    GuiContext context;
    // The context follows the tools: for example, selection mode with a floating block sets both
    // hasSelection and hasFloating.
    context.hasSelection = m_tools->mode() == modSelection;
    context.hasFloating = m_tools->floatingBlock().floating();
    context.hasCopied = m_tools->floatingBlock().hasClipboard();
    context.knittingMode = document().KnittingMode;
    context.openedPicture = m_openedPicture;
    m_view->UpdateGUI();
    applyCommandStates(GuiStates::update(context));
}

void MainWindow::designReplaced()
{
    // A new design re-initialises the ghost's showing and shows the ghost it brought, if any.
    ghostState()->reinitialise();
    ghostState()->ghostPictureReplaced();
    // The view and the commands as for no design, then for the new one; the copied cells
    // belonged to the old design.
    Setmode(modDraw);
    m_tools->dropClipboard();
    m_history->Reset();
    m_view->ResetGUI();
    // The reset states are applied first, and UpdateGUI below then recomputes them for the new
    // design.
    applyCommandStates(GuiStates::reset());
    m_colorPanel->resetSort();
    // The sort is reset and the sort list goes back to its first entry.
    m_colorPanel->sortList()->setCurrentIndex(0);
    m_chart->designChanged();
    // Every new, opened, imported or converted design closes the picture of the last
    // conversion; a conversion opens it again afterwards.
    m_openedPicture = false;
    UpdateGUI();
    // The view's own grid and symbol flags are applied again, so that the menu icon matches them.
    setVisibility(m_view->gridVisible(), m_view->symbolsVisible());
    syncToolButtons();
    // The catalogues were read again with the design.
    m_stitches->refreshRhodePopup();
}

bool MainWindow::changeCharacter()
{
    // It returns false, with no redraw, when the dialog reports no change.
    if (!showChangeCharacter(this, document()))
        return false;
    m_view->symbolsChanged();
    return true;
}

void MainWindow::changeBackgroundColor(ColorKey color)
{
    // The document applies the change and reports it; only a real change is recorded in the
    // history, with the touched cross and quarter points and both colours, so that it can be
    // undone.
    const TBackgroundChange change = document().changeBackgroundColor(color);
    if (change.changed)
        m_history->actionChangebackgroundColor(change.crossPoints, change.quarterPoints, change.oldColor,
                                               change.newColor);
}

void MainWindow::togglePalette()
{
    QPushButton* button = m_colorPanel->paletteButton();
    // A click while the palette is showing closes it and releases the button.
    if (m_palette && m_palette->isVisible()) {
        m_palette->close();
        button->setChecked(false);
        return;
    }
    // The deactivated signal is connected only when no palette existed before, so reopening does
    // not connect it twice.
    const bool first = !m_palette;
    m_palette = showPalettePopup(this, stitch(), document(), &m_session->settings());
    // Beside the colour panel, level with its top.
    m_palette->move(m_colorPanel->mapToGlobal(QPoint(m_colorPanel->width(), 0)));
    if (first)
        connect(m_palette, &TFPalette::deactivated, m_paletteButtonTimer, qOverload<>(&QTimer::start));
    button->setChecked(true);
}
