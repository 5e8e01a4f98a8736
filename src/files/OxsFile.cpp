#include "OxsFile.h"

#include "OxsImport.h"
#include "QvxFile.h"
#include "core/QuillError.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace {

// Coordinates beyond this many cells cannot belong to any design; they are refused before
// they are turned into whole numbers.
constexpr double kMaxCoordinate = 1e7;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// A decimal number; "," is taken as the decimal separator too.
std::optional<double> decimalValue(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    double v = text.toDouble(&ok);
    if (!ok && text.contains(QLatin1Char(','))) {
        QString dotted = text.toString();
        dotted.replace(QLatin1Char(','), QLatin1Char('.'));
        v = dotted.toDouble(&ok);
    }
    if (!ok || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
        return std::nullopt;
    return v;
}

// A whole number; a decimal with nothing after the point ("6.0", "6,0") is one too.
std::optional<int> integerValue(QStringView text)
{
    // Plain digits, by far the most common case, without the locale-aware conversion.
    if (!text.isEmpty() && text.size() <= 9) {
        int v = 0;
        bool digits = true;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                digits = false;
                break;
            }
            v = v * 10 + (c.unicode() - u'0');
        }
        if (digits)
            return v;
    }
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        return v;
    const auto d = decimalValue(text);
    if (!d || *d != std::floor(*d))
        return std::nullopt;
    return int(*d);
}

