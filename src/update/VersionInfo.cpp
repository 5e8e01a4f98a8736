/*
 * Derives the running program's version from the build's dotted version string, formats versions
 * as "major.minor.release", and decides which offered installer counts as a program update for the
 * installed version.
 */
#include "VersionInfo.h"
#include "BuildConfig.h"

#include "core/Product.h"

#include <QStringList>
#include <tuple>

TVersionInfo buildProgramVersion()
{
    TVersionInfo v;
    v.Name = Product::kProductName;
    // Missing parts read as empty strings and so as 0: "2.4" gives 2.4.0.
    const QStringList parts = QStringLiteral(QUILLMARK_VERSION).split(u'.');
    v.Major = parts.value(0).toInt();
    v.Minor = parts.value(1).toInt();
    v.Release = parts.value(2).toInt();
    return v;
}

QString versionText(qint32 major, qint32 minor, qint32 release)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(release);
}

QString versionText(const TVersionInfo& v) { return versionText(v.Major, v.Minor, v.Release); }

bool offersProgram(const TVersionInfo& installed, const TVersionInfo& offered)
{
    if (offered.Major != installed.Major)
        return false;
    return offered.Minor > installed.Minor
        || (offered.Minor == installed.Minor && offered.Release > installed.Release);
}

bool isLaterVersion(const TVersionInfo& installed, const TVersionInfo& offered)
{
    return std::tie(offered.Major, offered.Minor, offered.Release)
        > std::tie(installed.Major, installed.Minor, installed.Release);
}

std::optional<TVersionInfo> programCandidate(const TVersionInfo& installed,
                                             const QList<TVersionInfo>& installers)
{
    std::optional<TVersionInfo> candidate;
    // The last qualifying installer in list order wins, not the highest version.
    for (const TVersionInfo& item : installers)
        if (offersProgram(installed, item))
            candidate = item;
    // Offers share the installed major, so this drops every offer when that major is below 1.
    if (candidate && candidate->Major < 1)
        return std::nullopt;
    return candidate;
}
