/*
 * Splits one line of delimited text into fields, and quotes a single field for writing. A quoted
 * field runs to its closing quote, with a doubled quote standing for one quote character. Blanks
 * (codes 1 to 32) around fields are dropped, and they also end an unquoted field.
 */
#include "FieldSplit.h"

namespace {
// NUL is left out because splitDelimitedFields has already cut the line at the first NUL.
bool isBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }
} // namespace

QStringList splitDelimitedFields(const QString& line, QChar delimiter, QChar quote)
{
    QStringList fields;
    // A NUL ends the line, as it ends the text in the file's 8-bit world.
    const qsizetype nul = line.indexOf(QChar(u'\0'));
    const QStringView text = nul < 0 ? QStringView(line) : QStringView(line).left(nul);
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p < n && isBlank(text[p]))
        ++p;
    while (p < n) {
        QString field;
        if (text[p] == quote) {
            ++p;
            while (p < n) {
                if (text[p] == quote) {
                    if (p + 1 < n && text[p + 1] == quote) {
                        field.append(quote);
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field.append(text[p++]);
            }
        } else {
            const qsizetype start = p;
            // A blank ends an unquoted field even without a delimiter, so "a b" gives two fields.
            while (p < n && text[p].unicode() > 32 && text[p] != delimiter)
                ++p;
            field = text.mid(start, p - start).toString();
        }
        fields.append(field);
        while (p < n && isBlank(text[p]))
            ++p;
        // Only one delimiter is consumed, so "a,,b" gives "a", an empty field, then "b".
        if (p < n && text[p] == delimiter) {
            do {
                ++p;
            } while (p < n && isBlank(text[p]));
            // A comma at the end of the line, blanks after it or not, gives a last empty field.
            if (p == n)
                fields.append(QString());
        }
    }
    return fields;
}

QString quoteField(const QString& field, QChar quote)
{
    // An empty field is always written as two quote characters.
    bool needs = field.isEmpty();
    for (QChar c : field) {
        if (isBlank(c) || c == QLatin1Char(',') || c == quote) {
            needs = true;
            break;
        }
    }
    if (!needs)
        return field;
    QString q = field;
    q.replace(quote, QString(quote) + quote);
    return quote + q + quote;
}
