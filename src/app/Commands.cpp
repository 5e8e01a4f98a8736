/*
 * Holds the command table, indexed by Command, together with the menu layouts and the tool-bar
 * order built from Command values. CommandRegistry::create turns each table row into an action
 * owned by the window; menu rows become a QMenu's menu action. It then fills every menu in layout
 * order. Layout entries are ints so that -1 can mark a separator. Each action keeps its caption,
 * accelerator, hint and tool mode as dynamic properties under the registry's key names. The
 * lookups return actions only after create has run.
 */
#include "Commands.h"

#include "editing/TMode.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

// These are the property names that create sets on each action. Code that reads the properties
// back must use these same constants.
const char* const CommandRegistry::kCaptionKey = "captionKey";
const char* const CommandRegistry::kAccelKey = "accelerator";
const char* const CommandRegistry::kHintKey = "hintKey";
const char* const CommandRegistry::kModeKey = "toolMode";

namespace {

using K = CommandKind;
using C = Command;
namespace I = ToolIcons;

// clang-format off
const CommandDef kDefs[kCommandCount] = {
    {C::FileMenu, "MenuFile", K::Menu, "File", 'F', "", 0, kNoIcon, kNotATool, false},
    {C::EditMenu, "MenuEdit", K::Menu, "Edit", 'E', "", 0, kNoIcon, kNotATool, false},
    {C::ViewMainMenu, "MenuViewMain", K::Menu, "View", 'V', "", 0, kNoIcon, kNotATool, false},
    {C::GridSymbolsMenu, "MenuView", K::Menu, "Grid and symbols", 'G', "", 0, I::View, kNotATool, false},
    {C::ToolsMenu, "MenuTools", K::Menu, "Tools", 'T', "", 0, kNoIcon, kNotATool, false},
    {C::PaletteEditorMenu, "MenuPaletteEditor", K::Menu, "Palette editor", 'P', "", 0, kNoIcon, kNotATool, false},
    {C::ReopenMenu, "MenuReopen", K::Menu, "Reopen ...", 'R', "", 0, kNoIcon, kNotATool, false},
    {C::ExportMenu, "MenuExport", K::Menu, "Export", 'E', "", 0, kNoIcon, kNotATool, false},
    {C::HelpMenu, "MenuHelp", K::Menu, "Help", 'H', "", 0, kNoIcon, kNotATool, false},
    {C::LanguagesMenu, "MenuLanguages", K::Menu, "Languages", 'L', "", 0, kNoIcon, kNotATool, false},

    {C::New, "MenuNew", K::Entry, "New empty Template ...", 'N', "Ctrl+N", 0, I::New, kNotATool, false},
    {C::Open, "MenuTemplate", K::Entry, "Open Template ...", 'O', "Ctrl+O", 0, I::Open, kNotATool, false},
    {C::OpenAs, "OpenTemplateAs1", K::Entry, "Open Template As ...", 'A', "", 0, kNoIcon, kNotATool, false},
    {C::Save, "MenuSave", K::Entry, "Save", 'S', "Ctrl+S", 0, I::Save, kNotATool, false},
    {C::SaveAs, "MenuSaveAs", K::Entry, "Save as ...", 'v', "Ctrl+Shift+S", 0, kNoIcon, kNotATool, false},
    {C::ExportOxs, "MenuExportOxs", K::Entry, "OXS file ...", 'O', "", 0, kNoIcon, kNotATool, false},
    {C::Convert, "MenuConvert", K::Entry, "Convert Picture to Template ...", 'C', "", 0, kNoIcon, kNotATool, false},
    {C::Print, "MenuPrint", K::Entry, "Print ...", 'P', "Ctrl+P", 0, I::Print, kNotATool, false},
    {C::Exit, "MenuExit", K::Entry, "Exit", 'x', "Ctrl+Q", 0, kNoIcon, kNotATool, false},

    {C::Undo, "Undo1", K::Entry, "Undo", 'U', "Ctrl+Z", 0, I::Undo, kNotATool, false},
    {C::Redo, "Redo1", K::Entry, "Redo", 'R', "Ctrl+Shift+Z;Ctrl+Y", 0, I::Redo, kNotATool, false},
    {C::Cut, "MenuCut", K::Entry, "Cut", 't', "Ctrl+X", 0, I::Cut, kNotATool, false},
    {C::Copy, "MenuCopy", K::Entry, "Copy", 'C', "Ctrl+C", 0, I::Copy, kNotATool, false},
    {C::Paste, "MenuPaste", K::Entry, "Paste", 'P', "Ctrl+V", 0, I::Paste, kNotATool, false},
    // Return merges too; a shortcut acts only while its command is enabled.
    {C::Merge, "MenuMerge", K::Entry, "Merge", 'M', "Ctrl+M;Return;Enter", 0, I::Merge, kNotATool, false},
    {C::AddToLibrary, "MenuAddToLibrary", K::Entry, "Add to library", 'l', "", 0, kNoIcon, kNotATool, false},

    {C::Wizzard, "MenuWizzard", K::Entry, "Wizzard ...", 'W', "", 0, kNoIcon, kNotATool, false},
    {C::RealPreview, "MenuRealPreview", K::Entry, "Real preview", 'R', "", 0, I::RealPreview, kNotATool, false},
    {C::ViewNone, "MenuNone", K::Entry, "None", 'N', "", 0, kNoIcon, kNotATool, true},
    {C::ViewGrid, "MenuGrid", K::Entry, "Grid", 'G', "", 0, kNoIcon, kNotATool, true},
    {C::ViewSymbols, "MenuSymbols", K::Entry, "Symbols", 'S', "", 0, kNoIcon, kNotATool, true},
    {C::ViewGridSymbols, "MenuGridSymbols", K::Entry, "Grid and symbols", 'a', "", 0, kNoIcon, kNotATool, true},

    {C::Library, "MenuLibrary", K::Entry, "Library ...", 'L', "", 0, kNoIcon, kNotATool, false},
    {C::CharactersEditor, "MenuCharactersEditor", K::Entry, "Characters editor ...", 'h', "", 0, kNoIcon, kNotATool, false},
    {C::ChangeCharacter, "MenuChangeCharacter", K::Entry, "Change character ...", 'g', "", 0, kNoIcon, kNotATool, false},
    {C::Cmyk, "MenuCMYK", K::Entry, "CMYK colors ...", 'M', "", 0, kNoIcon, kNotATool, false},
    {C::NewPalette, "MenuNewPalette", K::Entry, "New palette ...", 'N', "", 0, kNoIcon, kNotATool, false},
    {C::EditPalette, "MenuEditPalette", K::Entry, "Edit palette ...", 'E', "", 0, kNoIcon, kNotATool, false},
    {C::RhodesEditor, "Rhodeseditor1", K::Entry, "Rhodes editor ...", 'R', "", 0, kNoIcon, kNotATool, false},
    {C::CleanUp, "MenuCleanUp", K::Entry, "Clean up isolated stitches ...", 'i', "", 0, kNoIcon, kNotATool, false},
    {C::PatternSettings, "MenuPatternSettings", K::Entry, "Pattern settings ...", 't', "", 0, kNoIcon, kNotATool, false},
    {C::Options, "MenuOptions", K::Entry, "Options ...", 'O', "", 0, kNoIcon, kNotATool, false},

    {C::HelpIndex, "MenuHelpIndex", K::Entry, "Index ...", 'I', "F1", 0, kNoIcon, kNotATool, false},
    {C::HomePage, "MenuHomePage", K::Entry, "Home page", 'H', "", 0, kNoIcon, kNotATool, false},
    {C::CheckUpdates, "MenuCheckUpdates", K::Entry, "Check for updates ...", 'C', "", 0, kNoIcon, kNotATool, false},
    {C::About, "MenuAbout", K::Entry, "About ...", 'A', "", 0, kNoIcon, kNotATool, false},
    // Not a translated caption: the switch is never shown.
    {C::ProductMode, "QuillmarkMode", K::Button, nullptr, 0, "", 0, kNoIcon, kNotATool, true},

    {C::RotateRight, "ButtonRotateRight", K::Button, "Rotate right", 0, "", 0, I::RotateRight, kNotATool, false},
    {C::RotateLeft, "ButtonRotateLeft", K::Button, "Rotate left", 0, "", 0, I::RotateLeft, kNotATool, false},
    {C::MirrorHorz, "ButtonMirrorHorz", K::Button, "Mirror horizontal", 0, "", 0, I::MirrorHorz, kNotATool, false},
    {C::MirrorVert, "ButtonMirrorVert", K::Button, "Mirror vertical", 0, "", 0, I::MirrorVert, kNotATool, false},
    {C::ZoomIn, "ButtonZoomIn", K::Button, "Zoom in", 0, "", QKeySequence::ZoomIn, I::ZoomIn, kNotATool, false},
    {C::ZoomOut, "ButtonZoomOut", K::Button, "Zoom out", 0, "", QKeySequence::ZoomOut, I::ZoomOut, kNotATool, false},
    {C::ShowBackStitches, "ButtonBackStitch", K::Button, "Show Back Stitches", 0, "", 0, I::BackStitch, kNotATool, true},

    // The tools' keys are bound by ToolKeys; the stitch tools and the insert tool draw their
    // own icons.
    {C::ToolSelection, "ButtonSelection", K::Button, "Show selection", 0, "", 0, I::Selection, modSelection, true},
    {C::ToolCursor, "ButtonCursor", K::Button, "Mode cursor", 0, "", 0, I::Hand, modCursor, true},
    {C::ToolDraw, "ButtonDraw", K::Button, "Draw Cross Stitches", 0, "", 0, I::Draw, modDraw, true},
    {C::ToolQuarter, "ButtonDrawQuarter", K::Button, "Draw Quarter Stitches", 0, "", 0, I::DrawQuarter, modQDraw, true},
    {C::ToolErase, "ButtonErase", K::Button, "Erase", 0, "", 0, I::Erase, modErase, true},
    {C::ToolPipette, "ButtonPipette", K::Button, "Pipette", 0, "", 0, I::Pipette, modPipette, true},
    {C::ToolFill, "ButtonFill", K::Button, "Fill", 0, "", 0, I::Fill, modFill, true},
    {C::ToolReplaceColor, "ButtonSwitchColors", K::Button, "Replace color", 0, "", 0, I::ReplaceColor, modReplaceColor, true},
    {C::ToolHighlight, "ButtonHighlight", K::Button, "Highlight color", 0, "", 0, I::Highlight, modHighlight, true},
    {C::ToolBackStitch, "ButtonBackStitchDraw", K::Button, "Draw Back Stitches", 0, "", 0, kNoIcon, modBackStitch, true},
    {C::ToolKnot, "ButtonKnot", K::Button, "Draw french knot", 0, "", 0, kNoIcon, modFrenchKnot, true},
    {C::ToolRhode, "ButtonRhode", K::Button, "Draw rhode", 0, "", 0, kNoIcon, modRhode, true},
    // Shown pressed while the next press on the chart inserts.
    {C::ToolInsert, "ButtonInsert", K::Button, "Insert row(s)/column(s)", 0, "", 0, kNoIcon, modInsert, true},
    // Not a mode: the button runs the tool at once.
    {C::ToolText, "ButtonText", K::Button, "Create Text", 0, "", 0, I::Text, kNoMode, false},
};
// clang-format on

constexpr int kSeparator = -1;
// Casts a Command to the int kept in layout lists. Command values start at 0, so they never
// collide with kSeparator's -1.
constexpr int e(Command c) { return int(c); }

} // namespace

