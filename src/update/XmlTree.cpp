/*
 * Turns XML bytes into a tree of XmlNode values, each with its element name, the line it starts
 * on, its attributes in document order and its child elements, and provides lookups and a strict
 * decimal reader on that tree. Parsing enforces the caller's XmlLimits on size, element count,
 * depth, attribute count and length, and refuses any document type definition. Every failure
 * throws a QuillError whose first argument is the source, so %1 in each message names the file.
 */
#include "XmlTree.h"

#include "core/QuillError.h"

#include <QDir>
#include <QXmlStreamReader>
#include <limits>

// This is a linear search. Here and in attribute() below, the first match wins among duplicate
// names. attribute() returns an empty string for a missing name, so only this method tells a
// missing attribute from an empty one.
bool XmlNode::hasAttribute(const QString& attribute) const
{
    for (const auto& [n, v] : attributes)
        if (n == attribute)
            return true;
    return false;
}

QString XmlNode::attribute(const QString& attribute) const
{
    for (const auto& [n, v] : attributes)
        if (n == attribute)
            return v;
    return {};
}

// Returns a pointer into this node's children, which stays valid only while the node and its child
// list are unchanged.
const XmlNode* XmlNode::child(const QString& childName) const
{
    for (const XmlNode& c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

namespace {

// Web addresses, marked by "://", stay as given; file paths get the platform's separators.
QString shown(const QString& source)
{
    return source.contains(QStringLiteral("://")) ? source : QDir::toNativeSeparators(source);
}

[[noreturn]] void fail(const QString& key, const QString& source, QStringList arguments = {})
{
    // The source becomes %1, so the caller's arguments fill %2 onward.
    arguments.prepend(shown(source));
    throw QuillError(key, arguments);
}

} // namespace

XmlNode readXmlTree(const QByteArray& bytes, const QString& source, const XmlLimits& limits)
{
    // The size is checked before any parsing starts.
    if (bytes.size() > limits.maxBytes)
        fail(QStringLiteral("The file %1 is larger than %2 bytes."), source,
             {QString::number(limits.maxBytes)});

    QXmlStreamReader xml(bytes);
    // The path from the root to the element being read; the root is its first entry.
    QList<XmlNode> stack;
    XmlNode root;
    bool haveRoot = false;
    int elements = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            fail(QStringLiteral("The file %1 holds a document type definition, which is not accepted."),
                 source);
        if (token == QXmlStreamReader::StartElement) {
            // Elements are counted over the whole document, not per level.
            if (++elements > limits.maxElements)
                fail(QStringLiteral("The file %1 holds more than %2 elements."), source,
                     {QString::number(limits.maxElements)});
            // The stack holds the open ancestors, so with maxDepth 3 a fourth nested element
            // fails.
            if (stack.size() >= limits.maxDepth)
                fail(QStringLiteral("The file %1 nests its elements deeper than %2 levels."), source,
                     {QString::number(limits.maxDepth)});
            XmlNode node;
            node.name = xml.name().toString();
            node.line = xml.lineNumber();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.size() > limits.maxAttributes)
                fail(QStringLiteral("The file %1, line %2: an element has more than %3 attributes."), source,
                     {QString::number(node.line), QString::number(limits.maxAttributes)});
            for (const QXmlStreamAttribute& a : attributes) {
                // Attribute names are held to the same length limit as values.
                if (a.value().size() > limits.maxValueLength || a.name().size() > limits.maxValueLength)
                    fail(QStringLiteral("The file %1, line %2: an attribute is longer than %3 characters."),
                         source, {QString::number(node.line), QString::number(limits.maxValueLength)});
                node.attributes.append({a.name().toString(), a.value().toString()});
            }
            stack.append(std::move(node));
        } else if (token == QXmlStreamReader::EndElement) {
            if (stack.isEmpty())
                break; // the reader reports the mismatch below
            XmlNode done = stack.takeLast();
            // A node is attached to its parent only when it closes, so children keep document
            // order; the element whose end empties the stack is the root.
            if (stack.isEmpty()) {
                root = std::move(done);
                haveRoot = true;
            } else {
                stack.last().children.append(std::move(done));
            }
        }
    }
    // This covers malformed input, including a document that ends while elements are still open.
    if (xml.hasError())
        fail(QStringLiteral("The file %1 is not valid XML (line %2): %3"), source,
             {QString::number(xml.lineNumber()), xml.errorString()});
    if (!haveRoot)
        fail(QStringLiteral("The file %1 holds no XML element."), source);
    return root;
}

qint32 decimalAttribute(const XmlNode& node, const QString& name, const QString& source)
{
    if (!node.hasAttribute(name))
        fail(QStringLiteral("The file %1, line %2: the attribute \"%3\" is missing."), source,
             {QString::number(node.line), name});
    const QString text = node.attribute(name);
    // Only 1 to 10 ASCII digits pass, so signs, spaces and hex are refused. Ten digits can exceed
    // the qint32 range, hence the qint64 parse and the bound: "0042" gives 42, while "2147483648"
    // fails.
    bool ok = !text.isEmpty() && text.size() <= 10;
    for (const QChar c : text)
        ok = ok && c >= u'0' && c <= u'9';
    const qint64 value = ok ? text.toLongLong(&ok) : 0;
    if (!ok || value > std::numeric_limits<qint32>::max())
        fail(QStringLiteral("The file %1, line %2: the attribute \"%3\" is not a whole number: \"%4\"."),
             source, {QString::number(node.line), name, text.left(40)});
    return qint32(value);
}
