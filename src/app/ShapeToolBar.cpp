/*
 * Makes the shape, border and outline tool actions as checkable members of the window's tool
 * group, each tagged with its mode, along with the entries of three fill-mode menus. Each click
 * goes to a handler that sets the ToolController's mode, fill mode or corner style. The fill-mode
 * drop-down exists only after addButtons(). It is refreshed by modeChanged(), both on the
 * controller's signal and after every fill or corner change. Preview cells from the controller
 * pass through showCells() into the PreviewLayer, which returns the area to repaint.
 */
#include "ShapeToolBar.h"

#include "Commands.h"
#include "ShapeIcons.h"
#include "ToolKeys.h"
#include "core/ColorTypes.h"
#include "core/TStitch.h"
#include "editing/ToolController.h"
#include "view/ChartView.h"
#include "view/PreviewLayer.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// The property the window's tool group reads to know an action's mode.
const char* const kModeKey = CommandRegistry::kModeKey;

// Escape reaches the window when the focused control does not use it; the tools end what
// they have pending (a polyline) and let it go on.
class EscapeFilter : public QObject
{
public:
    EscapeFilter(ToolController& tools, QObject* parent) : QObject(parent), m_tools(tools) { }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only an Escape key press is acted on. Returning false lets every event, Escape included,
        // carry on to its target.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_tools.escapePressed();
        return false;
    }

private:
    ToolController& m_tools;
};

} // namespace