// The fixed-size array converts to a span over all kCommandCount rows.
std::span<const CommandDef> commandDefs() { return kDefs; }

// Indexing by the enum value relies on the rows being in enum order, which create asserts in debug
// builds.
const CommandDef& commandDef(Command id) { return kDefs[size_t(id)]; }

const QList<MenuLayout>& menuLayouts()
{
    // This function-local static is built on the first call and shared afterwards. A submenu
    // appears as an entry of its parent through its menu action, e.g. ExportMenu inside FileMenu.
    // The reopen menu starts empty and is filled at run time from the recent files.
    static const QList<MenuLayout> layouts = {
        {C::FileMenu,
         {e(C::New), e(C::Open), e(C::OpenAs), e(C::Save), e(C::SaveAs), e(C::ExportMenu), e(C::ReopenMenu),
          kSeparator, e(C::Convert), kSeparator, e(C::Print), kSeparator, e(C::Exit)}},
        {C::EditMenu,
         {e(C::Undo), e(C::Redo), kSeparator, e(C::Cut), e(C::Copy), e(C::Paste), e(C::Merge), kSeparator,
          e(C::AddToLibrary)}},
        {C::ViewMainMenu, {e(C::Wizzard), e(C::GridSymbolsMenu), e(C::RealPreview)}},
        {C::GridSymbolsMenu, {e(C::ViewNone), e(C::ViewGrid), e(C::ViewSymbols), e(C::ViewGridSymbols)}},
        {C::ToolsMenu,
         {e(C::Library), kSeparator, e(C::CharactersEditor), e(C::ChangeCharacter), e(C::Cmyk),
          e(C::PaletteEditorMenu), e(C::RhodesEditor), kSeparator, e(C::CleanUp), kSeparator,
          e(C::PatternSettings), e(C::Options)}},
        {C::PaletteEditorMenu, {e(C::NewPalette), e(C::EditPalette)}},
        {C::ReopenMenu, {}},
        {C::ExportMenu, {e(C::ExportOxs)}},
        {C::HelpMenu,
         {e(C::HelpIndex), e(C::HomePage), e(C::CheckUpdates), kSeparator, e(C::About), e(C::ProductMode)}},
        {C::LanguagesMenu, {}},
    };
    return layouts;
}

