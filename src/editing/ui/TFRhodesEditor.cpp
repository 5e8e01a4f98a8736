/*
 * A dialog for editing the stitch object's catalogue of Rhodes definitions. RhodesSurface paints
 * the RhodesEditor model's surface and overlay images and passes mouse presses and moves to the
 * model. TFRhodesEditor connects the list, buttons, size fields and name field to the same model.
 * After each model call, afterChange copies the model's state into the widgets. While it does so,
 * m_updating is set, so the widget signals this raises do not call back into the model. Each close
 * writes the catalogue to file, and showRhodesEditor returns the positions deleted during the
 * session.
 */
#include "TFRhodesEditor.h"

#include "core/QuillError.h"
#include "core/TStitch.h"
#include "files/RhodesFile.h"
#include "i18n/ui/Retranslate.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

RhodesSurface::RhodesSurface(RhodesEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("Image"));
    // With tracking on, moves arrive with no button held, so the model sees the pointer at all
    // times, not only during drags.
    setMouseTracking(true);
}

QSize RhodesSurface::sizeHint() const { return m_editor.surfaceSize(); }

void RhodesSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_editor.surface());
    // The overlay is painted second, so it lies on top of the surface image.
    p.drawImage(0, 0, m_editor.overlay());
}

void RhodesSurface::mousePressEvent(QMouseEvent* event)
{
    m_editor.mousePress(event->position().toPoint());
    update();
    // Only a press emits changed, which makes the dialog refresh its widgets; a move just repaints
    // the surface.
    emit changed();
}

void RhodesSurface::mouseMoveEvent(QMouseEvent* event)
{
    m_editor.mouseMove(event->position().toPoint());
    update();
}

TFRhodesEditor::TFRhodesEditor(TStitch& stitch, QWidget* parent)
    : QDialog(parent), m_stitch(stitch), m_editor(stitch.RhodeCatalogue)
{
    setObjectName(QStringLiteral("TFRhodesEditor"));
    setWindowTitle(tr_("Rhodes Editor"));

    QToolBar* bar = buildToolBar();
    buildListGroup();
    QPushButton* close = buildButtons();
    buildEditGroup();

    // The five buttons go in one row, so buildButtons must already have set them.
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_new, m_edit, m_delete, m_ok, m_cancel})
        buttons->addWidget(b);
    auto* left = new QVBoxLayout;
    left->addWidget(m_listGroup, 1);
    left->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(m_editGroup, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);

    connectListAndButtons(close);
    connectFields();

    rebuildList();
    // afterChange sets the starting enabled, checked and default states from the model.
    afterChange();
}

// The tool bar: Draw and Erase, and the zoom between its two buttons.
QToolBar* TFRhodesEditor::buildToolBar()
{
    auto* bar = new QToolBar(this);
    m_draw = bar->addAction(tr_("Draw"));
    m_draw->setObjectName(QStringLiteral("ActDraw"));
    m_draw->setCheckable(true);
    m_erase = bar->addAction(tr_("Erase"));
    m_erase->setObjectName(QStringLiteral("ActErase"));
    m_erase->setCheckable(true);
    bar->addSeparator();
    QAction* zoomOut = bar->addAction(QStringLiteral("-"));
    zoomOut->setObjectName(QStringLiteral("ToolButton4"));
    zoomOut->setToolTip(tr_("Zoom out"));
    m_zoomLabel = new QLabel(bar);
    m_zoomLabel->setObjectName(QStringLiteral("LabelZoom"));
    bar->addWidget(m_zoomLabel);
    QAction* zoomIn = bar->addAction(QStringLiteral("+"));
    zoomIn->setObjectName(QStringLiteral("ToolButton6"));
    zoomIn->setToolTip(tr_("Zoom in"));

    connect(m_draw, &QAction::triggered, this, [this] {
        m_editor.setTool(RhodesEditor::toolDraw);
        afterChange();
    });
    connect(m_erase, &QAction::triggered, this, [this] {
        m_editor.setTool(RhodesEditor::toolErase);
        afterChange();
    });
    connect(zoomOut, &QAction::triggered, this, [this] {
        m_editor.zoomOut();
        afterChange();
    });
    connect(zoomIn, &QAction::triggered, this, [this] {
        m_editor.zoomIn();
        afterChange();
    });
    return bar;
}

