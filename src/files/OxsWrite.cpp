// Writing a design as an OXS file.
#include "OxsFile.h"

#include "BuildConfig.h"
#include "OxsBrand.h"
#include "core/PatternDocument.h"
#include "core/Product.h"
#include "core/SafeSave.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

// XML 1.0 allows no control characters but tab, line feed and carriage return, no lone
// surrogates and not U+FFFE/U+FFFF: a title or name holding one would make the file unreadable.
QString xmlText(const QString& text)
{
    // Each UTF-16 unit is checked on its own, except that a high surrogate followed by a low one
    // is copied as a pair. A lone surrogate, U+FFFE, U+FFFF or a control character below U+0020
    // other than tab, line feed and carriage return is dropped. For example, "A", U+0001, "B"
    // becomes "AB".
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF
            || (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r'))
            continue;
        out += c;
    }
    return out;
}

// "DMC    310", "Anchor 403": the brand in a field of six, a blank, the number.
QString itemNumber(const QString& brand, const QString& number)
{
    // leftJustified pads to six characters but does not cut a longer brand. "DMC" and " 310 " give
    // "DMC" followed by three blanks, one more blank and then "310".
    return brand.leftJustified(6) + QLatin1Char(' ') + number.trimmed();
}

QString hexColour(ColorKey key)
{
    // Each channel is two hex digits padded with zero, then upper-cased. Red 255, green 0 and blue
    // 128 give "FF0080".
    return QStringLiteral("%1%2%3")
        .arg(kRedOf(key), 2, 16, QLatin1Char('0'))
        .arg(kGreenOf(key), 2, 16, QLatin1Char('0'))
        .arg(kBlueOf(key), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// A grid-point coordinate (half cells) in cells: "27" or "27.5".
QString cells(int halfCells) { return QString::number(halfCells / 2.0, 'f', halfCells % 2 ? 1 : 0); }

// The colours the design uses (cells, quarters, stitches, knots, Rhodes stitches), in palette
// order; a colour missing from the table comes last, in the order met.
QList<ColorKey> usedColours(const PatternDocument& doc)
{
    const TStitch& st = doc.stitch();
    QList<ColorKey> found;
    QSet<ColorKey> seen;
    // A colour is kept only the first time it is met, so `found` holds each key once, in the order
    // first seen.
    const auto add = [&](ColorKey k) {
        if (!seen.contains(k)) {
            seen.insert(k);
            found.append(k);
        }
    };
    // `last` lets a run of one colour make a single call to add; `seen` still removes repeats. It
    // is reset per raster but not per row, so a run can continue onto the next row.
    for (const QImage* raster : {&doc.CrossCells, &doc.QuarterCells}) {
        TColor32 last = st.BackGroundColor;
        for (int y = 0; y < raster->height(); ++y) {
            const TColor32* row = reinterpret_cast<const TColor32*>(raster->constScanLine(y));
            for (int x = 0; x < raster->width(); ++x)
                if (row[x] != st.BackGroundColor && row[x] != last) {
                    last = row[x];
                    add(pixelToKey(row[x]));
                }
        }
    }
    // Back stitches and French knots add their colour unconditionally; a Rhodes stitch adds its
    // colour only when it has straight stitches, because only those are written.
    for (const TBackStitch& b : doc.DesignBackStitches)
        add(b.Color);
    for (const TFrenchKnot& k : doc.DesignFrenchKnots)
        add(k.Color);
    for (const auto& r : doc.DesignRhodes)
        if (!r->stitches.isEmpty())
            add(r->color);
    // A colour found in the table sorts before a missing one, and two missing colours compare
    // equal. The stable sort therefore leaves missing colours last, in the order they were met.
    std::stable_sort(found.begin(), found.end(), [&](ColorKey a, ColorKey b) {
        const TColorInfo* ea = st.Colors.find(a);
        const TColorInfo* eb = st.Colors.find(b);
        if (!ea || !eb)
            return ea && !eb;
        return ea->orderID < eb->orderID;
    });
    return found;
}

} // namespace

// Builds the whole document in memory: the properties, a palette with the cloth at index 0, full
// stitches, back stitches, then quarters and knots as objects.
QByteArray oxsBytes(const PatternDocument& doc)
{
    const TStitch& st = doc.stitch();
    const QList<ColorKey> colours = usedColours(doc);
    // Palette indexes start at 1 because index 0 is the cloth. Every key the stitch loops look up
    // came from usedColours, so each one has an entry here.
    QHash<ColorKey, int> indexOf;
    for (int i = 0; i < colours.size(); ++i)
        indexOf.insert(colours[i], i + 1);

    // Author and copyright lines of the comment go back into their attributes; the rest of the
    // comment is the instructions.
    QString author, copyright;
    QStringList instructions;
    for (const QString& line : st.comment) {
        if (author.isEmpty() && line.startsWith(QLatin1String("Author: ")))
            author = line.mid(8);
        else if (copyright.isEmpty() && line.startsWith(QLatin1String("Copyright: ")))
            copyright = line.mid(11);
        else
            instructions << line;
    }

    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("chart"));

    xml.writeEmptyElement(QStringLiteral("properties"));
    // Attributes that can carry text go through xmlText. The stitch elements below write plain
    // numbers with writeAttribute directly.
    const auto attr = [&](const char* name, const QString& value) {
        xml.writeAttribute(QString::fromLatin1(name), xmlText(value));
    };
    attr("oxsversion", QStringLiteral("1.0"));
    attr("software", Product::kProductName);
    attr("software_version", QStringLiteral(QUILLMARK_VERSION));
    attr("chartwidth", QString::number(doc.width()));
    attr("chartheight", QString::number(doc.height()));
    attr("charttitle", st.Title);
    attr("author", author);
    attr("copyright", copyright);
    attr("instructions", instructions.join(QLatin1Char('\n')));
    attr("stitchesperinch", QStringLiteral("14"));
    attr("stitchesperinch_y", QStringLiteral("14"));
    // This counts the design's colours only; the cloth item is not included.
    attr("palettecount", QString::number(colours.size()));

    xml.writeStartElement(QStringLiteral("palette"));
    const QString brand = oxsBrandOf(st.fcolorsName);
    const auto item = [&](int index, const QString& number, const QString& name, ColorKey colour,
                          const QString& symbol) {
        xml.writeEmptyElement(QStringLiteral("palette_item"));
        attr("index", QString::number(index));
        attr("number", number);
        attr("name", name);
        attr("color", hexColour(colour));
        attr("printcolor", hexColour(colour));
        attr("blendcolor", QStringLiteral("nil"));
        attr("comments", QString());
        attr("strands", QStringLiteral("2"));
        attr("symbol", symbol);
        attr("dashpattern", QString());
        attr("bsstrands", QStringLiteral("1"));
        attr("bscolor", hexColour(colour));
    };
    // The cloth entry takes the background colour and has no symbol.
    item(0, QStringLiteral("cloth"), QStringLiteral("cloth"), pixelToKey(st.BackGroundColor), QString());
    for (int i = 0; i < colours.size(); ++i) {
        const TColorInfo info = st.Colors.value(colours[i]);
        const QString& symbols = st.chars.fcharacters;
        // The symbol is written as the decimal code of its character: charID 2 in "ABC" gives 'C',
        // so "67". A charID outside the string, such as -1, gives an empty symbol.
        const QString symbol = info.charID >= 0 && info.charID < symbols.size()
            ? QString::number(symbols.at(info.charID).unicode())
            : QString();
        item(i + 1, itemNumber(brand, info.colorID), info.colorName, colours[i], symbol);
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("fullstitches"));
    // One element is written for each non-background cell, with x and y in whole cells.
    for (int y = 0; y < doc.height(); ++y) {
        const TColor32* row = reinterpret_cast<const TColor32*>(doc.CrossCells.constScanLine(y));
        for (int x = 0; x < doc.width(); ++x) {
            if (row[x] == st.BackGroundColor)
                continue;
            xml.writeEmptyElement(QStringLiteral("stitch"));
            xml.writeAttribute(QStringLiteral("x"), QString::number(x));
            xml.writeAttribute(QStringLiteral("y"), QString::number(y));
            xml.writeAttribute(QStringLiteral("palindex"),
                               QString::number(indexOf.value(pixelToKey(row[x]))));
        }
    }
    xml.writeEndElement();
    // Quarters are written as quarter objects, one per quarter (below).
    xml.writeEmptyElement(QStringLiteral("partstitches"));

    xml.writeStartElement(QStringLiteral("backstitches"));
    // `sequence` counts from 0 across both loops, so Rhodes stitches continue the numbering of the
    // back stitches.
    int sequence = 0;
    const auto line = [&](const TBackStitch& b, ColorKey colour) {
        xml.writeEmptyElement(QStringLiteral("backstitch"));
        // Stitch ends are kept in half cells and written in cells, so 55 becomes "27.5".
        xml.writeAttribute(QStringLiteral("x1"), cells(b.FromPoint.x()));
        xml.writeAttribute(QStringLiteral("y1"), cells(b.FromPoint.y()));
        xml.writeAttribute(QStringLiteral("x2"), cells(b.ToPoint.x()));
        xml.writeAttribute(QStringLiteral("y2"), cells(b.ToPoint.y()));
        xml.writeAttribute(QStringLiteral("palindex"), QString::number(indexOf.value(colour)));
        xml.writeAttribute(QStringLiteral("objecttype"), QStringLiteral("backstitch"));
        xml.writeAttribute(QStringLiteral("sequence"), QString::number(sequence++));
    };
    for (const TBackStitch& b : doc.DesignBackStitches)
        line(b, b.Color);
    // The format has no Rhodes stitches; their straight stitches are back stitches to it.
    for (const auto& r : doc.DesignRhodes)
        for (const TBackStitch& s : r->stitches)
            line(s, r->color);
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("ornaments_inc_knots_and_beads"));
    // The quarter raster has two pixels per cell each way. qx 5 is therefore written as x1 "2.5",
    // the corner of that quarter.
    for (int qy = 0; qy < doc.QuarterCells.height(); ++qy) {
        const TColor32* row = reinterpret_cast<const TColor32*>(doc.QuarterCells.constScanLine(qy));
        for (int qx = 0; qx < doc.QuarterCells.width(); ++qx) {
            if (row[qx] == st.BackGroundColor)
                continue;
            xml.writeEmptyElement(QStringLiteral("object"));
            xml.writeAttribute(QStringLiteral("x1"), cells(qx));
            xml.writeAttribute(QStringLiteral("y1"), cells(qy));
            xml.writeAttribute(QStringLiteral("palindex"),
                               QString::number(indexOf.value(pixelToKey(row[qx]))));
            xml.writeAttribute(QStringLiteral("objecttype"), QStringLiteral("quarter"));
        }
    }
    // A knot centre is a grid point in half cells, converted like the stitch ends.
    for (const TFrenchKnot& k : doc.DesignFrenchKnots) {
        xml.writeEmptyElement(QStringLiteral("object"));
        xml.writeAttribute(QStringLiteral("x1"), cells(k.Center.x()));
        xml.writeAttribute(QStringLiteral("y1"), cells(k.Center.y()));
        xml.writeAttribute(QStringLiteral("palindex"), QString::number(indexOf.value(k.Color)));
        xml.writeAttribute(QStringLiteral("objecttype"), QStringLiteral("knot"));
    }
    xml.writeEndElement();
    // No comment boxes are written; the element is empty.
    xml.writeEmptyElement(QStringLiteral("commentboxes"));

    xml.writeEndElement();
    xml.writeEndDocument();
    // The bytes hold the XML as written, indented one space per level.
    return out;
}

void saveOxsFile(const PatternDocument& doc, const QString& path)
{
    // Writing goes through writeFileSafely; the keyed message has slots for the path and the
    // reason.
    writeFileSafely(path, oxsBytes(doc), SaveMessage::keyed("Cannot write the OXS file \"%1\": %2."));
}
