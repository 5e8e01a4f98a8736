#pragma once
// The main window: menus, tool bar, status bar and the chart area over the one design of the
// session, the start-up initialisation it runs when created, the New command, the replacing of
// the design (New, opening, conversion) and closing. The feature groups with state of their
// own are controllers beside it (FileCommands, GhostCommands, PrintCommands ...).

#include "CommandStates.h"
#include "Commands.h"
#include "GhostCommands.h"
#include "UpdateCommands.h"
#include "editing/TMode.h"
#include "files/GhostPicture.h"
#include "session/Session.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class ChartView;
class SelectionCommands;
class ChartWidget;
class ColorPanel;
class FileCommands;
class GhostState;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QToolButton;
class ShapeToolBar;
class StitchCommands;
class TActions;
class TFGhost;
class TFInsert;
class TFText;
class TFPalette;
class TFNewImage;
class PrintCommands;
class TFPrintOptions;
class TFUpdate;
class UpdateChecker;
class ToolController;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Runs the start-up initialisation; throws QuillError when the application cannot run.
    // `fileArgument` is the design file named on the command line (may be empty).
    explicit MainWindow(const Session::Options& options, const QString& fileArgument = {},
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    Session& session() { return *m_session; }
    TStitch& stitch() { return m_session->stitch(); }
    PatternDocument& document() { return m_session->document(); }

    // Problems of the start-up that did not stop it, to be shown once the window is up.
    QStringList startupMessages() const { return m_startupMessages; }

    // The action of a command (menu, menu entry, tool-bar action or tool).
    QAction* command(Command id) const { return m_commands[id]; }
    const CommandRegistry& commands() const { return m_commands; }
    QToolBar* mainToolBar() const { return m_toolBar; }
    QLabel* statusPanel(int index) const;
    ChartWidget* chart() const { return m_chart; }
    ChartView* chartView() const { return m_view; }
    ToolController* tools() const { return m_tools; }
    TActions* history() const { return m_history; }
    ColorPanel* colorPanel() const { return m_colorPanel; }
    QSplitter* splitter() const { return m_splitter; }
    TFNewImage* newImageDialog() const { return m_newImage; }
    // The palette pop-up once the "Palette" button opened it.
    TFPalette* palettePopup() const { return m_palette; }
    QComboBox* zoomList() const { return m_zoomList; }
    QToolButton* zoomButton() const { return m_zoomButton; }
    QToolButton* penButton() const { return m_penButton; }
    // The line, rectangle, circle, border and outline tools with the fill-mode drop-down.
    ShapeToolBar* shapeTools() const { return m_shapes; }
    // The stitch tools: back stitches, French knots, Rhodes stitches, "Clean up ...".
    StitchCommands* stitchCommands() const { return m_stitches; }
    // The tool action of a mode (hidden ones included), or null.
    QAction* toolAction(TMode mode) const;
    // The enabled, visible and checked state of every command, from the session's state: the
    // design's command states, the undo history, the saved flag, the recent files, the draw
    // colour, the tool mode and the view. The one place that sets them; run after each change.
    void updateActions();
    // The command states of an open design, from the window's current state (the tool mode,
    // the floating block, the clipboard), applied through updateActions().
    void UpdateGUI();
    // The command states last applied.
    const CommandStates& commandStates() const { return m_commandStates; }
    // The cursor, the pen button and the tool buttons follow the tool mode.
    void syncToolButtons();
    // Back stitches shown on the chart or not; they stay shown while the back-stitch tool is on.
    void setBackStitchesShown(bool on);

    // The tool mode; the tool buttons, cursor and pen button follow it.
    void Setmode(TMode mode);
    // A zoom value of the zoom list (list, button caption and menu follow).
    void setZoom(int value);
    // The view mode of "Grid and symbols".
    void setVisibility(bool grid, bool symbols);
    // Background colour through the undo history (the hidden "Erase" swatch's choice).
    void changeBackgroundColor(ColorKey color);
    // "Change character ..." for the draw colour; false when the colour is not used.
    bool changeCharacter();
    // The "Palette" button: opens the pop-up next to the colour panel, or closes it.
    void togglePalette();

    // Captions of every menu, panel and dialog through the translation table; ends with the
    // product-mode adjustment. The one path a change of language takes: a window the main
    // window keeps gets its translateUi called here, and every widget captioned with
    // setTextKey (i18n/ui/Retranslate.h) follows by itself.
    void translateUi();
    // An entry of the Languages menu: loads the language file and translates every window
    // again; a file that cannot be loaded is reported and the language stays (false).
    bool MenuLanguageClick(const QString& fileName);
    // Hides what the pixel-art product mode does not offer. Idempotent.
    void applyProductMode();
    // Window caption: prefix, " - ", the file name without its folder, " - " and the title.
    void setFormCaption();
    // The New command: unsaved-changes question, New Image dialog, a new empty design.
    void MenuNewClick();
    // "Convert Picture to Template ...": a picture becomes a new design through the wizard.
    void MenuConvertClick();
    // "Wizzard ...": the last conversion wizard shown again.
    void MenuWizzardClick();
    // The insert tool's button: the insert dialog, then one press on the chart inserts.
    void ButtonInsertClick();
    // The insert dialog, made on first use (it keeps its choices).
    TFInsert* insertDialog();
    // The text tool's button: the text dialog, then its text as a floating block.
    void ButtonTextClick();
    // The text dialog, made on first use (it keeps its choices).
    TFText* textDialog();
    // The print dialog, made on first use.
    TFPrintOptions* printDialog();
    // "Real preview": the design as it will look stitched, in its own modal window. The
    // command is hidden in this product mode; the window opens when this is called.
    void MenuRealPreviewClick();
    // --- settings dialogs (MainWindowSettings.cpp) ---
    // "Options ...": the options dialog; on OK the settings are written to the store.
    void MenuOptionsClick();
    // "Pattern settings ...": the design-settings dialog; on OK its changes are applied.
    void MenuPatternSettingsClick();
    // --- selection and clipboard (SelectionCommands) ---
    SelectionCommands* selectionCommands() const { return m_selection; }

    // --- update check (UpdateCommands) ---
    UpdateCommands* updateCommands() const { return m_update; }
    void MenuCheckForUpdatesClick() { m_update->MenuCheckForUpdatesClick(); }
    void TimerCheckForUpdatesTimer() { m_update->TimerCheckForUpdatesTimer(); }
    TFUpdate* updateDialog() { return m_update->updateDialog(); }
    UpdateChecker* updateChecker() const { return m_update->checker(); }
    QTimer* updateTimer() const { return m_update->timer(); }
    QUrl homePageUrl() const { return m_update->homePageUrl(); }
    void setUrlOpener(std::function<void(const QUrl&)> opener) { m_update->setUrlOpener(std::move(opener)); }

    // Closing: writes the settings, then asks Check.
    bool FormCloseQuery();

    // --- file commands (FileCommands): open, save, export, recent files, unsaved changes ---
    FileCommands* files() const { return m_files; }
    // Replaces the design as New and opening do: the start-up initialisation again, then `make`
    // builds the new design in `knitting` mode and the window follows it. When either step
    // fails (`make` throws QuillError, shown with `failureIcon`) the open design stays as it
    // was, with its mode and saved state, and the result is false.
    bool replaceDesign(bool knitting, QMessageBox::Icon failureIcon, const std::function<void()>& make,
                       QStringList* warnings);
    // A message box of the main window.
    void showMessage(QMessageBox::Icon icon, const QString& text);

    // The ghost picture loaded with the design (saved back beside it).
    const GhostPicture& ghost() const { return m_ghost; }
    GhostPicture& ghost() { return m_ghost; }
    // How the ghost is shown: overlay, opacity, the shadow button's mode.
    GhostState* ghostState() const { return m_ghostCommands->state(); }
    QToolButton* shadowButton() const { return m_ghostCommands->button(); }
    // The ghost window, made on first use.
    TFGhost* ghostWindow() { return m_ghostCommands->window(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Start-up initialisation: settings, catalogues and the first design.
    void FormCreate(const QString& fileArgument);
    // The start-up initialisation again (New, opening, conversion). On failure the error is
    // shown, the design stays as it was and the result is false.
    bool reinitialise(QStringList* warnings);
    // --- MainWindowMenus.cpp ---
    void createActions();
    void createMenus();
    void createToolBar();
    // Every command's slot, in one table.
    void connectCommands();
    void translateActions();
    void rebuildLanguagesMenu();
    void showAbout();
    // --- MainWindowTools.cpp ---
    void createEditor();
    // "Characters editor ...": the editor, then the symbols drawn anew.
    void MenuCharactersEditorClick();
    void createToolActions();
    void createToolButtons();
    void translateTools();
    void applyCommandStates(const CommandStates& states);
    void designReplaced();
    // designReplaced, then the languages menu, the status panels, the colour list and the draw
    // colour for the new design (New, opening, a conversion).
    void showReplacedDesign();

    void createStatusBar();
    void updateStatusPanels();
    void updateColorsPanels();
    void updateDrawColor();
    void connectDesign();

    // --- MainWindowInsert.cpp ---
    void createInsertTool();
    // --- MainWindowText.cpp ---
    void createTextTool();

    std::unique_ptr<Session> m_session;
    QStringList m_startupMessages;
    TActions* m_history = nullptr;
    ChartView* m_view = nullptr;
    ToolController* m_tools = nullptr;
    ChartWidget* m_chart = nullptr;
    ColorPanel* m_colorPanel = nullptr;
    QSplitter* m_splitter = nullptr;
    TFPalette* m_palette = nullptr;
    QTimer* m_paletteButtonTimer = nullptr;
    CommandRegistry m_commands;
    QActionGroup* m_toolGroup = nullptr;
    QComboBox* m_zoomList = nullptr;
    QToolButton* m_zoomButton = nullptr;
    QMenu* m_zoomMenu = nullptr;
    QToolButton* m_penButton = nullptr;
    QMenu* m_penMenu = nullptr;
    ShapeToolBar* m_shapes = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_drawColor = nullptr;
    QList<QLabel*> m_panels;
    QMenu* m_languagesMenu = nullptr;
    QActionGroup* m_viewGroup = nullptr;
    TFNewImage* m_newImage = nullptr;
    GhostPicture m_ghost;
    FileCommands* m_files = nullptr;
    GhostCommands* m_ghostCommands = nullptr;
    PrintCommands* m_printCommands = nullptr;
    TFInsert* m_insertDialog = nullptr;
    TFText* m_textDialog = nullptr;
    UpdateCommands* m_update = nullptr;
    // "Home page" is shown: the setting held an HTTPS address at start-up.
    bool m_homePageShown = false;
    SelectionCommands* m_selection = nullptr;
    StitchCommands* m_stitches = nullptr;
    // A picture was opened for conversion and no other design has replaced it since.
    bool m_openedPicture = false;
    // The command states last applied (ResetGUI / UpdateGUI).
    CommandStates m_commandStates;
    bool m_shownOnce = false;
    int m_zoom = 8;
};
