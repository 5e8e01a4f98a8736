#pragma once
// The brand a palette of the catalogue stands for in an OXS thread number ("DMC    310"): its
// catalogue name without a version (" v1.0"). The reader matches numbers against it and the
// writer puts it before the thread numbers.

#include <QRegularExpression>
#include <QString>

inline QString oxsBrandOf(const QString& catalogueName)
{
    static const QRegularExpression version(QStringLiteral("^(.+) v\\S+$"));
    const QRegularExpressionMatch m = version.match(catalogueName);
    return m.hasMatch() ? m.captured(1) : catalogueName;
}
