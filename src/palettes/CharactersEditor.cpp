/*
 * Holds the state behind the characters editor. m_all lists the character codes still offered and
 * m_selected the codes of the set in file order, each row carrying a selected flag, and the list
 * operations move a code from one list to the other. TMyFile tracks the set's file name and
 * whether it is saved and named, and decides through the prompts object when to ask for a path or
 * a confirmation. The editor's Save then writes the set with saveCharacterSetFile to the
 * redirected path.
 */
#include "CharactersEditor.h"

#include "CharacterSetFile.h"
#include "FieldSplit.h"
#include "core/DataPaths.h"
#include "core/QuillError.h"
#include "core/TStitch.h"
#include "core/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include <algorithm>

namespace {

// Both messages are passed through tr before they are shown.
const QString kNameMissing = QStringLiteral("Please enter name for the character set.");
const QString kNotSaved = QStringLiteral("Data is not saved, save now?");
// The symbol font shipped with the application, chosen when no font of the older name exists.
const QString kShippedSymbolFont = QStringLiteral("KorvaldArtSymbols110");
// Character lines start at the fourth line of a character-set file.
constexpr int kFirstCharacterLine = 3;

QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

const QString CharactersEditor::kDefaultFont = QStringLiteral("KorvaldArtSymbols");

// ---------------------------------------------------------------------------------------------
// TMyFile

void TMyFile::NewFile()
{
    // A new set has no file, so the next Save asks for a path before writing.
    FileName.clear();
    FileSaved = false;
    FileNameAssigned = false;
}

void TMyFile::OpenFile(const QString& fileName)
{
    // An opened file counts as saved and named, so Check lets it go without asking and Save writes
    // nothing.
    FileName = fileName;
    FileSaved = true;
    FileNameAssigned = true;
}

bool TMyFile::Save()
{
    CharactersEditor& e = m_editor;
    // The order is fixed: a name is required first, then a path if there is none, and only then a
    // write.
    if (e.name().trimmed().isEmpty()) {
        e.prompts().focusName();
        e.prompts().showMessage(e.tr(kNameMissing));
        return false;
    }
    if (!FileNameAssigned) {
        QString path = e.prompts().chooseSaveFile(e.saveFolder());
        if (path.isEmpty())
            return false;
        // The suffix check is case-sensitive, so "stars.CHR" becomes "stars.CHR.chr".
        if (!path.endsWith(QStringLiteral(".chr"), Qt::CaseSensitive))
            path += QStringLiteral(".chr");
        return saveInto(path);
    }
    // An assigned and already saved file needs no write, and Save reports success.
    if (!FileSaved)
        return e.Save();
    return true;
}

bool TMyFile::Check()
{
    CharactersEditor& e = m_editor;
    // True means the caller may drop the current set; a set with no selected codes has nothing to
    // lose.
    if (FileSaved || e.rows(CharactersEditor::SelectedList).isEmpty())
        return true;
    switch (e.prompts().askYesNoCancel(e.tr(kNotSaved))) {
    case CharactersEditorPrompts::Cancel:
        return false;
    case CharactersEditorPrompts::No:
        return true;
    case CharactersEditorPrompts::Yes:
        break;
    }
    if (e.name().trimmed().isEmpty()) {
        e.prompts().focusName();
        e.prompts().showMessage(e.tr(kNameMissing));
        return false;
    }
    if (FileNameAssigned)
        return e.Save(); // a failed write keeps the work: the answer is no
    // The folder used by the last save is offered again, otherwise the user's characters folder.
    const QString folder = e.lastSaveFolder().isEmpty() ? e.saveFolder() : e.lastSaveFolder();
    const QString path = e.prompts().chooseSaveFile(folder);
    if (path.isEmpty())
        return false;
    // The folder is remembered even if writing then fails.
    e.setLastSaveFolder(QFileInfo(path).absolutePath());
    return saveInto(path);
}

bool TMyFile::saveInto(const QString& path)
{
    // The editor's Save writes to FileName, so the picked path has to be set before the call.
    const QString previous = FileName;
    FileName = path;
    if (!m_editor.Save()) {
        // The set was not written to the picked file: it is not that file's set.
        FileName = previous;
        return false;
    }
    FileNameAssigned = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The editor

CharactersEditor::CharactersEditor(TStitch& stitch, QStringList fonts, CharactersEditorPrompts& prompts)
    : m_stitch(stitch), m_fonts(std::move(fonts)), m_prompts(prompts), m_file(*this)
{ }

QStringList CharactersEditor::installedFonts() { return QFontDatabase::families(); }

// Codes 0 to 32 and 127 to 159 are never offered; with lastCode 165 the list holds 94 + 6 = 100
// codes.
QList<int> CharactersEditor::offeredCodes(int lastCode)
{
    QList<int> codes;
    for (int c = 33; c <= 126; ++c)
        codes << c;
    for (int c = 160; c <= lastCode; ++c)
        codes << c;
    return codes;
}

QString CharactersEditor::tr(const QString& text) const { return m_stitch.translate(text); }

void CharactersEditor::setFontName(const QString& name)
{
    // A font not in the known list is stored as an empty name.
    m_fontName = m_fonts.contains(name) ? name : QString();
    change();
}

void CharactersEditor::setName(const QString& name)
{
    m_name = name;
    change();
}

void CharactersEditor::setDescription(const QString& description)
{
    m_description = description;
    change();
}

QList<int> CharactersEditor::codes(List l) const
{
    QList<int> out;
    for (const Row& r : rows(l))
        out << r.code;
    return out;
}

QList<int> CharactersEditor::selectedRows(List l) const
{
    // Indices come out in ascending order, which addSelected and removeSelected rely on.
    QList<int> out;
    const QList<Row>& rs = rows(l);
    for (int i = 0; i < rs.size(); ++i) {
        if (rs[i].selected)
            out << i;
    }
    return out;
}

void CharactersEditor::setSelectedRows(List l, const QList<int>& selection)
{
    QList<Row>& rs = list(l);
    for (Row& r : rs)
        r.selected = false;
    // Indices outside the list are ignored, and every other row ends up unselected.
    for (int i : selection) {
        if (i >= 0 && i < rs.size())
            rs[i].selected = true;
    }
}

QString CharactersEditor::selectedCharacters() const
{
    QString s;
    for (const Row& r : m_selected)
        s += characterSetChar(r.code);
    return s;
}

void CharactersEditor::fillAll(int lastCode)
{
    // Every offered code starts unselected and in ascending order.
    m_all.clear();
    for (int c : offeredCodes(lastCode))
        m_all.append(Row{c, false});
}

int CharactersEditor::insertSorted(int code, bool selected)
{
    // upper_bound keeps m_all ascending: inserting 35 into 33, 34, 36 places it at index 2, and an
    // equal code goes after the one already there.
    const auto it = std::upper_bound(m_all.begin(), m_all.end(), code,
                                     [](int c, const Row& r) { return c < r.code; });
    const int at = int(it - m_all.begin());
    m_all.insert(at, Row{code, selected});
    return at;
}

void CharactersEditor::NewSet()
{
    m_file.NewFile();
    m_all.clear();
    m_selected.clear();
    m_allCurrent = m_selectedCurrent = -1;
    m_name.clear();
    m_description.clear();
    // The default font is preferred, then the shipped symbol font, else no font.
    if (m_fonts.contains(kDefaultFont))
        m_fontName = kDefaultFont;
    else if (m_fonts.contains(kShippedSymbolFont))
        m_fontName = kShippedSymbolFont;
    else
        m_fontName.clear();
    change();
    fillAll(kNewSetLastCode);
}

void CharactersEditor::newClicked()
{
    if (m_file.Check())
        NewSet();
}

bool CharactersEditor::openClicked()
{
    if (!m_file.Check())
        return false;
    // The user's sets when there are any, else the shipped ones.
    const DataFolders folders = dataFolders(m_stitch);
    const QString user = folders.userFolder(DataKind::Characters);
    // The user folder counts only when it holds at least one .chr file.
    const bool userSets = !user.isEmpty()
        && !QDir(user).entryList({QStringLiteral("*.chr")}, QDir::Files).isEmpty();
    const QString path = m_prompts.chooseOpenFile(
        userSets || folders.shippedFolder(DataKind::Characters).isEmpty()
            ? m_stitch.CharactersPath
            : folders.shippedFolder(DataKind::Characters));
    if (path.isEmpty())
        return false;
    return openFile(path);
}

bool CharactersEditor::openFile(const QString& path)
{
    QStringList lines;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            m_prompts.showMessage(QStringLiteral("Cannot read the character set file \"%1\": %2")
                                      .arg(shownPath(path), f.errorString()));
            return false;
        }
        // Unlike loadCharacterSetFile, an empty or unreadable content gives empty fields here
        // instead of an error.
        lines = splitDataLines(decodeDataText(f.readAll()));
    }
    m_name = lines.value(0);
    m_description = lines.value(1);
    const QStringList font = splitDelimitedFields(lines.value(2));
    // The font is changed only when the third line yields a field; an unknown font becomes an
    // empty name.
    if (!font.isEmpty())
        m_fontName = m_fonts.contains(font.first()) ? font.first() : QString();
    m_selected.clear();
    // The offered list is rebuilt before the codes are read, so each read code can be taken out of
    // it.
    fillAll(kOpenedSetLastCode);
    m_allCurrent = m_selectedCurrent = -1;