const QList<Command>& topMenus()
{
    // These are the menu-bar menus in order. Submenus such as GridSymbolsMenu are left out because
    // they hang from entries of these menus.
    static const QList<Command> menus = {C::FileMenu,  C::EditMenu, C::ViewMainMenu,
                                         C::ToolsMenu, C::HelpMenu, C::LanguagesMenu};
    return menus;
}

const QList<int>& toolBarCommands()
{
    // GridSymbolsMenu is the submenu's menu action, so its tool-bar button carries the
    // grid-and-symbols submenu.
    static const QList<int> commands = {e(C::New),
                                        e(C::Open),
                                        e(C::Save),
                                        kSeparator,
                                        e(C::Print),
                                        kSeparator,
                                        e(C::Undo),
                                        e(C::Redo),
                                        kSeparator,
                                        e(C::Cut),
                                        e(C::Copy),
                                        e(C::Paste),
                                        e(C::Merge),
                                        e(C::RotateLeft),
                                        e(C::RotateRight),
                                        e(C::MirrorHorz),
                                        e(C::MirrorVert),
                                        kSeparator,
                                        e(C::GridSymbolsMenu),
                                        e(C::RealPreview)};
    return commands;
}

void CommandRegistry::create(QWidget* owner, const QStyle* style)
{
    // The assert checks that row i describes Command i, which commandDef and every m_actions index
    // depend on.
    for (const CommandDef& d : kDefs) {
        Q_ASSERT(&d == &kDefs[size_t(d.id)]);
        QAction* a = nullptr;
        if (d.kind == CommandKind::Menu) {
            // The menu is owned by the window and named after the row with a "Popup" suffix, e.g.
            // "MenuFile" gives "MenuFilePopup". Its menuAction stands for it in m_actions.
            auto* menu = new QMenu(owner);
            menu->setObjectName(QString::fromLatin1(d.name) + QStringLiteral("Popup"));
            a = menu->menuAction();
        } else {
            a = new QAction(owner);
        }
        a->setObjectName(QString::fromLatin1(d.name));
        // Buttons keep their text as the hint key; menus and entries keep it as the caption key.
        // The ProductMode row has a null text and gets neither property.
        if (d.text)
            a->setProperty(d.kind == CommandKind::Button ? kHintKey : kCaptionKey,
                           QString::fromLatin1(d.text));
        // An accelerator of 0 leaves the property unset; every Button row has 0.
        if (d.accel)
            a->setProperty(kAccelKey, d.accel);
        // Tool rows get the mode property, including ToolText with kNoMode. tools() selects its
        // actions with the same kNotATool test.
        if (d.mode != kNotATool)
            a->setProperty(kModeKey, d.mode);
        a->setCheckable(d.checkable);
        QList<QKeySequence> keys;
        // Splitting on ';' drops empty parts, so "" yields no keys and Merge's
        // "Ctrl+M;Return;Enter" yields three sequences.
        for (const QString& k : QString::fromLatin1(d.shortcut).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            keys << QKeySequence(k);
        // A standard key adds all of the platform's bindings for it; ZoomIn and ZoomOut get their
        // shortcuts only this way.
        if (d.standardKey)
            keys << QKeySequence::keyBindings(QKeySequence::StandardKey(d.standardKey));
        // The call is made even with an empty list, which leaves the action with no shortcuts.
        a->setShortcuts(keys);
        // The icon is asked of ToolIcons by kind, for the given style. Rows with kNoIcon get no
        // icon here.
        if (d.icon != kNoIcon)
            a->setIcon(ToolIcons::icon(ToolIcons::Kind(d.icon), style));
        m_actions[size_t(d.id)] = a;
    }
    // Menus are filled only after every action exists, because an entry can be a later row; New,
    // for example, is added to FileMenu.
    for (const MenuLayout& layout : menuLayouts()) {
        // Each layout names a Menu row, so menu() returns a QMenu here.
        QMenu* m = menu(layout.menu);
        for (int entry : layout.entries) {
            if (entry == kSeparator)
                m->addSeparator();
            else
                m->addAction(m_actions[size_t(entry)]);
        }
    }
}

QMenu* CommandRegistry::menu(Command id) const
{
    // Entry and Button actions have no menu, so they also give nullptr, as does any id before
    // create has run.
    return m_actions[size_t(id)] ? m_actions[size_t(id)]->menu() : nullptr;
}

int CommandRegistry::idOf(const QAction* a) const
{
    // This is a linear search over all commands. An action made elsewhere, such as a recent-file
    // entry, gives -1.
    for (int i = 0; i < kCommandCount; ++i)
        if (m_actions[size_t(i)] == a)
            return i;
    return -1;
}

QList<QAction*> CommandRegistry::tools() const
{
    QList<QAction*> list;
    // Collects, in table order, every row with a tool mode, kNoMode included. ToolSelection
    // therefore comes first and ToolText last.
    for (const CommandDef& d : kDefs)
        if (d.mode != kNotATool)
            list << m_actions[size_t(d.id)];
    return list;
}
