#pragma once
// The selection tool's commands of the main window: Cut, Copy, Paste and Merge, the floating
// block's turns and mirrors, a ready-made block started as floating, and the frame with the
// floating block drawn over the chart (with the timer that marches the frame's dashes). The
// editing itself is the tool controller's; the enabled states stay in the window's
// updateActions().

#include <QObject>
#include <memory>

class ChartView;
class ChartWidget;
class MainWindow;
class QTimer;
class SelectionLayer;
class ToolController;
struct TClipboard;

class SelectionCommands : public QObject
{
    Q_OBJECT
public:
    // Puts the selection layer over `view` and follows `tools`' selection and floating block.
    SelectionCommands(MainWindow& window, ToolController& tools, ChartView& view, ChartWidget& chart);
    // Takes the layer off the view.
    ~SelectionCommands() override;

    // "Copy", "Cut", "Paste", "Merge" and the floating block's turns and mirrors.
    void MenuCopyClick();
    void MenuCutClick();
    void MenuPasteClick();
    void MenuMergeClick();
    void ButtonRotateRightClick();
    void ButtonRotateLeftClick();
    void ButtonMirrorHorzClick();
    void ButtonMirrorVertClick();
    // A ready-made block (rendered text, a motif) becomes the clipboard and floats over the
    // chart in the selection tool, at the selection or else at the first visible cell, to be
    // moved, turned and merged.
    void startFloatingBlock(TClipboard clip);

    const SelectionLayer* selectionLayer() const { return m_selectionLayer.get(); }

private:
    // The frame and the floating block over the chart follow the tool's state.
    void selectionFrameChanged();
    void floatingBlockChanged();
    // The command states again when Cut, Copy, Paste or Merge would change.
    void updateSelectionCommands();

    MainWindow& m_window;
    ToolController& m_tools;
    ChartView& m_view;
    ChartWidget& m_chart;
    std::unique_ptr<SelectionLayer> m_selectionLayer;
    QTimer* m_selectionTimer = nullptr; // moves the frame's dashes on
};
