/*
 * Builds a small catalogue of four colours and seven symbols for design tests and makes blank
 * designs from it. It also checks one edit: a single undo must restore the summary taken before
 * the edit, redo must restore the edited one, and the document must keep its invariant in between.
 */
#include "SmallDesign.h"

#include "TestSupport.h"
#include "core/SymbolFont.h"
#include "editing/TActions.h"
#include "session/DesignSummary.h"

#include <gtest/gtest.h>

namespace testsupport {

void addSmallCatalogue(TStitch& stitch)
{
    // Static, so the symbol font file is registered once per test run and its family name is
    // reused by every later catalogue.
    static const QString family = registerSymbolFontFile(shippedDataDir()
                                                         + QStringLiteral("/fonts/KorvaldArtSymbols110.ttf"));
    ColorTable p;
    const ColorKey keys[] = {kRed, kGreen, kWhite, kBlue};
    const char* ids[] = {"321", "B5200", "3865", "310"};
    const char* names[] = {"Red", "Green", "White", "Blue"};
    for (int i = 0; i < 4; ++i) {
        TColorInfo e;
        e.colorID = ids[i];
        e.colorName = names[i];
        // charID and orderID follow the array position, 0 to 3.
        e.charID = i;
        e.orderID = i;
        e.matchColor = keys[i];
        p.insert(keys[i], e);
    }
    stitch.ColorPalettes.insert(QStringLiteral("Small"), p);
    TCharacterInfo set;
    set.Name = QStringLiteral("Shapes");
    set.fontName = family;
    set.characters = QString(QChar(0xA0)) + QChar(0xA1) + QChar(0xA2) + QChar(0xA3) + QChar(0xA4)
        + QChar(0xA5) + QChar(0xA6);
    stitch.characters.insert(set.Name, set);
}

SmallDesign::SmallDesign(int width, int height)
{
    addSmallCatalogue(stitch);
    doc.CreateNewTemplate(width, height, QStringLiteral("Shapes"), QStringLiteral("Small"));
}

QJsonObject snapshot(const PatternDocument& doc) { return designSummary(doc, true); }

void expectUndoRedo(TActions& history, PatternDocument& doc, const QJsonObject& before)
{
    // The state after the edit is taken before undoing, because redo must bring exactly that back;
    // the last undo leaves the document as it was before the edit.
    const QJsonObject after = snapshot(doc);
    history.Undo();
    EXPECT_EQ(snapshot(doc), before);
    EXPECT_EQ(doc.checkInvariant().toStdString(), "");
    history.Redo();
    EXPECT_EQ(snapshot(doc), after);
    EXPECT_EQ(doc.checkInvariant().toStdString(), "");
    history.Undo();
    EXPECT_EQ(snapshot(doc), before);
}

} // namespace testsupport
