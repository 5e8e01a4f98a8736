/*
 * Runs the palette editor dialog as a view over a PaletteEditor, which it creates with itself as
 * the PaletteEditorPrompts, so the editor's messages, questions, focus requests and choice of
 * palette file come back here. Each user action calls into the editor, and refresh then redraws
 * the list, the colour fields and the buttons' enabled state from the editor. m_updating marks
 * those redraws, so the selection changes they cause are not passed back to the editor as user
 * selections. Each prompt goes to m_testPrompts when it is set, otherwise to a message box or
 * dialog. showNewPalette and showEditPalette are the menu entries; the second first picks a file
 * through TFChoosePalette in view mode.
 */
#include "TFPaletteEditor.h"

#include "PickPicture.h"
#include "TFChoosePalette.h"
#include "convert/PictureConversion.h"
#include "core/ColorTypes.h"
#include "core/QuillError.h"
#include "core/SymbolFont.h"
#include "core/TStitch.h"
#include "i18n/ui/Retranslate.h"
#include "i18n/ui/THelpWindow.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>

TFPaletteEditor::TFPaletteEditor(TStitch& stitch, QWidget* parent) : QDialog(parent), m_stitch(stitch)
{
    setObjectName(QStringLiteral("FPaletteEditor"));
    // The cast picks the dialog's PaletteEditorPrompts base for the editor; the editor is owned
    // here and goes away with the dialog.
    m_editor = std::make_unique<PaletteEditor>(stitch, static_cast<PaletteEditorPrompts&>(*this));
    buildUi();
    refresh();
}

TFPaletteEditor::~TFPaletteEditor() = default;

QString TFPaletteEditor::tr2(const char* text) const { return m_stitch.translate(QString::fromUtf8(text)); }

QPushButton* TFPaletteEditor::button(const char* objectName) const
{
    // Buttons are looked up by object name on each call instead of being kept in fields.
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

void TFPaletteEditor::run(void (PaletteEditor::*command)())
{
    (m_editor.get()->*command)();
    refresh();
}

bool TFPaletteEditor::prepare(const QString& fileName, const QString& name, const QString& version)
{
    // Opening: the cursor at its start values, then the palette.
    m_cursorSize->setValue(PaletteEditor::kDefaultCursorSize);
    m_circle->setChecked(true);
    bool ok = true;
    // An empty file name starts a new palette; otherwise the named file is opened, and this can
    // fail.
    if (fileName.isEmpty())
        m_editor->openNew();
    else
        ok = m_editor->openFile(fileName, name, version);
    // The sort combo shows the sort mode the editor ended up with after opening.
    m_sort->setCurrentIndex(m_editor->sortMode());
    refresh();
    return ok;
}

int TFPaletteEditor::execute(const QString& fileName, const QString& name, const QString& version)
{
    // A palette that fails to open returns Rejected without showing the dialog.
    if (!prepare(fileName, name, version))
        return QDialog::Rejected;
    return exec();
}

void TFPaletteEditor::FormShow()
{
    // The symbols of the design's character set, in its symbol font.
    const QRawFont font = symbolRawFont(m_stitch.chars.fontname(), SymbolComboBox::kSymbolPixels);
    m_symbol->setSymbols(m_stitch.chars.fcharacters, font);
    m_delegate->setSymbolFont(font);
    refresh();
}

void TFPaletteEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // only shows made by the application reload the symbols.
    if (!event->spontaneous())
        FormShow();
}

void TFPaletteEditor::setPicture(const QImage& picture) { m_picture->setPicture(picture); }

void TFPaletteEditor::refresh()
{
    refreshList();
    refreshFields();
    refreshEnabling();
}

