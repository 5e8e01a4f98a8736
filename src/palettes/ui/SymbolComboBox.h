#pragma once
// "Color Symbol": the characters of the design's character set, drawn in its symbol font.

#include <QComboBox>
#include <QRawFont>

class SymbolComboBox : public QComboBox
{
    Q_OBJECT
public:
    // The pixel size of the symbols in the list and in the palette editor's colour list.
    static constexpr int kSymbolPixels = 16;

    explicit SymbolComboBox(QWidget* parent = nullptr);
    void setSymbols(const QString& characters, const QRawFont& font);
    const QRawFont& symbolFont() const { return m_font; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRawFont m_font;
};