// "true"/"false" in any case, "yes"/"no", or a number (0 is false).
std::optional<bool> booleanValue(QStringView text)
{
    text = text.trimmed();
    for (const char* yes : {"true", "yes"})
        if (text.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    for (const char* no : {"false", "no"})
        if (text.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return false;
    if (const auto n = integerValue(text))
        return *n != 0;
    return std::nullopt;
}

// Six hexadecimal digits RRGGBB (a leading "#" is allowed).
std::optional<ColorKey> colourValue(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('#')))
        text = text.mid(1);
    if (text.size() != 6)
        return std::nullopt;
    bool ok = false;
    const uint rgb = text.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return makeColorKey((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void addCount(QList<std::pair<QString, int>>& counts, const QString& kind, int n = 1)
{
    if (n <= 0)
        return;
    for (auto& c : counts)
        if (c.first == kind) {
            c.second += n;
            return;
        }
    counts.append({kind, n});
}

// --- The fast path for the full stitches ---
//
// Nearly all of a large file is its <fullstitches>, and a general XML reader spends most of
// the time there. Files written by programs give that section one plain form: elements
// <stitch .../> with attributes of printable ASCII between white space. That form is
// recognised here straight from the bytes. The document is then read by the XML reader with the
// section's content replaced by a processing instruction carrying a random value; only when
// the reader meets exactly that instruction as the whole content of the <fullstitches> element
// below <chart> do the stitches of this scan stand for the section. Anything else (another
// form, a section the scan mistook inside a comment, any error) reads the whole file with the
// XML reader alone, so the result is always that of the plain reading.

struct StitchSection
{
    qsizetype contentBegin = 0, contentEnd = 0;
    QList<TOXSFile::FullStitch> stitches;
    int damaged = 0; // stitches with an attribute missing or not a number
    qint64 elements = 0;
};

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// integerValue of an attribute value of printable ASCII.
std::optional<int> integerValue(QByteArrayView text)
{
    if (!text.isEmpty() && text.size() <= 9) {
        int v = 0;
        for (const char c : text) {
            if (c < '0' || c > '9')
                return integerValue(QString::fromLatin1(text));
            v = v * 10 + (c - '0');
        }
        return v;
    }
    return integerValue(QString::fromLatin1(text));
}

std::optional<StitchSection> scanStitchSection(const QByteArray& bytes)
{
    const char* d = bytes.constData();
    const qsizetype n = bytes.size();
    const QByteArrayView open("<fullstitches"), close("</fullstitches"), stitch("<stitch");
    qsizetype i = bytes.indexOf(open);
    if (i < 0)
        return std::nullopt;
    i += open.size();
    while (i < n && isXmlSpace(d[i]))
        ++i;
    if (i >= n || d[i] != '>')
        return std::nullopt;
    StitchSection s;
    s.contentBegin = ++i;
    const auto at = [&](qsizetype pos, QByteArrayView what) {
        return n - pos >= what.size() && QByteArrayView(d + pos, what.size()) == what;
    };
    for (;;) {
        while (i < n && isXmlSpace(d[i]))
            ++i;
        if (at(i, close)) {
            s.contentEnd = i;
            return s;
        }
        if (!at(i, stitch))
            return std::nullopt;
        i += stitch.size();
        std::optional<int> x, y, p;
        QByteArrayView names[8];
        int nameCount = 0;
        for (;;) {
            const qsizetype spaceBegin = i;
            while (i < n && isXmlSpace(d[i]))
                ++i;
            if (at(i, "/>")) {
                i += 2;
                break;
            }
            if (i == spaceBegin || i >= n || !isNameStart(d[i]) || nameCount == 8)
                return std::nullopt;
            const qsizetype nameBegin = i;
            while (i < n && isNameChar(d[i]))
                ++i;
            const QByteArrayView name(d + nameBegin, i - nameBegin);
            for (int k = 0; k < nameCount; ++k)
                if (names[k] == name)
                    return std::nullopt; // an attribute twice: not well-formed
            names[nameCount++] = name;
            while (i < n && isXmlSpace(d[i]))
                ++i;
            if (i >= n || d[i] != '=')
                return std::nullopt;
            ++i;
            while (i < n && isXmlSpace(d[i]))
                ++i;
            if (i >= n || (d[i] != '"' && d[i] != '\''))
                return std::nullopt;
            const char quote = d[i++];
            const qsizetype valueBegin = i;
            while (i < n && d[i] != quote) {
                const char c = d[i];
                if (c < 0x20 || c > 0x7E || c == '<' || c == '&')
                    return std::nullopt;
                ++i;
            }
            if (i >= n)
                return std::nullopt;
            const QByteArrayView value(d + valueBegin, i - valueBegin);
            ++i;
            if (name == "x")
                x = integerValue(value);
            else if (name == "y")
                y = integerValue(value);
            else if (name == "palindex")
                p = integerValue(value);
        }
        ++s.elements;
        if (x && y && p)
            s.stitches.append({*x, *y, *p});
        else
            ++s.damaged;
    }
}

// The scanned section does not stand for the document's: read it all with the XML reader.
struct SectionMismatch
{
};

const QString kSectionMarker = QStringLiteral("quillmark-scanned-section");

// Reads the document token by token, counting elements and nesting against the limits and
// refusing document type declarations and entity references, so that nothing in the file
// can make the reader expand, fetch or nest without bound.
class OxsParser
{
public:
    // With `section`, `bytes` holds the processing instruction with `nonce` in place of the
    // section's content.
    OxsParser(const QByteArray& bytes, const QString& fileName, TOXSFile& file,
              const StitchSection* section = nullptr, const QString& nonce = QString())
        : m_xml(bytes), m_fileName(fileName), m_file(file), m_section(section), m_nonce(nonce)
    {
        m_xml.setNamespaceProcessing(false);
    }

    void run()
    {
        // The prolog, up to the outermost element.
        while (next() != QXmlStreamReader::StartElement) {
            if (m_xml.atEnd())
                xmlError();
        }
        if (m_xml.name() != QLatin1String("chart"))
            fail(QStringLiteral("Cannot read the OXS file \"%1\": its outermost element is <%2>, "
                                "not <chart>."),
                 {m_xml.name().toString()});
        bool sizeRead = false;
        while (nextChild()) {
            const QStringView name = m_xml.name();
            if (name == QLatin1String("properties")) {
                sizeRead = readProperties() || sizeRead;
                skipElement();
            } else if (name == QLatin1String("palette")) {
                readSection(u"palette_item", &OxsParser::readPaletteItem);
            } else if (name == QLatin1String("fullstitches") && m_section && !m_sectionUsed) {
                useSection();
            } else if (name == QLatin1String("fullstitches")) {
                readSection(u"stitch", &OxsParser::readFullStitch);
            } else if (name == QLatin1String("partstitches")) {
                readSection(u"partstitch", &OxsParser::readPartStitch);
            } else if (name == QLatin1String("backstitches")) {
                readSection(u"backstitch", &OxsParser::readBackStitch);
            } else if (name == QLatin1String("ornaments_inc_knots_and_beads")) {
                readSection(u"object", &OxsParser::readObject);
            } else if (name == QLatin1String("commentboxes")) {
                while (nextChild()) {
                    ++m_file.commentBoxes;
                    skipElement();
                }
            } else if (name == QLatin1String("format")) {
                skipElement(); // free text for people, nothing of the chart
            } else {
                addCount(m_file.unknownSections, QLatin1Char('<') + name.toString() + QLatin1Char('>'));
                skipElement();
            }
        }
        // Whatever follows the chart must still be well-formed.
        while (next() != QXmlStreamReader::EndDocument) {
        }
        if (m_section && !m_sectionUsed)
            throw SectionMismatch();
        if (!sizeRead)
            fail(QStringLiteral("Cannot read the OXS file \"%1\": the chart size (chartwidth and "
                                "chartheight of <properties>) is missing or not from 1 to %2 "
                                "cells each way."),
                 {QString::number(kMaxDesignSide)});
    }

private:
    using Reader = void (OxsParser::*)(const QXmlStreamAttributes&);

    [[noreturn]] void fail(const QString& key, const QStringList& arguments = {}) const
    {
        throw QuillError(key, QStringList{shown(m_fileName)} + arguments);
    }

    [[noreturn]] void xmlError() const
    {
        fail(QStringLiteral("Cannot read the OXS file \"%1\": the XML is damaged at line %2, "
                            "column %3: %4"),
             {QString::number(m_xml.lineNumber()), QString::number(m_xml.columnNumber()),
              m_xml.errorString()});
    }

    QXmlStreamReader::TokenType next()
    {
        const QXmlStreamReader::TokenType t = m_xml.readNext();
        switch (t) {
        case QXmlStreamReader::StartElement:
            if (++m_elements > kOxsMaxElements)
                fail(QStringLiteral("Cannot read the OXS file \"%1\": it holds more than %2 "
                                    "elements."),
                     {QString::number(kOxsMaxElements)});
            if (++m_depth > kOxsMaxDepth)
                fail(QStringLiteral("Cannot read the OXS file \"%1\": its elements are nested "
                                    "more than %2 deep."),
                     {QString::number(kOxsMaxDepth)});
            break;
        case QXmlStreamReader::EndElement:
            --m_depth;
            break;
        case QXmlStreamReader::DTD:
            // Entity declarations could expand a small file without bound or name outside
            // files; an OXS file never needs one.
            fail(QStringLiteral("Cannot read the OXS file \"%1\": it holds a document type "
                                "declaration (<!DOCTYPE ...>), which OXS files do not use."));
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("Cannot read the OXS file \"%1\": it refers to the entity "
                                "\"%2\", which OXS files do not use."),
                 {m_xml.name().toString()});
        case QXmlStreamReader::Invalid:
            xmlError();
        default:
            break;
        }
        return t;
    }

    // The next child element of the current element; false at the current element's end.
    bool nextChild()
    {
        for (;;) {
            switch (next()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
                return false;
            default:
                break;
            }
        }
    }

    // Reads on to the end of the current element.
    void skipElement()
    {
        int open = 1;
        while (open > 0) {
            switch (next()) {
            case QXmlStreamReader::StartElement:
                ++open;
                break;
            case QXmlStreamReader::EndElement:
                --open;
                break;
            case QXmlStreamReader::EndDocument:
                return;
            default:
                break;
            }
        }
    }

    // The scanned stitches, when the element's whole content is the marker.
    void useSection()
    {
        if (next() != QXmlStreamReader::ProcessingInstruction
            || m_xml.processingInstructionTarget() != kSectionMarker
            || m_xml.processingInstructionData() != m_nonce || next() != QXmlStreamReader::EndElement)
            throw SectionMismatch();
        m_sectionUsed = true;
        m_elements += m_section->elements;
        if (m_elements > kOxsMaxElements)
            fail(QStringLiteral("Cannot read the OXS file \"%1\": it holds more than %2 "
                                "elements."),
                 {QString::number(kOxsMaxElements)});
        m_file.fullstitches.append(m_section->stitches);
        addCount(m_file.damaged, OxsKind::badAttribute, m_section->damaged);
    }

    void readSection(QStringView childName, Reader read)
    {
        const QString section = m_xml.name().toString();
        while (nextChild()) {
            if (m_xml.name() == childName)
                (this->*read)(m_xml.attributes());
            else
                addCount(m_file.unknownSections,
                         QStringLiteral("<%1> in <%2>").arg(m_xml.name().toString(), section));
            skipElement();
        }
    }

    // True when the attributes give a valid chart size.
    bool readProperties()
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        TOXSFile& f = m_file;
        f.charttitle = a.value(QLatin1String("charttitle")).toString();
        f.author = a.value(QLatin1String("author")).toString();
        f.copyright = a.value(QLatin1String("copyright")).toString();
        f.instructions = a.value(QLatin1String("instructions")).toString();
        f.software = a.value(QLatin1String("software")).toString();
        f.softwareVersion = a.value(QLatin1String("software_version")).toString();
        const auto w = integerValue(a.value(QLatin1String("chartwidth")));
        const auto h = integerValue(a.value(QLatin1String("chartheight")));
        const auto valid = [](const std::optional<int>& v) {
            return v && *v >= 1 && quint32(*v) <= kMaxDesignSide;
        };
        if (!valid(w) || !valid(h))
            return false;
        f.chartwidth = *w;
        f.chartheight = *h;
        return true;
    }

    void readPaletteItem(const QXmlStreamAttributes& a)
    {
        const auto index = integerValue(a.value(QLatin1String("index")));
        if (!index || *index < 0) {
            addCount(m_file.damaged, OxsKind::badItemIndex);
            return;
        }
        if (m_itemIndexes.contains(*index)) {
            addCount(m_file.damaged, OxsKind::duplicateItem);
            return;
        }
        m_itemIndexes.insert(*index);
        TOXSFile::PaletteItem item;
        item.index = *index;
        item.number = a.value(QLatin1String("number")).toString();
        item.name = a.value(QLatin1String("name")).toString();
        if (const auto c = colourValue(a.value(QLatin1String("color")))) {
            item.color = *c;
            item.hasColor = true;
        }
        const QStringView blend = a.value(QLatin1String("blendcolor")).trimmed();
        item.blend = (!blend.isEmpty() && blend.compare(QLatin1String("nil"), Qt::CaseInsensitive) != 0)
            || item.number.contains(QLatin1String("[+]"));
        m_file.palette.append(item);
    }

    void readFullStitch(const QXmlStreamAttributes& a)
    {
        // The bulk of a file: its attributes are looked at once each.
        std::optional<int> x, y, p;
        for (const QXmlStreamAttribute& at : a) {
            const QStringView name = at.qualifiedName();
            if (name == QLatin1String("x"))
                x = integerValue(at.value());
            else if (name == QLatin1String("y"))
                y = integerValue(at.value());
            else if (name == QLatin1String("palindex"))
                p = integerValue(at.value());
        }
        if (!x || !y || !p) {
            addCount(m_file.damaged, OxsKind::badAttribute);
            return;
        }
        m_file.fullstitches.append({*x, *y, *p});
    }

    void readPartStitch(const QXmlStreamAttributes& a)
    {
        const auto x = integerValue(a.value(QLatin1String("x")));
        const auto y = integerValue(a.value(QLatin1String("y")));
        const auto p1 = integerValue(a.value(QLatin1String("palindex1")));
        const QStringView second = a.value(QLatin1String("palindex2"));
        const auto p2 = second.trimmed().isEmpty() ? std::optional<int>(0) : integerValue(second);
        const auto d = integerValue(a.value(QLatin1String("direction")));
        if (!x || !y || !p1 || !p2 || !d) {
            addCount(m_file.damaged, OxsKind::badAttribute);
            return;
        }
        m_file.partstitches.append({*x, *y, *p1, *p2, *d});
    }

    void readBackStitch(const QXmlStreamAttributes& a)
    {
        const auto x1 = decimalValue(a.value(QLatin1String("x1")));
        const auto y1 = decimalValue(a.value(QLatin1String("y1")));
        const auto x2 = decimalValue(a.value(QLatin1String("x2")));
        const auto y2 = decimalValue(a.value(QLatin1String("y2")));
        const auto p = integerValue(a.value(QLatin1String("palindex")));
        if (!x1 || !y1 || !x2 || !y2 || !p) {
            addCount(m_file.damaged, OxsKind::badAttribute);
            return;
        }
        m_file.backstitches.append(
            {*x1, *y1, *x2, *y2, *p, a.value(QLatin1String("objecttype")).trimmed().toString()});
    }

    void readObject(const QXmlStreamAttributes& a)
    {
        TOXSFile::Object o;
        o.objecttype = a.value(QLatin1String("objecttype")).trimmed().toString();
        const auto x1 = decimalValue(a.value(QLatin1String("x1")));
        const auto y1 = decimalValue(a.value(QLatin1String("y1")));
        const auto p = integerValue(a.value(QLatin1String("palindex")));
        if (!x1 || !y1 || !p) {
            // A bead or button that cannot be placed is still reported as what it is.
            if (o.objecttype.isEmpty()) {
                addCount(m_file.damaged, OxsKind::badAttribute);
                return;
            }
            o.placed = false;
        } else {
            o.x1 = *x1;
            o.y1 = *y1;
            o.palindex = *p;
        }
        o.direction = integerValue(a.value(QLatin1String("direction"))).value_or(0);
        o.petit = booleanValue(a.value(QLatin1String("petit"))).value_or(false);
        m_file.objects.append(o);
    }

    QXmlStreamReader m_xml;
    QString m_fileName;
    TOXSFile& m_file;
    qint64 m_elements = 0;
    int m_depth = 0;
    QSet<int> m_itemIndexes;
    const StitchSection* m_section = nullptr;
    QString m_nonce;
    bool m_sectionUsed = false;
};

} // namespace