// m_viewAlive tracks the view, which belongs to the window, so the destructor can tell whether the
// view still exists.
ShapeToolBar::ShapeToolBar(QWidget* window, TStitch& stitch, ToolController& tools, ChartView& view,
                           QActionGroup* toolGroup)
    : QObject(window), m_window(window), m_stitch(stitch), m_tools(tools), m_view(view), m_viewAlive(&view),
      m_group(toolGroup), m_preview(std::make_unique<PreviewLayer>())
{
    m_line = makeTool(ShapeAction::Line, "ButtonDrawLine", modLine);
    m_line->setIcon(ShapeIcons::icon(ShapeIcons::Line));
    connect(m_line, &QAction::triggered, this, &ShapeToolBar::ButtonDrawLineClick);

    // The rectangle and circle buttons repeat the last choice of their menus; the keys choose
    // the empty (plain key) or filled (with Shift) figure outright.
    m_rectangle = makeTool(ShapeAction::Rectangle, "ButtonDrawRectangle", modRectangle);
    m_rectangle->setIcon(ShapeIcons::icon(ShapeIcons::Rectangle));
    // The button keeps no fill state of its own; it reads the controller's current fill mode. So
    // after "Filled rectangle" was picked from the menu, the plain button keeps drawing filled
    // rectangles.
    connect(m_rectangle, &QAction::triggered, this, [this] {
        if (m_tools.fillMode() == fillFull)
            ButtonFilledRectangleClick();
        else
            ButtonRectangleClick();
    });
    m_circle = makeTool(ShapeAction::Circle, "ButtonDrawCircle", modCircle);
    m_circle->setIcon(ShapeIcons::icon(ShapeIcons::Circle));
    connect(m_circle, &QAction::triggered, this, [this] {
        if (m_tools.fillMode() == fillFull)
            ButtonFilledCircleClick();
        else
            ButtonCircleClick();
    });
    m_inlineBorder = makeTool(ShapeAction::InlineBorder, "ButtonInlineBorder", modInlineBorder);
    m_inlineBorder->setIcon(ShapeIcons::icon(ShapeIcons::InlineBorder));
    connect(m_inlineBorder, &QAction::triggered, this, &ShapeToolBar::ButtonInlineBorderClick);
    m_outlineBorder = makeTool(ShapeAction::OutlineBorder, "ButtonOutlineBorder", modOutlineBorder);
    m_outlineBorder->setIcon(ShapeIcons::icon(ShapeIcons::OutlineBorder));
    connect(m_outlineBorder, &QAction::triggered, this, &ShapeToolBar::ButtonOutlineBorderClick);
    m_outline = makeTool(ShapeAction::Outline, "ButtonOutline", modOutline);
    m_outline->setIcon(ShapeIcons::icon(ShapeIcons::Outline));
    connect(m_outline, &QAction::triggered, this, &ShapeToolBar::ButtonOutlineClick);

    // The menus of the fill-mode drop-down. Their entries are children of the window, where
    // the keys U, Shift+U, C and Shift+C find them (ToolKeys).
    struct Entry
    {
        QMenu* menu;
        ShapeAction id;
        const char* name;
        ShapeIcons::Kind icon;
        void (ShapeToolBar::*click)();
    };
    // The menus are parented to the window rather than to this object, and each entry is parented
    // to its menu.
    m_popupRectangle = new QMenu(window);
    m_popupRectangle->setObjectName(QStringLiteral("PopupRectangle"));
    m_popupCircle = new QMenu(window);
    m_popupCircle->setObjectName(QStringLiteral("PopupCircle"));
    m_popupOutlineBorder = new QMenu(window);
    m_popupOutlineBorder->setObjectName(QStringLiteral("PopupOutlineBorder"));
    const Entry entries[] = {
        {m_popupRectangle, ShapeAction::RectangleEntry, "MenuRectangle", ShapeIcons::Rectangle,
         &ShapeToolBar::ButtonRectangleClick},
        {m_popupRectangle, ShapeAction::FilledRectangleEntry, "MenuFilledRectangle",
         ShapeIcons::FilledRectangle, &ShapeToolBar::ButtonFilledRectangleClick},
        {m_popupCircle, ShapeAction::CircleEntry, "MenuCircle", ShapeIcons::Circle,
         &ShapeToolBar::ButtonCircleClick},
        {m_popupCircle, ShapeAction::FilledCircleEntry, "MenuFilledCircle", ShapeIcons::FilledCircle,
         &ShapeToolBar::ButtonFilledCircleClick},
        {m_popupOutlineBorder, ShapeAction::CornerRound, "MenuCornerRound", ShapeIcons::CornerRound,
         &ShapeToolBar::MenuCornerRoundClick},
        {m_popupOutlineBorder, ShapeAction::CornerSharp, "MenuCornerSharp", ShapeIcons::CornerSharp,
         &ShapeToolBar::MenuCornerSharpClick},
    };
    // makeAction records each entry in m_actions under its id, so action(id) and translate() can
    // find it. e.click is a member pointer called on this.
    for (const Entry& e : entries) {
        QAction* a = makeAction(e.id, e.name, e.menu);
        a->setIcon(ShapeIcons::icon(e.icon));
        e.menu->addAction(a);
        connect(a, &QAction::triggered, this, e.click);
    }

    // The view only borrows the layer while m_preview owns it, which is why the destructor
    // detaches it.
    m_view.setPreviewOverlay(m_preview.get());
    connect(&m_tools, &ToolController::previewChanged, this, &ShapeToolBar::showCells);
    connect(&m_tools, &ToolController::modeChanged, this, &ShapeToolBar::modeChanged);
    // Parented to this object, so the filter goes when it does.
    window->installEventFilter(new EscapeFilter(m_tools, this));
}

ShapeToolBar::~ShapeToolBar()
{
    // The window may have destroyed the view already (its children go in the order made).
    if (m_viewAlive)
        m_view.setPreviewOverlay(nullptr);
}

QAction* ShapeToolBar::makeAction(ShapeAction id, const char* name, QObject* owner)
{
    auto* a = new QAction(owner);
    a->setObjectName(QString::fromLatin1(name));
    // The array has CornerSharp + 1 slots, one per ShapeAction, indexed by the enum's value.
    m_actions[size_t(id)] = a;
    return a;
}

QAction* ShapeToolBar::makeTool(ShapeAction id, const char* name, TMode mode)
{
    QAction* a = makeAction(id, name, m_window);
    a->setProperty(kModeKey, int(mode));
    a->setCheckable(true);
    m_group->addAction(a);
    return a;
}

