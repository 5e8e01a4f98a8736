/*
 * Parses the quillmark-cli command line and runs one command on a Session. runCli reads the global
 * --data and --settings options, takes the next word as the command and hands the remaining
 * arguments to a command function: new, save-as, info and convert live here, and layout and export
 * are called through their own headers. Each command here checks its arguments before it calls
 * initialise, so wrong usage is reported (status 1) before any design or picture is opened.
 * Failures while working arrive as QuillError, which runCli turns into one stderr line and status
 * 2. Output goes through the shared out() and err() streams.
 */
#include "CliCommands.h"
#include "BuildConfig.h"
#include "ExportCommand.h"
#include "LayoutCommand.h"
#include "PageOptions.h"

#include "convert/Dithering.h"
#include "convert/PictureConversion.h"
#include "convert/StitchCleanup.h"
#include "core/QuillError.h"
#include "files/DesignFile.h"
#include "session/DesignSummary.h"
#include "session/Session.h"
#include "view/GhostOverlay.h"

#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>
#include <future>

namespace {

// The full help text. commandUsage also cuts single command entries out of it, which only works
// while each entry starts with two spaces, the command name and a space, and its continuation
// lines start with at least three spaces. %PAGEOPTIONS% is filled in by fullUsage.
const char* kUsage =
    "Usage: quillmark-cli [--data DIR] [--settings FILE] COMMAND [ARGS]\n"
    "\n"
    "Global options (before the command):\n"
    "  --data DIR        use the data folders under DIR (palettes/, characters/, fonts/ ...)\n"
    "  --settings FILE   use this settings file (made with the first-run values when missing)\n"
    "  --help            show this help\n"
    "  --version         show the version\n"
    "\n"
    "Commands:\n"
    "  new [-o OUT] --width W --height H [--palette NAME] [--characters NAME]\n"
    "                    make a new empty design; write it to OUT as a native design file\n"
    "                    (.qvxp), or print its summary without -o\n"
    "  save-as DESIGN -o OUT\n"
    "                    open DESIGN (.qvxp, .qvx, .stv or .oxs) as the application does and\n"
    "                    write it to OUT as a native design file, or as an OXS file when OUT\n"
    "                    ends in .oxs; a ghost picture beside a native or text DESIGN (same\n"
    "                    name, .png) is written beside a native OUT. What opening an OXS file\n"
    "                    changed or left out is listed on stderr\n"
    "  info DESIGN [--cells]\n"
    "                    open DESIGN as the application does and print it as one JSON object;\n"
    "                    \"isolated\" counts the stitches none of whose 8 neighbours shares\n"
    "                    their colour; --cells adds the cells and quarters, row by row (what\n"
    "                    opening an OXS file changed or left out is listed on stderr)\n"
    "  convert PICTURE -o OUT [--size N] [--palette NAME] [--characters NAME] [--colors N]\n"
    "          [--dither none|floyd-steinberg|jarvis-judice-ninke|stucki|sierra-lite]\n"
    "          [--level 0..100] [--brightness B] [--contrast C] [--crop L,T,R,B]\n"
    "          [--match rgb|oklab|ciede2000] [--cleanup 0..4] [--min-stitches N]\n"
    "                    turn a picture (PNG, JPEG, BMP, TIFF, ICO) into a design as the\n"
    "                    conversion wizard does (defaults: size 100, 500 colours, no dithering,\n"
    "                    brightness 0, contrast 100, the whole picture) and write it to OUT\n"
    "                    with the adjusted picture beside it as its ghost picture (.png).\n"
    "                    --match measures colours in weighted RGB (the default), OKLab or\n"
    "                    CIEDE2000; --cleanup K gives every stitch with fewer than K of its 8\n"
    "                    neighbours in its colour a neighbour's colour (0: off, the default);\n"
    "                    --min-stitches N merges every colour of fewer than N cells into the\n"
    "                    nearest remaining one\n"
    "  layout DESIGN [page options]\n"
    "                    lay DESIGN out on pages as the print dialog does and print the page\n"
    "                    table as one JSON object: printer pages (A4 portrait at 300 dpi\n"
    "                    unless --paper or --landscape), or with --export the picture pages of\n"
    "                    the export settings (--width, --height, --grid override them)\n"
    "  export DESIGN -o PATH [--type jpeg|bmp|png|pdf] [--overwrite] [page options]\n"
    "                    write the pages as the print dialog's export does and print the\n"
    "                    files written, one per line. The type is --type, else the extension\n"
    "                    of PATH (.jpg, .jpeg, .bmp, .png, .pdf), else jpeg; the two must not\n"
    "                    disagree. Pictures, on the export pages of `layout --export`: PATH\n"
    "                    without an extension is a folder, and the pictures in it are named\n"
    "                    after DESIGN with the page number (Girl_01.jpeg ...); PATH with one\n"
    "                    names them, numbered at its \"#\" or before the extension (page.png:\n"
    "                    page_1.png ...). A PDF is the one file PATH on printer pages (as\n"
    "                    `layout`; export-sized pages with --export). An existing file is\n"
    "                    replaced only with --overwrite\n"
    "\n"
    "Page options:\n"
    "%PAGEOPTIONS%"
    "  --tiles lays the chart out in even tiles: the fewest pages that hold it, of even sizes,\n"
    "  each with its ruler and repeating the last N columns and rows of its neighbours\n"
    "  (--overlap N, 0 to 5, default 2; tinted), after a cover page and followed by the key as\n"
    "  one line of text per thread; with back stitches, French knots or Rhodes stitches the\n"
    "  chart pages come without them and then again with them.\n"
    "\n"
    "Exit status: 0 success, 1 wrong usage, 2 unreadable input or a failed write (one line on\n"
    "stderr; nothing is written then).\n";

// Function-local static, so the stream is made on first use and shared by every command in this
// file; QTextStream buffers, so writers flush before handing over to another stream on the same
// descriptor.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}
// Same as out(), on stderr.
QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

QString fullUsage()
{
    // Splices the page-option lines into the "Page options:" section of the help text.
    return QString::fromLatin1(kUsage).replace(QLatin1String("%PAGEOPTIONS%"), pageOptionsUsage());
}

// One command's part of the usage text: its lines under "Commands:", and the page options for
// the commands that take them. Empty for an unknown command.
QString commandUsage(const QString& command)
{
    // Worked example for "info": the line "  info DESIGN [--cells]" starts the entry, the indented
    // lines under it are gathered, and the loop stops at "  convert ...", which has only two
    // leading spaces.
    const QStringList lines = QString::fromLatin1(kUsage).split(QLatin1Char('\n'));
    QStringList mine;
    for (const QString& line : lines) {
        if (!mine.isEmpty() && line.startsWith(QLatin1String("   ")))
            mine << line;
        else if (!mine.isEmpty())
            break;
        else if (line.startsWith(QLatin1String("  ") + command + QLatin1Char(' ')))
            mine << line;
    }
    // The command word matched no entry line, so the caller reports an unknown command.
    if (mine.isEmpty())
        return {};
    // The first entry line loses its indentation so it reads as a usage line, e.g. "Usage:
    // quillmark-cli [--data DIR] [--settings FILE] info DESIGN [--cells]".
    QString text = QStringLiteral("Usage: quillmark-cli [--data DIR] [--settings FILE] ")
        + mine.first().trimmed() + QLatin1Char('\n');
    for (qsizetype i = 1; i < mine.size(); ++i)
        text += mine[i] + QLatin1Char('\n');
    // Only layout and export accept the page options, so only they get that section.
    if (command == QLatin1String("layout") || command == QLatin1String("export"))
        text += QStringLiteral("\nPage options:\n") + pageOptionsUsage();
    return text;
}

// Status 1 marks wrong usage; command functions return this value directly.
int usageError(const QString& message)
{
    err() << "quillmark-cli: " << message << "\n"
          << "Try 'quillmark-cli --help'.\n";
    err().flush();
    return 1;
}

// Options of a command: "--name value" pairs.
struct CommandOptions
{
    // Option name to value; a repeated option keeps its last value because QMap::insert replaces,
    // and flags map to an empty string.
    QMap<QString, QString> values;
    // Arguments not starting with "-", in the order given.
    QStringList positional;
};

// `flags` are options without a value; they are stored with an empty value.
bool parseOptions(const QStringList& args, const QStringList& known, CommandOptions& opts, QString& error,
                  const QStringList& flags = {})
{
    // Any word starting with "-" is an option. The word after a valued option is taken as its
    // value even when it starts with "-", so "--brightness -20" works.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Flags are tested first, so a flag never consumes the following word.
        if (a.startsWith(QLatin1String("-")) && flags.contains(a)) {
            opts.values.insert(a, QString());
        } else if (a.startsWith(QLatin1String("-"))) {
            if (!known.contains(a)) {
                error = QStringLiteral("unknown option %1").arg(a);
                return false;
            }
            if (i + 1 >= args.size()) {
                error = QStringLiteral("option %1 needs a value").arg(a);
                return false;
            }
            opts.values.insert(a, args[++i]);
        } else {
            opts.positional << a;
        }
    }
    return true;
}

