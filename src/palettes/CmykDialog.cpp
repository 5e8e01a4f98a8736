/*
 * Builds the CMYK dialog's grid from the design colour table and turns an edited row back into a
 * table entry or its removal. Each row shows the colour's computed CMYK value beside the entry
 * stitch.CMYK holds for it. FormShow must run before editText or setEditText, since both work only
 * on the rows it builds. An edit changes stitch.CMYK at once, and save writes that table out.
 */
#include "CmykDialog.h"

#include "CmykTable.h"
#include "FieldSplit.h"

#include <algorithm>

QString CmykDialog::cmykText(const TCMYK& v)
{
    return QStringLiteral("%1,%2,%3,%4").arg(v.C).arg(v.M).arg(v.Y).arg(v.K);
}

QString CmykDialog::rgbText(ColorKey c)
{
    return QStringLiteral("#%1%2%3")
        .arg(kRedOf(c), 2, 16, QLatin1Char('0'))
        .arg(kGreenOf(c), 2, 16, QLatin1Char('0'))
        .arg(kBlueOf(c), 2, 16, QLatin1Char('0'))
        .toUpper();
}

void CmykDialog::FormShow()
{
    m_rows.clear();
    for (const auto& [key, info] : m_stitch.Colors) {
        TCMYKColor row;
        row.Color = key;
        row.Symbol = m_stitch.chars.symbolAt(info.charID);
        row.Name = info.colorName;
        row.ID = info.orderID;
        row.RGBColor = rgbText(key);
        row.CMYKColor = cmykText(rgbToCmyk(key));
        // The table is keyed by the opaque pixel value, so the key is converted before the lookup;
        // a colour the table lacks keeps both New columns empty.
        if (const TCMYK* e = m_stitch.CMYK.find(cmykTableKey(key))) {
            row.NewCMYKColor = cmykText(*e);
            row.NewRGBColor = rgbText(e->RGBColor);
        }
        m_rows.append(row);
    }
    // Palette order; colours with equal numbers keep the table's order.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const TCMYKColor& a, const TCMYKColor& b) { return a.ID < b.ID; });
}

QString CmykDialog::editText(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].NewCMYKColor : QString();
}

bool CmykDialog::setEditText(int row, const QString& text)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    TCMYKColor& r = m_rows[row];
    const QStringList fields = splitDelimitedFields(text);
    int values[4] = {};
    bool valid = fields.size() == 4;
    // Each field must parse as a base-10 integer from 0 to 100: "10,20,30,40" passes, "10,20,30"
    // fails on the count and "10,20,30,101" on the range.
    for (int i = 0; valid && i < 4; ++i) {
        bool ok = false;
        values[i] = fields[i].toInt(&ok, 10);
        valid = ok && values[i] >= 0 && values[i] <= 100;
    }
    if (valid) {
        const TCMYK e = makeCmyk(quint8(values[0]), quint8(values[1]), quint8(values[2]), quint8(values[3]));
        m_stitch.CMYK.insert(cmykTableKey(r.Color), e);
        // The row keeps the text as typed rather than cmykText of the stored entry.
        r.NewCMYKColor = text;
        r.NewRGBColor = rgbText(e.RGBColor);
    } else {
        m_stitch.CMYK.remove(cmykTableKey(r.Color));
        r.NewCMYKColor.clear();
        r.NewRGBColor.clear();
    }
    return true;
}

void CmykDialog::save() const { saveCmykTable(m_stitch); }
