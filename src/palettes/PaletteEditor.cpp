/*
 * Keeps one palette under edit: the colour list, the selected block m_first..m_last, and the field
 * values of the first selected row. m_state leaves emIdle through actNew or actEdit and returns
 * through actOK or actCancel. selectRows and the row moves act only in emIdle, while pickColor and
 * the swatch update of ERGBChange act only outside it. Messages, questions and field focus all go
 * through the prompts object. write saves into the user's palette folder.
 */
#include "PaletteEditor.h"

#include "PaletteFile.h"
#include "PaletteList.h"
#include "core/DataPaths.h"
#include "core/QuillError.h"
#include "core/TStitch.h"

#include <QDir>
#include <QImage>
#include <QPoint>

#include <algorithm>
#include <numeric>

namespace {

// A whole number: an optional sign and up to 18 ASCII digits (so that it fits a 64-bit value).
std::optional<qint64> wholeNumber(const QString& text)
{
    // A leading sign is allowed but not counted as a digit. "+", "" and 19-digit strings give
    // nullopt.
    const qsizetype start = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
    const qsizetype digits = text.size() - start;
    if (digits < 1 || digits > 18)
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    // Eighteen digits stay below the 64-bit limit, so the conversion cannot overflow.
    return text.toLongLong();
}

// -1 marks a character that is not a hex digit, and parseRgbText rejects the text on it.
int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

} // namespace

PaletteEditor::PaletteEditor(TStitch& stitch, PaletteEditorPrompts& prompts)
    : m_stitch(stitch), m_prompts(prompts)
{
    // The editor starts on an empty, unsaved palette.
    openNew();
}

QString PaletteEditor::tr(const QString& text) const { return m_stitch.translate(text); }

// ---------------------------------------------------------------------------------------------
// Opening

void PaletteEditor::openNew()
{
    // The translated default name also gives the file name, with ".ctb" added.
    m_name = tr(QString::fromLatin1(PaletteEditorText::kNewPalette));
    m_fileName = m_name + QStringLiteral(".ctb");
    m_version = QStringLiteral("1.0");
    m_palette.clear();
    m_first = m_last = -1;
    m_changed = false;
    m_knownFile = false;
    m_state = emIdle;
    m_sort = sortByPalette;
    fillColorValues(-1);
}

