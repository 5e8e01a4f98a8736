/*
 * Moves the numeric and text options between the live TStitch settings and an OptionsValues copy
 * that can be edited apart from them. optionNumbers is one table tying each OptionNumber to its
 * settings key, its allowed range and an accessor that reaches the TStitch field, either directly
 * or through its print settings. from and applyTo walk that same table, so a number added there is
 * read, clamped and written back with no further code. setDefaults resets only some numbers and
 * flags, and applyTo reports whether it gave an untitled design the default title.
 */
#include "OptionsValues.h"

#include "Product.h"
#include "TStitch.h"

#include <algorithm>

namespace {

// The member pointer is a template argument, so each instantiation is a plain function with no
// captured state, which is what the table's accessor column holds.
template <qint32 TStitch::*member>
qint32& field(TStitch& st)
{
    return st.*member;
}

// Same as field, but reaches one level down into the print settings for the four page borders.
template <qint32 TPrintSettings::*member>
qint32& printField(TStitch& st)
{
    return st.print.*member;
}

} // namespace

// The entries must stay in the order of the OptionNumber values, because optionNumber looks an
// entry up by using the enum value as a list position.
const QList<OptionNumberDef>& optionNumbers()
{
    using N = OptionNumber;
    // A function-local static, built once on the first call and shared by every later caller.
    static const QList<OptionNumberDef> defs = {
        {N::ThickLines, "EThickLines", 0, 100, field<&TStitch::thickLines>},
        {N::MediumLines, "eMediumLines", 0, 100, field<&TStitch::mediumLines>},
        {N::ThinLines, "EThinLines", 0, 100, field<&TStitch::thinLines>},
        {N::BackstitchLines, "EBackStitchLine", 0, 100, field<&TStitch::backstitchLines>},
        {N::SymbolSize, "ESymboleSize", 30, 300, field<&TStitch::symbolSize>},
        {N::BorderTop, "EBorderTop", 0, 100, printField<&TPrintSettings::BorderTop>},
        {N::BorderLeft, "EBorderLeft", 0, 100, printField<&TPrintSettings::BorderLeft>},
        {N::BorderRight, "EBorderRight", 0, 100, printField<&TPrintSettings::BorderRight>},
        {N::BorderBottom, "EBorderBottom", 0, 100, printField<&TPrintSettings::BorderBottom>},
        {N::LabelGridHor, "EditLabelGridHor", 0, 1000, field<&TStitch::LabelGridHor>},
        {N::LabelGridVert, "EditLabelGridVert", 0, 1000, field<&TStitch::LabelGridVert>},
        {N::LabelBorderTop, "EditLabelBorderTop", 0, 1000, field<&TStitch::LabelBorderTop>},
        {N::LabelBorderBottom, "EditLabelBorderBottom", 0, 1000, field<&TStitch::LabelBorderBottom>},
        {N::LabelBorderLeft, "EditLabelBorderLeft", 0, 1000, field<&TStitch::LabelBorderLeft>},
        {N::LabelBorderRight, "EditLabelBorderRight", 0, 1000, field<&TStitch::LabelBorderRight>},
        {N::LabelWidth, "EditLabelWidth", 0, 3000, field<&TStitch::LabelWidth>},
        {N::LabelHeight, "EditLabelHeight", 0, 2500, field<&TStitch::LabelHeight>},
        {N::PrintPosTop, "EPrintTop", -100, 100, field<&TStitch::PrintPosTop>},
        {N::PrintPosLeft, "EPrintLeft", -100, 100, field<&TStitch::PrintPosLeft>},
        {N::BagSize, "EBagsSize", 1, 10000, field<&TStitch::BagSize>},
        {N::LegendDistance, "EditDistance", 1, 10000, field<&TStitch::LegendDistance>},
    };
    return defs;
}

// Indexes by position, so a table that is out of order with the enum returns the wrong definition;
// at() asserts on an out-of-range id.
const OptionNumberDef& optionNumber(OptionNumber id) { return optionNumbers().at(qsizetype(id)); }

OptionsValues OptionsValues::from(TStitch& st)
{
    OptionsValues v;
    v.paletteNames = st.ColorPalettes.keys();
    v.characterNames = st.characters.keys();
    v.palette = st.defaultPalette;
    v.characters = st.defaultCharacters;
    v.libraryPath = st.libraryPath;
    v.defaultTitle = st.DefaultTitle;
    // The sub-title is shown translated; applyTo compares against this translation to tell whether
    // the user edited it.
    v.subTitle = st.translate(st.SubTitle);
    v.bookInfo = st.BookInfo;
    v.checkForUpdates = st.checkForUpdates;
    v.allowQuarterOverCross = st.AllowQuarterOverCross;
    for (const OptionNumberDef& d : optionNumbers())
        v.number(d.id) = std::clamp<qint32>(d.field(st), d.minimum, d.maximum);
    return v;
}

void OptionsValues::setDefaults(TStitch& st)
{
    using N = OptionNumber;
    const struct
    {
        N id;
        qint32 value;
    } defaults[] = {
        {N::BorderTop, 15},     {N::BorderLeft, 10},  {N::BorderBottom, 15}, {N::BorderRight, 10},
        {N::ThickLines, 50},    {N::MediumLines, 20}, {N::ThinLines, 1},     {N::BackstitchLines, 60},
        {N::SymbolSize, 100},   {N::PrintPosTop, 0},  {N::PrintPosLeft, 0},  {N::BagSize, 200},
        {N::LegendDistance, 5},
    };
    // Only the numbers listed here are reset; the label grid, label border and label size numbers
    // keep their current values.
    for (const auto& d : defaults)
        number(d.id) = d.value;
    checkForUpdates = true;
    allowQuarterOverCross = false;
    subTitle = st.translate(Product::kDefaultSubtitle);
}

bool OptionsValues::applyTo(TStitch& st) const
{
    st.defaultPalette = palette;
    st.defaultCharacters = characters;
    st.DefaultTitle = defaultTitle;
    bool titled = false;
    // The default title only fills an empty title; a title the design already has is never
    // replaced.
    if (st.Title.isEmpty() && !defaultTitle.isEmpty()) {
        st.Title = defaultTitle;
        titled = true;
    }
    // Three cases. If the text still equals the translated stored text, the stored text is kept,
    // so an untranslated default key keeps following the language. If the text equals the
    // translated product default, the untranslated key is stored. Anything else is stored
    // literally.
    if (subTitle == st.translate(st.SubTitle)) {
        // shown as it was: the stored text stays
    } else if (subTitle == st.translate(Product::kDefaultSubtitle)) {
        st.SubTitle = Product::kDefaultSubtitle;
    } else {
        st.SubTitle = subTitle;
    }
    for (const OptionNumberDef& d : optionNumbers())
        d.field(st) = std::clamp<qint32>(number(d.id), d.minimum, d.maximum);
    st.AllowQuarterOverCross = allowQuarterOverCross;
    st.BookInfo = bookInfo;
    st.libraryPath = libraryPath;
    st.checkForUpdates = checkForUpdates;
    // Change is called only when a title was filled in, and the same flag is returned so the
    // caller knows the design itself was altered.
    if (titled)
        st.Change();
    return titled;
}
