/*
 * Maps design file names to the native, text and exchange readers and appliers, and writes native
 * files. The extension helpers only look at the last path component, so dots in folder names and a
 * leading dot do not count. readDesignFile fills a DesignFileContent without touching any
 * document. applyDesignFile later dispatches on its kind, so the read and the change to the design
 * can be separated. saveDesignFile names the design and marks it saved only after the write
 * returns.
 */
#include "DesignFile.h"

#include "DesignLoad.h"
#include "core/PatternDocument.h"
#include "core/QuillError.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Position of the extension's dot in the last path component, or -1.
qsizetype extensionDot(const QString& path)
{
    // Both separators are handled, so Windows and Qt-style paths split the same way.
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Example: "dir/x.qvx" gives slash 3 and dot 5, so 5. For ".png" and "a.b/c", no dot follows
    // the first character of the name, so -1.
    return dot > slash + 1 ? dot : -1;
}

QString extensionOf(const QString& path)
{
    const qsizetype dot = extensionDot(path);
    // Lower-cased, so every comparison against an extension ignores case.
    return dot < 0 ? QString() : path.mid(dot).toLower();
}

QString replaceExtension(const QString& path, const QString& extension)
{
    const qsizetype dot = extensionDot(path);
    // A path without an extension gets one appended.
    return (dot < 0 ? path : path.left(dot)) + extension;
}

} // namespace

QString ghostPictureFileName(const QString& designFile)
{
    return replaceExtension(designFile, QStringLiteral(".png"));
}

bool isDesignFileName(const QString& path)
{
    const QString ext = extensionOf(path);
    return ext == QLatin1String(".qvxp") || ext == QLatin1String(".qvx") || ext == QLatin1String(".stv")
        || ext == QLatin1String(".oxs");
}

bool isOxsFileName(const QString& path) { return extensionOf(path) == QLatin1String(".oxs"); }

QString nativeDesignFileName(const QString& path) { return replaceExtension(path, QStringLiteral(".qvxp")); }

QString saveAsFileName(const QString& chosen)
{
    // Example: "a.QVXP" is kept, while "a.qvx" becomes "a.qvx.qvxp".
    return extensionOf(chosen) == QLatin1String(".qvxp") ? chosen : chosen + QStringLiteral(".qvxp");
}

DesignFileContent readDesignFile(const QString& path)
{
    DesignFileContent content;
    content.path = path;
    const QString ext = extensionOf(path);
    if (ext == QLatin1String(".qvxp") || ext == QLatin1String(".qvx")) {
        content.kind = DesignFileContent::Native;
        ReadQVX(content.qvx, path);
    } else if (ext == QLatin1String(".stv")) {
        content.kind = DesignFileContent::Text;
        readSTVFile(content.stv, path);
    } else if (ext == QLatin1String(".oxs")) {
        content.kind = DesignFileContent::Exchange;
        readOXSFile(content.oxs, path);
        // Returns early, so an exchange file never picks up a ghost picture.
        return content;
    } else {
        throw QuillError(QStringLiteral("Cannot open \"%1\": it is not a design file "
                                        "(design files end in .qvxp, .qvx, .stv or .oxs)."),
                         {QDir::toNativeSeparators(path)});
    }
    const QString ghostFile = ghostPictureFileName(path);
    // The isFile check leaves the image null when there is no picture; read returns a null image
    // for one it cannot decode.
    if (QFileInfo(ghostFile).isFile()) {
        // A picture that cannot be read is no ghost picture; the design still opens.
        QImageReader reader(ghostFile);
        content.ghostPicture = reader.read();
    }
    return content;
}

void applyDesignFile(PatternDocument& doc, const DesignFileContent& content, GhostPicture* ghost,
                     OxsReport* report)
{
    if (content.kind == DesignFileContent::Native) {
        applyQVX(doc, content.qvx, content.path);
    } else if (content.kind == DesignFileContent::Text) {
        applySTV(doc, content.stv, content.path);
    } else {
        // The report is built either way but only handed over when the caller asked for it.
        OxsReport r = applyOXS(doc, content.oxs, content.path);
        if (report)
            *report = std::move(r);
    }
    if (ghost) {
        ghost->ghostPicture = content.ghostPicture;
        ghost->resample = false; // a picture read from a file is stretched pixel by pixel
    }
}

void openDesignFile(PatternDocument& doc, const QString& path, GhostPicture* ghost, OxsReport* report)
{
    const DesignFileContent content = readDesignFile(path);
    applyDesignFile(doc, content, ghost, report);
}

void saveDesignFile(PatternDocument& doc, const QString& path, const GhostPicture* ghost,
                    const QByteArray& ghostPng)
{
    // Only runs after SaveQVX returns, so a thrown QuillError leaves the file name and saved state
    // as they were.
    SaveQVX(doc, path, ghost, ghostPng);
    TStitch& st = doc.stitch();
    st.setFilename(path);
    st.FileNameAssigned = true;
    st.setFileSaved(true);
}
