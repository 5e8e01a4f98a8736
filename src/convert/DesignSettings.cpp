/*
 * Builds the settings dialog's values from a design and applies the edited values back in a fixed
 * order. Each step runs only when its value differs from the design and then calls the shared
 * `changed` hook, which marks the stitch changed. The number of recorded actions is the history's
 * growth across all steps, and one full colour recount follows when anything changed.
 */
#include "DesignSettings.h"

#include "TChangePaletteAction.h"
#include "TReduceColorsAction.h"

#include "core/PatternDocument.h"
#include "editing/DesignLimits.h"
#include "editing/DimensionActions.h"
#include "editing/TActions.h"

DesignSettingsValues DesignSettingsValues::from(const PatternDocument& doc)
{
    const TStitch& st = doc.stitch();
    DesignSettingsValues v;
    v.paletteNames = st.ColorPalettes.keys();
    v.characterNames = st.characters.keys();
    v.palette = st.colorsname();
    v.characters = st.chars.CharsName;
    v.title = st.Title;
    v.comment = st.comment;
    // Lengths are shown as rounded thousandths, so a len of 0.3504 shows as 350.
    v.len = Rnd(st.len * 1000);
    v.backLen = Rnd(st.backlen * 1000);
    v.baseLen = Rnd(st.baseLen * 1000);
    v.background = pixelToKey(st.BackGroundColor);
    const qint32 used = st.usedColors();
    v.colorsCount = used;
    // With fewer than two used colours the reduction field is disabled and its range is 0 .. used.
    v.colorsEnabled = used >= 2;
    v.colorsMinimum = v.colorsEnabled ? 1 : 0;
    v.colorsMaximum = used;
    v.width = doc.width();
    v.height = doc.height();
    return v;
}

QString designSettingsProblem(PatternDocument& doc, const DesignSettingsValues& chosen, qint64 available)
{
    // An unchanged size skips the dimension check altogether.
    if (chosen.width == doc.width() && chosen.height == doc.height())
        return {};
    return changeDimensionsProblem(doc, chosen.width, chosen.height, available);
}

DesignSettingsResult applyDesignSettings(PatternDocument& doc, TActions& history,
                                         const DesignSettingsValues& shown,
                                         const DesignSettingsValues& chosen, qint64 available)
{
    TStitch& st = doc.stitch();
    DesignSettingsResult result;
    // The history's size after all steps minus this count is the number of actions recorded.
    const int before = history.count();
    auto changed = [&] {
        result.changed = true;
        st.Change();
    };

    if (chosen.title != st.Title) {
        st.Title = chosen.title;
        result.titleChanged = true;
        changed();
    }
    // Comments are compared as one joined text.
    if (chosen.comment.join(QLatin1Char('\n')) != st.comment.join(QLatin1Char('\n'))) {
        st.comment = chosen.comment;
        changed();
    }
    const struct
    {
        qint32 shownValue, chosenValue;
        double* field;
    } lengths[] = {
        {shown.len, chosen.len, &st.len},
        {shown.backLen, chosen.backLen, &st.backlen},
        {shown.baseLen, chosen.baseLen, &st.baseLen},
    };
    for (const auto& l : lengths) {
        const double value = l.chosenValue / 1000.0;
        // A length is taken only when its field was edited and the value differs: a stored 0.3504
        // shown as 350 and left at 350 stays 0.3504, while an edit to 351 stores 0.351.
        if (l.chosenValue != l.shownValue && value != *l.field) {
            *l.field = value;
            changed();
        }
    }

    if (keyToBackground(chosen.background) != st.BackGroundColor) {
        const TBackgroundChange change = doc.changeBackgroundColor(chosen.background);
        // When changeBackgroundColor reports no change, nothing is recorded and the design is not
        // marked.
        if (change.changed) {
            history.actionChangebackgroundColor(change.crossPoints, change.quarterPoints, change.oldColor,
                                                change.newColor);
            changed();
        }
    }
    if (chosen.characters != st.chars.CharsName && doc.changeCharacters(chosen.characters)) {
        result.symbolsChanged = true;
        changed();
    }
    if (chosen.palette != st.colorsname() && changePalette(doc, history, chosen.palette))
        changed();
    // The reduction runs after the palette change, so usedColors() counts the colours of the new
    // palette.
    if (chosen.colorsEnabled && chosen.colorsCount < st.usedColors()
        && reduceColors(doc, history, chosen.colorsCount))
        changed();
    if (chosen.width != doc.width() || chosen.height != doc.height()) {
        actionChangeDimensions(doc, history, chosen.width, chosen.height, available);
        changed();
    }

    result.actions = history.count() - before;
    // A single recount after all steps rather than one per step.
    if (result.changed)
        doc.CalcColorUsage();
    return result;
}
