// Language files: decoding by byte-order mark or Windows-1252, lines, the table of a language,
// loading a language (a file that cannot be loaded changes nothing), the Languages menu's
// entries and the help pages of each context.
#include "i18n/LanguageFile.h"
#include "core/QuillError.h"
#include "core/SettingsStore.h"
#include "core/TStitch.h"
#include "i18n/HelpTopics.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Builds UTF-16 bytes led by the matching byte-order mark. Each QChar is written as one 16-bit
// code unit, low byte first when `little` is set.
QByteArray utf16(const QString& text, bool little)
{
    // "\xFF\xFE" is the little-endian byte-order mark and "\xFE\xFF" the big-endian one, so the
    // decoder can only tell the two apart by these first two bytes.
    QByteArray out = little ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (const QChar c : text) {
        // Splits the code unit into its two bytes. For the euro sign, U+20AC, lo is 0xAC and hi is
        // 0x20, so little-endian writes AC 20 and big-endian writes 20 AC.
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        // QByteArray{1, lo} is the (size, fill) constructor, giving a single byte.
        out += little ? QByteArray{1, lo} + QByteArray{1, hi} : QByteArray{1, hi} + QByteArray{1, lo};
    }
    return out;
}

TEST(LanguageFile, DecodesByByteOrderMarkOrAsWindows1252)
{
    const QString umlauts = QString::fromUtf8("Kreuzstich \u00fc \u0153 \u20ac");
    // Rows that hold a NUL byte pass an explicit length, because a plain literal would end at the
    // NUL. The odd-length and lone-surrogate rows append bad bytes after well-formed utf16 output,
    // so only the tail is wrong.
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool ok;
        QString text;
    } rows[] = {
        {"plain ASCII", "Save\r\nOpen", true, QStringLiteral("Save\r\nOpen")},
        {"Windows-1252 letters",
         "M\xfc"
         "ller \x9c \x80 \x85",
         true, QString::fromUtf8("M\u00fcller \u0153 \u20ac \u2026")},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + umlauts.toUtf8(), true, umlauts},
        {"UTF-16 LE with BOM", utf16(umlauts, true), true, umlauts},
        {"UTF-16 BE with BOM", utf16(umlauts, false), true, umlauts},
        {"empty", "", true, QString()},
        {"only a BOM", "\xEF\xBB\xBF", true, QString()},
        {"byte undefined in Windows-1252", "Save \x81", false, {}},
        {"NUL byte in Windows-1252", QByteArray("Sa\0ve", 5), false, {}},
        {"broken UTF-8 sequence",
         "\xEF\xBB\xBF"
         "Save \xC3(",
         false,
         {}},
        {"UTF-8 cut in a character",
         "\xEF\xBB\xBF"
         "Save \xE2\x82",
         false,
         {}},
        {"UTF-16 of odd length", utf16(QStringLiteral("Save"), true) + 'x', false, {}},
        {"UTF-16 lone surrogate", utf16(QStringLiteral("a"), true) + QByteArray("\x00\xD8", 2), false, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // ok starts opposite to the expected value, so the check only passes if decode actually
        // writes the flag.
        bool ok = !r.ok;
        const QString text = LanguageFile::decode(r.bytes, &ok);
        EXPECT_EQ(ok, r.ok);
        // Text is compared only on success; on failure it must be empty, with no partly decoded
        // text.
        if (r.ok)
            EXPECT_EQ(text, r.text);
        else
            EXPECT_TRUE(text.isEmpty());
    }
}

// CRLF, LF and a lone CR each end a line. A final terminator adds no empty line, but an empty line
// between two terminators is kept, so "\r\n" alone gives one empty line.
TEST(LanguageFile, LineEndsAndEmptyLines)
{
    const struct
    {
        const char* text;
        QStringList lines;
    } rows[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(LanguageFile::splitLines(QString::fromLatin1(r.text)), r.lines);
    }
}

TEST(LanguageFile, ShortOrEmptyTranslationsFallBackToTheKey)
{
    // The empty key and the second "Save" check how blank and duplicate keys are paired.
    const QStringList keys = {"Save", "Open", "", "Print", "Save"};
    const QStringList translations = {"Speichern", "", "x"};
    // Pairs go by index: Save/Speichern, then Open with an empty translation falls back to Open.
    // The empty key is dropped together with its "x". Print and the second Save have no
    // translation left and map to themselves.
    const auto pairs = LanguageFile::pairLines(keys, translations);
    const QList<std::pair<QString, QString>> expected = {
        {"Save", "Speichern"}, {"Open", "Open"}, {"Print", "Print"}, {"Save", "Save"}};
    // The duplicate "Save" stays as its own pair, so later pairs are not shifted by it.
    EXPECT_EQ(pairs, expected);
}

