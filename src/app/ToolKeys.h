#pragma once
// The one-key shortcuts of the tools. Each key is an action of the main window itself, so it
// chooses its tool whether or not the tool's button is shown (a shortcut of a hidden action
// never fires); the tool actions carry no shortcut of their own, only the key's text for
// their tool tips.

#include "Commands.h"
#include "ShapeToolBar.h"

#include <QString>
#include <optional>
#include <variant>

class QAction;
class QWidget;

namespace ToolKeys {

// A tool a key chooses: a command of the window or an action of the shape tool bar.
using Tool = std::variant<Command, ShapeAction>;

// A key and the tool it triggers; a fill-mode menu entry also names the tool button whose
// enabled state it follows.
struct Binding
{
    Tool tool;
    const char* key;
    std::optional<ShapeAction> gate = std::nullopt;
};

// Every tool's key: D E I F R H L Q N U Shift+U C Shift+C J Shift+J O B K P M T.
extern const Binding kBindings[21];

// Makes one key action on `window` per binding, named "Key" + the tool action's name, that
// triggers the tool action as a click on its button would: a tool disabled by the window's
// command states stays off. The tool action learns its key for its tool tip. Returns the
// number of bindings made.
int bind(QWidget* window, const CommandRegistry& commands, const ShapeToolBar& shapes);

// The key of a tool action as shown to the user ("Shift+U"), empty when it has none.
QString keyText(const QAction* a);

// `text` with the action's key in brackets: "Fill (F)".
QString withKey(const QString& text, const QAction* a);

} // namespace ToolKeys
