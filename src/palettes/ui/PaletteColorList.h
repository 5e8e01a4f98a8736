#pragma once
// The palette editor's colour list; an empty palette shows a grey note in its middle.

#include <QTableView>

class PaletteColorList : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    void setEmptyText(const QString& text) { m_emptyText = text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_emptyText;
};
