/*
 * Implements the palette pop-up's logic on the TStitch it is given. FormCreate checks the stored
 * view, and takeSnapshot copies the design colour table into stitch.colorsList sorted by palette
 * order. layout sizes the grid from Colors.size(), while entryIndex, cell and selectCell map cells
 * to colorsList entries, so both should run after the table changes for the two counts to agree.
 * cell takes the number, count, name and symbol from the Colors table by the snapshot's colour
 * key. PaletteFade is a separate alpha state machine that tick() advances.
 */
#include "PalettePopup.h"

#include "core/SettingsStore.h"
#include "core/TStitch.h"

#include <algorithm>

PalettePopup::PalettePopup(TStitch& stitch) : m_stitch(stitch) { }

QStringList PalettePopup::viewItems()
{
    return {QStringLiteral("None"), QStringLiteral("Color number"), QStringLiteral("Usage"),
            QStringLiteral("ColorName"), QStringLiteral("Symbol")};
}

void PalettePopup::FormCreate()
{
    // A stored value outside pvNone..pvSymbol is reset to pvNone both in the stitch and, when a
    // store is set, in the settings.
    const int v = m_stitch.PaletteView;
    if (v < pvNone || v > pvSymbol) {
        m_stitch.PaletteView = pvNone;
        m_view = pvNone;
        // The settings are only written here, not synced, unlike setView.
        if (m_store)
            m_store->writeInteger(QStringLiteral("PaletteView"), pvNone);
    } else {
        m_view = v;
    }
}

void PalettePopup::takeSnapshot()
{
    QList<TSimpleColorInfo>& list = m_stitch.colorsList;
    list.clear();
    // Only key, name and order are copied; cell reads the other fields from Colors again by key.
    for (const auto& [key, info] : m_stitch.Colors) {
        TSimpleColorInfo s;
        s.color = key;
        s.colorName = info.colorName;
        s.orderID = info.orderID;
        list.append(s);
    }
    // Stable, so that colours of equal palette order keep the table's order.
    std::stable_sort(list.begin(), list.end(), [](const TSimpleColorInfo& a, const TSimpleColorInfo& b) {
        return a.orderID < b.orderID;
    });
}

void PalettePopup::layout(int gridWidth)
{
    // A grid narrower than one column still shows one, rather than dividing by zero.
    m_columns = std::max(1, (gridWidth - kGridReserve) / (kColumnWidth + 1));
    const int n = int(m_stitch.Colors.size());
    // Rounds up: 15 colours in 7 columns need (15 + 6) / 7 = 3 rows. With no colours the grid has
    // 0 rows.
    m_rows = (n + m_columns - 1) / m_columns;
}

int PalettePopup::entryIndex(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return -1;
    // Column-major: with 3 rows, cell (2, 1) is entry 2 * 3 + 1 = 7. With 15 entries, cell (5, 0)
    // would be entry 15 and gives -1.
    const int i = column * m_rows + row;
    // The bound is the snapshot's size, so a snapshot shorter than the table leaves the cells past
    // its end empty.
    return i < m_stitch.colorsList.size() ? i : -1;
}

PaletteCell PalettePopup::cell(int column, int row) const
{
    PaletteCell c;
    const int i = entryIndex(column, row);
    if (i < 0)
        return c;
    c.kind = PaletteCell::Swatch;
    c.color = m_stitch.colorsList[i].color;
    // In the "None" view a swatch carries only its colour, with NoText and black ink.
    if (m_view == pvNone)
        return c;
    c.whiteInk = symbolInkIsWhite(c.color);
    // Number, count and symbol come from the design colour table, not from the snapshot.
    const TColorInfo* info = m_stitch.Colors.find(c.color);
    // A snapshot colour that is no longer in the table shows as a swatch without text.
    if (!info)
        return c;
    switch (m_view) {
    case pvColorNumber:
        c.font = PaletteCell::NumberFont;
        c.text = info->colorID;
        break;
    case pvUsage:
        // A count of zero or less leaves the cell without text.
        if (info->colorCount > 0) {
            c.font = PaletteCell::NumberFont;
            c.text = QString::number(info->colorCount);
        }
        break;
    case pvColorName:
        c.font = PaletteCell::NameFont;
        c.text = info->colorName;
        break;
    case pvSymbol:
        // A negative charID, or a character set with no symbol at that index, gives no text.
        if (info->charID >= 0) {
            const QChar ch = m_stitch.chars.symbolAt(info->charID);
            if (!ch.isNull()) {
                c.font = PaletteCell::SymbolFont;
                c.text = QString(ch);
            }
        }
        break;
    default:
        break;
    }
    // Any empty text, such as an empty number or name, falls back to NoText, so the drawer can
    // decide by the font alone.
    if (c.text.isEmpty())
        c.font = PaletteCell::NoText;
    return c;
}

void PalettePopup::setView(int index)
{
    // Out-of-range indexes change neither the view nor the settings.
    if (index < pvNone || index > pvSymbol)
        return;
    m_view = index;
    m_stitch.PaletteView = index;
    if (m_store) {
        m_store->writeInteger(QStringLiteral("PaletteView"), index);
        m_store->sync(); // a failure here is met again, and reported, when the window closes
    }
}

bool PalettePopup::selectCell(int column, int row)
{
    const int i = entryIndex(column, row);
    if (i < 0)
        return false;
    // The draw colour is the snapshot's colour key for that entry.
    m_stitch.setDrawcolor(m_stitch.colorsList[i].color);
    return true;
}

int PalettePopup::fitTextHeight(const QString& text, int startHeight, int maxWidth,
                                const std::function<int(int)>& measure)
{
    // A startHeight below 1 starts at 1. The loop calls measure once per height from the top down
    // and stops at 1 even when the text is still too wide.
    int h = std::max(1, startHeight);
    while (h > 1 && measure(h) > maxWidth)
        --h;
    return h;
}

QFont PalettePopup::textFont(PaletteCell::TextFont font, int pixelHeight)
{
    // Only NameFont uses Tahoma; every other value, including SymbolFont and NoText, gets Arial.
    QFont f(font == PaletteCell::NameFont ? QStringLiteral("Tahoma") : QStringLiteral("Arial"));
    f.setPixelSize(std::max(1, pixelHeight));
    // Texts are drawn without antialiasing, as the symbols are.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// --- fades ---

void PaletteFade::startIn()
{
    // Fading in always restarts from alpha 10, whatever the current alpha.
    m_alpha = kStartAlpha;
    m_state = FadingIn;
}

// Fading out starts from the current alpha, so interrupting a fade-in fades out from where it
// stood.
void PaletteFade::startOut() { m_state = FadingOut; }

PaletteFade::Result PaletteFade::tick()
{
    switch (m_state) {
    case FadingIn:
        // From 10, 21 ticks reach 220. The 22nd tick gives 230, which is at least 221, so alpha
        // becomes 255 and the result is Shown.
        m_alpha += kStep;
        if (m_alpha >= kOpaqueFrom) {
            m_alpha = 255;
            m_state = Idle;
            return Shown;
        }
        return Continue;
    case FadingOut:
        // From 255, 24 ticks reach 15, which is at most 19, so the result is Close. Alpha is reset
        // to 255 for the next showing.
        m_alpha -= kStep;
        if (m_alpha <= kCloseAt) {
            m_alpha = 255;
            m_state = Idle;
            return Close;
        }
        return Continue;
    // Ticking while Idle changes nothing and reports Continue.
    case Idle:
        break;
    }
    return Continue;
}
