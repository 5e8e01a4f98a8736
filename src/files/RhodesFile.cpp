/*
 * Reads and writes the XML catalogue of Rhodes definitions and keeps st.RhodeCatalogue in step
 * with it. parse treats each child of the document element as a definition. It checks the
 * definition's attributes and stitch end points, keeps the valid ones and reports the rest through
 * refuse; it throws only for XML that is not well-formed. serialize writes the same shape back, so
 * its output parses again. loadRhodes fills the catalogue and sets st.RhodesFileDamaged when
 * anything was reported; saveRhodes reads that flag to back up the damaged file before replacing
 * it, and clears it only after a successful write.
 */
#include "RhodesFile.h"

#include "core/DataPaths.h"
#include "core/QuillError.h"
#include "core/SafeSave.h"
#include "core/TStitch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <optional>

namespace {

// Paths in messages use the platform's separators, for example backslashes on Windows.
QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// A missing attribute and text that is not a whole number both give nullopt; surrounding spaces
// are trimmed, so " 12 " gives 12 while "12px" gives nothing.
std::optional<qint32> intAttribute(const QXmlStreamAttributes& a, const char* name)
{
    const QString key = QString::fromLatin1(name);
    if (!a.hasAttribute(key))
        return std::nullopt;
    bool ok = false;
    const qint32 v = a.value(key).trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(v) : std::nullopt;
}

// "True", "False" (any case) or a number, 0 being false.
std::optional<bool> boolAttribute(const QXmlStreamAttributes& a, const char* name)
{
    const QString key = QString::fromLatin1(name);
    if (!a.hasAttribute(key))
        return std::nullopt;
    const QString v = a.value(key).trimmed().toString();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // So "1" or "-3" give true and "0" gives false, while "yes" or an empty value give nullopt,
    // which the caller reports as an invalid attribute.
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? std::optional<bool>(n != 0) : std::nullopt;
}

} // namespace