    for (int i = kFirstCharacterLine; i < lines.size(); ++i) {
        bool ok = false;
        const int code = lines.at(i).trimmed().toInt(&ok);
        if (!ok || code < 0 || code > 0xFFFF) {
            // The rows read so far stay, but they are not the file's set: saving them must
            // not replace the file (or the one open before) without asking for a name.
            m_file.NewFile();
            m_prompts.showMessage(QStringLiteral("Character set file \"%1\", line %2: \"%3\" is "
                                                 "not a character code (a whole number from 0 "
                                                 "to 65535).")
                                      .arg(shownPath(path))
                                      .arg(i + 1)
                                      .arg(lines.at(i)));
            return false;
        }
        m_selected.append(Row{code, false});
        // Only the first matching offered row is removed, so a code read twice leaves m_all once.
        for (int r = 0; r < m_all.size(); ++r) {
            if (m_all[r].code == code) {
                m_all.removeAt(r);
                break;
            }
        }
    }
    // The file is recorded as open only after every line has been read.
    m_file.OpenFile(path);
    return true;
}

bool CharactersEditor::saveAsClicked()
{
    // Clearing the assigned flag makes TMyFile::Save ask for a new path.
    m_file.FileNameAssigned = false;
    return m_file.Save();
}

bool CharactersEditor::Save()
{
    TCharacterInfo info;
    info.Name = m_name;
    info.altName = m_description;
    info.fontName = m_fontName;
    info.fontCharset = 53;
    // Each row's code is written as it is (a code of 128 to 159 stays that code).
    for (const Row& r : m_selected)
        info.characters += QChar(char16_t(r.code));
    // A shipped set is saved as the user's copy of the same name, which hides the shipped one.
    const QString path = dataFolders(m_stitch).redirectWrite(DataKind::Characters, m_file.FileName);
    try {
        saveCharacterSetFile(path, info);
    } catch (const QuillError& e) {
        m_prompts.showMessage(e.translated(m_stitch));
        return false;
    }
    // FileName becomes the path actually written, so later saves go to the user's copy.
    m_file.FileName = path;
    m_file.FileSaved = true;
    return true;
}

