/*
 * Loads a translation by pairing two line-based text files line for line: the key file gives the
 * source texts, the chosen language file their translations. read opens and size-checks a file,
 * and decode turns its bytes into text by byte-order mark, otherwise as strict Windows-1252.
 * splitLines then cuts that text into lines. pairLines joins keys and translations, and
 * selectLanguage installs the result in stitch.Language and stores the choice in the settings.
 */
#include "LanguageFile.h"

#include "core/DataPaths.h"
#include "core/QuillError.h"
#include "core/SettingsStore.h"
#include "core/TStitch.h"
#include "core/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace LanguageFile {

namespace {

// Windows-1252 without the five bytes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D):
// the shared decoder turns those into C1 control codes, which no language file holds.
QString decodeStrictCp1252(const QByteArray& bytes, bool* ok)
{
    // decode has already set ok to true; this helper and decodeWith only ever clear it.
    QString out = decodeCp1252(bytes);
    for (const QChar c : out) {
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F) {
            *ok = false;
            return {};
        }
    }
    return out;
}

QString decodeWith(QStringConverter::Encoding encoding, const QByteArray& bytes, bool* ok)
{
    // A stateless decoder takes the whole buffer at once. The replacement-character test also
    // refuses a file that really contains that character.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString out = decoder.decode(bytes);
    // A broken sequence, or a UTF-16 text cut in the middle of a character.
    if (decoder.hasError() || out.contains(QChar::ReplacementCharacter)) {
        *ok = false;
        return {};
    }
    return out;
}

} // namespace

QString decode(const QByteArray& bytes, bool* ok)
{
    *ok = true;
    QString text;
    // Without a byte-order mark the bytes are read as Windows-1252, so UTF-8 without one is not
    // recognised: é stored as C3 A9 decodes as two characters.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = decodeWith(QStringConverter::Utf8, bytes.mid(3), ok);
    else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        const QByteArray body = bytes.mid(2);
        // An odd byte count cannot be whole UTF-16 units, as with FF FE followed by three bytes.
        if (body.size() % 2 != 0) {
            *ok = false;
            return {};
        }
        text = decodeWith(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, body, ok);
    } else
        text = decodeStrictCp1252(bytes, ok);
    // A NUL character, or half of a UTF-16 surrogate pair without its other half.
    for (qsizetype i = 0; *ok && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isNull())
            *ok = false;
        else if (c.isHighSurrogate()) {
            // A high surrogate must be followed at once by a low one, which is then stepped over;
            // a low one on its own is refused.
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else
                *ok = false;
        } else if (c.isLowSurrogate())
            *ok = false;
    }
    return *ok ? text : QString();
}

// CR, LF and CRLF each end one line, and a last line without an ending is kept. So a, CR LF, b, LF
// gives two lines; a, LF, LF, b gives a, an empty line and b; empty text gives no lines.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QStringList read(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    // Existence is tested before opening so that a missing file gets its own message.
    if (!file.exists())
        throw QuillError(QStringLiteral("The language file %1 does not exist."), {shown});
    if (!file.open(QIODevice::ReadOnly))
        throw QuillError(QStringLiteral("The language file %1 cannot be read: %2"),
                         {shown, QuillError::translatable(file.errorString())});
    // A language file is a few hundred short lines; anything far larger is not one.
    constexpr qint64 kMaxSize = 8 * 1024 * 1024;
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (file.size() > kMaxSize)
        throw QuillError(QStringLiteral("The language file %1 is too large to be a language file."), {shown});
    const QByteArray bytes = file.readAll();
    bool ok = false;
    const QString text = decode(bytes, &ok);
    if (!ok)
        throw QuillError(QStringLiteral("The language file %1 is not valid text in its encoding "
                                        "(UTF-8 or UTF-16 with a byte-order mark, otherwise Windows-1252)."),
                         {shown});
    return splitLines(text);
}

QString fileNameOf(const QString& name)
{
    return QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".lang") : name;
}

QList<std::pair<QString, QString>> pairLines(const QStringList& keys, const QStringList& translations)
{
    QList<std::pair<QString, QString>> out;
    out.reserve(keys.size());
    // Lines pair by index, and an empty key is skipped but keeps its place. Keys Open, empty, Save
    // with translations Öffnen, x give Open to Öffnen and Save to Save: a missing or empty
    // translation falls back to the key.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString& key = keys.at(i);
        if (key.isEmpty())
            continue;
        const QString t = i < translations.size() ? translations.at(i) : QString();
        out.append({key, t.isEmpty() ? key : t});
    }
    return out;
}

} // namespace LanguageFile

void selectLanguage(TStitch& stitch, SettingsStore& store, const QString& name)
{
    // Any folder part of name is dropped and ".lang" added when there is no extension, so only
    // files in the language folders can be chosen.
    const QString fileName = LanguageFile::fileNameOf(QFileInfo(name).fileName());
    // The user's language file of a name when there is one, else the shipped one.
    const DataFolders folders = dataFolders(stitch);
    const auto pathOf = [&](const QString& file) {
        const QString found = folders.readPath(DataKind::Languages, file);
        // A name found in no folder still gets a path, so read reports it as not existing.
        return found.isEmpty() ? stitch.LanguagesPath + file : found;
    };
    // Both files are read before Language is cleared, so a read that throws leaves the current
    // language in place.
    const QStringList translations = LanguageFile::read(pathOf(fileName));
    // Choosing the key file itself pairs every line with itself.
    const QStringList keys = fileName == QLatin1String(LanguageFile::kKeyFile)
        ? translations
        : LanguageFile::read(pathOf(QLatin1String(LanguageFile::kKeyFile)));

    stitch.Language.clear();
    for (const auto& [key, text] : LanguageFile::pairLines(keys, translations))
        stitch.Language.insert(key, text);
    stitch.DefaultLanguage = fileName;
    // The choice is in use from now on; a failure to keep it for the next start is reported.
    // The start-up's own choice, already stored, writes nothing.
    if (store.readString(QStringLiteral("DefaultLanguage")) != fileName) {
        // A throw from syncOrThrow comes after the new language is already installed and recorded
        // in DefaultLanguage.
        store.writeString(QStringLiteral("DefaultLanguage"), fileName);
        store.syncOrThrow();
    }
}

QStringList languageNamesIn(const QString& folder)
{
    QStringList names;
    // Names come sorted by file name, and then the key file's own name is moved to the front.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.lang")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        names << QFileInfo(f).completeBaseName();
    const QString english = QFileInfo(QLatin1String(LanguageFile::kKeyFile)).completeBaseName();
    if (names.removeOne(english))
        names.prepend(english);
    return names;
}

QList<LanguageEntry> ReadLanguages(const TStitch& stitch)
{
    QList<LanguageEntry> out;
    QStringList files;
    for (const DataFolders::Entry& e :
         dataFolders(stitch).list(DataKind::Languages, {QStringLiteral("*.lang")}))
        files << e.name;
    for (const QString& f : files) {
        const QString caption = QFileInfo(f).completeBaseName();
        // Only languages listed in InstalledLanguages are offered, matched without regard to case;
        // the caption is the file name without its extension.
        if (stitch.InstalledLanguages.contains(caption, Qt::CaseInsensitive))
            out.append({caption, f});
    }
    return out;
}