namespace RhodesFile {

QString fileName() { return QStringLiteral("rhodes.xml"); }

// Each child of the document element is one definition, whatever its tag name, and the document
// element's own name is not checked either. position counts every child, refused or kept, so an
// unnamed definition is named by its 1-based place.
TRhodeList parse(const QByteArray& data, const QString& shownPath, TStitch& st, QStringList* refused)
{
    TRhodeList out;
    QXmlStreamReader xml(data);
    // Every problem of one definition; the first makes it refused.
    auto refuse = [&](int position, const QString& name, const QString& why) {
        // A null list, as shipped passes, drops the reasons silently; the definition is still left
        // out.
        if (!refused)
            return;
        const QString who = name.isEmpty() ? st.translate(QStringLiteral("definition %1")).arg(position + 1)
                                           : QStringLiteral("\"%1\"").arg(name);
        refused->append(st.translate(QStringLiteral("Rhodes catalogue \"%1\": the definition %2 "
                                                    "was left out: %3"))
                            .arg(shown(shownPath), who, why));
    };

    // Data with no start element at all, such as an empty array, is turned into a reader error so
    // it throws below like any other damage.
    if (!xml.readNextStartElement()) {
        if (!xml.hasError())
            xml.raiseError(st.translate(QStringLiteral("the document has no element")));
    } else {
        int position = 0;
        while (xml.readNextStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            auto r = std::make_unique<TRhode>();
            r->name = a.value(QStringLiteral("name")).toString();
            // Only the first problem is kept: once problem is set, later stitches are still read
            // past but no longer checked.
            QString problem;
            const auto w = intAttribute(a, "width");
            const auto h = intAttribute(a, "height");
            const auto original = boolAttribute(a, "original");
            // The message names the first bad attribute in the order width, height, original.
            if (!w || !h || !original) {
                const char* bad = !w ? "width" : !h ? "height" : "original";
                problem = st.translate(QStringLiteral("the attribute \"%1\" is missing or not "
                                                      "a valid value"))
                              .arg(QString::fromLatin1(bad));
            } else if (*w < 1 || *w > kMaxCells || *h < 1 || *h > kMaxCells) {
                problem = st.translate(QStringLiteral("its size %1 x %2 is outside 1 .. %3"))
                              .arg(*w)
                              .arg(*h)
                              .arg(kMaxCells);
            } else {
                // The size is stored only when valid, and the stitch checks below run only while
                // problem is empty, so they never use an unchecked width or height.
                r->width = *w;
                r->height = *h;
                r->original = *original;
            }
            // The first "stitches" child holds the stitches; other children are skipped.
            bool seenStitches = false;
            while (xml.readNextStartElement()) {
                if (seenStitches || xml.name() != QLatin1String("stitches")) {
                    xml.skipCurrentElement();
                    continue;
                }
                seenStitches = true;
                while (xml.readNextStartElement()) {
                    const QXmlStreamAttributes sa = xml.attributes();
                    const auto fx = intAttribute(sa, "fromx"), fy = intAttribute(sa, "fromy");
                    const auto tx = intAttribute(sa, "tox"), ty = intAttribute(sa, "toy");
                    // Attributes are copied before skipping, which consumes the stitch element and
                    // any children so the loop resumes at its next sibling.
                    xml.skipCurrentElement();
                    if (!problem.isEmpty())
                        continue;
                    if (!fx || !fy || !tx || !ty) {
                        problem = st.translate(QStringLiteral("stitch %1 has a missing or "
                                                              "invalid end point"))
                                      .arg(r->stitches.size() + 1);
                        continue;
                    }
                    const QPoint from(*fx, *fy), to(*tx, *ty);
                    // End points may lie from 0 to twice the size, inclusive: for width 3 and
                    // height 2, x runs 0..6 and y 0..4, so (6, 4) is kept and (7, 0) refuses the
                    // definition.
                    auto inside = [&](QPoint p) {
                        return p.x() >= 0 && p.y() >= 0 && p.x() <= 2 * r->width && p.y() <= 2 * r->height;
                    };
                    if (!inside(from) || !inside(to)) {
                        problem = st.translate(QStringLiteral("stitch %1 from (%2, %3) to "
                                                              "(%4, %5) leaves its grid of "
                                                              "0 .. %6 x 0 .. %7"))
                                      .arg(r->stitches.size() + 1)
                                      .arg(from.x())
                                      .arg(from.y())
                                      .arg(to.x())
                                      .arg(to.y())
                                      .arg(2 * r->width)
                                      .arg(2 * r->height);
                        continue;
                    }
                    r->stitches.append(TBackStitch{from, to, 0, 0});
                }
            }
            // A reader error inside a definition ends the walk, and the throw below discards every
            // definition read so far.
            if (xml.hasError())
                break;
            if (problem.isEmpty())
                out.push_back(std::move(r));
            else
                refuse(position, r->name, problem);
            ++position;
        }
    }
    // Anything after the document element must still be well-formed.
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    // An error from any stage throws with the reader's position and nothing is returned, so a
    // caller never gets a partial catalogue from a damaged document.
    if (xml.hasError())
        throw QuillError(st.translate(QStringLiteral("The Rhodes catalogue \"%1\" is damaged at "
                                                     "line %2, column %3: %4"))
                             .arg(shown(shownPath))
                             .arg(xml.lineNumber())
                             .arg(xml.columnNumber())
                             .arg(xml.errorString()));
    return out;
}

// Writes the shape parse reads: one rhode per definition, each with a stitches element even when
// empty, and original as "True" or "False", which boolAttribute accepts.
QByteArray serialize(const TRhodeList& catalogue)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("rhodes"));
    for (const auto& r : catalogue) {
        xml.writeStartElement(QStringLiteral("rhode"));
        xml.writeAttribute(QStringLiteral("name"), r->name);
        xml.writeAttribute(QStringLiteral("width"), QString::number(r->width));
        xml.writeAttribute(QStringLiteral("height"), QString::number(r->height));
        xml.writeAttribute(QStringLiteral("original"),
                           r->original ? QStringLiteral("True") : QStringLiteral("False"));
        xml.writeStartElement(QStringLiteral("stitches"));
        for (const TBackStitch& s : r->stitches) {
            xml.writeEmptyElement(QStringLiteral("stitch"));
            xml.writeAttribute(QStringLiteral("fromx"), QString::number(s.FromPoint.x()));
            xml.writeAttribute(QStringLiteral("fromy"), QString::number(s.FromPoint.y()));
            xml.writeAttribute(QStringLiteral("tox"), QString::number(s.ToPoint.x()));
            xml.writeAttribute(QStringLiteral("toy"), QString::number(s.ToPoint.y()));
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Reads the copy built into the program's resources. Unreadable or damaged data gives an empty
// list instead of an error, and refused definitions drop out without a message.
TRhodeList shipped(TStitch& st)
{
    QFile f(QStringLiteral(":/rhodes/rhodes.xml"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    try {
        return parse(f.readAll(), f.fileName(), st, nullptr);
    } catch (const QuillError&) {
        return {};
    }
}

QStringList loadRhodes(TStitch& st)
{
    // Clearing first means every return below leaves the catalogue and flag describing this load
    // only.
    st.RhodeCatalogue.clear();
    st.RhodesFileDamaged = false;
    // The user's catalogue when there is one, else the shipped one.
    const QString path = dataFolders(st).readPath(DataKind::Rhodes, fileName());
    // No path at all gives an empty catalogue, no problems and a cleared flag.
    if (path.isEmpty())
        return {};
    QFile f(path);
    // An unreadable file counts as damaged, so a later save backs it up before overwriting it; the
    // shipped definitions stand in meanwhile.
    if (!f.open(QIODevice::ReadOnly)) {
        st.RhodesFileDamaged = true;
        st.RhodeCatalogue = shipped(st);
        return {st.translate(QStringLiteral("Cannot read the Rhodes catalogue \"%1\": %2"))
                    .arg(shown(path), f.errorString())};
    }
    QStringList problems;
    try {
        // Refused definitions only add to problems, and the file's valid ones are kept; only a
        // throw replaces the whole file with the shipped catalogue.
        st.RhodeCatalogue = parse(f.readAll(), path, st, &problems);
    } catch (const QuillError& e) {
        st.RhodeCatalogue = shipped(st);
        problems = {e.message()};
    }
    st.RhodesFileDamaged = !problems.isEmpty();
    return problems;
}

void saveRhodes(TStitch& st)
{
    // Always the user's folder, never the shipped catalogue nor the current folder.
    const QString path = dataFolders(st).writePath(DataKind::Rhodes, fileName());
    if (path.isEmpty())
        throw QuillError(QStringLiteral("Cannot write the %1 \"%2\": %3."),
                         {QuillError::translatable(QStringLiteral("Rhodes catalogue")), fileName(),
                          QuillError::translatable(QStringLiteral("No folder for it is set."))});
    // Only a file flagged at load is copied, so the backup holds what the user had before
    // definitions were dropped. Later saves, with the flag cleared, leave an existing backup
    // alone.
    if (st.RhodesFileDamaged && QFileInfo::exists(path)) {
        const QString backup = path + QStringLiteral(".bak");
        // The backup is written safely too: an earlier backup stays whole until the new one is.
        bool kept = false;
        QFile damaged(path);
        if (damaged.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = damaged.readAll();
            try {
                writeFileSafely(backup, bytes, st.translate(QStringLiteral("Rhodes catalogue")));
                kept = true;
            } catch (const QuillError&) {
            }
        }
        // A failure to open the file or to write the backup stops the save, so the damaged file is
        // never replaced without its copy.
        if (!kept)
            throw QuillError(st.translate(QStringLiteral("Cannot keep the damaged Rhodes "
                                                         "catalogue \"%1\" as \"%2\"; it was "
                                                         "not replaced."))
                                 .arg(shown(path), shown(backup)));
    }
    writeFileSafely(path, serialize(st.RhodeCatalogue), st.translate(QStringLiteral("Rhodes catalogue")));
    // The flag is cleared only after the write succeeds; if writeFileSafely throws, it stays set
    // and the next save tries the backup again.
    st.RhodesFileDamaged = false;
}

} // namespace RhodesFile