bool parseSize(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    // Accepts 1 to 32767 only; a non-number fails through toInt's ok flag, and value is written
    // even when rejected.
    return ok && value >= 1 && value <= 32767;
}

// A few lines a person reads: what the design is made of.
void printSummary(const PatternDocument& doc)
{
    const TStitch& st = doc.stitch();
    out() << "Design: " << doc.width() << " x " << doc.height() << " cells\n"
          << "Palette: " << st.fcolorsName << " (" << st.Colors.size() << " colours)\n"
          << "Characters: " << st.chars.CharsName << " (" << st.chars.fcharacters.size() << " symbols, font "
          << st.chars.ffontname << ")\n"
          << "Background: " << colorKeyText(pixelToKey(st.BackGroundColor)) << "\n"
          << "Title: " << st.Title << "\n"
          << "Colours used: " << st.fUsedColors << "\n";
    out().flush();
}

// What opening an exchange file changed or left out, on stderr.
void printReport(const OxsReport& report)
{
    // Nothing at all is written to stderr when opening changed nothing.
    if (report.isEmpty())
        return;
    err() << report.text() << "\n";
    err().flush();
}

// The start-up initialisation; problems that did not stop it go to stderr.
void initialise(Session& session)
{
    session.initialise();
    // Only the warnings are printed here; the command carries on after them.
    for (const QString& w : session.warnings())
        err() << "quillmark-cli: " << w << "\n";
    err().flush();
}

