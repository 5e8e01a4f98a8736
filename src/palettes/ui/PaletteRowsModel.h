/*
 * A table model over a PaletteEditor's palette and a TStitch, both held by reference and both
 * required to outlive the model.
 */
#pragma once
// The palette editor's colour list as a four-column table: name, number, RGB and symbol.

#include "palettes/PaletteEditor.h"

#include <QAbstractTableModel>

class TStitch;

class PaletteRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // kColumnCount comes after the four columns and so equals their number, 4.
    enum Column { colName, colNumber, colRGB, colSymbol, kColumnCount };

    PaletteRowsModel(const PaletteEditor& editor, TStitch& stitch, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_editor(editor), m_stitch(stitch)
    { }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // An empty reset is enough because the model holds no state of its own. Views drop their
    // selection and query rows and data again.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const PaletteEditor& m_editor;
    TStitch& m_stitch;
};