bool PaletteEditor::openFile(const QString& fileName, const QString& name, const QString& version)
{
    PaletteFileData data;
    try {
        // The user's copy of a palette when there is one, else the shipped file.
        const QString path = dataFolders(m_stitch).readPath(DataKind::Palettes, fileName);
        data = loadpalette(path.isEmpty() ? QDir(m_stitch.PalettesPath).filePath(fileName) : path);
    } catch (const QuillError& e) {
        openNew();
        m_prompts.showMessage(e.translated(m_stitch), true);
        return false;
    }
    m_fileName = fileName;
    m_name = name;
    m_version = version;
    m_palette = data.colors;
    // The first row is selected when the palette has one.
    m_first = m_last = m_palette.isEmpty() ? -1 : 0;
    m_changed = false;
    m_knownFile = true;
    m_state = emIdle;
    m_sort = sortByPalette;
    fillColorValues(m_first);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Selection and the colour settings

void PaletteEditor::selectRows(int first, int last)
{
    // Ignored while a colour is being added or edited, so the typed fields are not replaced.
    if (m_state != emIdle)
        return;
    if (m_palette.isEmpty()) {
        m_first = m_last = -1;
    } else {
        const int n = int(m_palette.size());
        // The block is normalised and clamped: selectRows(7, 2) on five rows gives first 2 and
        // last 4.
        m_first = std::clamp(std::min(first, last), 0, n - 1);
        m_last = std::clamp(std::max(first, last), 0, n - 1);
    }
    fillColorValues(m_first);
}

void PaletteEditor::clearFields()
{
    m_fields = Fields();
    m_symbolWarning = false;
}

void PaletteEditor::fillColorValues(int row)
{
    clearFields();
    // An out-of-range row, such as -1, leaves the fields cleared.
    if (row < 0 || row >= m_palette.size())
        return;
    const TColorInfo& c = m_palette[row];
    m_fields.swatch = c.matchColor;
    m_fields.number = c.colorID;
    m_fields.name = c.colorName;
    m_fields.rgb = rgbText(c.matchColor);
    m_fields.symbol = c.charID;
}

void PaletteEditor::setSymbol(int index)
{
    m_fields.symbol = index;
    updateSymbolWarning();
}

void PaletteEditor::updateSymbolWarning()
{
    m_symbolWarning = false;
    // There is no warning while idle or when no symbol is chosen (negative).
    if (m_state == emIdle || m_fields.symbol < 0)
        return;
    for (int i = 0; i < m_palette.size(); ++i) {
        // The colour being changed may keep its own symbol; a new colour is compared with all.
        if (m_state == emEdit && i == m_first)
            continue;
        if (m_palette[i].charID == m_fields.symbol) {
            m_symbolWarning = true;
            return;
        }
    }
}

void PaletteEditor::ERGBChange(const QString& text)
{
    m_fields.rgb = text;
    // Under six characters the swatch is left as it is. parseRgbText still needs exactly "$" plus
    // six hex digits.
    if (m_state == emIdle || text.size() < 6)
        return;
    if (const auto c = parseRgbText(text))
        m_fields.swatch = *c;
}

void PaletteEditor::ERGBExit()
{
    // Leaving the field with text that does not parse puts back the current swatch's text.
    if (!parseRgbText(m_fields.rgb))
        m_fields.rgb = rgbText(m_fields.swatch);
}

void PaletteEditor::setSwatch(ColorKey color)
{
    // Only the low 24 bits are kept, so whatever the top byte held is dropped.
    m_fields.swatch = color & 0x00FFFFFFu;
    m_fields.rgb = rgbText(m_fields.swatch);
    m_prompts.focusField(PaletteEditorPrompts::NameField);
}

// ---------------------------------------------------------------------------------------------
// Enabling

bool PaletteEditor::canUp() const
{
    // Rows move only in palette order, where a row's position is what renumber writes into
    // orderID.
    return m_state == emIdle && !m_palette.isEmpty() && m_first > 0 && m_sort == sortByPalette;
}

bool PaletteEditor::canDown() const
{
    return m_state == emIdle && !m_palette.isEmpty() && m_last >= 0 && m_last < m_palette.size() - 1
        && m_sort == sortByPalette;
}

// ---------------------------------------------------------------------------------------------
// Commands

void PaletteEditor::actNew()
{
    if (!canNew())
        return;
    m_state = emNew;
    clearFields();
    // The symbol after the last colour's symbol, when the character set has one.
    if (!m_palette.isEmpty()) {
        const int next = m_palette.last().charID + 1;
        // If the last symbol is 41, symbol 42 is proposed when the character set has more than 42
        // entries; otherwise no symbol (-1).
        m_fields.symbol = next >= 0 && next < m_stitch.chars.fcharacters.size() ? next : -1;
    }
    updateSymbolWarning();
}

void PaletteEditor::actEdit()
{
    if (!canEdit())
        return;
    m_state = emEdit;
    updateSymbolWarning();
}

void PaletteEditor::actCancel()
{
    if (!canCancel())
        return;
    m_state = emIdle;
    fillColorValues(m_first);
}

bool PaletteEditor::actOK()
{
    if (!canOK())
        return false;
    using P = PaletteEditorPrompts;
    // An empty or all-blank name is replaced by the number.
    if (m_fields.name.trimmed().isEmpty())
        m_fields.name = m_fields.number;

    TColorInfo candidate;
    // Editing starts from the stored colour, so fields the form does not show keep their values.
    if (m_state == emEdit && m_first >= 0)
        candidate = m_palette[m_first];
    candidate.colorID = m_fields.number;
    candidate.colorName = m_fields.name;
    candidate.matchColor = m_fields.swatch;
    candidate.charID = m_fields.symbol;

    // Name, number and RGB must differ from every other row. The first clash found stops the save
    // with a message and focus on that field.
    for (int i = 0; i < m_palette.size(); ++i) {
        if (m_state == emEdit && i == m_first)
            continue;
        const TColorInfo& other = m_palette[i];
        if (other.colorName == candidate.colorName) {
            m_prompts.showMessage(tr(QString::fromLatin1(PaletteEditorText::kNameExists)), true);
            m_prompts.focusField(P::NameField);
            return false;
        }
        if (other.colorID == candidate.colorID) {
            m_prompts.showMessage(tr(QString::fromLatin1(PaletteEditorText::kNumberExists)), true);
            m_prompts.focusField(P::NumberField);
            return false;
        }
        if (other.matchColor == candidate.matchColor) {
            m_prompts.showMessage(tr(QString::fromLatin1(PaletteEditorText::kRgbExists)), true);
            m_prompts.focusField(P::RgbField);
            return false;
        }
        // A shared symbol only asks, and only when editing. A Yes goes on to the next row, so each
        // clashing row asks again.
        if (m_state == emEdit && other.charID == candidate.charID) {
            if (!m_prompts.askYesNo(tr(QString::fromLatin1(PaletteEditorText::kSymbolInUse)))) {
                m_prompts.focusField(P::SymbolField);
                return false;
            }
        }
    }

    if (m_state == emNew) {
        // A new colour takes the place after every other in palette order.
        candidate.orderID = nextOrderID();
        m_palette.append(candidate);
        m_first = m_last = int(m_palette.size()) - 1;
    } else {
        // The edited row stays in place and becomes the only selected row.
        m_palette[m_first] = candidate;
        m_last = m_first;
    }
    m_state = emIdle;
    m_changed = true;
    fillColorValues(m_first);
    return true;
}

void PaletteEditor::actDelete()
{
    if (!canDelete() || m_first < 0)
        return;
    // The whole selected block goes; the row after it (or the new last row) is selected.
    m_palette.remove(m_first, m_last - m_first + 1);
    if (m_palette.isEmpty())
        m_first = m_last = -1;
    else
        m_first = m_last = std::min(m_first, int(m_palette.size()) - 1);
    m_changed = true;
    fillColorValues(m_first);
}

void PaletteEditor::actUp()
{
    if (!canUp())
        return;
    // The row above the block is reinserted at m_last, which after the removal is the slot just
    // below the block. With block 3..4, row 2 moves to index 4 and the block becomes 2..3.
    const TColorInfo above = m_palette.takeAt(m_first - 1);
    m_palette.insert(m_last, above);
    --m_first;
    --m_last;
    renumber();
    m_changed = true;
    fillColorValues(m_first);
}

void PaletteEditor::actDown()
{
    if (!canDown())
        return;
    // The mirror of actUp. With block 1..2, row 3 is inserted at 1 and the block becomes 2..3.
    const TColorInfo below = m_palette.takeAt(m_last + 1);
    m_palette.insert(m_first, below);
    ++m_first;
    ++m_last;
    renumber();
    m_changed = true;
    fillColorValues(m_first);
}

void PaletteEditor::renumber()
{
    // orderID is set to each row's index, so palette order matches the new positions.
    for (int i = 0; i < m_palette.size(); ++i)
        m_palette[i].orderID = i;
}

int PaletteEditor::nextOrderID() const
{
    // One more than the largest orderID, or 0 for an empty palette. Gaps left by deletions are not
    // reused.
    int next = 0;
    for (const TColorInfo& c : m_palette)
        next = std::max(next, c.orderID + 1);
    return next;
}

void PaletteEditor::ComboSortChange(SortMode mode)
{
    m_sort = mode;
    sortList();
}

void PaletteEditor::sortList()
{
    // The first selected colour stays selected at its new place.
    QList<int> order(m_palette.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps rows with equal keys in their current relative order.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return sortLess(m_sort, m_palette[a], m_palette[b]); });
    QList<TColorInfo> sorted;
    sorted.reserve(m_palette.size());
    int selected = -1;
    for (int i = 0; i < order.size(); ++i) {
        sorted.append(m_palette[order[i]]);
        if (order[i] == m_first)
            selected = i;
    }
    m_palette = std::move(sorted);
    // The selection collapses to the former first row at its new index, or -1 if nothing was
    // selected.
    m_first = m_last = selected;
    if (m_state == emIdle)
        fillColorValues(m_first);
}