// The one design file a command opens: its only positional argument.
bool designArgument(const CommandOptions& opts, const QString& command, QString& path, QString& error)
{
    // Exactly one positional argument; with more, the second is named, e.g. "info a.qvxp b.qvxp"
    // reports "unexpected argument b.qvxp".
    if (opts.positional.size() != 1) {
        error = opts.positional.isEmpty()
            ? QStringLiteral("%1 needs a design file").arg(command)
            : QStringLiteral("unexpected argument %1").arg(opts.positional.at(1));
        return false;
    }
    path = opts.positional.first();
    return true;
}

int commandNew(Session& session, const QStringList& args)
{
    CommandOptions opts;
    QString error;
    if (!parseOptions(args, {"--width", "--height", "--palette", "--characters", "-o"}, opts, error))
        return usageError(error);
    if (!opts.positional.isEmpty())
        return usageError(QStringLiteral("unexpected argument %1").arg(opts.positional.first()));
    int width = 0, height = 0;
    // Both sizes are required; a missing option and an out-of-range value give the same message.
    if (!opts.values.contains("--width") || !parseSize(opts.values["--width"], width))
        return usageError(QStringLiteral("new needs --width from 1 to 32767"));
    if (!opts.values.contains("--height") || !parseSize(opts.values["--height"], height))
        return usageError(QStringLiteral("new needs --height from 1 to 32767"));

    const QString output = opts.values.value("-o");
    // "-o" given with an empty value is wrong usage, while leaving out -o entirely means the
    // summary is printed instead of a file written.
    if (opts.values.contains("-o") && output.isEmpty())
        return usageError(QStringLiteral("-o needs a file name"));

    initialise(session);
    TStitch& st = session.stitch();
    // The defaults come from the session's settings, which is why this follows initialise.
    const QString palette = opts.values.value("--palette", st.defaultPalette);
    const QString characters = opts.values.value("--characters", st.defaultCharacters);
    // Unknown names throw QuillError (status 2) rather than a usage error, since they depend on
    // the palettes and character sets found in the data folders.
    if (!st.ColorPalettes.contains(palette))
        throw QuillError(QStringLiteral("unknown palette \"%1\"").arg(palette));
    if (!st.characters.contains(characters))
        throw QuillError(QStringLiteral("unknown character set \"%1\"").arg(characters));
    session.document().CreateNewTemplate(width, height, characters, palette);
    if (output.isEmpty())
        printSummary(session.document());
    else
        saveDesignFile(session.document(), output);
    return 0;
}

int commandSaveAs(Session& session, const QStringList& args)
{
    CommandOptions opts;
    QString error, input;
    // The || short-circuits, so error holds the message of whichever step failed first.
    if (!parseOptions(args, {"-o"}, opts, error) || !designArgument(opts, "save-as", input, error))
        return usageError(error);
    const QString output = opts.values.value("-o");
    if (output.isEmpty())
        return usageError(QStringLiteral("save-as needs -o OUT"));

    initialise(session);
    GhostPicture ghost;
    OxsReport report;
    // Opening fills the ghost picture and the report; the report is printed before anything is
    // written.
    openDesignFile(session.document(), input, &ghost, &report);
    printReport(report);
    // The output name alone picks the writer; the ghost picture is passed only to the native
    // writer.
    if (isOxsFileName(output))
        saveOxsFile(session.document(), output);
    else
        saveDesignFile(session.document(), output, &ghost);
    return 0;
}