QString CharactersEditor::saveFolder() const
{
    // The user's folder is made so that the file dialog can open in it.
    const QString folder = m_stitch.CharactersPath;
    // An empty folder setting is returned as it is, without making anything.
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

// ---------------------------------------------------------------------------------------------
// List operations

void CharactersEditor::addSelected()
{
    change();
    // Picked rows are ascending and are removed from the end below, so the indices still to remove
    // stay valid.
    const QList<int> picked = selectedRows(AllList);
    if (picked.isEmpty())
        return;
    for (Row& r : m_selected)
        r.selected = false;
    // The added rows go to the end of the set, selected, and the first of them becomes current.
    const int firstNew = m_selected.size();
    for (int i : picked)
        m_selected.append(Row{m_all[i].code, true});
    m_selectedCurrent = firstNew;
    // The row now at the position of the last removed row becomes selected, or else the last.
    const int follow = picked.last();
    for (int k = picked.size() - 1; k >= 0; --k)
        m_all.removeAt(picked[k]);
    for (Row& r : m_all)
        r.selected = false;
    // For example, picking rows 2 and 5 of 10 leaves 8 rows, and row 5 becomes current and
    // selected; if the last row was picked, the new last row is chosen instead.
    m_allCurrent = m_all.isEmpty() ? -1 : std::min(follow, int(m_all.size()) - 1);
    if (m_allCurrent >= 0)
        m_all[m_allCurrent].selected = true;
}

void CharactersEditor::removeSelected()
{
    change();
    const QList<int> picked = selectedRows(SelectedList);
    if (picked.isEmpty())
        return;
    for (Row& r : m_all)
        r.selected = false;
    int firstBack = -1;
    // Each code goes back to its sorted place, selected, and the smallest index returned becomes
    // current.
    for (int i : picked) {
        const int at = insertSorted(m_selected[i].code, true);
        if (firstBack < 0 || at <= firstBack)
            firstBack = at;
    }
    m_allCurrent = firstBack;
    // Removing from the end keeps the lower picked indices valid.
    for (int k = picked.size() - 1; k >= 0; --k)
        m_selected.removeAt(picked[k]);
    for (Row& r : m_selected)
        r.selected = false;
    // The row now at the first removed position becomes current, clamped to the last row.
    m_selectedCurrent = m_selected.isEmpty() ? -1 : std::min(picked.first(), int(m_selected.size()) - 1);
    if (m_selectedCurrent >= 0)
        m_selected[m_selectedCurrent].selected = true;
}

void CharactersEditor::addAll()
{
    change();
    // The codes keep their ascending order at the end of the set, unselected.
    for (const Row& r : m_all)
        m_selected.append(Row{r.code, false});
    m_all.clear();
    m_allCurrent = -1;
}

void CharactersEditor::removeAll()
{
    change();
    // Each code is inserted in sorted order, so m_all stays ascending.
    for (const Row& r : m_selected)
        insertSorted(r.code, false);
    m_selected.clear();
    m_selectedCurrent = -1;
}

void CharactersEditor::moveUp()
{
    change();
    // Going top to bottom, each selected row swaps with the one above it: with rows 1 and 2
    // selected, both move up by one. If the first selected row is row 0, nothing moves.
    for (int i = 0; i < m_selected.size(); ++i) {
        if (!m_selected[i].selected)
            continue;
        if (i == 0)
            break;
        m_selected.swapItemsAt(i - 1, i);
        m_selectedCurrent = i - 1;
    }
}

void CharactersEditor::moveDown()
{
    change();
    // The mirror of moveUp, going bottom to top; if the last row is selected, nothing moves.
    for (int i = int(m_selected.size()) - 1; i >= 0; --i) {
        if (!m_selected[i].selected)
            continue;
        if (i == m_selected.size() - 1)
            break;
        m_selected.swapItemsAt(i, i + 1);
        m_selectedCurrent = i + 1;
    }
}

void CharactersEditor::doubleClicked(List l, int row)
{
    if (row < 0 || row >= rows(l).size())
        return;
    // Only the double-clicked row is selected before the move, so exactly that code changes list.
    setSelectedRows(l, {row});
    if (l == AllList)
        addSelected();
    else
        removeSelected();
}