bool PaletteEditor::numberLess(const QString& a, const QString& b)
{
    const auto na = wholeNumber(a);
    const auto nb = wholeNumber(b);
    // Numbers sort before non-numbers, and among themselves by value, so "9" < "10" < "A1". Two
    // non-numbers compare as plain text.
    if (na && nb)
        return *na < *nb;
    if (na || nb)
        return bool(na);
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

bool PaletteEditor::sortLess(SortMode mode, const TColorInfo& a, const TColorInfo& b)
{
    switch (mode) {
    case sortByName:
        return QString::compare(a.colorName, b.colorName, Qt::CaseSensitive) < 0;
    case sortByNumber:
        return numberLess(a.colorID, b.colorID);
    case sortByPalette:
    default:
        return a.orderID < b.orderID;
    }
}

// ---------------------------------------------------------------------------------------------
// Saving

bool PaletteEditor::saveThroughList()
{
    // The dialog works on copies, so cancelling leaves the file name, name and version as they
    // were.
    QString fileName = m_fileName, name = m_name, version = m_version;
    if (!m_prompts.choosePaletteFile(fileName, name, version))
        return false;
    m_fileName = fileName;
    m_name = name;
    m_version = version;
    return true;
}

bool PaletteEditor::write()
{
    if (m_name.trimmed().isEmpty()) {
        m_prompts.showMessage(tr(QString::fromLatin1(PaletteEditorText::kNoName)), true);
        return false;
    }
    PaletteFileData data;
    data.name = m_name;
    data.version = m_version;
    data.colors = m_palette;
    try {
        // Always the user's folder: an edited shipped palette becomes the user's copy.
        savePalette(dataFolders(m_stitch).writePath(DataKind::Palettes, m_fileName), data);
    } catch (const QuillError& e) {
        m_prompts.showMessage(e.translated(m_stitch), true);
        return false;
    }
    return true;
}

bool PaletteEditor::writeOrKeep(const QString& fileName, const QString& name, const QString& version)
{
    if (write())
        return true;
    // The palette keeps the file it had: nothing was written under the new values.
    m_fileName = fileName;
    m_name = name;
    m_version = version;
    return false;
}

bool PaletteEditor::saveInto(bool askList)
{
    // Captured before the dialog can change them, for writeOrKeep to restore if writing fails.
    const bool wasKnown = m_knownFile;
    const QString fileName = m_fileName, name = m_name, version = m_version;
    if (askList && !saveThroughList())
        return false;
    if (!writeOrKeep(fileName, name, version))
        return false;
    m_prompts.showMessage(tr(QString::fromLatin1(PaletteEditorText::kSaved)), false);
    // The extra message appears only when the palette is saved to a file for the first time.
    if (!wasKnown)
        m_prompts.showMessage(tr(QString::fromLatin1(PaletteEditorText::kAvailableNextTime)), false);
    m_changed = false;
    m_knownFile = true;
    return true;
}

// A palette that has no file yet asks for one, as Save As always does.
bool PaletteEditor::actSave() { return saveInto(!m_knownFile); }

bool PaletteEditor::actSaveAs() { return saveInto(true); }

bool PaletteEditor::close()
{
    // An unchanged palette closes at once, and No discards the changes.
    if (!m_changed)
        return true;
    switch (m_prompts.askYesNoCancel(tr(QString::fromLatin1(PaletteEditorText::kChanged)))) {
    case PaletteEditorPrompts::No:
        return true;
    case PaletteEditorPrompts::Cancel:
        return false;
    case PaletteEditorPrompts::Yes:
        break;
    }
    const QString fileName = m_fileName, name = m_name, version = m_version;
    if (!m_knownFile) {
        // A new palette goes into its file at once unless that would replace a file or repeat
        // another palette's name and version: then the palette list dialog asks as "Save" does.
        const DataFolders folders = dataFolders(m_stitch);
        const QList<PaletteFileRow> rows = PaletteList::readPalettes(folders);
        const auto step = PaletteList::okStep(rows, folders, m_fileName, m_name, m_version, false);
        // The dialog appears only when okStep does not accept the current file name, name and
        // version. Cancelling it keeps the editor open.
        if (step != PaletteList::OkStep::Accept && !saveThroughList())
            return false;
    }
    if (!writeOrKeep(fileName, name, version))
        return false;
    m_changed = false;
    m_knownFile = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Picking

std::optional<ColorKey> PaletteEditor::averageSquare(const QImage& picture, const QPoint& center, int size)
{
    // The square is clipped to the picture: size 5 at (1, 1) averages x and y 0..3, which is 16
    // pixels. An even size such as 4 also spans 5 pixels.
    const int half = std::max(size, 0) / 2;
    const int x0 = std::max(center.x() - half, 0);
    const int y0 = std::max(center.y() - half, 0);
    const int x1 = std::min(center.x() + half, picture.width() - 1);
    const int y1 = std::min(center.y() + half, picture.height() - 1);
    if (picture.isNull() || x0 > x1 || y0 > y1)
        return std::nullopt;
    quint64 r = 0, g = 0, b = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const QRgb p = picture.pixel(x, y);
            r += quint64(qRed(p));
            g += quint64(qGreen(p));
            b += quint64(qBlue(p));
        }
    }
    const quint64 count = quint64(x1 - x0 + 1) * quint64(y1 - y0 + 1);
    // Integer division truncates each channel's mean.
    return makeColorKey(quint32(r / count), quint32(g / count), quint32(b / count));
}

