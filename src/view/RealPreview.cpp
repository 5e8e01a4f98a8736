// The real preview renderer.
#include "RealPreview.h"

#include "core/PatternDocument.h"

#include <QHash>
#include <QPainter>

RealPreview::RealPreview(const PatternDocument& doc, const StitchTextures& textures)
    : m_doc(doc), m_textures(textures), m_strips(textures, QSize())
{ }

// Repeats drawOnce until a pass finishes or is cancelled. Any other step drops the pass's partial
// work and starts over, re-reading the zoom from currentZoom when that is set, so a restarted pass
// draws at the zoom current then. m_zoom and m_picture are set only by a finished pass.
bool RealPreview::draw(int zoom)
{
    // m_restarts counts the restarts of this call only.
    m_restarts = 0;
    for (;;) {
        const TStep step = drawOnce(zoom);
        if (step == stContinue) {
            m_zoom = zoom;
            return true;
        }
        // Everything built so far is dropped.
        m_picture = QImage();
        m_strips.clear();
        if (step == stCancel)
            return false;
        ++m_restarts;
        if (currentZoom)
            zoom = currentZoom();
    }
}

// One full rendering at `zoom`: fabric under every cell, then crosses and quarters, then French
// knots, then, outside knitting mode, back stitches and Rhodes stitches, each layer over the last.
// Every ask() answer other than stContinue ends the pass at once and is handed back to draw().
RealPreview::TStep RealPreview::drawOnce(int zoom)
{
    const PatternDocument& doc = m_doc;
    const TStitch& st = doc.stitch();
    const bool knitting = doc.KnittingMode;
    m_cell = PatternDocument::cellSizeFor(zoom, knitting);
    const int cw = m_cell.width(), ch = m_cell.height();
    const int W = doc.width(), H = doc.height();
    if (cw <= 0 || ch <= 0)
        return stCancel;

    // Fabric, tinted in the background colour, repeated over the whole picture.
    const ColorKey background = pixelToKey(st.BackGroundColor);
    const QImage fabricFull = tintedWith(m_textures.picture(txBackGround), background);
    const QImage fabric = scaledTexture(fabricFull, m_cell);
    // The sides are multiplied in 64 bits so that neither they nor their product overflow before
    // they are checked against the limits.
    const qint64 pw = qint64(cw) * W, ph = qint64(ch) * H;
    m_tooLarge = pw > kMaxSide || ph > kMaxSide || pw * ph > kMaxPixels;
    if (m_tooLarge)
        return stCancel;
    QImage picture(int(pw), int(ph), QImage::Format_RGB32);
    // A picture of zero width or height is null as well, so only a null picture of non-zero size
    // counts as a failed allocation.
    if (picture.isNull() && W > 0 && H > 0) {
        m_tooLarge = true; // the memory is not there
        return stCancel;
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            drawTransparent(picture, fabric, QPoint(cw * x, ch * y));

    // Cross and quarter textures, once per colour whose symbol is in use.
    struct Textures
    {
        QImage cross;
        QImage quarter;
    };
    QHash<ColorKey, Textures> textures;
    const QList<qint32>& used = st.chars.CharsUsed;
    // Colours whose symbol index is out of range or has a use count below 1 get no texture, so
    // their cells further down stay bare fabric.
    for (const auto& [color, info] : st.Colors) {
        if (info.charID < 0 || info.charID >= used.size() || used[info.charID] < 1)
            continue;
        Textures t;
        // The cross is stamped onto the full-size fabric before scaling, so the scaled texture
        // already carries its fabric background.
        QImage cross = fabricFull;
        drawTransparent(cross, tintedWith(m_textures.picture(txCross), color), QPoint(0, 0));
        t.cross = scaledTexture(cross, m_cell);
        if (!knitting) {
            // The quarter picture is stamped into each corner of a full fabric picture and the
            // whole is scaled to the cell. Only its top-left cw/2 x ch/2 part is kept as the
            // quarter texture.
            QImage quarters = fabricFull;
            const QImage q = tintedWith(m_textures.picture(txQuarter), color);
            const int half = fabricFull.width() / 2;
            for (QPoint at : {QPoint(0, 0), QPoint(half, 0), QPoint(0, half), QPoint(half, half)})
                drawTransparent(quarters, q, at);
            t.quarter = scaledTexture(quarters, m_cell).copy(0, 0, cw / 2, ch / 2);
        }
        textures.insert(color, t);
        if (const TStep s = ask(); s != stContinue)
            return s;
    }

    // Cells row by row: the cross, then the quarters in their corners.
    const TColor32 empty = st.BackGroundColor;
    for (int y = 0; y < H; ++y) {
        const auto* cells = reinterpret_cast<const TColor32*>(doc.CrossCells.constScanLine(y));
        for (int x = 0; x < W; ++x) {
            if (cells[x] != empty) {
                const auto it = textures.constFind(pixelToKey(cells[x]));
                if (it != textures.constEnd())
                    drawTransparent(picture, it->cross, QPoint(cw * x, ch * y));
            }
            if (knitting)
                continue;
            for (int q = 0; q < 4; ++q) {
                // Bit 0 of q picks the right half and bit 1 the lower half. For example, q = 3 at
                // cell (4, 2) reads quarter (9, 5) and draws it at (4cw + cw/2, 2ch + ch/2).
                const int qx = 2 * x + (q & 1), qy = 2 * y + (q >> 1);
                const TColor32 v = reinterpret_cast<const TColor32*>(doc.QuarterCells.constScanLine(qy))[qx];
                if (v == empty)
                    continue;
                const auto it = textures.constFind(pixelToKey(v));
                if (it == textures.constEnd())
                    continue;
                drawTransparent(picture, it->quarter,
                                QPoint(cw * x + (q & 1) * (cw / 2), ch * y + (q >> 1) * (ch / 2)));
            }
        }
        if (const TStep s = ask(); s != stContinue)
            return s;
    }

    // French knots, centred on their grid points.
    const QImage knot = scaledTexture(m_textures.picture(txFrenchKnot), m_cell);
    // Knot centres are in grid points, two per cell. With cw = 10, a knot at x = 3 is centred on
    // pixel 15, so its cell-sized texture starts at 15 - 5 = 10.
    for (const TFrenchKnot& k : doc.DesignFrenchKnots) {
        drawTransparent(picture, tintedWith(knot, k.Color),
                        QPoint((k.Center.x() * cw) / 2 - cw / 2, (k.Center.y() * ch) / 2 - ch / 2));
        if (const TStep s = ask(); s != stContinue)
            return s;
    }

    if (!knitting) {
        // Back stitches: every distinct strip built once, then each drawn from its left end.
        m_strips.clear();
        m_strips.setCellSize(m_cell);
        auto leftEnd = [cw, ch](const ThreadLine& l) {
            return QPoint((l.from.x() * cw) / 2, (l.from.y() * ch) / 2);
        };
        // This first pass only fills the strip cache, calling ask() after each new strip, so the
        // drawing pass below finds every strip already built.
        for (const TBackStitch& b : doc.DesignBackStitches) {
            const ThreadLine line = threadLengthAndAngle(b.FromPoint, b.ToPoint);
            if (!m_strips.contains(line, b.Color)) {
                m_strips.strip(line, b.Color);
                if (const TStep s = ask(); s != stContinue)
                    return s;
            }
        }
        for (const TBackStitch& b : doc.DesignBackStitches) {
            const ThreadLine line = threadLengthAndAngle(b.FromPoint, b.ToPoint);
            m_strips.draw(picture, line, b.Color, leftEnd(line));
            if (const TStep s = ask(); s != stContinue)
                return s;
        }
        // Rhodes stitches, each with a cache of its own.
        for (const auto& r : doc.DesignRhodes) {
            // The cache is emptied before each Rhodes stitch, so strips are shared only between
            // the lines of one Rhodes stitch.
            m_strips.clear();
            for (const TBackStitch& b : r->stitches) {
                const ThreadLine line = threadLengthAndAngle(b.FromPoint, b.ToPoint);
                m_strips.draw(picture, line, r->color, leftEnd(line));
                if (const TStep s = ask(); s != stContinue)
                    return s;
            }
        }
    }
    // The picture is stored only once every layer has been drawn.
    m_picture = picture;
    return stContinue;
}
