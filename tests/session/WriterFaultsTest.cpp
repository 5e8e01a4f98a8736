// Every writer of the program made to fail at its first, a middle and its last write through
// the safe save's test seam: each failure is an error naming the file, the earlier file stays
// byte for byte, no temporary file is left beside it and the open design does not change.
#include "support/SmallDesign.h"
#include "support/TestSupport.h"

#include "core/QuillError.h"
#include "core/SafeSave.h"
#include "core/SettingsStore.h"
#include "core/TStitch.h"
#include "files/DesignFile.h"
#include "files/GhostPicture.h"
#include "files/RhodesFile.h"
#include "i18n/LanguageFile.h"
#include "library/MotifLibrary.h"
#include "palettes/CharacterSetFile.h"
#include "palettes/CmykTable.h"
#include "palettes/PaletteFile.h"
#include "print/ExportFiles.h"
#include "print/PdfPageTarget.h"
#include "print/TPreview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using testsupport::SmallDesign;

namespace {

// A file that cannot be opened reads as empty, so a file missing both before and after a failed
// save compares equal (as does an empty one).
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden and system files are listed too, so a leftover temporary file shows even if its name
// starts with a dot; sorting by name lets two listings be compared as lists.
QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// What a user could tell apart of the open design, its name and saved state included.
QByteArray designState(const PatternDocument& doc)
{
    // The design's snapshot, file name, saved flag and title are joined into one byte string, so
    // any change to them across a save makes the two strings differ.
    const TStitch& st = doc.stitch();
    return QJsonDocument(testsupport::snapshot(doc)).toJson() + st.filename().toUtf8()
        + (st.fileSaved() ? "saved" : "unsaved") + st.Title.toUtf8();
}

// One writer under test; `name` labels its failures through SCOPED_TRACE.
struct Writer
{
    const char* name;
    // Changes what the next save writes (round 1, 2, ...) and saves it; throws QuillError.
    // `change` runs before `save`, so that the design can be compared across the save alone.
    std::function<void(int round)> change;
    std::function<void()> save;
};

class WriterFaults : public ::testing::Test
{
protected:
    // An ASSERT that fails leaves the loop early, so the armed fault is cleared here too;
    // otherwise it would stay armed for the next test.
    void TearDown() override { SafeSaveFaults::clear(); }
    // Each writer gets a subfolder of its own in the temporary folder, so its listing holds only
    // its own files.
    QString folder(const char* name)
    {
        const QString f = m_dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(f);
        return f;
    }

