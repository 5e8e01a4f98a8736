#pragma once
// The help pages: HTML files per language under the help folder ("<HelpPath><language>/"),
// a table of contents and one page per help context of the dialogs. A page missing in the
// current language is taken from the English help.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TStitch;

// The context of the table of contents (F1 and "Index ..." of the main window).
inline constexpr int kHelpContents = 0;

struct HelpTopic
{
    int context;
    const char* page; // file name of the page in each language's folder
};

// Every help context with its page, the table of contents first.
const QList<HelpTopic>& helpTopics();

// The topic of a context number, or nullptr when there is no page for it.
const HelpTopic* findHelpTopic(int context);

// The help language of the current language file: its name without extension ("deutsch"
// for "deutsch.lang"); "english" when none is chosen.
QString helpLanguage(const TStitch& stitch);

// The folder of the help pages of a language ("<HelpPath><language>/"; the shipped help
// folder when HelpPath is empty).
QString helpFolder(const TStitch& stitch, const QString& language);

// The file of `page` in the current language, or the English one when the language has none
// (the user's help folder first, then the shipped one);
// empty when neither exists.
QString helpPagePath(const TStitch& stitch, const QString& page);

// The file of the page of `context` (see helpPagePath); empty for an unknown context.
QString helpContextPath(const TStitch& stitch, int context);

// The most bytes the help window reads for a page, and for a picture or style sheet a page
// names.
inline constexpr qint64 kMaxHelpPageBytes = 1 << 20;
inline constexpr qint64 kMaxHelpResourceBytes = 8 << 20;

// The folders whose files the help window may read (each ends with a separator).
QStringList helpRoots(const TStitch& stitch);

// The file the help window reads for `path`, a page or a picture a page names. The user's
// help folder and the shipped one are one tree: a path inside either stands for the file of
// the same relative path, taken from the user's folder when it has it, else from the shipped
// one, so that a page of either folder finds pages and pictures of the other. A page found in
// neither falls back by its file name as helpPagePath does. A path outside the help folders,
// or found nowhere, comes back as it is.
QString helpResourcePath(const TStitch& stitch, const QString& path, bool page);

// The contents of `path` when it is a regular file inside one of the help roots (symbolic
// links followed) of at most `maxBytes` bytes; nothing otherwise, and then the file is not
// opened unless it is such a file that turned out larger while it was read.
std::optional<QByteArray> readHelpResource(const TStitch& stitch, const QString& path, qint64 maxBytes);
