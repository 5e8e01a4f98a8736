/*
 * A combo box whose items are single characters of a string, drawn with a QRawFont rather than as
 * text. SymbolItemDelegate draws the drop-down list through symbolFont(), and paintEvent draws the
 * closed box the same way.
 */
#include "SymbolComboBox.h"

#include "SymbolItemDelegate.h"
#include "core/SymbolFont.h"

#include <QStylePainter>

SymbolComboBox::SymbolComboBox(QWidget* parent) : QComboBox(parent)
{
    // The delegate reads the font from this box; the box, as its parent, owns it.
    setItemDelegate(new SymbolItemDelegate(*this, this));
    setMinimumContentsLength(2);
}

void SymbolComboBox::setSymbols(const QString& characters, const QRawFont& font)
{
    m_font = font;
    // Blocking signals keeps clear, addItem and setCurrentIndex from emitting index changes while
    // the list is refilled.
    const QSignalBlocker block(this);
    clear();
    for (QChar c : characters)
        addItem(QString(c));
    // After filling, no item is current, so the box draws no symbol.
    setCurrentIndex(-1);
}

void SymbolComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QString text = opt.currentText;
    // The style draws the box without its text, and the symbol is then drawn centred in the edit
    // field.
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (text.isEmpty())
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField,
                                                this);
    // A disabled box uses the disabled text colour.
    const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    drawSymbolCentered(p, m_font, text.at(0).unicode(), field, ink);
}