void TFPaletteEditor::refreshList()
{
    // The earlier flag is restored rather than cleared, so a refresh nested in another refresh
    // keeps the outer one marked.
    const bool was = m_updating;
    m_updating = true;
    m_model->reload();
    m_paletteName->setText(m_editor->name());
    m_paletteVersion->setText(m_editor->version());
    m_paletteFile->setText(m_editor->fileName());
    QItemSelection selection;
    const int first = m_editor->firstSelected(), last = m_editor->lastSelected();
    // Selects whole rows from first to last across every column. With no valid range the empty
    // selection clears the list.
    if (first >= 0 && last >= first)
        selection.select(m_model->index(first, 0), m_model->index(last, PaletteRowsModel::kColumnCount - 1));
    m_grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first >= 0) {
        // NoUpdate moves the current index and scrolls to it without changing the selection just
        // made.
        m_grid->selectionModel()->setCurrentIndex(m_model->index(first, 0), QItemSelectionModel::NoUpdate);
        m_grid->scrollTo(m_model->index(first, 0));
    }
    m_grid->viewport()->update();
    m_updating = was;
}

void TFPaletteEditor::refreshFields()
{
    const bool was = m_updating;
    m_updating = true;
    const PaletteEditor::Fields& f = m_editor->fields();
    // The swatch is 8 px smaller than its button in each direction, leaving the button's edge
    // around it.
    QPixmap swatch(m_swatch->size() - QSize(8, 8));
    swatch.fill(keyToQColor(f.swatch));
    m_swatch->setIcon(QIcon(swatch));
    m_swatch->setIconSize(swatch.size());
    // The RGB field keeps what is being typed into it.
    if (m_rgb->text() != f.rgb)
        m_rgb->setText(f.rgb);
    // Name and number are written only when they differ, as with the RGB field.
    if (m_name->text() != f.name)
        m_name->setText(f.name);
    if (m_number->text() != f.number)
        m_number->setText(f.number);
    // A symbol index outside the combo's items shows no item.
    m_symbol->setCurrentIndex(f.symbol >= 0 && f.symbol < m_symbol->count() ? f.symbol : -1);
    m_warning->setVisible(m_editor->symbolWarning());
    m_updating = was;
}

void TFPaletteEditor::refreshEnabling()
{
    const PaletteEditor& e = *m_editor;
    // The list is enabled exactly when New is, the colour settings exactly when it is not.
    m_grid->setEnabled(e.canNew());
    m_settings->setEnabled(!e.canNew());
    button("BNew")->setEnabled(e.canNew());
    button("BEdit")->setEnabled(e.canEdit());
    button("BDelete")->setEnabled(e.canDelete());
    button("BOK")->setEnabled(e.canOK());
    button("BCancel")->setEnabled(e.canCancel());
    button("BUp")->setEnabled(e.canUp());
    button("BDown")->setEnabled(e.canDown());
    button("BSave")->setEnabled(e.canSave());
    button("BSaveAs")->setEnabled(e.canSaveAs());
    m_sort->setEnabled(e.canNew());
}

void TFPaletteEditor::storeSelection()
{
    // Selection signals raised by refreshList are ignored.
    if (m_updating)
        return;
    int first = -1, last = -1;
    // The lowest and highest selected rows become the range: with rows 2 and 5 selected, the
    // editor gets 2 to 5.
    for (const QModelIndex& i : m_grid->selectionModel()->selectedRows()) {
        first = first < 0 ? i.row() : std::min(first, i.row());
        last = std::max(last, i.row());
    }
    if (first < 0) {
        // The list keeps a selected row: a click that cleared it selects the row again.
        refreshList();
        return;
    }
    m_editor->selectRows(first, last);
    refreshFields();
    refreshEnabling();
}

void TFPaletteEditor::ComboSortChange(int index)
{
    // The index is clamped to 0..2 before it becomes a SortMode.
    m_editor->ComboSortChange(PaletteEditor::SortMode(std::clamp(index, 0, 2)));
    refresh();
}

void TFPaletteEditor::Button1Click()
{
    const QString filter = tr2("Pictures")
        + QStringLiteral(" (*.bmp *.jpg *.jpeg *.png *.PNG *.tif *.tiff *.ico *.wmf *.emf)");
    const QString path = QFileDialog::getOpenFileName(this, tr2("Load image"), m_stitch.PicturesPath, filter);
    if (path.isEmpty())
        return;
    // A large picture takes a moment to decode.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The wait cursor is restored on both paths; only a QuillError is caught and shown as a
        // warning.
        setPicture(loadPicture(path));
        QApplication::restoreOverrideCursor();
    } catch (const QuillError& e) {
        QApplication::restoreOverrideCursor();
        showMessage(e.translated(m_stitch), true);
    }
}

