/*
 * Lets the user pick a new symbol for the current drawing colour from a grid of the symbol font's
 * characters. SymbolGrid paints the cells from the shared ChangeCharacter object and turns clicks
 * and arrow, Home and End keys into a selection stored there, emitting cellSelected after each
 * move. The dialog listens to that signal to enable OK only while ChangeCharacter::canAccept
 * holds. OK passes the choice and the document to ChangeCharacter::accept and closes only when
 * that succeeds. FormShow puts the selection back on the top-left cell and reloads the font
 * whenever the program shows the dialog.
 */
#include "TFChangeCharacter.h"

#include "core/PatternDocument.h"
#include "core/SymbolFont.h"
#include "core/TStitch.h"
#include "i18n/ui/Retranslate.h"
#include "i18n/ui/THelpWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Help topic id passed to showHelpContext.
constexpr int kHelpTopic = 3600;
const QColor kUsedBackground(192, 192, 192); // silver
} // namespace

// ---------------------------------------------------------------------------------------------
// The grid

SymbolGrid::SymbolGrid(ChangeCharacter& logic, QWidget* parent) : QWidget(parent), m_logic(logic)
{
    // Strong focus lets the grid take keyboard focus, so the arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // The grid never stretches, so the arithmetic in cellRect and mousePressEvent always matches
    // the painted cells.
    setFixedSize(sizeHint());
}

void SymbolGrid::setSymbolFont(const QString& family)
{
    m_font = symbolRawFont(family, ChangeCharacter::kFontPixels);
    update();
}

// Cells start after one kLine border and repeat every kPitch, so column 2 starts at kLine + 2 *
// kPitch; the part of each pitch beyond kCellSize is left showing the background.
QRect SymbolGrid::cellRect(int column, int row)
{
    return QRect(kLine + column * kPitch, kLine + row * kPitch, ChangeCharacter::kCellSize,
                 ChangeCharacter::kCellSize);
}

QSize SymbolGrid::sizeHint() const
{
    return QSize(kLine + ChangeCharacter::kColumns * kPitch, kLine + ChangeCharacter::kRows * kPitch);
}

void SymbolGrid::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // The Mid fill shows through the gaps between cells and forms the grid lines.
    p.fillRect(rect(), palette().color(QPalette::Mid));
    for (int r = 0; r < ChangeCharacter::kRows; ++r) {
        for (int c = 0; c < ChangeCharacter::kColumns; ++c) {
            // Only cells inside the dirty rectangle are redrawn, so the two update() calls in
            // selectCell repaint just the old and new cells.
            if (event->rect().intersects(cellRect(c, r)))
                drawCell(p, c, r);
        }
    }
}

void SymbolGrid::drawCell(QPainter& p, int column, int row)
{
    const QRect cell = cellRect(column, row);
    const bool selected = column == m_logic.selectedColumn() && row == m_logic.selectedRow();
    const bool used = m_logic.isUsed(column, row);
    const QChar symbol = m_logic.symbolAt(column, row);
    QColor background = palette().color(QPalette::Base);
    QColor ink = palette().color(QPalette::Text);
    // A used cell stays silver with normal ink even when it is selected; the frame below still
    // marks it as the selection.
    if (used) {
        background = kUsedBackground;
    } else if (selected) {
        background = palette().color(QPalette::Highlight);
        ink = palette().color(QPalette::HighlightedText);
    }
    p.fillRect(cell, background);
    // A cell with no symbol shows only its background.
    if (!symbol.isNull())
        drawSymbol(p, m_font, symbol.unicode(), QPointF(cell.left() + 2, cell.top()), ink);
    if (selected) {
        // A frame shows the selection on grey cells too.
        p.save();
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        // The 2-pixel pen is centred on the rectangle's edge, so insetting by one pixel keeps the
        // whole frame inside the cell, where repainting that cell erases it.
        p.drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
        p.restore();
    }
}

void SymbolGrid::selectCell(int column, int row)
{
    // Moves off the grid are dropped, so an arrow key at an edge keeps the selection and emits
    // nothing.
    if (column < 0 || column >= ChangeCharacter::kColumns || row < 0 || row >= ChangeCharacter::kRows)
        return;
    // The old rectangle must be taken before select() changes the selection, or the previous cell
    // would keep its highlight.
    const QRect before = cellRect(m_logic.selectedColumn(), m_logic.selectedRow());
    m_logic.select(column, row);
    update(before);
    update(cellRect(column, row));
    emit cellSelected(column, row);
}

void SymbolGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // Division gives the pitch slot a point falls in. The checks below reject points above or left
    // of the first line, whose negative offsets would truncate to 0, and points in the gap after a
    // cell, which lie in the slot but outside cellRect.
    const int c = (pos.x() - kLine) / kPitch;
    const int r = (pos.y() - kLine) / kPitch;
    if (pos.x() >= kLine && pos.y() >= kLine && cellRect(c, r).contains(pos))
        selectCell(c, r);
}

void SymbolGrid::keyPressEvent(QKeyEvent* event)
{
    int c = m_logic.selectedColumn();
    int r = m_logic.selectedRow();
    // Home and End move within the current row only. Other keys go to QWidget, so the dialog still
    // gets Enter, Escape and Tab.
    switch (event->key()) {
    case Qt::Key_Left:
        --c;
        break;
    case Qt::Key_Right:
        ++c;
        break;
    case Qt::Key_Up:
        --r;
        break;
    case Qt::Key_Down:
        ++r;
        break;
    case Qt::Key_Home:
        c = 0;
        break;
    case Qt::Key_End:
        c = ChangeCharacter::kColumns - 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    selectCell(c, r);
}

// ---------------------------------------------------------------------------------------------
// The dialog

TFChangeCharacter::TFChangeCharacter(PatternDocument& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_logic(doc.stitch())
{
    TStitch& st = doc.stitch();
    setWindowTitle(st.translate(QStringLiteral("Change symbol for the current color")));
    auto* top = new QVBoxLayout(this);
    m_text = new QLabel(st.translate(QStringLiteral(
                            "Select new symbol for the current color. Grayed symbols are already in use")),
                        this);
    m_text->setWordWrap(true);
    top->addWidget(m_text);
    m_grid = new SymbolGrid(m_logic, this);
    top->addWidget(m_grid, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(st.translate(QStringLiteral("OK")), this);
    m_cancel = new QPushButton(st.translate(QStringLiteral("Cancel")), this);
    m_help = new QPushButton(st.translate(QStringLiteral("Help")), this);
    m_ok->setDefault(true);
    m_cancel->setAutoDefault(false);
    m_help->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    top->addLayout(buttons);

    // By default messages appear in an information box titled like the dialog.
    showMessage = [this](const QString& text) {
        showMessageBox(this, QMessageBox::Information, windowTitle(), text, m_doc.stitch());
    };

    connect(m_grid, &SymbolGrid::cellSelected, this, &TFChangeCharacter::GridSelectCell);
    connect(m_ok, &QPushButton::clicked, this, &TFChangeCharacter::BOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &TFChangeCharacter::reject);
    connect(m_help, &QPushButton::clicked, this, &TFChangeCharacter::HelpClick);
    FormShow();
}

void TFChangeCharacter::FormShow()
{
    // Each show starts again from the top-left cell.
    m_logic.select(0, 0);
    m_grid->setSymbolFont(m_doc.stitch().chars.fontname());
    m_grid->setFocus(Qt::OtherFocusReason);
    m_ok->setEnabled(m_logic.canAccept());
    m_grid->update();
}

void TFChangeCharacter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising, and keep
    // the current choice.
    if (!event->spontaneous())
        FormShow();
}

// The coordinates are not needed, because the selection is already stored in m_logic.
void TFChangeCharacter::GridSelectCell(int, int) { m_ok->setEnabled(m_logic.canAccept()); }

void TFChangeCharacter::BOKClick()
{
    // When accept() fails, the dialog stays open.
    if (m_logic.accept(m_doc))
        accept();
}

void TFChangeCharacter::HelpClick() { showHelpContext(this, m_doc.stitch(), kHelpTopic); }

bool showChangeCharacter(QWidget* parent, PatternDocument& doc)
{
    // The dialog opens only if the current drawing colour exists in the colour list and is used at
    // least once; otherwise it returns false without showing anything.
    const TColorInfo* e = doc.stitch().Colors.find(doc.stitch().drawcolor());
    if (!e || e->colorCount < 1)
        return false;
    TFChangeCharacter dialog(doc, parent);
    return dialog.exec() == QDialog::Accepted;
}