void ShapeToolBar::addButtons(QToolBar* bar)
{
    bar->addSeparator();
    for (QAction* a : {m_line, m_rectangle, m_circle, m_inlineBorder, m_outlineBorder, m_outline}) {
        bar->addAction(a);
        // The tool button gets its action's object name, so both can be looked up by the same
        // name.
        if (QWidget* w = bar->widgetForAction(a))
            w->setObjectName(a->objectName());
    }
    m_fillButton = new QToolButton(bar);
    m_fillButton->setObjectName(QStringLiteral("DropDownFillFactor"));
    m_fillButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(m_fillButton);
    // The drop-down is created only here, and every earlier modeChanged() call returned early.
    // This first call gives the drop-down the menu, icon and hint of the mode already in force.
    modeChanged(m_tools.mode());
}

void ShapeToolBar::translate()
{
    auto tr = [this](const char* text) { return m_stitch.translate(QString::fromLatin1(text)); };
    const struct
    {
        QAction* a;
        const char* hint;
    } tools[] = {{m_line, "Draw line"},
                 {m_inlineBorder, "Inline border"},
                 {m_outlineBorder, "Outline border"},
                 {m_outline, "Outline"}};
    for (const auto& t : tools) {
        const QString text = ToolKeys::withKey(tr(t.hint), t.a);
        t.a->setText(text);
        t.a->setToolTip(text);
    }
    // The rectangle and circle buttons name both of their keys.
    using S = ShapeAction;
    const struct
    {
        QAction* a;
        const char* hint;
        S empty;
        S filled;
    } figures[] = {{m_rectangle, "Draw rectangle", S::RectangleEntry, S::FilledRectangleEntry},
                   {m_circle, "Draw circle", S::CircleEntry, S::FilledCircleEntry}};
    const struct
    {
        S id;
        const char* caption;
    } captions[] = {{S::RectangleEntry, "Rectangle"}, {S::FilledRectangleEntry, "Filled rectangle"},
                    {S::CircleEntry, "Circle"},       {S::FilledCircleEntry, "Filled circle"},
                    {S::CornerRound, "Corner round"}, {S::CornerSharp, "Corner sharp"}};
    // A menu entry shows its key in the menu's shortcut column.
    for (const auto& c : captions) {
        QAction* a = action(c.id);
        const QString key = ToolKeys::keyText(a);
        // An entry with no key gets no tab, so its menu line shows only the caption.
        a->setText(key.isEmpty() ? tr(c.caption) : tr(c.caption) + QLatin1Char('\t') + key);
    }
    // This loop must follow the captions loop, because it takes the filled entry's caption from
    // that entry's text, cut at the tab. For example, if the filled entry reads "Filled
    // rectangle\tShift+U" and the empty entry's key is U, the button reads "Draw rectangle (U;
    // Filled rectangle: Shift+U)".
    for (const auto& f : figures) {
        const QAction* empty = action(f.empty);
        const QAction* filled = action(f.filled);
        const QString text = tr(f.hint) + QStringLiteral(" (") + ToolKeys::keyText(empty)
            + QStringLiteral("; ") + filled->text().section(QLatin1Char('\t'), 0, 0) + QStringLiteral(": ")
            + ToolKeys::keyText(filled) + QLatin1Char(')');
        f.a->setText(text);
        f.a->setToolTip(text);
    }
    // The hint is kept as an untranslated key so it can be translated again here. Without the
    // button or a hint, the tool tip is left alone.
    if (m_fillButton && !m_fillHint.isEmpty())
        m_fillButton->setToolTip(m_stitch.translate(m_fillHint));
}

