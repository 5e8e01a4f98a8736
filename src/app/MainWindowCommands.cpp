// The enabled, visible and checked states of the main window's commands, computed in one place
// from the session's state.
#include "MainWindow.h"

#include "ChartWidget.h"
#include "core/ui/ColorPanel.h"
#include "editing/TActions.h"
#include "editing/ToolController.h"
#include "i18n/LanguageFile.h"
#include "view/ChartView.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

namespace {

// Commands this product does not show; a hidden tool still works when chosen through its key.
constexpr Command kHiddenInProduct[] = {Command::RealPreview,      Command::OpenAs,
                                        Command::RhodesEditor,     Command::ToolQuarter,
                                        Command::ShowBackStitches, Command::ProductMode};

} // namespace

void MainWindow::updateActions()
{
    using C = Command;
    // The window is still being built.
    if (!m_zoomList || !m_penButton)
        return;
    const CommandStates& s = m_commandStates;
    const TStitch& st = stitch();
    const TMode mode = m_tools->mode();
    const TColorInfo* drawColor = st.Colors.find(st.drawcolor());
    const struct
    {
        Command id;
        bool on;
    } enabled[] = {
        // "Save" needs unsaved changes as well.
        {C::Save, s.save && !st.fileSaved()},
        {C::SaveAs, s.save},
        {C::ExportOxs, s.save},
        {C::ReopenMenu, !st.RecentFiles.isEmpty()},
        {C::Print, s.print},
        {C::Undo, m_history->canUndo()},
        {C::Redo, m_history->canRedo()},
        {C::Cut, s.cut},
        {C::Copy, s.copy},
        {C::Paste, s.paste},
        {C::Merge, s.merge},
        {C::RotateRight, s.rotate},
        {C::RotateLeft, s.rotate},
        {C::MirrorHorz, s.mirror},
        {C::MirrorVert, s.mirror},
        {C::Wizzard, s.wizard},
        {C::GridSymbolsMenu, s.view},
        {C::ZoomIn, s.zoom},
        {C::ZoomOut, s.zoom},
        {C::PatternSettings, s.patternSettings},
        // The library's commands work whenever a design is open, as the pattern settings do.
        {C::Library, s.patternSettings},
        {C::AddToLibrary, s.patternSettings},
        {C::CleanUp, s.patternSettings},
        // Only a colour that is used has a character to change.
        {C::ChangeCharacter, drawColor && drawColor->colorCount > 0},
    };
    for (const auto& e : enabled)
        command(e.id)->setEnabled(e.on);
    for (QAction* a : m_commands.tools())
        a->setEnabled(command(C::ToolQuarter) == a ? s.quarterTool : s.tools);

    for (Command c : kHiddenInProduct)
        command(c)->setVisible(false);
    command(C::HomePage)->setVisible(m_homePageShown);

    // Exactly the current mode's tool is pressed (the shape tools' too), even when its own
    // mode was chosen again.
    for (QAction* a : m_toolGroup->actions())
        if (const QVariant m = a->property(CommandRegistry::kModeKey); m.isValid())
            a->setChecked(m.toInt() == int(mode));
    const bool grid = m_view->gridVisible(), symbols = m_view->symbolsVisible();
    command(C::ViewNone)->setChecked(!grid && !symbols);
    command(C::ViewGrid)->setChecked(grid && !symbols);
    command(C::ViewSymbols)->setChecked(!grid && symbols);
    command(C::ViewGridSymbols)->setChecked(grid && symbols);
    command(C::ShowBackStitches)->setChecked(m_view->backStitchesVisible());
    // The product mode is on from the window's first showing.
    command(C::ProductMode)->setChecked(m_shownOnce);
    // The menus of choices: the pen size, the zoom step, the language in use.
    const QList<QAction*> pens = m_penMenu->actions();
    for (int i = 0; i < pens.size(); ++i)
        pens[i]->setChecked(i + 1 == st.pensize());
    const QList<QAction*> zooms = m_zoomMenu->actions();
    for (int i = 0; i < zooms.size(); ++i)
        zooms[i]->setChecked(i == m_view->zoomIndex());
    const QString language = LanguageFile::fileNameOf(st.DefaultLanguage);
    for (QAction* a : m_languagesMenu->actions())
        a->setChecked(a->statusTip() == language);

    // The controls beside the commands follow the same states.
    m_penButton->setEnabled(s.tools && ToolController::penEnabled(mode));
    m_zoomList->setEnabled(s.zoom);
    m_zoomButton->setEnabled(s.zoom);
    m_colorPanel->allColorsButton()->setEnabled(s.colorRadios);
    m_colorPanel->usedColorsButton()->setEnabled(s.colorRadios);
    m_colorPanel->grid()->setEnabled(s.colorGrid);
    m_chart->viewport()->setEnabled(s.chartImage);
    m_chart->horizontalScrollBar()->setEnabled(s.scrollBars);
    m_chart->verticalScrollBar()->setEnabled(s.scrollBars);
}

void MainWindow::setBackStitchesShown(bool on)
{
    // The back stitches stay shown while back stitches are being drawn.
    if (!on && m_tools->mode() == modBackStitch)
        on = true;
    m_view->setBackStitchesVisible(on);
    m_tools->setBackStitchesVisible(on);
    updateActions();
}