// The catalogue's list of rhodes.
void TFRhodesEditor::buildListGroup()
{
    m_listGroup = new QGroupBox(groupCaption(m_stitch, QStringLiteral("Rhodes list")), this);
    m_list = new QTreeWidget(m_listGroup);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({tr_("Rhode name")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* listLayout = new QVBoxLayout(m_listGroup);
    listLayout->addWidget(m_list);
}

// The buttons below the list and the window's Close button, which is returned.
QPushButton* TFRhodesEditor::buildButtons()
{
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(tr_(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off, focusing a button does not make it the default; afterChange
        // chooses OK or New itself.
        b->setAutoDefault(false);
        return b;
    };
    m_new = button("ButtonNew", "New");
    m_edit = button("ButtonEdit", "Edit");
    m_delete = button("ButtonDelete", "Delete");
    m_ok = button("ButtonOK", "OK");
    m_cancel = button("ButtonCancel", "Cancel");
    return button("ButtonClose", "Close");
}

// The rhode being edited: its size, its name and its drawing surface.
void TFRhodesEditor::buildEditGroup()
{
    m_editGroup = new QGroupBox(groupCaption(m_stitch, QStringLiteral("Rhode")), this);
    m_columns = new QSpinBox(m_editGroup);
    m_columns->setObjectName(QStringLiteral("Edit1"));
    m_columns->setRange(1, RhodesEditor::kMaxCells);
    m_rows = new QSpinBox(m_editGroup);
    m_rows->setObjectName(QStringLiteral("Edit2"));
    m_rows->setRange(1, RhodesEditor::kMaxCells);
    m_name = new QLineEdit(m_editGroup);
    m_name->setObjectName(QStringLiteral("ERhodeName"));
    // The surface gets no parent here; setWidget hands it to the scroll area, which then owns it.
    m_surface = new RhodesSurface(m_editor);
    auto* scroll = new QScrollArea(m_editGroup);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setWidget(m_surface);
    scroll->setMinimumSize(260, 260);
    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(tr_("Columns :"), m_editGroup));
    fields->addWidget(m_columns);
    fields->addWidget(new QLabel(tr_("Rows :"), m_editGroup));
    fields->addWidget(m_rows);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr_("Rhode name :"), m_editGroup));
    nameRow->addWidget(m_name, 1);
    auto* editLayout = new QVBoxLayout(m_editGroup);
    editLayout->addLayout(fields);
    editLayout->addLayout(nameRow);
    editLayout->addWidget(scroll, 1);
}

// Choosing in the list, and the list's buttons: each passes to the editor and shows its state.
void TFRhodesEditor::connectListAndButtons(QPushButton* close)
{
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        // rebuildList and afterChange change the selection themselves; without this guard, those
        // changes would call select on the model again.
        if (m_updating)
            return;
        const QList<QTreeWidgetItem*> items = m_list->selectedItems();
        // Each item stores its catalogue position under UserRole; an empty selection passes -1.
        m_editor.select(items.isEmpty() ? -1 : items.first()->data(0, Qt::UserRole).toInt());
        afterChange();
    });
    connect(m_new, &QPushButton::clicked, this, [this] {
        m_editor.actAdd();
        afterChange();
        m_name->setFocus();
    });
    connect(m_edit, &QPushButton::clicked, this, [this] {
        m_editor.actEdit();
        afterChange();
        m_name->setFocus();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // A negative result means nothing was removed. Otherwise the position is kept and later
        // returned by showRhodesEditor.
        const int removed = m_editor.actDelete();
        if (removed >= 0)
            m_removed.append(removed);
        rebuildList();
        afterChange();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // An empty problem string allows the commit. Otherwise a warning is shown and editing goes
        // on unchanged.
        if (const QString problem = m_editor.okProblem(); !problem.isEmpty()) {
            showMessageBox(this, QMessageBox::Warning, windowTitle(), m_stitch.translate(problem), m_stitch);
            return;
        }
        // actOK returns the catalogue position of the committed rhode. The rebuilt list is then
        // searched for that position so the rhode can be selected and scrolled into view.
        const int position = m_editor.actOK();
        rebuildList();
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = m_list->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toInt() == position) {
                // The selection is set under the guard, so the model is not asked to select the
                // same rhode again.
                m_updating = true;
                m_list->setCurrentItem(item);
                m_updating = false;
                m_list->scrollToItem(item);
                m_list->setFocus();
            }
        }
        afterChange();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_editor.actCancel();
        rebuildList();
        afterChange();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// The rhode's name, size and drawing.