void TFPaletteEditor::PanelColorClick()
{
    // An invalid colour means the dialog was cancelled, and the swatch keeps its colour.
    const QColor chosen = QColorDialog::getColor(keyToQColor(m_editor->fields().swatch), this);
    if (!chosen.isValid())
        return;
    m_editor->setSwatch(qColorToKey(chosen));
    refreshFields();
}

void TFPaletteEditor::HelpClick() { showHelpContext(this, m_stitch, kHelpTopic); }

void TFPaletteEditor::reject()
{
    // "Close", Escape and the title bar's button all ask about unsaved changes first.
    if (!m_editor->close()) {
        // The editor refused to close, for example when the user cancelled the question about
        // unsaved changes; the dialog stays open with its state redrawn.
        refresh();
        return;
    }
    m_picture->setPicture(QImage()); // stops the outline timer and frees the picture
    QDialog::reject();
}

// ---------------------------------------------------------------------------------------------
// Questions and the palette list

void TFPaletteEditor::showMessage(const QString& text, bool warning)
{
    // Test prompts, when set, take the message in place of the box.
    if (m_testPrompts) {
        m_testPrompts->showMessage(text, warning);
        return;
    }
    showMessageBox(this, warning ? QMessageBox::Warning : QMessageBox::Information, windowTitle(), text,
                   m_stitch);
}

bool TFPaletteEditor::askYesNo(const QString& text)
{
    if (m_testPrompts)
        return m_testPrompts->askYesNo(text);
    return showMessageBox(this, QMessageBox::Question, windowTitle(), text, m_stitch,
                          QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

PaletteEditorPrompts::Answer TFPaletteEditor::askYesNoCancel(const QString& text)
{
    if (m_testPrompts)
        return m_testPrompts->askYesNoCancel(text);
    // Any answer other than Yes or No, including closing the box, counts as Cancel.
    switch (showMessageBox(this, QMessageBox::Warning, windowTitle(), text, m_stitch,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    default:
        return Cancel;
    }
}

void TFPaletteEditor::focusField(Field field)
{
    // Any field other than name, number or RGB means the symbol combo.
    QWidget* w = field == NameField ? static_cast<QWidget*>(m_name)
        : field == NumberField      ? static_cast<QWidget*>(m_number)
        : field == RgbField         ? static_cast<QWidget*>(m_rgb)
                                    : static_cast<QWidget*>(m_symbol);
    // The enabled state is brought up to date first, because Qt gives no focus to a disabled
    // widget.
    refreshEnabling();
    w->setFocus(Qt::OtherFocusReason);
    if (m_testPrompts)
        m_testPrompts->focusField(field);
}

bool TFPaletteEditor::choosePaletteFile(QString& fileName, QString& name, QString& version)
{
    if (m_testPrompts)
        return m_testPrompts->choosePaletteFile(fileName, name, version);
    // Save mode, prefilled with the current file, name and version; the three outputs change only
    // when the list is accepted.
    TFChoosePalette list(m_stitch, this);
    list.paletteFilename = fileName;
    list.palettename = name;
    list.paletteVersion = version;
    if (list.execute(vmAllowChange) != QDialog::Accepted)
        return false;
    fileName = list.enteredFilename();
    name = list.enteredName();
    version = list.enteredVersion();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The menu commands

void showNewPalette(QWidget* parent, TStitch& stitch)
{
    TFPaletteEditor editor(stitch, parent);
    // Empty file, name and version make execute open a new palette.
    editor.execute(QString(), QString(), QString());
}

void showEditPalette(QWidget* parent, TStitch& stitch)
{
    TFChoosePalette list(stitch, parent);
    if (list.execute(vmView) != QDialog::Accepted)
        return;
    const std::optional<PaletteFileRow> row = list.selectedRow();
    // OK with no row chosen opens no editor.
    if (!row)
        return;
    TFPaletteEditor editor(stitch, parent);
    // A file without a version line keeps none when it is saved again.
    editor.execute(row->fileName, row->paletteName, row->hasVersion ? row->version : QString());
}