void parseOXS(TOXSFile& file, const QByteArray& bytes, const QString& fileName, OxsParsing parsing)
{
    if (parsing == OxsParsing::Fast) {
        if (const std::optional<StitchSection> section = scanStitchSection(bytes)) {
            const QString nonce = QString::number(QRandomGenerator::global()->generate64(), 16);
            const QByteArray marked = bytes.left(section->contentBegin) + "<?" + kSectionMarker.toLatin1()
                + ' ' + nonce.toLatin1() + "?>" + bytes.mid(section->contentEnd);
            try {
                file = TOXSFile();
                OxsParser(marked, fileName, file, &*section, nonce).run();
                return;
            } catch (const SectionMismatch&) {
            } catch (const QuillError&) {
                // Reported below with the file's own line numbers.
            }
        }
    }
    file = TOXSFile();
    OxsParser(bytes, fileName, file).run();
}

void readOXSFile(TOXSFile& file, const QString& filename)
{
    QFile f(filename);
    if (!f.open(QIODevice::ReadOnly))
        throw QuillError(QStringLiteral("Cannot open the OXS file \"%1\": %2."),
                         {shown(filename), f.errorString()});
    if (f.size() > kOxsMaxBytes)
        throw QuillError(QStringLiteral("Cannot read the OXS file \"%1\": it is larger than %2 MB."),
                         {shown(filename), QString::number(kOxsMaxBytes / (1024 * 1024))});
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw QuillError(QStringLiteral("Cannot open the OXS file \"%1\": %2."),
                         {shown(filename), f.errorString()});
    parseOXS(file, bytes, filename);
}
