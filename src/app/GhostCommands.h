#pragma once
// The ghost picture in the main window: the shadow button with its menu of opacities and
// "Shadow Image", the button's timer, and the ghost window. The rules live in GhostState;
// the picture itself is the design's (the window keeps it with the design).

#include <QObject>

class ChartView;
class GhostPicture;
class GhostState;
class PatternDocument;
class QAction;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class TFGhost;
class TStitch;

class GhostCommands : public QObject
{
    Q_OBJECT
public:
    // `window` parents the ghost window; `ghost` is the design's picture.
    GhostCommands(QWidget* window, ChartView& view, PatternDocument& doc, GhostPicture& ghost,
                  TStitch& stitch);
    ~GhostCommands() override;

    // The shadow button at the end of `toolBar`.
    void addButton(QToolBar* toolBar);
    // This product hides the button; a ghost that comes with a design is still shown.
    void hideButton();
    void translate();

    GhostState* state() const { return m_state; }
    QToolButton* button() const { return m_button; }
    // The ghost window, made on first use.
    TFGhost* window();

private:
    QWidget* m_window;
    TStitch& m_stitch;
    GhostState* m_state = nullptr;
    QToolButton* m_button = nullptr;
    QAction* m_buttonPlace = nullptr; // the button's place in the tool bar
    QMenu* m_menu = nullptr;
    QTimer* m_buttonTimer = nullptr;
    TFGhost* m_ghostWindow = nullptr;
};