bool PaletteEditor::pickColor(const QImage& picture, const QPoint& center, int size)
{
    // Picking works only while a colour is being added or edited.
    if (m_state == emIdle)
        return false;
    const auto c = averageSquare(picture, center, size);
    if (!c)
        return false;
    m_fields.swatch = *c;
    m_fields.rgb = rgbText(*c);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Texts

QString PaletteEditor::rgbText(ColorKey color)
{
    // Writes "$RRGGBB" in upper case: red 255, green 8, blue 0 gives "$FF0800".
    return QStringLiteral("$%1%2%3")
        .arg(kRedOf(color), 2, 16, QLatin1Char('0'))
        .arg(kGreenOf(color), 2, 16, QLatin1Char('0'))
        .arg(kBlueOf(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<ColorKey> PaletteEditor::parseRgbText(const QString& text)
{
    // Takes "$" plus six hex digits in either case, so "$ff0800" parses to the same colour that
    // rgbText writes as "$FF0800".
    if (text.size() != 7 || text[0] != u'$')
        return std::nullopt;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = hexDigit(text[i + 1]);
        if (v[i] < 0)
            return std::nullopt;
    }
    return makeColorKey(quint32(v[0] * 16 + v[1]), quint32(v[2] * 16 + v[3]), quint32(v[4] * 16 + v[5]));
}