    QTemporaryDir m_dir;
    SmallDesign d{6, 4};
};

TEST_F(WriterFaults, EveryWriterFailsSafelyAtItsFirstMiddleAndLastWrite)
{
    TStitch& st = d.stitch;
    PatternDocument& doc = d.doc;
    GhostPicture ghost;
    const QString designs = folder("designs"), withGhost = folder("ghost"), pictures = folder("pictures"),
                  pdfs = folder("pdf"), palettes = folder("palettes"), charsets = folder("characters"),
                  rhodes = folder("rhodes"), cmyk = folder("cmyk"), library = folder("library"),
                  settings = folder("settings"), languages = folder("languages");
    // saveRhodes and saveCmykTable take only the stitch state, so these paths decide where they
    // write; the CMYK table goes under PalettesPath, here the cmyk folder.
    st.RhodesPath = rhodes + "/";
    st.PalettesPath = cmyk + "/";
    // selectLanguage needs the shipped deutsch.lang and francais.lang to exist.
    st.LanguagesPath = testsupport::shippedDataDir() + "/languages/";
    SettingsStore settingsStore(settings + "/settings.ini");
    SettingsStore languageStore(languages + "/settings.ini");

    // The hue depends on round and page, so each round's pictures differ from the last: round 3,
    // page 1 gives (120 + 90) % 360 = 210.
    const auto page = [](int round, int number) {
        QImage image(120, 80, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv((round * 40 + number * 90) % 360, 200, 200));
        return image;
    };

    // The round the next save writes; `change` sets it and changes the design where the
    // writer saves the design.
    int current = 0;
    const auto roundOnly = [&](int round) { current = round; };
    // Marking the design unsaved gives the failed save a saved flag to keep unchanged, which
    // designState compares.
    const auto title = [&](int round) {
        current = round;
        st.Title = QStringLiteral("Round %1").arg(round);
        st.setFileSaved(false);
    };
    const Writer writers[] = {
        {"design file", title, [&] { saveDesignFile(doc, designs + "/rose.qvxp"); }},
        {"design file with its ghost picture",
         [&](int round) {
             title(round);
             ghost.ghostPicture = page(round, 0);
         },
         [&] { saveDesignFile(doc, withGhost + "/rose.qvxp", &ghost); }},
        {"page pictures", roundOnly,
         [&] {
             ExportPictureWriter writer(pictures, "page#.png", etPNG, 70);
             for (int i = 0; i < 3; ++i)
                 writer.add(page(current, i));
             writer.commit(true);
         }},
        {"PDF", roundOnly,
         [&] {
             TPreview preview;
             preview.pagewidthReal = 400;
             preview.pageheightReal = 300;
             preview.pixelsPerInch = 72;
             PdfPageTarget target(pdfs + "/chart.pdf", preview,
                                  PdfInfo{QStringLiteral("Round %1").arg(current), {}, {}});
             // Thirty pages make the file long, so its first, middle and last writes are more
             // likely to be different steps.
             for (int i = 0; i < 30; ++i) {
                 if (i > 0)
                     target.beginPage();
                 target.painter().drawImage(QPoint(10, 10), page(current, i));
                 target.painter().drawText(QPoint(20, 200),
                                           QStringLiteral("Page %1 of round %2").arg(i).arg(current));
             }
             target.finish();
         }},
        {"palette", roundOnly,
         [&] {
             PaletteFileData data;
             data.name = QStringLiteral("Round %1").arg(current);
             // The 3000 colours serve the same end for the palette file.
             for (int i = 0; i < 3000; ++i) {
                 TColorInfo c;
                 c.colorName = QStringLiteral("Colour %1").arg(i);
                 c.colorID = QString::number(1000 + i);
                 c.matchColor = makeColorKey(i % 256, current, 7);
                 c.charID = i % 7;
                 data.colors << c;
             }
             savePalette(palettes + "/Round.ctb", data);
         }},
        {"character set", roundOnly,
         [&] {
             TCharacterInfo info;
             info.Name = QStringLiteral("Round %1").arg(current);
             info.altName = QStringLiteral("Shapes");
             info.characters = QStringLiteral("ABCDEFG");
             saveCharacterSetFile(charsets + "/Round.chr", info);
         }},
        {"Rhodes catalogue", roundOnly,
         [&] {
             // The catalogue is emptied so that each round writes exactly one motif, named by its
             // round.
             st.RhodeCatalogue.clear();
             auto r = std::make_unique<TRhode>();
             r->name = QStringLiteral("Round %1").arg(current);
             r->width = 2;
             r->height = 2;
             TBackStitch stitch;
             stitch.FromPoint = QPoint(0, 0);
             stitch.ToPoint = QPoint(4, 4);
             r->stitches << stitch;
             st.RhodeCatalogue.push_back(std::move(r));
             RhodesFile::saveRhodes(st);
         }},
        {"CMYK table", roundOnly,
         [&] {
             st.CMYK.clear();
             for (int i = 0; i < 50; ++i) {
                 const ColorKey key = makeColorKey(i, current, 3);
                 st.CMYK[keyToOpaquePixel(key)] = TCMYK{quint8(current), 10, 20, 30, key};
             }
             saveCmykTable(st);
         }},
        {"library motif", roundOnly,
         [&] {
             MotifLibrary::saveMotif(doc, library, "corner", QRect(0, 0, 3, 2),
                                     QStringLiteral("Round %1").arg(current), {"a corner"});
         }},
        {"settings", roundOnly,
         [&] {
             st.BagSize = 10 + current;
             st.WriteGeneralSettings(settingsStore);
         }},
        {"language choice", roundOnly,
         [&] { selectLanguage(st, languageStore, current % 2 ? "deutsch.lang" : "francais.lang"); }},
    };

    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        SafeSaveFaults::clear();
        // The first save writes the earlier files; the writer itself says where they are.
        SafeSaveFaults::failAt(QString(), 0);
        w.change(1);
        ASSERT_NO_THROW(w.save());
        const QStringList files = SafeSaveFaults::pathsSeen();
        ASSERT_FALSE(files.isEmpty());
        const QString where = QFileInfo(files.first()).absolutePath();
        // How many steps a save takes.
        SafeSaveFaults::failAt(where, 0);
        w.change(2);
        ASSERT_NO_THROW(w.save());
        const int steps = SafeSaveFaults::stepsSeen();
        ASSERT_GE(steps, 1);

        int round = 3;
        // The set drops duplicates: 1 step gives {1}, 2 steps give {1, 2}, 7 steps give {1, 4, 7}.
        for (int step : std::set<int>{1, (steps + 1) / 2, steps}) {
            SCOPED_TRACE(testing::Message() << "step " << step << " of " << steps);
            // The earlier contents are read before each failing save, since the previous round
            // also left these files in place.
            std::map<QString, QByteArray> earlier;
            for (const QString& f : files)
                earlier[f] = contentOf(f);
            const QStringList before = listing(where);
            SafeSaveFaults::failAt(where, step);
            QString message;
            w.change(round++);
            // The state is taken after `change` and before `save`, so only the failed save itself
            // is compared.
            const QByteArray state = designState(doc);
            try {
                w.save();
                // ADD_FAILURE rather than an assertion, so the checks below still run when the
                // save wrongly succeeds.
                ADD_FAILURE() << "the save did not fail";
            } catch (const QuillError& e) {
                message = e.message();
            }
            // Cleared before the checks so that nothing after the save is made to fail.
            SafeSaveFaults::clear();
            bool named = false;
            // The message must name at least one of the writer's files, in native separators.
            for (const QString& f : files)
                named = named || message.contains(QDir::toNativeSeparators(f));
            EXPECT_TRUE(named) << message.toStdString();
            EXPECT_TRUE(message.contains("No space left on device")
                        || message.contains("could not be written"))
                << message.toStdString();
            for (const QString& f : files)
                EXPECT_EQ(contentOf(f), earlier[f]) << f.toStdString();
            // An unchanged listing means no temporary file was left beside the earlier files.
            EXPECT_EQ(listing(where), before);
            EXPECT_EQ(designState(doc), state);
        }
    }
}

} // namespace
