/*
 * Parses the update server's list and the record of installed versions from XML through
 * readXmlTree into TVersionInfo lists, writes the record back as XML, and compares the two into
 * offers. readItems serves both readers. The record's Sha256 values live in
 * InstalledVersions::written under writtenKey, which record, readWritten and writeItems all
 * compute from the same fields, so an item's hash is found again after a write and a read.
 * compareVersions refuses items with unplain file or language names, looks up each remaining
 * item's installed counterpart with find, and keeps one offer per key, the latest.
 */
#include "UpdateCatalogue.h"

#include "UpdateNames.h"
#include "XmlTree.h"
#include "core/Product.h"
#include "core/QuillError.h"

#include <QDir>
#include <QXmlStreamWriter>

namespace {

XmlLimits catalogueLimits()
{
    XmlLimits limits;
    limits.maxBytes = kMaxCatalogueBytes;
    // 4 × 500 = 2000 elements, enough for three full lists of 500 items plus the root and list
    // elements.
    limits.maxElements = 4 * kMaxCatalogueItems;
    return limits;
}

QString shown(const QString& source)
{
    // URLs are shown as they are; file paths are shown with the platform's separators.
    return source.contains(QStringLiteral("://")) ? source : QDir::toNativeSeparators(source);
}

void readVersion(const XmlNode& node, TVersionInfo* item, const QString& source)
{
    item->Major = decimalAttribute(node, QStringLiteral("Major"), source);
    item->Minor = decimalAttribute(node, QStringLiteral("Minor"), source);
    item->Release = decimalAttribute(node, QStringLiteral("Release"), source);
}

QString requiredText(const XmlNode& node, const QString& name, const QString& source)
{
    // The value is trimmed first, so an attribute of only spaces counts as missing; the error
    // names the element's line.
    const QString value = node.attribute(name).trimmed();
    if (value.isEmpty())
        throw QuillError(QStringLiteral("The file %1, line %2: the attribute \"%3\" is missing."),
                         {shown(source), QString::number(node.line), name});
    return value;
}

// The items under `list`: at most kMaxCatalogueItems, each with its version, and with the
// name attribute, "URL" and "Filename" when `nameAttribute` is given (help and palettes).
QList<TVersionInfo> readItems(const XmlNode* list, TUpdateType type, const QString& nameAttribute,
                              bool withFile, const QString& source)
{
    QList<TVersionInfo> items;
    if (!list)
        return items;
    // The count is checked before any item is read, so an overlong list fails at once.
    if (list->children.size() > kMaxCatalogueItems)
        throw QuillError(QStringLiteral("The file %1 lists more than %2 items under \"%3\"."),
                         {shown(source), QString::number(kMaxCatalogueItems), list->name});
    for (const XmlNode& node : list->children) {
        TVersionInfo item;
        item.updateType = type;
        // Installers have no name attribute, so each takes the product's name.
        item.Name = nameAttribute.isEmpty() ? Product::kProductName
                                            : requiredText(node, nameAttribute, source);
        readVersion(node, &item, source);
        // The server's help and palette items must name their file. The installed record reads URL
        // and Filename only when present, and Filename there marks a help entry's page.
        if (withFile) {
            item.URL = requiredText(node, QStringLiteral("URL"), source);
            item.Filename = requiredText(node, QStringLiteral("Filename"), source);
        } else {
            item.URL = node.attribute(QStringLiteral("URL")).trimmed();
            item.Filename = node.attribute(QStringLiteral("Filename")).trimmed();
        }
        items << item;
    }
    return items;
}

void writeItems(QXmlStreamWriter& xml, const QString& list, const QString& element,
                const QString& nameAttribute, const QList<TVersionInfo>& items,
                const QHash<QString, QByteArray>& written)
{
    xml.writeStartElement(list);
    for (const TVersionInfo& item : items) {
        xml.writeStartElement(element);
        xml.writeAttribute(nameAttribute, item.Name);
        // Only help entries keep a page; a help entry without one stands for its whole language.
        if (item.updateType == utHelp && !item.Filename.isEmpty())
            xml.writeAttribute(QStringLiteral("Filename"), item.Filename);
        xml.writeAttribute(QStringLiteral("Major"), QString::number(item.Major));
        xml.writeAttribute(QStringLiteral("Minor"), QString::number(item.Minor));
        xml.writeAttribute(QStringLiteral("Release"), QString::number(item.Release));
        // Sha256 is written only for items that have a hash under their key; URL is never written.
        if (const QByteArray sha = written.value(InstalledVersions::writtenKey(item)); !sha.isEmpty())
            xml.writeAttribute(QStringLiteral("Sha256"), QString::fromLatin1(sha));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void readWritten(const XmlNode* list, const QList<TVersionInfo>& items, QHash<QString, QByteArray>* written)
{
    if (!list)
        return;
    // Pairs the i-th child with the i-th item. This holds because readItems appends every child in
    // order and throws rather than skipping one.
    for (int i = 0; i < items.size() && i < list->children.size(); ++i) {
        const QByteArray sha = list->children.at(i).attribute(QStringLiteral("Sha256")).trimmed().toLatin1();
        if (!sha.isEmpty())
            written->insert(InstalledVersions::writtenKey(items.at(i)), sha);
    }
}

} // namespace

QString InstalledVersions::writtenKey(const TVersionInfo& item)
{
    // A help item of language "en" for page "a.html" gets "<type number>/en/a.html"; a palette
    // gets "<type number>/<name>", with no page.
    return QString::number(int(item.updateType)) + u'/' + item.Name
        + (item.updateType == utHelp ? u'/' + item.Filename : QString());
}

const TVersionInfo* InstalledVersions::find(TUpdateType type, const QString& name, const QString& page) const
{
    // The program always has an entry.
    if (type == utProgram)
        return &program;
    const QList<TVersionInfo>& list = type == utHelp ? helps : palettes;
    const TVersionInfo* language = nullptr;
    // For help, an exact page match returns at once, while an entry without a page is kept as the
    // language's fallback, the last such wins. For palettes, the first entry of that name is
    // returned. The pointer refers into the lists and lasts only until they change.
    for (const TVersionInfo& v : list) {
        if (v.Name != name)
            continue;
        if (type == utPalette || v.Filename == page)
            return &v;
        if (v.Filename.isEmpty())
            language = &v;
    }
    return language;
}

void InstalledVersions::record(const TVersionInfo& item, const QByteArray& sha256)
{
    if (item.updateType == utProgram) {
        program = item;
        return;
    }
    QList<TVersionInfo>& list = item.updateType == utHelp ? helps : palettes;
    // Only name, version and type are copied, so the record keeps no URL, and a palette entry
    // keeps no file name.
    TVersionInfo entry;
    entry.Name = item.Name;
    entry.Major = item.Major;
    entry.Minor = item.Minor;
    entry.Release = item.Release;
    entry.updateType = item.updateType;
    // A help version belongs to its page, so that the language's other pages stay offered.
    if (item.updateType == utHelp)
        entry.Filename = item.Filename;
    // An empty sha256 leaves `written` unchanged.
    if (!sha256.isEmpty())
        written.insert(writtenKey(entry), sha256);
    // Entries are matched by name and page; palette entries all have an empty page, so they match
    // by name alone.
    for (TVersionInfo& v : list)
        if (v.Name == entry.Name && v.Filename == entry.Filename) {
            v = entry;
            return;
        }
    list << entry;
}

UpdateCatalogue readUpdateCatalogue(const QByteArray& bytes, const QString& source)
{
    const XmlNode root = readXmlTree(bytes, source, catalogueLimits());
    UpdateCatalogue catalogue;
    // A list that is absent gives a null child, which readItems turns into an empty list.
    catalogue.installers = readItems(root.child(QStringLiteral("Installers")), utProgram, QString(), false,
                                     source);
    catalogue.helps = readItems(root.child(QStringLiteral("Helps")), utHelp, QStringLiteral("Language"), true,
                                source);
    catalogue.palettes = readItems(root.child(QStringLiteral("Palettes")), utPalette, QStringLiteral("Name"),
                                   true, source);
    return catalogue;
}

InstalledVersions readInstalledVersions(const QByteArray& bytes, const QString& source)
{
    const XmlNode root = readXmlTree(bytes, source, catalogueLimits());
    InstalledVersions installed;
    // Set before the version is read, so a record without "ProgramRelease" still names the
    // program, with the default version.
    installed.program.Name = Product::kProductName;
    if (const XmlNode* program = root.child(QStringLiteral("ProgramRelease")))
        readVersion(*program, &installed.program, source);
    installed.helps = readItems(root.child(QStringLiteral("Helps")), utHelp, QStringLiteral("Language"),
                                false, source);
    installed.palettes = readItems(root.child(QStringLiteral("Palettes")), utPalette, QStringLiteral("Name"),
                                   false, source);
    // Palettes are known by their name alone.
    for (TVersionInfo& v : installed.palettes)
        v.Filename.clear();
    readWritten(root.child(QStringLiteral("Helps")), installed.helps, &installed.written);
    readWritten(root.child(QStringLiteral("Palettes")), installed.palettes, &installed.written);
    return installed;
}

QByteArray installedVersionsBytes(const InstalledVersions& versions)
{
    QByteArray out;
    // Writes the elements in the order program, Helps, Palettes, under the names
    // readInstalledVersions looks up, so the record can be read back.
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("TVLVersion"));
    xml.writeStartElement(QStringLiteral("ProgramRelease"));
    xml.writeAttribute(QStringLiteral("Major"), QString::number(versions.program.Major));
    xml.writeAttribute(QStringLiteral("Minor"), QString::number(versions.program.Minor));
    xml.writeAttribute(QStringLiteral("Release"), QString::number(versions.program.Release));
    xml.writeEndElement();
    writeItems(xml, QStringLiteral("Helps"), QStringLiteral("Help"), QStringLiteral("Language"),
               versions.helps, versions.written);
    writeItems(xml, QStringLiteral("Palettes"), QStringLiteral("Palette"), QStringLiteral("Name"),
               versions.palettes, versions.written);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

UpdateOffers compareVersions(const InstalledVersions& installed, const UpdateCatalogue& catalogue)
{
    UpdateOffers offers;
    if (const std::optional<TVersionInfo> candidate = programCandidate(installed.program,
                                                                       catalogue.installers))
        offers.program = UpdateOffer{*candidate, installed.program};

    // Help pages and palettes: the latest item of each key, when it is later than what is
    // installed (or nothing of that name is installed).
    const auto collect = [&](const QList<TVersionInfo>& items, QList<UpdateOffer>* out) {
        // Each item is taken by value, so the palette file name set below changes only this copy.
        for (TVersionInfo item : items) {
            const bool help = item.updateType == utHelp;
            // A palette's file is named after the palette that the list shows.
            if (!help)
                item.Filename = paletteUpdateFileName(item.Name);
            if (!isPlainUpdateFileName(item.Filename, item.updateType)) {
                offers.refused.append({QStringLiteral("The update \"%1\" was refused: its file name \"%2\" "
                                                      "is not a plain name of its folder."),
                                       {item.Name, item.Filename}});
                continue;
            }
            if (help && !isPlainLanguageName(item.Name)) {
                offers.refused.append(
                    {QStringLiteral("The update \"%1\" was refused: its language is not a plain name."),
                     {item.Name}});
                continue;
            }
            // find is given the item's file name: for help it selects the page, falling back to
            // the language's entry; palettes ignore it.
            const TVersionInfo* current = installed.find(item.updateType, item.Name, item.Filename);
            if (current && !isLaterVersion(*current, item))
                continue;
            UpdateOffer offer{item, current ? std::optional<TVersionInfo>(*current) : std::nullopt};
            bool replaced = false;
            // Several catalogue items of one key yield one offer. With installed 1.1.0 and listed
            // 1.2.0 and 1.3.0, the 1.2.0 offer is added first and then replaced by 1.3.0, because
            // isLaterVersion finds it later.
            for (UpdateOffer& o : *out)
                if (o.item.Name == item.Name && (!help || o.item.Filename == item.Filename)) {
                    if (isLaterVersion(o.item, item))
                        o = offer;
                    replaced = true;
                }
            if (!replaced)
                *out << offer;
        }
    };
    collect(catalogue.helps, &offers.helps);
    collect(catalogue.palettes, &offers.palettes);
    return offers;
}
