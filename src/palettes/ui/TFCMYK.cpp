/*
 * The "Adjust CMYK colors" dialog. CmykRowsModel presents the rows of the dialog logic m_logic as
 * a five-column table, CmykCellDelegate paints them, and CmykGrid holds the cell editor. Every
 * step that reloads, saves or destroys the rows first calls finishEditing, so typed text reaches
 * the rows through setData. OK saves through m_logic.save(): a QuillError shows its message and
 * keeps the dialog open, and success accepts.
 */
#include "TFCMYK.h"

#include "core/QuillError.h"
#include "core/SymbolFont.h"
#include "core/TStitch.h"
#include "i18n/ui/THelpWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 3150;
constexpr int kTextPoints = 8;
constexpr int kSymbolPoints = 16;
constexpr int kInset = 3; // symbol and edit text from the cell's left and top edges

// Indexed by column, in the order of the CmykDialog column values.
const char* const kHeaders[CmykDialog::kColumnCount] = {"Color", "Number", "RGB values", "CMYK value",
                                                        "New CMYK value"};

// Columns without a case, the colour column among them, give an empty string.
QString cellText(const TCMYKColor& r, int column)
{
    switch (column) {
    case CmykDialog::colName:
        return r.Name;
    case CmykDialog::colRGB:
        return r.RGBColor;
    case CmykDialog::colCMYK:
        return r.CMYKColor;
    case CmykDialog::colNewCMYK:
        return r.NewCMYKColor;
    default:
        return {};
    }
}

// A copy of the given font keeps its family and takes 8 points.
QFont textFont(const QFont& base)
{
    QFont f(base);
    f.setPointSize(kTextPoints);
    return f;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The model

int CmykRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_logic.rows().size());
}

int CmykRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : CmykDialog::kColumnCount;
}

QVariant CmykRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_logic.rows().size())
        return {};
    const TCMYKColor& r = m_logic.rows()[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        // The colour column's display text is the row's symbol character; the other columns take
        // their text from cellText.
        return index.column() == CmykDialog::colColor ? QVariant(QString(r.Symbol))
                                                      : QVariant(cellText(r, index.column()));
    case Qt::EditRole:
        // The editor starts with the logic's edit text for the row.
        return m_logic.editText(index.row());
    case Qt::ToolTipRole:
        // The colour the value prints as, which the grid has no column for.
        if (index.column() == CmykDialog::colNewCMYK && !r.NewRGBColor.isEmpty())
            return r.NewRGBColor;
        return {};
    default:
        return {};
    }
}

bool CmykRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Other roles, non-editable columns and text that m_logic refuses are rejected, leaving the
    // row and the views unchanged.
    if (role != Qt::EditRole || !CmykDialog::isEditable(index.column())
        || !m_logic.setEditText(index.row(), value.toString()))
        return false;
    // The whole row is reported changed, since accepting one value may change other columns of the
    // row.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

Qt::ItemFlags CmykRowsModel::flags(const QModelIndex& index) const
{
    // Every cell can be selected, but only editable columns open an editor.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (CmykDialog::isEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant CmykRowsModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= CmykDialog::kColumnCount)
        return {};
    return m_logic.stitch().translate(QString::fromLatin1(kHeaders[section]));
}

// ---------------------------------------------------------------------------------------------
// Drawing

const QColor CmykCellDelegate::kEditBackground(214, 234, 254);

void CmykCellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.row() >= m_logic.rows().size())
        return;
    const TCMYKColor& r = m_logic.rows()[index.row()];
    const QRect cell = option.rect;
    p->save();
    // Clipping keeps the symbol and text inside their own cell.
    p->setClipRect(cell);
    const bool selected = option.state & QStyle::State_Selected;
    switch (index.column()) {
    case CmykDialog::colColor: {
        p->fillRect(cell, keyToQColor(r.Color));
        if (!r.Symbol.isNull()) {
            const QColor ink = symbolInkIsWhite(r.Color) ? Qt::white : Qt::black;
            // The raw symbol font is fetched from the character set each time a colour cell is
            // painted.
            const QRawFont font = m_logic.stitch().chars.rawFont(kSymbolPoints);
            drawSymbol(*p, font, r.Symbol.unicode(), QPointF(cell.left() + kInset, cell.top() + kInset), ink);
        }
        break;
    }
    case CmykDialog::colNewCMYK:
        // The edit column always has the light edit background and black text. Its selection shows
        // only as the frame drawn below.
        p->fillRect(cell, kEditBackground);
        p->setFont(textFont(option.font));
        p->setPen(Qt::black);
        p->drawText(cell.adjusted(kInset, kInset, 0, 0), Qt::AlignLeft | Qt::AlignTop, r.NewCMYKColor);
        break;
    default: {
        const QPalette& pal = option.palette;
        p->fillRect(cell, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        p->setFont(textFont(option.font));
        p->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        // Text longer than the cell is cut with an ellipsis.
        const QRect textRect = cell.adjusted(2, 0, -2, 0);
        p->drawText(
            textRect, Qt::AlignLeft | Qt::AlignVCenter,
            p->fontMetrics().elidedText(cellText(r, index.column()), Qt::ElideRight, textRect.width()));
        break;
    }
    }
    // The current cell of the colour and edit columns shows as a frame.
    if (selected && (index.column() == CmykDialog::colColor || index.column() == CmykDialog::colNewCMYK)) {
        p->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        p->setBrush(Qt::NoBrush);
        // The 2-pixel frame is inset by one pixel, so it stays inside the clip rectangle.
        p->drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
    }
    p->restore();
}

void CmykCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const
{
    // The editor covers the whole cell and uses the same 8-point font as the cell text.
    editor->setGeometry(option.rect);
    editor->setFont(textFont(option.font));
}

// ---------------------------------------------------------------------------------------------
// The grid

void CmykGrid::finishEditing()
{
    if (!isEditing())
        return;
    // The editor's text is committed to the model before the editor is closed without moving to
    // another cell.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// ---------------------------------------------------------------------------------------------
// The dialog

TFCMYK::TFCMYK(TStitch& stitch, QWidget* parent) : QDialog(parent), m_stitch(stitch), m_logic(stitch)
{
    setObjectName(QStringLiteral("FCMYK"));
    setWindowTitle(stitch.translate(QStringLiteral("Adjust CMYK colors")));

    m_model = new CmykRowsModel(m_logic, this);
    m_grid = new CmykGrid(this);
    m_grid->setObjectName(QStringLiteral("GridColors"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new CmykCellDelegate(m_logic, m_grid));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Selecting a cell of the edit column opens its editor; the model allows no other column.
    m_grid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                            | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->hide();
    // Rows have a fixed height of kRowHeight that users cannot resize.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    QHeaderView* header = m_grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFont(textFont(header->font()));
    // The minimum width fits the sum of the fixed column widths plus the always-shown vertical
    // scroll bar and both frame edges, so no horizontal scroll bar is needed.
    int width = 0;
    for (int c = 0; c < CmykDialog::kColumnCount; ++c) {
        m_grid->setColumnWidth(c, kColumnWidths[c]);
        width += kColumnWidths[c];
    }
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->setMinimumWidth(width + m_grid->verticalScrollBar()->sizeHint().width()
                            + 2 * m_grid->frameWidth());
    // At least 12 rows are visible.
    m_grid->setMinimumHeight(12 * kRowHeight);
    // Scrolling closes an open editor, keeping what was typed.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, m_grid, &CmykGrid::finishEditing);

    m_ok = new QPushButton(stitch.translate(QStringLiteral("OK")), this);
    m_ok->setObjectName(QStringLiteral("BOK"));
    // Neither button becomes the default, so pressing Enter does not press OK or Help.
    m_ok->setAutoDefault(false);
    m_help = new QPushButton(stitch.translate(QStringLiteral("Help")), this);
    m_help->setObjectName(QStringLiteral("BHelp"));
    m_help->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TFCMYK::BOKClick);
    connect(m_help, &QPushButton::clicked, this, &TFCMYK::HelpClick);

    auto* top = new QVBoxLayout(this);
    top->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_help);
    top->addLayout(buttons);
    // The rows are filled at construction, and again by showEvent when the dialog is shown.
    FormShow();
}

TFCMYK::~TFCMYK()
{
    // An open editor commits into the rows when it loses the focus: end it, and the grid,
    // while the rows still exist.
    m_grid->finishEditing();
    // Deleting the grid here ends it before the members, m_logic among them, are destroyed.
    // Otherwise the QWidget base would delete it as a child only after them.
    delete m_grid;
}

void TFCMYK::FormShow()
{
    m_grid->finishEditing();
    // The logic refills the rows first; the model reset then makes the grid read them again.
    m_logic.FormShow();
    m_model->reload();
}

void TFCMYK::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows caused by the program reload the rows. A spontaneous show, such as a restore by
    // the window system, keeps unsaved edits.
    if (!event->spontaneous())
        FormShow();
}

void TFCMYK::BOKClick()
{
    m_grid->finishEditing();
    try {
        // A failed save leaves the dialog open with the rows as edited.
        m_logic.save();
    } catch (const QuillError& e) {
        showMessage(e.message());
        return;
    }
    accept();
}

void TFCMYK::HelpClick() { showHelpContext(this, m_stitch, kHelpTopic); }

void TFCMYK::showMessage(const QString& text)
{
    // A message handler, when set, receives the text instead of the warning box.
    if (m_messageHandler)
        m_messageHandler(text);
    else
        QMessageBox::warning(this, windowTitle(), text);
}

void showCmykDialog(QWidget* parent, TStitch& stitch)
{
    // The dialog lives on the stack, runs modally and is destroyed when exec returns.
    TFCMYK dialog(stitch, parent);
    dialog.exec();
}