int commandInfo(Session& session, const QStringList& args)
{
    CommandOptions opts;
    QString error, input;
    // No valued options; --cells is accepted only as a flag.
    if (!parseOptions(args, {}, opts, error, {"--cells"}) || !designArgument(opts, "info", input, error))
        return usageError(error);

    initialise(session);
    OxsReport report;
    // No ghost picture is requested because info only reads the design.
    openDesignFile(session.document(), input, nullptr, &report);
    printReport(report);
    QJsonObject summary = designSummary(session.document(), opts.values.contains("--cells"));
    // The count is computed from the design's cells with 1 as the second argument and set as the
    // "isolated" key of the summary object.
    summary["isolated"] = isolatedCellCount(designCells(session.document()), 1);
    out() << QJsonDocument(summary).toJson(QJsonDocument::Indented);
    out().flush();
    return 0;
}

// An integer option within a range, or the default when absent.
bool intOption(const CommandOptions& opts, const QString& name, int lo, int hi, int& value, QString& error)
{
    // An absent option leaves value untouched, so the ConversionSettings default stays in force.
    if (!opts.values.contains(name))
        return true;
    bool ok = false;
    value = opts.values.value(name).toInt(&ok);
    // value has already been overwritten here, but the caller stops on false.
    if (!ok || value < lo || value > hi) {
        error = QStringLiteral("%1 needs a whole number from %2 to %3").arg(name).arg(lo).arg(hi);
        return false;
    }
    return true;
}

// "--crop L,T,R,B" in picture pixels.
bool cropOption(const CommandOptions& opts, QRectF& crop, QString& error)
{
    if (!opts.values.contains("--crop"))
        return true;
    // Worked example: "10,20,110,220" becomes the rectangle from (10,20) to (110,220), 100 by 200
    // pixels. Parsing stops at the first part that is not a number, so v then has fewer than four
    // entries and the check below fails.
    const QStringList parts = opts.values.value("--crop").split(QLatin1Char(','));
    QList<int> v;
    for (const QString& p : parts) {
        bool ok = false;
        v << p.trimmed().toInt(&ok);
        if (!ok)
            break;
    }
    // Left and top must not be negative, and right and bottom must be strictly greater, so an
    // empty rectangle is rejected.
    if (parts.size() != 4 || v.size() != 4 || v[0] < 0 || v[1] < 0 || v[2] <= v[0] || v[3] <= v[1]) {
        error = QStringLiteral("--crop needs L,T,R,B with L < R and T < B");
        return false;
    }
    crop = QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
    return true;
}

