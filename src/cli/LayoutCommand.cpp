/*
 * Prints the page layout of a design as indented JSON, as the print dialog would lay it out.
 * commandLayout parses the page options, opens the design, calls layoutPages and hands the
 * resulting TPreview to layoutJson. A page too small for the layout is an error (status 2 through
 * runCli), while pages that could not fit everything are only a warning on stderr and the JSON is
 * still printed.
 */
#include "LayoutCommand.h"

#include "CliCommands.h"
#include "PageOptions.h"
#include "core/QuillError.h"
#include "files/DesignFile.h"
#include "session/Session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>

// The keys mirror the TPreview field names as they are spelled, so consumers of the JSON see the
// same names as the layout code.
QJsonObject layoutJson(const TPreview& p)
{
    QJsonObject metrics{
        {"pagewidth", p.pagewidth},
        {"pageheight", p.pageheight},
        {"pagewidthReal", p.pagewidthReal},
        {"pageheightReal", p.pageheightReal},
        {"gridWidthPx", p.gridWidthPx},
        {"gridHeightPx", p.gridHeightPx},
        {"borderPX", p.borderPX},
        {"keyWidthPx", p.keyWidthPx},
        {"keyHeightPx", p.keyHeightPx},
        {"titleHeightPx", p.titleHeightPx},
        {"CommentHeightPX", p.CommentHeightPX},
        {"LegendDistance", p.LegendDistance},
        {"inlineBorderPX",
         QJsonObject{{"Left", p.borderLeftPx()},
                     {"Top", p.borderTopPx()},
                     {"Right", p.borderRightPx()},
                     {"Bottom", p.borderBottomPx()}}},
        {"mmPx", p.mmPx},
    };
    QJsonArray pages;
    // One object per page in the container's iteration order, each carrying its column and row
    // position.
    for (const auto& [pos, page] : p.pages) {
        pages.append(QJsonObject{
            {"col", pos.col},
            {"row", pos.row},
            {"PrintStitches", printStitchesName(page.PrintStitches)},
            {"pageNum", page.pageNum},
            {"keysOnly", page.keysOnly},
            {"hasKeys", page.hasKeys},
            {"isLeft", page.isLeft},
            {"isTop", page.isTop},
            {"xOffcetPx", page.xOffcetPx},
            {"yOffcetPx", page.yOffcetPx},
            {"cellsX", page.cellsX},
            {"cellsY", page.cellsY},
            {"cellXFirst", page.cellXFirst},
            {"cellXLast", page.cellXLast},
            {"cellYFirst", page.cellYFirst},
            {"cellYLast", page.cellYLast},
            {"keyOffset", page.keyOffset},
            {"keycount", page.keycount},
            {"keycols", page.keycols},
            {"keyFirst", page.keyFirst},
            {"KeyRestart", page.KeyRestart},
        });
    }
    QJsonObject layout{
        {"hpages", p.hpages},         {"vpages", p.vpages},
        {"pageNumber", p.pageNumber}, {"position", positionName(p.position)},
        {"metrics", metrics},         {"pages", pages},
    };
    // Even tiles: the columns and rows each tile repeats from its neighbours (within the
    // pages' cell ranges).
    if (p.tiles)
        layout.insert(QStringLiteral("overlap"), p.overlap);
    return layout;
}

int commandLayout(Session& session, const QStringList& args)
{
    PageOptions page;
    QStringList rest;
    QString error;
    // Unknown page options come back in rest with the design path, so any leftover starting with
    // "-" is rejected below.
    if (!parsePageOptions(args, page, rest, error))
        return cliUsageError(error);
    for (const QString& a : rest)
        if (a.startsWith(QLatin1Char('-')))
            return cliUsageError(QStringLiteral("unknown option %1").arg(a));
    if (rest.size() != 1)
        return cliUsageError(rest.isEmpty() ? QStringLiteral("layout needs a design file")
                                            : QStringLiteral("unexpected argument %1").arg(rest.at(1)));

    cliInitialise(session);
    openDesignFile(session.document(), rest.first());
    const PageLayout l = layoutPages(page, session.document());
    // Thrown after layout, so nothing reaches stdout and the exit status is 2.
    if (l.preview.pageTooSmall)
        throw QuillError(session.stitch().translate(TPreview::kPageTooSmallMessage));
    QTextStream err(stderr);
    // The layout is still printed and the status stays 0; only the warning marks it.
    if (!l.fitted)
        err << "quillmark-cli: " << session.stitch().translate(TPreview::kTooManyColorsMessage) << "\n";
    err.flush();
    QTextStream out(stdout);
    out << QJsonDocument(layoutJson(l.preview)).toJson(QJsonDocument::Indented);
    out.flush();
    return 0;
}