void TFRhodesEditor::connectFields()
{
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The model may store a name that differs from what was typed. The field is rewritten from
        // the model, and the cursor is put back so typing does not jump to the end.
        const int cursor = m_name->cursorPosition();
        m_editor.setName(text);
        m_name->setText(m_editor.name());
        m_name->setCursorPosition(cursor);
    });
    connect(m_columns, &QSpinBox::valueChanged, this, [this](int v) {
        // afterChange sets these spin boxes, and the guard stops those values being sent back to
        // the model.
        if (m_updating)
            return;
        m_editor.setCellsX(v);
        afterChange();
    });
    connect(m_rows, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_updating)
            return;
        m_editor.setCellsY(v);
        afterChange();
    });
    connect(m_surface, &RhodesSurface::changed, this, [this] { afterChange(); });
}

TFRhodesEditor::~TFRhodesEditor() = default;

// Captions are translated through the stitch object rather than through Qt's own translation.
QString TFRhodesEditor::tr_(const char* text) const { return m_stitch.translate(QString::fromUtf8(text)); }

void TFRhodesEditor::rebuildList()
{
    m_updating = true;
    m_list->clear();
    // listOrder gives catalogue positions in display order; the name is read from the catalogue at
    // each position.
    for (int position : m_editor.listOrder()) {
        auto* item = new QTreeWidgetItem(m_list, {m_stitch.RhodeCatalogue[size_t(position)]->name});
        item->setData(0, Qt::UserRole, position);
        // The list's current item follows the model's selection.
        if (position == m_editor.selected())
            m_list->setCurrentItem(item);
    }
    m_updating = false;
}

void TFRhodesEditor::afterChange()
{
    // The guard spans the whole refresh, because setting values and selection below raises signals
    // that the handlers ignore while it is set.
    m_updating = true;
    const bool editing = m_editor.editing();
    // While a definition is being edited, the list is locked and the edit group is enabled;
    // otherwise the reverse.
    m_listGroup->setEnabled(!editing);
    m_editGroup->setEnabled(editing);
    m_new->setEnabled(m_editor.canNew());
    m_edit->setEnabled(m_editor.canEdit());
    m_delete->setEnabled(m_editor.canDelete());
    m_ok->setEnabled(editing);
    m_cancel->setEnabled(editing);
    m_draw->setEnabled(editing);
    m_erase->setEnabled(editing);
    m_draw->setChecked(m_editor.tool() == RhodesEditor::toolDraw);
    m_erase->setChecked(m_editor.tool() == RhodesEditor::toolErase);
    (editing ? m_ok : m_new)->setDefault(true);
    (editing ? m_new : m_ok)->setDefault(false);
    m_columns->setValue(m_editor.cellsX());
    m_rows->setValue(m_editor.cellsY());
    // The text is replaced only when it differs, so a refresh does not reset the cursor in the
    // name field.
    if (m_name->text() != m_editor.name())
        m_name->setText(m_editor.name());
    // The label shows twice the model's zoom as a percent; for example, a zoom of 50 reads "100%".
    m_zoomLabel->setText(QStringLiteral("%1%").arg(m_editor.zoom() * 2));
    // The surface takes the model's size, and the scroll area scrolls when that size exceeds its
    // view.
    m_surface->resize(m_editor.surfaceSize());
    m_surface->update();
    m_updating = false;
}

void TFRhodesEditor::done(int result)
{
    // Every close writes the catalogue, changed or not; a definition still being drawn is
    // dropped as by "Cancel".
    m_editor.actCancel();
    const bool failedBefore = !m_saveError.isEmpty();
    // The error is cleared on each attempt, so a successful write after a failure closes normally
    // and leaves saveError empty.
    m_saveError.clear();
    try {
        RhodesFile::saveRhodes(m_stitch);
    } catch (const QuillError& e) {
        // The message is kept so that showRhodesEditor can repeat it after a second failure has
        // closed the dialog.
        m_saveError = e.translated(m_stitch);
        // The first failed write keeps the editor open with the reason, so that nothing drawn
        // is lost unseen; closing again after that closes it (the catalogue stays in memory).
        if (!failedBefore) {
            QMessageBox::warning(this, m_stitch.translate(QStringLiteral("Rhodes Editor")), m_saveError);
            return;
        }
    }
    QDialog::done(result);
}

QList<int> showRhodesEditor(QWidget* parent, TStitch& stitch)
{
    TFRhodesEditor dialog(stitch, parent);
    dialog.exec();
    // saveError is non-empty only when the last write failed and the dialog closed anyway, so the
    // reason is shown once more over the parent.
    if (!dialog.saveError().isEmpty())
        QMessageBox::warning(parent, stitch.translate(QStringLiteral("Rhodes Editor")), dialog.saveError());
    // These are the catalogue positions removed by Delete, in the order they were deleted.
    return dialog.removed();
}