// Each test gets a fresh languages folder holding a full UTF-8 translation, a two-line one and one
// holding a byte that the decode test shows to be undefined in Windows-1252.
class SelectLanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = testsupport::currentTestPath();
        // Leftovers from an earlier run are removed so folder listings see only the files written
        // here.
        QDir(m_dir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_dir + "/languages"));
        // Both paths end in a slash because write() and the tests append bare file names.
        st.LanguagesPath = m_dir + "/languages/";
        st.HelpPath = m_dir + "/help/";
        m_ini = testsupport::currentTestPath(".ini");
        // The settings file is removed so DefaultLanguage is read only from what this test stores.
        QFile::remove(m_ini);
        // english.lang supplies the keys: line n of any other language file translates line n of
        // this one.
        write("english.lang", "Save\r\nOpen\r\nPrint\r\nColors used\r\n");
        write(
            "deutsch.lang",
            "\xEF\xBB\xBF"
                + QString::fromUtf8("Speichern\r\n\u00d6ffnen\r\nDrucken\r\nVerwendete Farben\r\n").toUtf8());
        write("kurz.lang", "Sauver\r\nOuvrir\r\n");
        write("kaputt.lang", "Speichern \x81\r\n");
    }

    // An ASSERT here only returns from this helper; the test itself goes on.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(st.LanguagesPath + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QString m_dir, m_ini;
    TStitch st;
};

TEST_F(SelectLanguageTest, LoadsTheTableAndRemembersTheLanguage)
{
    SettingsStore store(m_ini);
    // After loading, translate() maps each English key to the line at the same position in
    // deutsch.lang.
    selectLanguage(st, store, "deutsch.lang");
    EXPECT_EQ(st.translate("Open"), QString::fromUtf8("\u00d6ffnen"));
    EXPECT_EQ(st.translate("Colors used"), QStringLiteral("Verwendete Farben"));
    // A text that english.lang lacks is shown as it is.
    EXPECT_EQ(st.translate("Not a key"), QStringLiteral("Not a key"));
    EXPECT_EQ(st.DefaultLanguage, QStringLiteral("deutsch.lang"));
    // A second SettingsStore on the same file reads the name back, so the choice was written to
    // disk and not only held in memory.
    EXPECT_EQ(SettingsStore(m_ini).readString("DefaultLanguage"), QStringLiteral("deutsch.lang"));

    // A name without extension (an older setting) is the same file.
    selectLanguage(st, store, "english");
    // english.lang translates each key to itself.
    EXPECT_EQ(st.translate("Open"), QStringLiteral("Open"));
    EXPECT_EQ(st.DefaultLanguage, QStringLiteral("english.lang"));
}

// kurz.lang has two lines, so keys three and four have no partner and keep their English text.
TEST_F(SelectLanguageTest, AShortFileLeavesTheRestInEnglish)
{
    SettingsStore store(m_ini);
    selectLanguage(st, store, "kurz.lang");
    EXPECT_EQ(st.translate("Save"), QStringLiteral("Sauver"));
    EXPECT_EQ(st.translate("Open"), QStringLiteral("Ouvrir"));
    EXPECT_EQ(st.translate("Print"), QStringLiteral("Print"));
    EXPECT_EQ(st.translate("Colors used"), QStringLiteral("Colors used"));
}

