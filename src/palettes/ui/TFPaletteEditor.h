#pragma once
// The palette editor window: a thin view over PaletteEditor. The colour list draws each row in
// its colour; the colour settings edit one colour; colours can be picked from a picture.

#include "PaletteCellDelegate.h"
#include "PaletteColorList.h"
#include "PaletteRowsModel.h"
#include "SymbolComboBox.h"
#include "palettes/PaletteEditor.h"
#include "palettes/PaletteList.h"

#include <QDialog>
#include <memory>

class PickPicture;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TStitch;

class TFPaletteEditor : public QDialog, private PaletteEditorPrompts
{
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 4200;
    static constexpr int kColumnWidth = 64;
    static constexpr int kRowHeight = 24;

    explicit TFPaletteEditor(TStitch& stitch, QWidget* parent = nullptr);
    ~TFPaletteEditor() override;

    PaletteEditor& editor() { return *m_editor; }
    // Replaces the message boxes and the palette list dialog (tests answer them); null
    // restores them.
    void setPrompts(PaletteEditorPrompts* prompts) { m_testPrompts = prompts; }

    // Prepares the editor for a palette file of the palette folder (false when it cannot be
    // read, after the message), or for a new palette when `fileName` is empty.
    bool prepare(const QString& fileName, const QString& name, const QString& version);
    // prepare, then shows the editor modally.
    int execute(const QString& fileName, const QString& name, const QString& version);

    // Shows a picture in the picture panel (what "Load image ..." does after reading it).
    void setPicture(const QImage& picture);

    PaletteColorList* grid() const { return m_grid; }
    PickPicture* picture() const { return m_picture; }
    QComboBox* sortBox() const { return m_sort; }
    SymbolComboBox* symbolBox() const { return m_symbol; }
    QLineEdit* rgbEdit() const { return m_rgb; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* numberEdit() const { return m_number; }
    QLabel* symbolWarning() const { return m_warning; }
    QSpinBox* cursorSizeBox() const { return m_cursorSize; }
    QPushButton* button(const char* objectName) const;

    // Shows the editor's state: fields, list, selection and which commands are enabled.
    void refresh();

public slots:
    void ComboSortChange(int index);
    void Button1Click(); // "Load image ..."
    void PanelColorClick();
    void HelpClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // PaletteEditorPrompts, passed on to the test prompts when set.
    void showMessage(const QString& text, bool warning) override;
    bool askYesNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    void focusField(Field field) override;
    bool choosePaletteFile(QString& fileName, QString& name, QString& version) override;

    // The window's parts, built in this order (which is also the order of the focus chain).
    void buildUi();
    QWidget* buildPaletteData();
    QLayout* buildColorList();
    QGroupBox* buildColorSettings();
    QGroupBox* buildPicturePanel();
    QLayout* buildWindowButtons();
    void connectListCommands();
    // A button that does not take "Enter", named for the tests and the commands.
    QPushButton* makeButton(QWidget* parent, const char* name, const char* caption);
    void FormShow();
    void refreshFields();
    void refreshList();
    void refreshEnabling();
    void storeSelection();
    void run(void (PaletteEditor::*command)());
    QString tr2(const char* text) const;

    TStitch& m_stitch;
    std::unique_ptr<PaletteEditor> m_editor;
    PaletteEditorPrompts* m_testPrompts = nullptr;
    bool m_updating = false;

    QLineEdit* m_paletteName = nullptr;
    QLineEdit* m_paletteVersion = nullptr;
    QLineEdit* m_paletteFile = nullptr;
    PaletteRowsModel* m_model = nullptr;
    PaletteCellDelegate* m_delegate = nullptr;
    PaletteColorList* m_grid = nullptr;
    QComboBox* m_sort = nullptr;
    QGroupBox* m_settings = nullptr;
    QPushButton* m_swatch = nullptr;
    QLineEdit* m_rgb = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_number = nullptr;
    SymbolComboBox* m_symbol = nullptr;
    QLabel* m_warning = nullptr;
    QToolButton* m_circle = nullptr;
    QToolButton* m_square = nullptr;
    QSpinBox* m_cursorSize = nullptr;
    QComboBox* m_zoom = nullptr;
    PickPicture* m_picture = nullptr;
};

// "New palette ...": the editor for a new, empty palette.
void showNewPalette(QWidget* parent, TStitch& stitch);
// "Edit palette ...": the palette list dialog picks a palette file, which the editor opens.
// Nothing happens when the list is cancelled or confirmed without a chosen row.
void showEditPalette(QWidget* parent, TStitch& stitch);
