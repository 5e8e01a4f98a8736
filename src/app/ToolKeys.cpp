/*
 * Turns the fixed key table into shortcut actions on the main window. bind() resolves each
 * binding's tool to a QAction, stores the key on it as the dynamic property "toolKey", and adds a
 * window-wide action whose trigger forwards to the tool. keyText() and withKey() read that
 * property later, so tool tips show keys only for tools that bind() found.
 */
#include "ToolKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace ToolKeys {

namespace {
const char* kKeyProperty = "toolKey";
}

using C = Command;
using S = ShapeAction;

// Entries with a third field follow the enabled state of the Rectangle or Circle button.
const Binding kBindings[21] = {
    {C::ToolDraw, "D"},
    {C::ToolErase, "E"},
    {C::ToolPipette, "I"},
    {C::ToolFill, "F"},
    {C::ToolReplaceColor, "R"},
    {C::ToolCursor, "H"},
    {C::ToolHighlight, "L"},
    {C::ToolQuarter, "Q"},
    {S::Line, "N"},
    {S::RectangleEntry, "U", S::Rectangle},
    {S::FilledRectangleEntry, "Shift+U", S::Rectangle},
    {S::CircleEntry, "C", S::Circle},
    {S::FilledCircleEntry, "Shift+C", S::Circle},
    {S::InlineBorder, "J"},
    {S::OutlineBorder, "Shift+J"},
    {S::Outline, "O"},
    {C::ToolBackStitch, "B"},
    {C::ToolKnot, "K"},
    {C::ToolRhode, "P"},
    {C::ToolSelection, "M"},
    {C::ToolText, "T"},
};

int bind(QWidget* window, const CommandRegistry& commands, const ShapeToolBar& shapes)
{
    // A Command is looked up in the registry, and any other tool is a ShapeAction of the shape
    // tool bar. A null result skips the binding: it is not counted, and the tool gets no key text.
    const auto find = [&](const Tool& tool) {
        if (const Command* c = std::get_if<Command>(&tool))
            return commands[*c];
        return shapes.action(std::get<ShapeAction>(tool));
    };
    int made = 0;
    for (const Binding& b : kBindings) {
        QAction* tool = find(b.tool);
        if (!tool)
            continue;
        const QKeySequence key(QString::fromLatin1(b.key));
        tool->setProperty(kKeyProperty, key);
        auto* k = new QAction(window);
        k->setObjectName(QStringLiteral("Key") + tool->objectName());
        k->setShortcut(key);
        // WindowShortcut lets the key fire wherever the focus is inside the window.
        k->setShortcutContext(Qt::WindowShortcut);
        window->addAction(k);
        // As a click on the button: a checkable tool is pressed (the highlight toggled). A
        // hidden tool action counts as disabled but still triggers; one the command states
        // switched off does not.
        QAction* gate = b.gate ? shapes.action(*b.gate) : nullptr;
        // With `tool` as the context object, the connection ends when the tool action is
        // destroyed.
        QObject::connect(k, &QAction::triggered, tool, [tool, gate] {
            if (!gate || gate->isEnabled())
                tool->trigger();
        });
        ++made;
    }
    return made;
}

QString keyText(const QAction* a)
{
    const QVariant v = a->property(kKeyProperty);
    return v.isValid() ? v.value<QKeySequence>().toString(QKeySequence::NativeText) : QString();
}

QString withKey(const QString& text, const QAction* a)
{
    const QString key = keyText(a);
    return key.isEmpty() ? text : text + QStringLiteral(" (") + key + QLatin1Char(')');
}

} // namespace ToolKeys
