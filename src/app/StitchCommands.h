#pragma once
// The stitch tools of the main window: back stitches, French knots and Rhodes stitches with
// their tool-bar buttons, the preview of the stitch being placed over the chart, the Rhodes
// button's menu of catalogue definitions, the Rhodes editor, and "Clean up isolated
// stitches ...". The tools themselves are the tool controller's; the enabled states stay in
// the window's updateActions().

#include <QList>
#include <QObject>
#include <memory>

class ChartView;
class MainWindow;
class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class StitchPreview;
class ToolController;

class StitchCommands : public QObject
{
    Q_OBJECT
public:
    // Puts the stitch preview over `view`, gives the stitch tools their icons and makes the
    // (empty) Rhodes menu; refreshRhodePopup fills it.
    StitchCommands(MainWindow& window, ToolController& tools, ChartView& view);
    // Takes the preview off the view.
    ~StitchCommands() override;

    // The stitch buttons at the end of `toolBar`, each in a place of its own.
    void addButtons(QToolBar* toolBar);
    // This product hides the buttons; the tools' keys still work.
    void hideButtons();

    // Shows the back stitches, then the back-stitch tool.
    void ButtonBackStitchDrawClick();
    // An entry of the Rhodes menu: the Rhodes tool with that catalogue definition.
    void MenuItemRhodeClick(int position);
    // The Rhodes button shows the icon of a catalogue definition.
    void RhodeButtonUpdateImage(int position);
    // The Rhodes menu anew from the catalogue.
    void refreshRhodePopup();
    // "Rhodes editor ...": the editor, then the Rhodes menu again.
    void Rhodeseditor1Click();
    // "Clean up isolated stitches ...": asks for the level, then cleans up the selection (or
    // the whole design without one) as one undoable action and says how many cells changed.
    void MenuCleanUpClick();

    // The Rhodes tool's button and its menu of catalogue definitions.
    QToolButton* rhodeButton() const { return m_rhodeButton; }
    QMenu* rhodesMenu() const { return m_rhodesMenu; }
    const StitchPreview* stitchPreview() const { return m_stitchPreview.get(); }

private:
    MainWindow& m_window;
    ToolController& m_tools;
    ChartView& m_view;
    std::unique_ptr<StitchPreview> m_stitchPreview;
    QList<QAction*> m_stitchPlaces; // the stitch buttons' places in the tool bar
    QToolButton* m_rhodeButton = nullptr;
    QMenu* m_rhodesMenu = nullptr;
};
