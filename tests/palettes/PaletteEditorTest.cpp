// The palette editor below its window: adding, changing, deleting and moving colours, the
// duplicate checks, the sort modes, the RGB field, picking from a picture, and saving with
// the palette read back through the catalogue.
#include "palettes/PaletteEditor.h"
#include "core/TStitch.h"
#include "core/TextCodec.h"
#include "palettes/PaletteFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

using P = PaletteEditorPrompts;

// Scripted answers; every message, question and list-dialog use is recorded.
class ScriptedPrompts : public PaletteEditorPrompts
{
public:
    // Stores each message with its warning flag at the same index, so a test can check whether the
    // last message was a warning.
    void showMessage(const QString& text, bool warning) override
    {
        messages << text;
        warnings << warning;
    }
    // Stores the question and answers with yesNo, which a test sets before the call.
    bool askYesNo(const QString& text) override
    {
        questions << text;
        return yesNo;
    }
    Answer askYesNoCancel(const QString& text) override
    {
        questions << text;
        return yesNoCancel;
    }
    void focusField(Field f) override { focus.push_back(f); }
    // Records what the editor proposes (file name, palette name, version) before answering. With
    // listAnswer false, the arguments stay untouched and false comes back, as when the user
    // cancels; otherwise the scripted values replace them.
    bool choosePaletteFile(QString& fileName, QString& name, QString& version) override
    {
        listShown << QStringList{fileName, name, version};
        if (!listAnswer)
            return false;
        fileName = listFile;
        name = listName;
        version = listVersion;
        return true;
    }

    QStringList messages;
    QList<bool> warnings;
    QStringList questions;
    std::vector<Field> focus;
    QList<QStringList> listShown;
    // Answers default to yes and the list to "Mine.ctb", "Mine", "2.0", so a save through the list
    // writes Mine.ctb unless a test sets otherwise.
    bool yesNo = true;
    Answer yesNoCancel = Yes;
    bool listAnswer = true;
    QString listFile = QStringLiteral("Mine.ctb");
    QString listName = QStringLiteral("Mine");
    QString listVersion = QStringLiteral("2.0");
};

// One stitch, one set of scripted prompts and one editor for each test.
class PaletteEditorTest : public ::testing::Test
{
protected:
    // Each test gets its own folder, emptied first so files from an earlier run are never read
    // back. The stitch's palette path points into it, and its character set is built from sixteen
    // letters.
    void SetUp() override
    {
        folder = testsupport::currentTestPath() + QLatin1Char('/');
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        stitch.PalettesPath = folder;
        stitch.chars.Create(QStringLiteral("ABCDEFGHIJKLMNOP"));
    }

    // Adds a colour as the user does: New, the fields, OK.
    bool add(const QString& name, const QString& number, ColorKey color, int symbol)
    {
        editor.actNew();
        editor.setName(name);
        editor.setNumber(number);
        editor.ERGBChange(PaletteEditor::rgbText(color));
        editor.setSymbol(symbol);
        // Returns what actOK says. After a refusal the editor stays in its adding state, so
        // callers cancel before adding again.
        return editor.actOK();
    }