// The wizard's pipeline with its defaults, ending as "Finish" does, then saved with its ghost
// picture beside the design.
int commandConvert(Session& session, const QStringList& args)
{
    CommandOptions opts;
    QString error, input;
    const QStringList known{"-o",       "--size",    "--palette",     "--characters", "--colors",
                            "--dither", "--level",   "--brightness",  "--contrast",   "--crop",
                            "--match",  "--cleanup", "--min-stitches"};
    if (!parseOptions(args, known, opts, error))
        return usageError(error);
    if (opts.positional.size() != 1)
        return usageError(opts.positional.isEmpty()
                              ? QStringLiteral("convert needs a picture")
                              : QStringLiteral("unexpected argument %1").arg(opts.positional.at(1)));
    input = opts.positional.first();
    const QString output = opts.values.value("-o");
    if (output.isEmpty())
        return usageError(QStringLiteral("convert needs -o OUT"));

    ConversionSettings settings;
    // Checked in this order and stopping at the first bad option; --brightness accepts negatives
    // because parseOptions takes the next word as given.
    if (!intOption(opts, "--size", 2, 32767, settings.size, error)
        || !intOption(opts, "--colors", 1, 32767, settings.colors, error)
        || !intOption(opts, "--level", 0, 100, settings.level, error)
        || !intOption(opts, "--brightness", -255, 255, settings.brightness, error)
        || !intOption(opts, "--contrast", 0, 255, settings.contrast, error)
        || !intOption(opts, "--cleanup", 0, 4, settings.cleanup, error)
        || !intOption(opts, "--min-stitches", 0, 1000000000, settings.minStitches, error)
        || !cropOption(opts, settings.crop, error))
        return usageError(error);
    // An empty result means the name is not known; the error lists the accepted names.
    if (opts.values.contains("--dither")) {
        const auto method = ditherMethodFromName(opts.values.value("--dither"));
        if (!method)
            return usageError(QStringLiteral("--dither needs one of %1").arg(ditherMethodNames().join(", ")));
        settings.dither = *method;
    }
    if (opts.values.contains("--match")) {
        const auto metric = colorMetricFromName(opts.values.value("--match"));
        if (!metric)
            return usageError(QStringLiteral("--match needs one of %1").arg(colorMetricNames().join(", ")));
        settings.match = *metric;
    }
    // Passed on as given, empty when the option is absent.
    settings.palette = opts.values.value("--palette");
    settings.characters = opts.values.value("--characters");
    settings.sourcePath = input;

    initialise(session);
    // The ghost picture as "Finish" leaves it in the window, encoded on a second thread while
    // the colours are worked out.
    GhostPicture ghost;
    std::future<QByteArray> ghostPng;
    ConversionResult result;
    // Handed to convertPictureFile as a callback; it starts the PNG encoding on another thread.
    // The inner lambda copies ghostPicture, so the thread does not read the caller's object.
    const auto encodeGhost = [&](const GhostPicture& made) {
        ghostPng = std::async(std::launch::async,
                              [picture = made.ghostPicture] { return encodeGhostPicture(picture); });
    };
    convertPictureFile(input, settings, session.document(), ghost, encodeGhost, {}, &result);
    // get() waits for the encoding thread; when the callback was never called the future is
    // invalid and an empty array is passed.
    saveDesignFile(session.document(), output, &ghost, ghostPng.valid() ? ghostPng.get() : QByteArray());
    printSummary(session.document());
    // The count lines appear only for the options that asked for that work.
    if (settings.minStitches > 1)
        out() << "Merged colours: " << result.mergedColors << "\n";
    if (settings.cleanup > 0)
        out() << "Cleaned-up cells: " << result.cleanedCells << "\n";
    out().flush();
    return 0;
}

} // namespace

// Lets the layout and export commands report wrong usage with the same text and status as the
// commands here.
int cliUsageError(const QString& message) { return usageError(message); }

// Gives the other command files the same start-up step, with warnings on stderr.
void cliInitialise(Session& session) { initialise(session); }

int runCli(const QStringList& arguments)
{
    Session::Options options;
    // Index 0 is the program name.
    int i = 1;
    for (; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out() << fullUsage();
            return 0;
        }
        if (a == QLatin1String("--version")) {
            out() << "quillmark-cli " << QUILLMARK_VERSION << "\n";
            return 0;
        }
        // A repeated global option keeps its last value.
        if (a == QLatin1String("--data") || a == QLatin1String("--settings")) {
            if (i + 1 >= arguments.size())
                return usageError(QStringLiteral("option %1 needs a value").arg(a));
            (a == QLatin1String("--data") ? options.dataDir : options.settingsFile) = arguments[++i];
            continue;
        }
        // The first other word is the command; everything after it, global-looking or not, belongs
        // to the command.
        break;
    }
    if (i >= arguments.size())
        return usageError(QStringLiteral("no command given"));
    const QString command = arguments[i];
    const QStringList rest = arguments.mid(i + 1);
    // "COMMAND --help" shows that command's usage, whatever else is given.
    if (rest.contains(QLatin1String("--help")) || rest.contains(QLatin1String("-h"))) {
        const QString usage = commandUsage(command);
        if (usage.isEmpty())
            return usageError(QStringLiteral("unknown command %1").arg(command));
        out() << usage;
        out().flush();
        return 0;
    }

    try {
        // Built inside the try, so a QuillError from setting up the session also ends with status
        // 2.
        Session session(options);
        if (command == QLatin1String("convert"))
            return commandConvert(session, rest);
        if (command == QLatin1String("new"))
            return commandNew(session, rest);
        if (command == QLatin1String("save-as"))
            return commandSaveAs(session, rest);
        if (command == QLatin1String("info"))
            return commandInfo(session, rest);
        if (command == QLatin1String("layout"))
            return commandLayout(session, rest);
        if (command == QLatin1String("export"))
            return commandExport(session, rest);
        return usageError(QStringLiteral("unknown command %1").arg(command));
    } catch (const QuillError& e) {
        err() << "quillmark-cli: " << e.message() << "\n";
        err().flush();
        return 2;
    }
}
