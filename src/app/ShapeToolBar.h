#pragma once
// The main window's part for the shape, border and outline tools: their tool actions (with
// their keys), the fill-mode drop-down with its three menus, and the preview layer over the
// chart that shows the figure the next click would paint.

#include "editing/TMode.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <memory>

class ChartView;
class PreviewLayer;
class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class QToolButton;
class TStitch;
class ToolController;

// The actions made here: the tools on the tool bar, then the entries of the fill-mode menus.
enum class ShapeAction {
    Line,
    Rectangle,
    Circle,
    InlineBorder,
    OutlineBorder,
    Outline,
    RectangleEntry,
    FilledRectangleEntry,
    CircleEntry,
    FilledCircleEntry,
    CornerRound,
    CornerSharp
};

class ShapeToolBar : public QObject
{
    Q_OBJECT
public:
    // Makes the actions (members of the window's tool group, so exactly one tool shows
    // pressed) and puts the preview layer over `view`.
    ShapeToolBar(QWidget* window, TStitch& stitch, ToolController& tools, ChartView& view,
                 QActionGroup* toolGroup);
    ~ShapeToolBar() override;

    QAction* action(ShapeAction id) const { return m_actions[size_t(id)]; }

    // Puts the tool buttons and the fill-mode drop-down on the tool bar.
    void addButtons(QToolBar* bar);
    // Captions, hints and tool tips (with the keys) in the current language.
    void translate();
    // The fill-mode drop-down follows the tool mode: the menu that fits, its image and hint.
    void modeChanged(TMode mode);

    // The tool-bar buttons' handlers: the two-state buttons repeat the last fill choice.
    void ButtonDrawLineClick();
    void ButtonRectangleClick();
    void ButtonFilledRectangleClick();
    void ButtonCircleClick();
    void ButtonFilledCircleClick();
    void ButtonInlineBorderClick();
    void ButtonOutlineBorderClick();
    void ButtonOutlineClick();
    void MenuCornerRoundClick();
    void MenuCornerSharpClick();
    void setFillMode(TFillMode mode);

    QToolButton* fillButton() const { return m_fillButton; }
    PreviewLayer& previewLayer() const { return *m_preview; }

signals:
    // The outline tool lays back stitches: they are to be shown before it starts.
    void backStitchesNeeded();
    // A tool was chosen (possibly the current one again): the pressed button follows the mode.
    void toolChosen();

private:
    QAction* makeAction(ShapeAction id, const char* name, QObject* owner);
    QAction* makeTool(ShapeAction id, const char* name, TMode mode);
    void setFillHint(const char* hint);
    void showCells(const QList<QPoint>& cells);

    QWidget* m_window;
    TStitch& m_stitch;
    ToolController& m_tools;
    ChartView& m_view;
    QPointer<ChartView> m_viewAlive;
    QActionGroup* m_group;
    std::unique_ptr<PreviewLayer> m_preview;

    std::array<QAction*, size_t(ShapeAction::CornerSharp) + 1> m_actions{};
    QAction* m_line = nullptr;
    QAction* m_rectangle = nullptr;
    QAction* m_circle = nullptr;
    QAction* m_inlineBorder = nullptr;
    QAction* m_outlineBorder = nullptr;
    QAction* m_outline = nullptr;
    QToolButton* m_fillButton = nullptr;
    QMenu* m_popupRectangle = nullptr;
    QMenu* m_popupCircle = nullptr;
    QMenu* m_popupOutlineBorder = nullptr;
    // The translation key of the fill button's hint.
    QString m_fillHint;
};