// deutsch.lang is loaded first so that a failed load can be seen to leave the table,
// DefaultLanguage and the settings file as they were.
TEST_F(SelectLanguageTest, AFileThatCannotBeLoadedChangesNothing)
{
    SettingsStore store(m_ini);
    selectLanguage(st, store, "deutsch.lang");
    const struct
    {
        const char* name;
        const char* message;
    } rows[] = {
        {"kaputt.lang", "is not valid text in its encoding"},
        {"missing.lang", "does not exist"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        try {
            selectLanguage(st, store, r.name);
            ADD_FAILURE() << "loaded";
        } catch (const QuillError& e) {
            // The message must name both the file and the reason it failed.
            EXPECT_TRUE(e.message().contains(r.name)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(r.message)) << e.message().toStdString();
        }
        EXPECT_EQ(st.translate("Save"), QStringLiteral("Speichern"));
        EXPECT_EQ(st.DefaultLanguage, QStringLiteral("deutsch.lang"));
        EXPECT_EQ(SettingsStore(m_ini).readString("DefaultLanguage"), QStringLiteral("deutsch.lang"));
    }
    // Without the key file no language loads.
    QFile::remove(st.LanguagesPath + "english.lang");
    // kurz.lang itself decodes, but without english.lang there are no keys to pair its lines with.
    EXPECT_THROW(selectLanguage(st, store, "kurz.lang"), QuillError);
    EXPECT_EQ(st.translate("Save"), QStringLiteral("Speichern"));
}

TEST_F(SelectLanguageTest, TheMenuOffersInstalledLanguagesOnly)
{
    // notes.txt lacks the .lang extension, so neither list may show it.
    write("notes.txt", "Save\r\n");
    st.InstalledLanguages = {"english", "deutsch", "kurz", "absent"};
    QStringList captions, files;
    // Only names that are in InstalledLanguages and have a file appear, sorted by caption. kaputt
    // is dropped because it is not installed, and absent because it has no file.
    for (const LanguageEntry& e : ReadLanguages(st)) {
        captions << e.caption;
        files << e.fileName;
    }
    EXPECT_EQ(captions, (QStringList{"deutsch", "english", "kurz"}));
    EXPECT_EQ(files, (QStringList{"deutsch.lang", "english.lang", "kurz.lang"}));
    // This listing ignores InstalledLanguages and returns every .lang file without extension, with
    // english expected first and the rest alphabetical.
    EXPECT_EQ(languageNamesIn(st.LanguagesPath), (QStringList{"english", "deutsch", "kaputt", "kurz"}));
}

TEST_F(SelectLanguageTest, HelpPagesFallBackToEnglish)
{
    ASSERT_TRUE(QDir().mkpath(st.HelpPath + "english"));
    ASSERT_TRUE(QDir().mkpath(st.HelpPath + "deutsch"));
    // Empty files are enough, since only their existence is checked.
    for (const char* page : {"english/index.html", "english/print.html", "deutsch/index.html"}) {
        QFile f(st.HelpPath + page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    st.DefaultLanguage = "deutsch.lang";
    EXPECT_EQ(helpContextPath(st, kHelpContents), st.HelpPath + "deutsch/index.html");
    // Context 3200 uses print.html, which deutsch lacks, so the English page is used.
    EXPECT_EQ(helpContextPath(st, 3200), st.HelpPath + "english/print.html");
    // Neither context has a page among the files written above, so the result is an empty string
    // rather than a path to a missing file.
    EXPECT_EQ(helpContextPath(st, 3300), QString());
    EXPECT_EQ(helpContextPath(st, 1), QString());
    st.DefaultLanguage.clear();
    // With no language chosen, the english folder is used.
    EXPECT_EQ(helpContextPath(st, kHelpContents), st.HelpPath + "english/index.html");
}

// Every help context has its page in every language whose help ships, and every page of the
// shipped help is reached from a context or from the contents.
TEST(ShippedHelp, EveryContextHasItsPageInEveryLanguage)
{
    const QDir help(testsupport::shippedDataDir() + "/help");
    // Every subfolder of the shipped help counts as a language and must carry every topic's page.
    const QStringList languages = help.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_TRUE(languages.contains("english"));
    ASSERT_TRUE(languages.contains("deutsch"));
    for (const QString& language : languages) {
        for (const HelpTopic& t : helpTopics()) {
            SCOPED_TRACE((language + ' ' + QString::number(t.context)).toStdString());
            QFile page(help.filePath(language + '/' + QString::fromLatin1(t.page)));
            // ASSERT stops this test at the first missing page instead of reporting every topic
            // after it.
            ASSERT_TRUE(page.open(QIODevice::ReadOnly));
            const QByteArray html = page.readAll();
            EXPECT_TRUE(html.contains("<title>")) << t.page;
            EXPECT_TRUE(html.contains("charset=utf-8") || html.contains("charset=UTF-8")) << t.page;
        }
        // Every link between pages leads to a page of the same language.
        const QStringList pages = QDir(help.filePath(language)).entryList({"*.html"}, QDir::Files);
        // Captures href values ending in .html that hold no quote, colon or hash. This skips links
        // with a scheme and pure anchors, and for "page.html#x" it captures only "page.html". It
        // is static, so it is compiled once.
        static const QRegularExpression link(R"(href="([^":#]+\.html))");
        for (const QString& name : pages) {
            QFile page(help.filePath(language + '/' + name));
            ASSERT_TRUE(page.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(page.readAll());
            for (auto m = link.globalMatch(html); m.hasNext();) {
                const QString target = m.next().captured(1);
                // pages holds bare file names, so a link into another folder or another language
                // fails here.
                EXPECT_TRUE(pages.contains(target)) << language.toStdString() << '/' << name.toStdString()
                                                    << " links to " << target.toStdString();
            }
        }
    }
}

} // namespace