    void writeFile(const QString& name, const QByteArray& bytes)
    {
        // Writes the bytes as given, so tests control line ends and encoding. A failed open ends
        // only this helper, not the test.
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray readFile(const QString& name)
    {
        QFile f(folder + name);
        // A missing file reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList names() const
    {
        // Names in the editor's current list order, which the sort modes change.
        QStringList out;
        for (const TColorInfo& c : editor.Palette())
            out << c.colorName;
        return out;
    }

    QString folder;
    TStitch stitch;
    ScriptedPrompts prompts;
    // Declared after stitch and prompts so that both exist when the editor is built from them,
    // since members are initialised in declaration order.
    PaletteEditor editor{stitch, prompts};
};

// Joins with '|' so a whole list compares as one string and prints readably on failure.
std::string show(const QStringList& l) { return l.join(QLatin1Char('|')).toStdString(); }

// ---------------------------------------------------------------------------------------------
// The round trip

TEST_F(PaletteEditorTest, ANewPaletteSavedThroughTheListReadsBackThroughTheCatalogue)
{
    // A fresh editor has default names, no known file, and Save turned off.
    EXPECT_EQ(editor.name(), QStringLiteral("New Palette"));
    EXPECT_EQ(editor.fileName(), QStringLiteral("New Palette.ctb"));
    EXPECT_EQ(editor.version(), QStringLiteral("1.0"));
    EXPECT_FALSE(editor.knownFile());
    EXPECT_FALSE(editor.canSave());

    ASSERT_TRUE(add(QStringLiteral("Black"), QStringLiteral("310"), 0x000000, 0));
    // A name with a double quote and a number with a comma and a blank are written so that
    // they read back unchanged.
    ASSERT_TRUE(add(QStringLiteral("Say \"red\""), QStringLiteral("B 5,2"), 0x0000FF, 1));
    // An empty name takes the number.
    ASSERT_TRUE(add(QStringLiteral("  "), QStringLiteral("3865"), 0xFFFFFF, 2));
    EXPECT_EQ(editor.Palette().last().colorName, QStringLiteral("3865"));
    EXPECT_TRUE(editor.changed());

    // The last two move above the first: rows 1 to 2 up.
    editor.selectRows(1, 2);
    ASSERT_TRUE(editor.canUp());
    // The list becomes red, "3865", black, and the selection follows the moved block.
    editor.actUp();
    EXPECT_EQ(editor.firstSelected(), 0);
    EXPECT_EQ(editor.lastSelected(), 1);

    // The file is not known yet, so Save goes through the list, which is shown the editor's
    // defaults and answers Mine.ctb. A new file also gets the second message.
    ASSERT_TRUE(editor.actSave());
    ASSERT_EQ(prompts.listShown.size(), 1);
    EXPECT_EQ(show(prompts.listShown[0]), "New Palette.ctb|New Palette|1.0");
    EXPECT_EQ(show(prompts.messages),
              "Palette saved successfully|Palette will be available next time you start the program");
    EXPECT_FALSE(editor.changed());
    EXPECT_TRUE(editor.knownFile());
    EXPECT_EQ(editor.fileName(), QStringLiteral("Mine.ctb"));

    // The colour whose name is its number is written without a quoted name.
    const QStringList lines = splitDataLines(decodeDataText(readFile(QStringLiteral("Mine.ctb"))));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral(";$NMine"));
    EXPECT_EQ(lines[1], QStringLiteral(";$V2.0"));
    EXPECT_EQ(lines[3], QStringLiteral("3865, 255, 255, 255, 2"));

    // The catalogue keys each palette by its name, " v" and its version, and numbers orderID in
    // file order.
    loadPalettes(stitch);
    ASSERT_TRUE(stitch.ColorPalettes.contains(QStringLiteral("Mine v2.0")));
    const ColorTable& read = stitch.ColorPalettes.value(QStringLiteral("Mine v2.0"));
    ASSERT_EQ(read.size(), 3);
    const struct
    {
        ColorKey key;
        const char* name;
        const char* number;
        int symbol;
        int order;
    } expected[] = {
        {0x0000FF, "Say \"red\"", "B 5,2", 1, 0},
        {0xFFFFFF, "3865", "3865", 2, 1},
        {0x000000, "Black", "310", 0, 2},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& [key, info] = read.at(i);
        EXPECT_EQ(key, expected[i].key);
        EXPECT_EQ(info.colorName, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(info.colorID, QString::fromUtf8(expected[i].number));
        EXPECT_EQ(info.charID, expected[i].symbol);
        EXPECT_EQ(info.orderID, expected[i].order);
    }

    // Opened again, the editor shows the same colours, the first one selected.
    PaletteEditor again(stitch, prompts);
    // The reopened editor must read back exactly what was written and start unchanged.
    ASSERT_TRUE(again.openFile(QStringLiteral("Mine.ctb"), QStringLiteral("Mine"), QStringLiteral("2.0")));
    EXPECT_TRUE(again.knownFile());
    EXPECT_FALSE(again.changed());
    ASSERT_EQ(again.Palette().size(), 3);
    EXPECT_EQ(again.firstSelected(), 0);
    // rgbText writes red first, so key 0x0000FF, the red added above, shows as "$FF0000".
    EXPECT_EQ(again.fields().rgb, QStringLiteral("$FF0000"));
    EXPECT_EQ(again.fields().name, QStringLiteral("Say \"red\""));
}

TEST_F(PaletteEditorTest, SavingAKnownFileNeedsNoListAndSaveAsAlwaysAsks)
{
    // CRLF line ends throughout; each colour line is a quoted name, then number, red, green, blue
    // and symbol.
    writeFile(QStringLiteral("Kit.ctb"), ";$NKit\r\n;$V1\r\n\"Red\", 1, 255, 0, 0, 4\r\n");
    ASSERT_TRUE(editor.openFile(QStringLiteral("Kit.ctb"), QStringLiteral("Kit"), QStringLiteral("1")));
    ASSERT_TRUE(add(QStringLiteral("Blue"), QStringLiteral("2"), 0xFF0000, 5));
    // The file is known, so Save writes in place without the list and shows only the first
    // message. The new colour goes after the line read, and key 0xFF0000 is written as 0, 0, 255.
    ASSERT_TRUE(editor.actSave());
    EXPECT_TRUE(prompts.listShown.isEmpty());
    EXPECT_EQ(show(prompts.messages), "Palette saved successfully");
    EXPECT_EQ(readFile(QStringLiteral("Kit.ctb")),
              QByteArray(";$NKit\r\n;$V1\r\n\"Red\", 1, 255, 0, 0, 4\r\n\"Blue\", 2, 0, 0, 255, 5\r\n"));

    prompts.messages.clear();
    // Save As shows the list even for a known file, proposing the current file, name and version,
    // and writes to the chosen Mine.ctb.
    EXPECT_TRUE(editor.actSaveAs());
    EXPECT_EQ(prompts.listShown.size(), 1);
    EXPECT_EQ(show(prompts.listShown[0]), "Kit.ctb|Kit|1");
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Mine.ctb")));

    // A cancelled list dialog saves nothing.
    prompts.listAnswer = false;
    // After a cancel the file name stays as set by the last successful save.
    EXPECT_FALSE(editor.actSaveAs());
    EXPECT_EQ(editor.fileName(), QStringLiteral("Mine.ctb"));
}

// ---------------------------------------------------------------------------------------------
// Refusals

TEST_F(PaletteEditorTest, OKRefusesAColourThatRepeatsAnotherOnesNameNumberOrRGB)
{
    // Each case below collides with one of these two colours; it gives the message expected and
    // the one field the editor focuses.
    ASSERT_TRUE(add(QStringLiteral("Black"), QStringLiteral("310"), 0x000000, 0));
    ASSERT_TRUE(add(QStringLiteral("White"), QStringLiteral("B5200"), 0xFFFFFF, 1));
    struct Case
    {
        const char* name;
        const char* number;
        ColorKey color;
        const char* message;
        P::Field focus;
    };
    // In the fifth case Black is checked first, and its number 310 matches before White's name is
    // reached. In the sixth, Black's name matches before White's number or RGB.
    const std::vector<Case> cases = {
        {"Black", "999", 0x123456, "A color with this name already exists", P::NameField},
        {"Other", "B5200", 0x123456, "A color with same number already exists", P::NumberField},
        {"Other", "999", 0xFFFFFF, "A color with same RGB values already exists", P::RgbField},
        // An empty name is the number, which then repeats a number.
        {"", "310", 0x123456, "A color with same number already exists", P::NumberField},
        // The colours are compared in list order, each for name, then number, then RGB.
        {"White", "310", 0x000000, "A color with same number already exists", P::NumberField},
        {"Black", "B5200", 0xFFFFFF, "A color with this name already exists", P::NameField},
    };
    // Each refusal must leave the editor adding and the palette at two colours; cancelling drops
    // the refused entry before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompts.messages.clear();
        prompts.focus.clear();
        EXPECT_FALSE(add(QString::fromUtf8(c.name), QString::fromUtf8(c.number), c.color, 2));
        EXPECT_EQ(show(prompts.messages), c.message);
        ASSERT_EQ(prompts.focus.size(), 1u);
        EXPECT_EQ(prompts.focus[0], c.focus);
        EXPECT_EQ(editor.state(), PaletteEditor::emNew);
        EXPECT_EQ(editor.Palette().size(), 2);
        editor.actCancel();
    }
    // Case matters for names.
    EXPECT_TRUE(add(QStringLiteral("black"), QStringLiteral("311"), 0x010101, 2));
}

TEST_F(PaletteEditorTest, EditingAcceptsTheColoursOwnValuesAndAsksAboutAnotherOnesSymbol)
{
    ASSERT_TRUE(add(QStringLiteral("Black"), QStringLiteral("310"), 0x000000, 0));
    ASSERT_TRUE(add(QStringLiteral("White"), QStringLiteral("B5200"), 0xFFFFFF, 1));
    // OK must pass when editing: the colour's own name, number and RGB do not count as repeats.
    editor.selectRows(0, 0);
    editor.actEdit();
    EXPECT_EQ(editor.state(), PaletteEditor::emEdit);
    EXPECT_TRUE(editor.actOK());
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(editor.Palette().size(), 2);

    // The symbol of "White": the question; No keeps the editing state.
    editor.actEdit();
    // Symbol 1 belongs to White. While editing, OK asks before reusing it, and No leaves the
    // colour as it was with the focus on the symbol field.
    editor.setSymbol(1);
    EXPECT_TRUE(editor.symbolWarning());
    prompts.yesNo = false;
    EXPECT_FALSE(editor.actOK());
    EXPECT_EQ(show(prompts.questions), "The Symbol is already in use, continue anyway?");
    ASSERT_FALSE(prompts.focus.empty());
    EXPECT_EQ(prompts.focus.back(), P::SymbolField);
    EXPECT_EQ(editor.Palette()[0].charID, 0);
    // Yes accepts it.
    prompts.yesNo = true;
    editor.setName(QStringLiteral("Jet"));
    EXPECT_TRUE(editor.actOK());
    // After Yes both colours hold symbol 1, the new name is applied with it, and the editor
    // returns to idle with the row still selected.
    EXPECT_EQ(editor.Palette()[0].charID, 1);
    EXPECT_EQ(editor.Palette()[0].colorName, QStringLiteral("Jet"));
    EXPECT_EQ(editor.firstSelected(), 0);
    EXPECT_EQ(editor.state(), PaletteEditor::emIdle);

    // A new colour with a symbol in use gets only the warning.
    prompts.questions.clear();
    editor.actNew();
    EXPECT_EQ(editor.fields().symbol, 2); // the one after the last colour's symbol
    EXPECT_FALSE(editor.symbolWarning());
    // While adding, a symbol already in use only sets the warning, and OK asks nothing.
    editor.setSymbol(1);
    EXPECT_TRUE(editor.symbolWarning());
    editor.setNumber(QStringLiteral("700"));
    editor.ERGBChange(QStringLiteral("$00FF00"));
    EXPECT_TRUE(editor.actOK());
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(PaletteEditorTest, APaletteThatCannotBeWrittenAsItReadsIsRefusedAndTheOldFileStays)
{
    // The file each case reopens, and what it must still hold after the refused save.
    const QByteArray old(";$NKit\r\n;$V1\r\n\"Red\", 1, 255, 0, 0, 4\r\n");
    writeFile(QStringLiteral("Kit.ctb"), old);
    struct Case
    {
        const char* what;
        std::function<void(PaletteEditor&)> change;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"line break in a name",
         [this](PaletteEditor&) { add(QStringLiteral("Two\nlines"), QStringLiteral("2"), 0x00FF00, 1); },
         "The colour name \"Two lines\" holds a line break or a NUL character and cannot be written to a "
         "palette file."},
        {"character outside Windows-1252",
         [this](PaletteEditor&) { add(QStringLiteral("Snow \u2603"), QStringLiteral("3"), 0x00FF00, 1); },
         "The colour name \"Snow \u2603\" holds characters that a palette file (Windows-1252) cannot store."},
        {"line break in a number",
         [this](PaletteEditor&) { add(QStringLiteral("Green"), QStringLiteral("4\r"), 0x00FF00, 1); },
         "The colour number \"4 \" holds a line break or a NUL character and cannot be written to a palette "
         "file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reopens the file before adding its colour, so the editor starts from the saved
        // palette.
        ASSERT_TRUE(editor.openFile(QStringLiteral("Kit.ctb"), QStringLiteral("Kit"), QStringLiteral("1")));
        c.change(editor);
        ASSERT_TRUE(editor.changed());
        prompts.messages.clear();
        // Save refuses with a warning naming the field and its text, with the line break shown as
        // a blank ("Two lines", "4 "). It keeps the palette marked changed and leaves the file on
        // disk byte for byte as before.
        EXPECT_FALSE(editor.actSave());
        EXPECT_EQ(show(prompts.messages), c.message);
        EXPECT_TRUE(prompts.warnings.back());
        EXPECT_TRUE(editor.changed());
        EXPECT_EQ(readFile(QStringLiteral("Kit.ctb")), old);
    }
    // A palette without a name is refused too.
    prompts.listName = QStringLiteral(" ");
    // A name made only of blanks counts as none. Save As refuses before writing, so the file name
    // stays and no new file appears.
    prompts.messages.clear();
    EXPECT_FALSE(editor.actSaveAs());
    EXPECT_EQ(show(prompts.messages), "The palette needs a name.");
    EXPECT_EQ(editor.fileName(), QStringLiteral("Kit.ctb"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Mine.ctb")));
}

TEST_F(PaletteEditorTest, AFailedWriteIsReportedAndTheFileNameStays)
{
    // A plain file where the user's palette folder should be: the folder cannot be made.
    QFile plain(folder + QStringLiteral("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The path runs through a plain file, so its folders cannot be made and the write fails.
    stitch.PalettesPath = folder + QStringLiteral("plain/missing/");
    ASSERT_TRUE(add(QStringLiteral("Red"), QStringLiteral("1"), 0x0000FF, 0));
    // Save still goes through the list (answer Mine.ctb), but the failed write keeps the old file
    // name, the unknown-file state and the changed flag.
    EXPECT_FALSE(editor.actSave());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("Cannot write the palette file")))
        << prompts.messages[0].toStdString();
    EXPECT_TRUE(editor.changed());
    EXPECT_FALSE(editor.knownFile());
    EXPECT_EQ(editor.fileName(), QStringLiteral("New Palette.ctb"));
}

TEST_F(PaletteEditorTest, AFileThatCannotBeReadIsReportedWithItsName)
{
    // The "x" in the red column of the third line makes the file unreadable. The message must name
    // both the file and the line, and the editor stays empty with no known file.
    writeFile(QStringLiteral("Bad.ctb"), ";$NBad\r\n;$V1\r\n\"Red\", 1, x, 0, 0, 4\r\n");
    EXPECT_FALSE(editor.openFile(QStringLiteral("Bad.ctb"), QStringLiteral("Bad"), QStringLiteral("1")));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("Bad.ctb")));
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("line 3")));
    EXPECT_FALSE(editor.knownFile());
    EXPECT_TRUE(editor.Palette().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The list

TEST_F(PaletteEditorTest, TheSortModesOrderTheListAndOnlyPaletteOrderMovesRows)
{
    // Numbers mix whole values (9, 10, 100, -3) with codes (B5200, BLANC), and names mix letter
    // cases.
    writeFile(QStringLiteral("Mix.ctb"),
              ";$NMix\r\n;$V1\r\n"
              "\"beige\", 10, 1, 0, 0, 0\r\n"
              "\"Apple\", 9, 2, 0, 0, 1\r\n"
              "\"Zinc\", B5200, 3, 0, 0, 2\r\n"
              "\"apple\", 100, 4, 0, 0, 3\r\n"
              "\"Blanc\", BLANC, 5, 0, 0, 4\r\n"
              "\"Ash\", -3, 6, 0, 0, 5\r\n");
    ASSERT_TRUE(editor.openFile(QStringLiteral("Mix.ctb"), QStringLiteral("Mix"), QStringLiteral("1")));
    struct Case
    {
        PaletteEditor::SortMode mode;
        const char* order;
        bool moves;
    };
    // Sorting by name compares code units, so capitals come first and "Apple" comes before
    // "apple". Sorting by number puts -3, 9, 10, 100 by value and then B5200 before BLANC. Palette
    // order is the file's order.
    const std::vector<Case> cases = {
        {PaletteEditor::sortByName, "Apple|Ash|Blanc|Zinc|apple|beige", false},
        // Whole numbers by value (9 before 10), the others by code units after them.
        {PaletteEditor::sortByNumber, "Ash|Apple|beige|apple|Zinc|Blanc", false},
        {PaletteEditor::sortByPalette, "beige|Apple|Zinc|apple|Blanc|Ash", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // Row 2 of the current order is selected before each switch; after the switch the same
        // colour must still be selected and shown.
        editor.selectRows(2, 2);
        const QString selected = editor.Palette()[2].colorName;
        editor.ComboSortChange(c.mode);
        EXPECT_EQ(show(names()), c.order);
        // The sort does not change the palette, and the selected colour stays selected.
        EXPECT_FALSE(editor.changed());
        EXPECT_EQ(editor.Palette()[editor.firstSelected()].colorName, selected);
        EXPECT_EQ(editor.fields().name, selected);
        editor.selectRows(2, 3);
        // Up and Down are enabled only in palette order.
        EXPECT_EQ(editor.canUp(), c.moves);
        EXPECT_EQ(editor.canDown(), c.moves);
    }

    // A save writes the list in its current order.
    editor.ComboSortChange(PaletteEditor::sortByName);
    // Save As writes the list as sorted by name, read back here straight from the file.
    ASSERT_TRUE(editor.actSaveAs());
    const PaletteFileData back = loadpalette(folder + QStringLiteral("Mine.ctb"));
    QStringList order;
    for (const TColorInfo& c : back.colors)
        order << c.colorName;
    EXPECT_EQ(show(order), "Apple|Ash|Blanc|Zinc|apple|beige");
}

TEST_F(PaletteEditorTest, ByNumberIsOneOrderWhicheverPairIsComparedFirst)
{
    // Mixed numbers once made a cycle (2 < 10 < 1A < 2); the order must be a strict weak one.
    QStringList numbers = {QStringLiteral("2"),  QStringLiteral("10"),
                           QStringLiteral("1A"), QStringLiteral("B5200"),
                           QStringLiteral("-4"), QStringLiteral("007"),
                           QStringLiteral("7"),  QStringLiteral("ECRU"),
                           QStringLiteral(""),   QStringLiteral("99999999999999999999")};
    // Checks the three rules over every pair and triple: no string is less than itself, a < b and
    // b < a never both hold, and a < b < c implies a < c. The set includes a leading zero, a
    // negative, an empty string and a digit string too long for any 64-bit integer.
    for (const QString& a : numbers) {
        EXPECT_FALSE(PaletteEditor::numberLess(a, a)) << a.toStdString();
        for (const QString& b : numbers) {
            if (PaletteEditor::numberLess(a, b)) {
                EXPECT_FALSE(PaletteEditor::numberLess(b, a)) << a.toStdString() << " " << b.toStdString();
            }
            for (const QString& c : numbers) {
                if (PaletteEditor::numberLess(a, b) && PaletteEditor::numberLess(b, c)) {
                    EXPECT_TRUE(PaletteEditor::numberLess(a, c))
                        << a.toStdString() << " " << b.toStdString() << " " << c.toStdString();
                }
            }
        }
    }
    // 9 comes before 10 by value, and B5200 before BLANC by code unit, since '5' comes before 'L'.
    EXPECT_TRUE(PaletteEditor::numberLess(QStringLiteral("9"), QStringLiteral("10")));
    EXPECT_TRUE(PaletteEditor::numberLess(QStringLiteral("B5200"), QStringLiteral("BLANC")));
}

TEST_F(PaletteEditorTest, UpAndDownMoveTheSelectedBlockByOneRow)
{
    // Names and numbers are "0" to "5" and the keys 0 to 5, so no two colours repeat anything.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(add(QString::number(i), QString::number(i), ColorKey(i), i));
    // Rows 2 to 4 up: entry 1 goes below them, and the block stays selected as rows 1 to 3.
    editor.selectRows(2, 4);
    // Moving rows 2 to 4 up swaps the block with entry 1; Down then undoes the swap.
    editor.actUp();
    EXPECT_EQ(show(names()), "0|2|3|4|1|5");
    EXPECT_EQ(editor.firstSelected(), 1);
    EXPECT_EQ(editor.lastSelected(), 3);
    editor.actDown();
    EXPECT_EQ(show(names()), "0|1|2|3|4|5");
    EXPECT_EQ(editor.firstSelected(), 2);
    EXPECT_EQ(editor.lastSelected(), 4);
    // The moved order is the palette order from now on.
    editor.selectRows(0, 0);
    // After row 0 moves down, a round trip through sorting by name and back to palette order must
    // keep the moved order.
    editor.actDown();
    editor.ComboSortChange(PaletteEditor::sortByName);
    editor.ComboSortChange(PaletteEditor::sortByPalette);
    EXPECT_EQ(show(names()), "1|0|2|3|4|5");
    // At the ends the moves are disabled.
    editor.selectRows(0, 1);
    // Up is off once the block touches row 0, and Down once it touches the last row.
    EXPECT_FALSE(editor.canUp());
    EXPECT_TRUE(editor.canDown());
    editor.selectRows(4, 5);
    EXPECT_TRUE(editor.canUp());
    EXPECT_FALSE(editor.canDown());
    // While a colour is added nothing moves.
    editor.actNew();
    EXPECT_FALSE(editor.canUp());
    EXPECT_FALSE(editor.canEdit());
    EXPECT_TRUE(editor.canOK());
}

TEST_F(PaletteEditorTest, DeleteRemovesTheSelectedRowsAndShowsTheNextOne)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(add(QString::number(i), QString::number(i), ColorKey(i), i));
    // Saving first clears the changed flag, so the delete below is what sets it again.
    ASSERT_TRUE(editor.actSave());
    editor.selectRows(1, 2);
    // Deleting rows 1 and 2 selects the row that followed them, now row 1, and shows its fields.
    editor.actDelete();
    EXPECT_EQ(show(names()), "0|3");
    EXPECT_EQ(editor.firstSelected(), 1);
    EXPECT_EQ(editor.fields().name, QStringLiteral("3"));
    EXPECT_TRUE(editor.changed());
    // Two more deletes empty the list: no selection (-1), default fields, Delete off and New still
    // on.
    editor.actDelete();
    editor.actDelete();
    EXPECT_TRUE(editor.Palette().isEmpty());
    EXPECT_EQ(editor.firstSelected(), -1);
    EXPECT_EQ(editor.fields(), PaletteEditor::Fields());
    EXPECT_FALSE(editor.canDelete());
    EXPECT_TRUE(editor.canNew());
}

// ---------------------------------------------------------------------------------------------
// The colour settings

TEST_F(PaletteEditorTest, TheRGBFieldReadsDollarAndSixHexDigits)
{
    editor.actNew();
    // A new colour starts with the grey swatch.
    EXPECT_EQ(editor.fields().swatch, PaletteEditor::kGrey);
    struct Case
    {
        const char* text;
        ColorKey swatch; // after the change
    };
    // Text is read as "$" and six hex digits, red first. Anything else leaves the swatch as it
    // was, so the swatch column repeats the last accepted value.
    const std::vector<Case> cases = {
        {"$FF0000", 0x0000FF}, // red
        {"$FF00", 0x0000FF},   // too short: ignored
        {"$00ff80", 0x80FF00}, // lower case reads too
        {"$GG0000", 0x80FF00}, // not hexadecimal: ignored
        {"00FF00", 0x80FF00},  // without the dollar sign: ignored
        {"$0000FF", 0xFF0000}, // blue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        editor.ERGBChange(QString::fromUtf8(c.text));
        EXPECT_EQ(editor.fields().swatch, c.swatch);
    }
    // Leaving the field with text that does not read puts the swatch's value back.
    editor.ERGBChange(QStringLiteral("$12"));
    // Leaving the field rewrites the text from the swatch, here the blue from the last accepted
    // entry.
    editor.ERGBExit();
    EXPECT_EQ(editor.fields().rgb, QStringLiteral("$0000FF"));
    // rgbText puts the key's lowest byte first, so 0x0A0B0C becomes "$0C0B0A".
    EXPECT_EQ(PaletteEditor::rgbText(0x0A0B0C), QStringLiteral("$0C0B0A"));

    // The colour dialog's choice, and the field gives the name the focus.
    editor.setSwatch(0x00FF00);
    // setSwatch fills in the text as well and moves the focus to the name field.
    EXPECT_EQ(editor.fields().rgb, QStringLiteral("$00FF00"));
    ASSERT_FALSE(prompts.focus.empty());
    EXPECT_EQ(prompts.focus.back(), P::NameField);

    // While idle, typing changes nothing.
    editor.actCancel();
    // After the cancel, with no colour in the list, the swatch is grey again and typed text is
    // ignored.
    editor.ERGBChange(QStringLiteral("$FFFFFF"));
    EXPECT_EQ(editor.fields().swatch, PaletteEditor::kGrey);
}

TEST_F(PaletteEditorTest, PickingAveragesTheSquareInsideThePicture)
{
    // A 4 x 4 picture: pixel (x, y) has red 10x, green 10y, blue 100.
    QImage picture(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, qRgb(10 * x, 10 * y, 100));
    struct Case
    {
        QPoint center;
        int size;
        std::optional<ColorKey> average;
    };
    // Worked values: size 3 at (2, 2) covers x and y from 1 to 3, with reds 10, 20, 30 averaging
    // 20. At (0, 0) the square is cut to x and y from 0 to 1, with reds 0 and 10 averaging 5. Size
    // 30 takes all sixteen pixels, with reds 0 to 30 averaging 15. A square with no pixel inside
    // gives no value.
    const std::vector<Case> cases = {
        {{2, 1}, 0, makeColorKey(20, 10, 100)},  // one pixel
        {{2, 1}, 1, makeColorKey(20, 10, 100)},  // 1 div 2 = 0: still one
        {{2, 2}, 3, makeColorKey(20, 20, 100)},  // 3 x 3 around (2, 2)
        {{0, 0}, 3, makeColorKey(5, 5, 100)},    // only the four pixels inside count
        {{3, 3}, 30, makeColorKey(15, 15, 100)}, // the whole picture
        {{9, 9}, 4, std::nullopt},               // wholly outside
        {{-5, 0}, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(PaletteEditor::averageSquare(picture, c.center, c.size), c.average);
    }
    // Sums are divided down: (0 + 10) div 2 = 5.
    EXPECT_EQ(PaletteEditor::averageSquare(picture, {0, 0}, 2), makeColorKey(5, 5, 100));

    // Only while a colour is added or changed.
    EXPECT_FALSE(editor.pickColor(picture, {2, 2}, 3));
    // pickColor refuses while idle. Once adding, it writes the average to the swatch and the text
    // ("$141464" is 20, 20, 100 in hex). A square outside the picture returns false and leaves the
    // swatch alone.
    editor.actNew();
    EXPECT_TRUE(editor.pickColor(picture, {2, 2}, 3));
    EXPECT_EQ(editor.fields().swatch, makeColorKey(20, 20, 100));
    EXPECT_EQ(editor.fields().rgb, QStringLiteral("$141464"));
    EXPECT_FALSE(editor.pickColor(picture, {9, 9}, 3));
    EXPECT_EQ(editor.fields().swatch, makeColorKey(20, 20, 100));
}

// ---------------------------------------------------------------------------------------------
// Closing

TEST_F(PaletteEditorTest, CloseAsksAboutUnsavedChanges)
{
    // An unchanged palette closes without asking.
    EXPECT_TRUE(editor.close());
    EXPECT_TRUE(prompts.questions.isEmpty());
    ASSERT_TRUE(add(QStringLiteral("Red"), QStringLiteral("1"), 0x0000FF, 0));

    prompts.yesNoCancel = P::Cancel;
    // Cancel keeps the editor open. No closes without writing anything but leaves the palette
    // changed, so the next close asks again.
    EXPECT_FALSE(editor.close());
    EXPECT_EQ(show(prompts.questions), "Palette was changed. Save it now?");
    prompts.yesNoCancel = P::No;
    EXPECT_TRUE(editor.close());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    // Yes on a new palette writes "New Palette.ctb" without the palette list.
    prompts.yesNoCancel = P::Yes;
    // Yes on a palette never saved writes the default "New Palette.ctb" directly, since no such
    // file exists yet, and clears the changed flag.
    EXPECT_TRUE(editor.close());
    EXPECT_TRUE(prompts.listShown.isEmpty());
    const PaletteFileData written = loadpalette(folder + QStringLiteral("New Palette.ctb"));
    EXPECT_EQ(written.name, QStringLiteral("New Palette"));
    EXPECT_EQ(written.version, QStringLiteral("1.0"));
    ASSERT_EQ(written.colors.size(), 1);
    EXPECT_FALSE(editor.changed());
}

TEST_F(PaletteEditorTest, CloseOnANewPaletteDoesNotReplaceAnotherFileUnasked)
{
    // A file already exists under the default name; Yes on close must not overwrite it.
    const QByteArray earlier(";$NNew Palette\r\n;$V1.0\r\n\"Kept\", 1, 1, 2, 3, 0\r\n");
    writeFile(QStringLiteral("New Palette.ctb"), earlier);
    ASSERT_TRUE(add(QStringLiteral("Red"), QStringLiteral("1"), 0x0000FF, 0));
    prompts.yesNoCancel = P::Yes;
    // The palette list dialog asks instead; cancelling it keeps the editor open.
    prompts.listAnswer = false;
    // Yes then sends the save through the list; cancelling there returns false and leaves the
    // earlier file intact.
    EXPECT_FALSE(editor.close());
    EXPECT_EQ(prompts.listShown.size(), 1);
    EXPECT_EQ(readFile(QStringLiteral("New Palette.ctb")), earlier);
    // A name given there is written.
    prompts.listAnswer = true;
    // With the list's answer the palette goes to Mine.ctb, and the earlier file is still
    // untouched.
    EXPECT_TRUE(editor.close());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Mine.ctb")));
    EXPECT_EQ(readFile(QStringLiteral("New Palette.ctb")), earlier);
}

} // namespace
