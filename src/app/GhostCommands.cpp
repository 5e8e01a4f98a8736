/*
 * Connects the main window's widgets to the ghost picture. The constructor makes a GhostState,
 * which holds the rules, and this object turns the state's signals into widget changes. showWindow
 * and hideWindow drive the ghost window, which window() creates on first use and wires back to the
 * state. addButton builds the opacity menu and the checkable shadow button; the button's enabled
 * state, pressed state and icon then follow the state's signals. addButton must run before
 * translate, which uses the button and the menu without checking them.
 */
#include "GhostCommands.h"

#include "ToolIcons.h"
#include "core/TStitch.h"
#include "view/GhostState.h"
#include "view/ui/GhostWindow.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

GhostCommands::GhostCommands(QWidget* owner, ChartView& view, PatternDocument& doc, GhostPicture& ghost,
                             TStitch& stitch)
    : QObject(owner), m_window(owner), m_stitch(stitch)
{
    m_state = new GhostState(view, doc, ghost, this);
    // The lambda goes through window() and not m_ghostWindow, so the first showWindow creates the
    // window before the picture is set.
    connect(m_state, &GhostState::showWindow, this, [this](const QImage& picture) {
        TFGhost* w = this->window();
        w->setPicture(picture);
        w->show();
        w->raise();
    });
    connect(m_state, &GhostState::hideWindow, this, [this] {
        // Hiding checks the pointer rather than calling window(), so no window is created just to
        // hide it.
        if (m_ghostWindow)
            m_ghostWindow->hide();
    });
}

GhostCommands::~GhostCommands()
{
    // The state takes its overlay off the chart view first.
    delete m_state;
}

TFGhost* GhostCommands::window()
{
    if (!m_ghostWindow) {
        m_ghostWindow = new TFGhost(m_window);
        m_ghostWindow->setObjectName(QStringLiteral("FGhost"));
        m_ghostWindow->translateUi(m_stitch);
        // This connection is made only at creation, so showing the window again does not add a
        // second one.
        connect(m_ghostWindow, &TFGhost::closedWhileActive, m_state, &GhostState::windowClosedWhileActive);
    }
    return m_ghostWindow;
}

void GhostCommands::addButton(QToolBar* toolBar)
{
    m_menu = new QMenu(m_window);
    m_menu->setObjectName(QStringLiteral("PopupShadow"));
    // This makes ten entries, 10% to 100% in steps of 10; each lambda captures its own percent, so
    // "40%" passes 40 to choosePercent.
    for (int percent = 10; percent <= 100; percent += 10) {
        QAction* a = m_menu->addAction(QStringLiteral("%1%").arg(percent));
        a->setObjectName(QStringLiteral("Shadow%1").arg(percent));
        a->setData(percent);
        connect(a, &QAction::triggered, this, [this, percent] { m_state->choosePercent(percent); });
    }
    m_menu->addSeparator();
    // The entry starts without text; translate finds it by this object name and sets its caption.
    QAction* image = m_menu->addAction(QString());
    image->setObjectName(QStringLiteral("ShadowImage1"));
    connect(image, &QAction::triggered, m_state, &GhostState::chooseShadowImage);

    m_button = new QToolButton(toolBar);
    m_button->setObjectName(QStringLiteral("ButtonShadow"));
    m_button->setCheckable(true);
    m_button->setPopupMode(QToolButton::MenuButtonPopup);
    m_button->setMenu(m_menu);
    m_button->setIcon(ToolIcons::icon(ToolIcons::ShadowOverlay, m_window->style()));
    m_button->setEnabled(false);
    // The returned action is kept because hideButton hides the button through its place in the
    // tool bar.
    m_buttonPlace = toolBar->addWidget(m_button);

    // A click that leaves the ghost shown ends with the button pressed a moment later; one
    // that hides it leaves the button released.
    m_buttonTimer = new QTimer(m_window);
    m_buttonTimer->setObjectName(QStringLiteral("TimerShadowButton"));
    m_buttonTimer->setSingleShot(true);
    m_buttonTimer->setInterval(50);
    connect(m_buttonTimer, &QTimer::timeout, this, [this] { m_button->setChecked(true); });
    connect(m_button, &QToolButton::clicked, this, [this] {
        m_button->setChecked(false);
        // This stays false when no ghost window has been made yet, and checking it does not create
        // one.
        const bool windowVisible = m_ghostWindow && m_ghostWindow->isVisible();
        if (m_state->clickButton(windowVisible))
            m_buttonTimer->start();
    });

    // The button starts disabled in addButton and changes only through this signal.
    connect(m_state, &GhostState::loadedChanged, m_button, &QToolButton::setEnabled);
    connect(m_state, &GhostState::buttonPressed, m_button, &QToolButton::setChecked);
    connect(m_state, &GhostState::buttonModeChanged, this, [this](GhostState::ButtonMode mode) {
        m_button->setIcon(ToolIcons::icon(mode == GhostState::ButtonMode::Window ? ToolIcons::ShadowWindow
                                                                                 : ToolIcons::ShadowOverlay,
                                          m_window->style()));
    });
}

void GhostCommands::hideButton()
{
    if (m_buttonPlace)
        m_buttonPlace->setVisible(false);
}

void GhostCommands::translate()
{
    m_button->setToolTip(m_stitch.translate(QStringLiteral("Shadow image")));
    // The entry is looked up by the object name given in addButton; under any other name it would
    // keep its old caption.
    if (QAction* image = m_menu->findChild<QAction*>(QStringLiteral("ShadowImage1")))
        image->setText(m_stitch.translate(QStringLiteral("Shadow Image")));
    // A window that does not exist yet gets its captions when window() creates it.
    if (m_ghostWindow)
        m_ghostWindow->translateUi(m_stitch);
}