void ShapeToolBar::modeChanged(TMode mode)
{
    if (!m_fillButton)
        return;
    QMenu* menu = nullptr;
    ShapeIcons::Kind icon = ShapeIcons::FillModeOff;
    const char* hint = nullptr;
    const bool full = m_tools.fillMode() == fillFull;
    switch (mode) {
    case modRectangle:
        menu = m_popupRectangle;
        icon = full ? ShapeIcons::FilledRectangle : ShapeIcons::Rectangle;
        hint = full ? "Filled rectangle" : "Empty rectangle";
        break;
    case modCircle:
        menu = m_popupCircle;
        icon = full ? ShapeIcons::FilledCircle : ShapeIcons::Circle;
        hint = full ? "Filled circle" : "Empty circle";
        break;
    case modInlineBorder:
    case modOutlineBorder:
        menu = m_popupOutlineBorder;
        icon = m_tools.cornerSharp() ? ShapeIcons::CornerSharp : ShapeIcons::CornerRound;
        hint = m_tools.cornerSharp() ? "Corner sharp" : "Corner round";
        break;
    // Any other mode, the line and outline included, gets no menu: the button is disabled, shows
    // the FillModeOff image and loses its hint.
    default:
        break;
    }
    m_fillButton->setMenu(menu);
    m_fillButton->setEnabled(menu != nullptr);
    m_fillButton->setIcon(ShapeIcons::icon(icon));
    setFillHint(hint);
}

void ShapeToolBar::setFillHint(const char* hint)
{
    // A null hint leaves an empty key, so translate() will not set a tool tip for it either.
    m_fillHint = hint ? QString::fromLatin1(hint) : QString();
    if (m_fillButton)
        m_fillButton->setToolTip(hint ? m_stitch.translate(m_fillHint) : QString());
}

void ShapeToolBar::setFillMode(TFillMode mode)
{
    m_tools.setFillMode(mode);
    // The refresh is called directly, so the drop-down's image and hint follow a fill change even
    // when the mode stays the same.
    modeChanged(m_tools.mode());
}

void ShapeToolBar::ButtonDrawLineClick()
{
    m_tools.Setmode(modLine);
    emit toolChosen();
}

void ShapeToolBar::ButtonRectangleClick()
{
    m_tools.Setmode(modRectangle);
    // The mode is set first, so the refresh inside setFillMode sees the rectangle mode together
    // with its new fill.
    setFillMode(fillNone);
    emit toolChosen();
}

void ShapeToolBar::ButtonFilledRectangleClick()
{
    m_tools.Setmode(modRectangle);
    setFillMode(fillFull);
    emit toolChosen();
}

void ShapeToolBar::ButtonCircleClick()
{
    m_tools.Setmode(modCircle);
    setFillMode(fillNone);
    emit toolChosen();
}

void ShapeToolBar::ButtonFilledCircleClick()
{
    m_tools.Setmode(modCircle);
    setFillMode(fillFull);
    emit toolChosen();
}

void ShapeToolBar::ButtonInlineBorderClick()
{
    m_tools.Setmode(modInlineBorder);
    emit toolChosen();
}

void ShapeToolBar::ButtonOutlineBorderClick()
{
    m_tools.Setmode(modOutlineBorder);
    emit toolChosen();
}

void ShapeToolBar::ButtonOutlineClick()
{
    // The outline lays back stitches: they are shown first.
    emit backStitchesNeeded();
    // The signal goes out before the mode change, so back stitches are already shown when the
    // outline tool becomes active.
    m_tools.Setmode(modOutline);
    emit toolChosen();
}

void ShapeToolBar::MenuCornerRoundClick()
{
    m_tools.setCornerSharp(false);
    // The corner style does not change the mode, so the drop-down is refreshed here to take the
    // new corner image and hint.
    modeChanged(m_tools.mode());
}

void ShapeToolBar::MenuCornerSharpClick()
{
    m_tools.setCornerSharp(true);
    modeChanged(m_tools.mode());
}

void ShapeToolBar::showCells(const QList<QPoint>& cells)
{
    // An empty cell list clears the preview; otherwise the cells get the current draw colour
    // turned into a pixel value. Either call returns the area it touched, and only a non-empty
    // area is repainted.
    const QRect dirty = cells.isEmpty() ? m_preview->clear()
                                        : m_preview->setCells(cells, keyToPixel(m_stitch.drawcolor()));
    if (!dirty.isEmpty())
        m_view.repaintCells(dirty);
}
