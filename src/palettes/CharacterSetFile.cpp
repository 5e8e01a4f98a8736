/*
 * Reads and writes character-set files: plain lines holding a name, a description, a font line of
 * comma-separated fields, then one decimal character code per line. Loading decodes the bytes,
 * splits them into lines, turns each code into a QChar and adds the set to the stitch's catalogue
 * under a name made unique. loadCharacterSets clears the catalogue and loads each listed .chr
 * file, collecting failures instead of stopping. Saving checks each text for what a line can hold,
 * builds CRLF-ended lines and encodes them as Windows-1252 before a safe write.
 */
#include "CharacterSetFile.h"

#include "FieldSplit.h"
#include "core/DataPaths.h"
#include "core/QuillError.h"
#include "core/SafeSave.h"
#include "core/TStitch.h"
#include "core/TextCodec.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Line 3 of every file the characters editor writes: the font, no style, character set 53.
const QLatin1String kFontLineTail(",,53");
// Character lines start at the fourth line of the file.
constexpr int kFirstCharacterLine = 3;

QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }

// Throws a QuillError when the file cannot be opened or read, or is empty, so callers only see
// lines of a non-empty file.
QStringList readCharacterSetLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QuillError(QStringLiteral("Cannot read the character set file \"%1\": %2"),
                         {shownPath(path), QuillError::translatable(file.errorString())});
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw QuillError(QStringLiteral("Cannot read the character set file \"%1\": %2"),
                         {shownPath(path), QuillError::translatable(file.errorString())});
    if (bytes.isEmpty())
        throw QuillError(QStringLiteral("The character set file \"%1\" is empty."), {shownPath(path)});
    return splitDataLines(decodeDataText(bytes));
}

qint32 integerOr0(const QStringList& fields, int index)
{
    bool ok = false;
    // A missing field or one that is not a whole number gives 0.
    const int v = index < fields.size() ? fields.at(index).trimmed().toInt(&ok) : 0;
    return ok ? v : 0;
}

// A text that a line of the file can hold: no line break (it would split the line), no NUL,
// and only characters of Windows-1252.
void checkWritable(const QString& text, const char* what)
{
    for (QChar c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            throw QuillError(QStringLiteral("The %1 \"%2\" holds a line break or a NUL character "
                                            "and cannot be written to a character set file."),
                             {QuillError::translatable(QLatin1String(what)), QString(text).replace(c, u' ')});
    }
    // Encoding to Windows-1252 and decoding back must return the same text, so a character that
    // cannot be encoded shows up as a difference.
    if (decodeCp1252(encodeCp1252(text)) != text)
        throw QuillError(QStringLiteral("The %1 \"%2\" holds characters that a character set "
                                        "file (Windows-1252) cannot store."),
                         {QuillError::translatable(QLatin1String(what)), text});
}

} // namespace

QChar characterSetChar(int code)
{
    // A code from 128 to 159 is read as a Windows-1252 byte and mapped through cp1252Char, and any
    // other code is the UTF-16 unit of the same value, so 65 gives 'A'.
    if (code >= 128 && code <= 159)
        return cp1252Char(quint8(code));
    return QChar(char16_t(code));
}

void loadCharacterSetFile(TStitch& stitch, const QString& path)
{
    const QStringList lines = readCharacterSetLines(path);
    TCharacterInfo info;
    info.fileName = path;
    info.Name = lines.value(0);
    info.altName = lines.value(1);
    const QStringList font = splitDelimitedFields(lines.value(2));
    info.fontName = font.value(0);
    info.fontStyle = integerOr0(font, 1);
    info.fontCharset = integerOr0(font, 2);

    // Each line after the font line must hold a code, and one bad line rejects the whole file, so
    // no half-read set enters the catalogue.
    for (int i = kFirstCharacterLine; i < lines.size(); ++i) {
        bool ok = false;
        const int code = lines.at(i).trimmed().toInt(&ok);
        if (!ok || code < 0 || code > 0xFFFF)
            throw QuillError(QStringLiteral("Character set file \"%1\", line %2: \"%3\" is not a "
                                            "character code (a whole number from 0 to 65535)."),
                             {shownPath(path), QString::number(i + 1), lines.at(i)});
        info.characters.append(characterSetChar(code));
    }

    // A name already in the catalogue gets the first free suffix: with "Runes" and "Runes (1)"
    // present, a new "Runes" becomes "Runes (2)".
    if (stitch.characters.contains(info.Name)) {
        const QString base = info.Name;
        for (int k = 1;; ++k) {
            const QString candidate = base + QStringLiteral(" (") + QString::number(k) + u')';
            if (!stitch.characters.contains(candidate)) {
                info.Name = candidate;
                break;
            }
        }
    }
    // The key is copied first, because info is moved into the catalogue.
    const QString key = info.Name;
    stitch.characters.insert(key, std::move(info));
}

void loadCharacterSets(TStitch& stitch, QStringList* errors)
{
    // The catalogue is emptied first, so sets from removed files do not stay.
    stitch.characters = CharacterCatalogue();
    // The user's sets and the shipped ones, a user's file hiding the shipped file of its name.
    QList<DataFolders::Entry> files = dataFolders(stitch).list(DataKind::Characters,
                                                               {QStringLiteral("*.chr")});
    // Sorting by name fixes the load order, which decides which of two sets with one name keeps it
    // unchanged.
    std::sort(files.begin(), files.end(), [](const DataFolders::Entry& a, const DataFolders::Entry& b) {
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    for (const DataFolders::Entry& file : files) {
        try {
            loadCharacterSetFile(stitch, file.path);
        } catch (const QuillError& e) {
            // A file that fails is skipped and the rest still load; with no errors list, failures
            // are dropped without notice.
            if (errors)
                errors->append(e.translated(stitch));
        }
    }
}

QByteArray characterSetFileBytes(const TCharacterInfo& info)
{
    checkWritable(info.Name, "name");
    checkWritable(info.altName, "description");
    checkWritable(info.fontName, "font name");
    const QLatin1String crlf("\r\n");
    QString text;
    text += info.Name + crlf;
    text += info.altName + crlf;
    // The font line is the quoted font name followed by ",,53", or just ",,53" when there is no
    // font name.
    text += (info.fontName.isEmpty() ? QString() : quoteField(info.fontName)) + kFontLineTail + crlf;
    for (QChar c : info.characters)
        text += QString::number(c.unicode()) + crlf;
    return encodeCp1252(text);
}

void saveCharacterSetFile(const QString& path, const TCharacterInfo& info)
{
    const QByteArray bytes = characterSetFileBytes(info);
    // The bytes are built and checked before writing, so a text that cannot be stored throws
    // before the file is touched.
    writeFileSafely(path, bytes, SaveMessage::keyed("Cannot write the character set file \"%1\": %2"));
}
