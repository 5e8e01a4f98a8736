#pragma once
// The commands of the main window: one typed id per menu, menu entry, tool-bar action and tool,
// and the one table that gives each its object name, caption key, accelerator, shortcut, icon
// and tool mode. CommandRegistry makes every action once from that table; the window finds
// them by id, never by name.

#include "ToolIcons.h"

#include <QList>
#include <QString>
#include <array>
#include <span>

class QAction;
class QMenu;
class QStyle;
class QWidget;

enum class Command : int {
    // Menus and submenus; their action is the entry that opens them.
    FileMenu,
    EditMenu,
    ViewMainMenu,
    GridSymbolsMenu,
    ToolsMenu,
    PaletteEditorMenu,
    ReopenMenu,
    ExportMenu,
    HelpMenu,
    LanguagesMenu,
    // File
    New,
    Open,
    OpenAs,
    Save,
    SaveAs,
    ExportOxs,
    Convert,
    Print,
    Exit,
    // Edit
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Merge,
    AddToLibrary,
    // View
    Wizzard,
    RealPreview,
    ViewNone,
    ViewGrid,
    ViewSymbols,
    ViewGridSymbols,
    // Tools
    Library,
    CharactersEditor,
    ChangeCharacter,
    Cmyk,
    NewPalette,
    EditPalette,
    RhodesEditor,
    CleanUp,
    PatternSettings,
    Options,
    // Help
    HelpIndex,
    HomePage,
    CheckUpdates,
    About,
    // The hidden switch of the product mode.
    ProductMode,
    // Tool-bar actions without a menu entry.
    RotateRight,
    RotateLeft,
    MirrorHorz,
    MirrorVert,
    ZoomIn,
    ZoomOut,
    ShowBackStitches,
    // The tools of the chart, in tool-bar order.
    ToolSelection,
    ToolCursor,
    ToolDraw,
    ToolQuarter,
    ToolErase,
    ToolPipette,
    ToolFill,
    ToolReplaceColor,
    ToolHighlight,
    ToolBackStitch,
    ToolKnot,
    ToolRhode,
    ToolInsert,
    ToolText,
};

inline constexpr int kCommandCount = int(Command::ToolText) + 1;

enum class CommandKind {
    Menu,  // a menu or submenu
    Entry, // a menu entry: captioned with its caption key and accelerator
    Button // a tool-bar action: its hint key is its tool tip (with the tool's key)
};

// No icon from ToolIcons: the action is drawn elsewhere or has none.
inline constexpr int kNoIcon = -1;
// A tool action that is no mode of the tool controller (the text tool runs at once).
inline constexpr int kNoMode = -2;
// Not a tool.
inline constexpr int kNotATool = -1;

struct CommandDef
{
    Command id;
    const char* name; // object name, fixed by the system's vocabulary
    CommandKind kind;
    const char* text;     // caption key of a menu or entry, hint key of a button
    char accel;           // accelerator letter of a menu or entry
    const char* shortcut; // shortcuts separated by ';'
    int standardKey;      // QKeySequence::StandardKey added to them, or 0
    int icon;             // ToolIcons::Kind or kNoIcon
    int mode;             // TMode of a tool, kNoMode, or kNotATool
    bool checkable;
};

// The whole table, one row per Command in enum order.
std::span<const CommandDef> commandDefs();
const CommandDef& commandDef(Command id);

// A menu: its entries in order.
struct MenuLayout
{
    Command menu;
    QList<int> entries; // Command values; -1 is a separator
};
// Every menu's entries (the submenus' too), and the top-level menus in menu-bar order.
const QList<MenuLayout>& menuLayouts();
const QList<Command>& topMenus();
// The tool bar's commands in order before the tools; -1 is a separator.
const QList<int>& toolBarCommands();

// The actions of one window, made once from the table. Menus get their QMenu; the caption
// key, accelerator and hint key are kept on the action for translation.
class CommandRegistry
{
public:
    void create(QWidget* owner, const QStyle* style);
    QAction* operator[](Command id) const { return m_actions[size_t(id)]; }
    QMenu* menu(Command id) const;
    // The command of an action made here, or -1.
    int idOf(const QAction* a) const;
    // Every tool action (the commands with a mode).
    QList<QAction*> tools() const;

    static const char* const kCaptionKey;
    static const char* const kAccelKey;
    static const char* const kHintKey;
    static const char* const kModeKey;

private:
    std::array<QAction*, kCommandCount> m_actions{};
};
