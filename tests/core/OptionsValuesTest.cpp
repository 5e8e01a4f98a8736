// The options: what the dialog shows, "Default", and OK reaching the settings file so that a
// new start reads the changed values.
#include "core/OptionsValues.h"
#include "core/Product.h"
#include "core/SettingsStore.h"
#include "core/TStitch.h"
#include "session/Session.h"
#include "support/ShippedSession.h"

#include <gtest/gtest.h>

namespace {

using N = OptionNumber;

// A value of each field's range that no first run writes: the maximum minus the field's
// position, so the fields differ from each other.
qint32 changedValue(const OptionNumberDef& d) { return d.maximum - int(d.id); }

TEST(OptionsValues, TheTableCoversEveryNumberOnce)
{
    // There is one definition per OptionNumber, in enum order, and each has a range with minimum
    // below maximum.
    ASSERT_EQ(optionNumbers().size(), int(N::Count));
    for (int i = 0; i < int(N::Count); ++i) {
        EXPECT_EQ(int(optionNumbers().at(i).id), i);
        EXPECT_LT(optionNumbers().at(i).minimum, optionNumbers().at(i).maximum);
    }
    // Each entry edits a field of its own.
    TStitch st;
    // Every field first gets a sentinel value that no id can equal, because ids count up from 0.
    for (const OptionNumberDef& d : optionNumbers())
        d.field(st) = -1000;
    // Setting one field to its own id must leave every other field reading something else. Two
    // definitions that edited the same field would fail here. The sentinel is put back before the
    // next definition is tried.
    for (const OptionNumberDef& d : optionNumbers()) {
        d.field(st) = int(d.id);
        for (const OptionNumberDef& other : optionNumbers()) {
            if (other.id != d.id) {
                EXPECT_NE(other.field(st), int(d.id)) << d.control << " and " << other.control;
            }
        }
        d.field(st) = -1000;
    }
}

TEST(OptionsValues, ChangedOptionsSurviveARestart)
{
    std::unique_ptr<Session> session = testsupport::startShippedSession();
    TStitch& st = session->stitch();
    OptionsValues v = OptionsValues::from(st);
    // At least two palettes and one character set are needed, so there is a last entry to pick as
    // a changed choice.
    ASSERT_GE(v.paletteNames.size(), 2);
    ASSERT_GE(v.characterNames.size(), 1);
    EXPECT_EQ(v.palette, st.defaultPalette);
    v.palette = v.paletteNames.last();
    v.characters = v.characterNames.last();
    v.libraryPath = QStringLiteral("/motifs/mine/");
    v.defaultTitle = QStringLiteral("Untitled rose");
    v.subTitle = QStringLiteral("Made at home");
    v.bookInfo = QStringLiteral("<p>Stitched by <b>Anna</b></p>");
    // The two flags are flipped, so each one differs from what the first run wrote.
    v.checkForUpdates = !v.checkForUpdates;
    v.allowQuarterOverCross = !v.allowQuarterOverCross;
    for (const OptionNumberDef& d : optionNumbers())
        v.number(d.id) = changedValue(d);
    v.applyTo(st);
    // The settings file is written and its name kept. Resetting the session afterwards ends that
    // start.
    ASSERT_TRUE(session->writeSettings());
    const QString file = session->settings().fileName();
    session.reset();

    // A new start reads the file again.
    SettingsStore store(file);
    TStitch again;
    // A new TStitch reads the same file, as a later start would.
    again.ReadGeneralSettings(store);
    OptionsValues read = OptionsValues::from(again);
    // The name lists are copied from the first value, so the final whole-value comparison checks
    // only what passed through the settings file.
    read.paletteNames = v.paletteNames;
    read.characterNames = v.characterNames;
    EXPECT_EQ(read.palette, v.palette);
    EXPECT_EQ(read.characters, v.characters);
    EXPECT_EQ(read.libraryPath, v.libraryPath);
    EXPECT_EQ(read.defaultTitle, v.defaultTitle);
    EXPECT_EQ(read.subTitle, v.subTitle);
    EXPECT_EQ(read.bookInfo, v.bookInfo);
    EXPECT_EQ(read.checkForUpdates, v.checkForUpdates);
    EXPECT_EQ(read.allowQuarterOverCross, v.allowQuarterOverCross);
    for (const OptionNumberDef& d : optionNumbers())
        EXPECT_EQ(read.number(d.id), changedValue(d)) << d.control;
    EXPECT_EQ(read, v);
}

TEST(OptionsValues, DefaultSetsTheFixedValuesOnly)
{
    TStitch st;
    OptionsValues v = OptionsValues::from(st);
    for (const OptionNumberDef& d : optionNumbers())
        v.number(d.id) = changedValue(d);
    v.checkForUpdates = false;
    v.allowQuarterOverCross = true;
    v.subTitle = QStringLiteral("mine");
    v.defaultTitle = QStringLiteral("kept");
    // A snapshot is taken before "Default", so the expectation can be built as the old values plus
    // the fixed changes.
    const OptionsValues before = v;
    v.setDefaults(st);
    // These are the numbers that "Default" resets and the values it gives them. Any number not
    // listed keeps its changed value.
    const struct
    {
        N id;
        qint32 value;
    } fixed[] = {{N::BorderTop, 15},    {N::BorderLeft, 10},  {N::BorderBottom, 15}, {N::BorderRight, 10},
                 {N::ThickLines, 50},   {N::MediumLines, 20}, {N::ThinLines, 1},     {N::BackstitchLines, 60},
                 {N::SymbolSize, 100},  {N::PrintPosTop, 0},  {N::PrintPosLeft, 0},  {N::BagSize, 200},
                 {N::LegendDistance, 5}};
    OptionsValues expected = before;
    for (const auto& f : fixed)
        expected.number(f.id) = f.value;
    // Both flags and the subtitle are reset as well. The default title is not.
    expected.checkForUpdates = true;
    expected.allowQuarterOverCross = false;
    expected.subTitle = Product::kDefaultSubtitle;
    EXPECT_EQ(v, expected); // the labels, titles, lists and path untouched
}

TEST(OptionsValues, AnUntitledDesignTakesTheDefaultTitle)
{
    struct Case
    {
        const char* title;
        const char* defaultTitle;
        const char* result;
        bool titled;
    };
    // An empty title with a default takes the default, returns true and marks the file unsaved. A
    // title that is already set is kept. An empty default leaves the title empty and returns
    // false.
    const Case cases[] = {
        {"", "Rose", "Rose", true},
        {"Tulip", "Rose", "Tulip", false},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        TStitch st;
        st.Title = QString::fromLatin1(c.title);
        // The file is marked saved first, so the check can see whether applyTo cleared that mark.
        st.setFileSaved(true);
        OptionsValues v = OptionsValues::from(st);
        v.defaultTitle = QString::fromLatin1(c.defaultTitle);
        EXPECT_EQ(v.applyTo(st), c.titled) << c.title;
        EXPECT_EQ(st.Title, QString::fromLatin1(c.result));
        EXPECT_EQ(st.DefaultTitle, QString::fromLatin1(c.defaultTitle));
        EXPECT_EQ(st.fileSaved(), !c.titled) << c.title;
    }
}

TEST(OptionsValues, TheSubtitleKeepsItsKeyUnlessEdited)
{
    // Shown translated; stored untranslated when it was left as shown or set by "Default",
    // so that the printed subtitle follows the language.
    TStitch st;
    const QString german = QStringLiteral("Erstellt mit KORVALD Quillmark");
    // The language table holds a translation of the default subtitle key, so from() shows the
    // translated text. Applying it unchanged stores the key again.
    st.Language.insert(Product::kDefaultSubtitle, german);
    st.SubTitle = Product::kDefaultSubtitle;
    OptionsValues v = OptionsValues::from(st);
    EXPECT_EQ(v.subTitle, german);
    v.applyTo(st);
    EXPECT_EQ(st.SubTitle, Product::kDefaultSubtitle);

    // An edited subtitle is stored exactly as typed.
    v.subTitle = QStringLiteral("Eigenes Werk");
    v.applyTo(st);
    EXPECT_EQ(st.SubTitle, QStringLiteral("Eigenes Werk"));

    v = OptionsValues::from(st);
    // "Default" brings back the translated text for display, and applying it stores the key once
    // more.
    v.setDefaults(st);
    EXPECT_EQ(v.subTitle, german);
    v.applyTo(st);
    EXPECT_EQ(st.SubTitle, Product::kDefaultSubtitle);
}

TEST(OptionsValues, NumbersStayWithinTheirRanges)
{
    TStitch st;
    for (const OptionNumberDef& d : optionNumbers())
        d.field(st) = d.maximum + 5;
    OptionsValues v = OptionsValues::from(st);
    for (const OptionNumberDef& d : optionNumbers())
        EXPECT_EQ(v.number(d.id), d.maximum) << d.control;
    for (const OptionNumberDef& d : optionNumbers())
        v.number(d.id) = d.minimum - 5;
    v.applyTo(st);
    for (const OptionNumberDef& d : optionNumbers())
        EXPECT_EQ(d.field(st), d.minimum) << d.control;
}

} // namespace
