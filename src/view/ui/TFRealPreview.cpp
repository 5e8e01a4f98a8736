/*
 * A modal dialog that draws the design's realistic preview at the zoom set by the slider and lets
 * it be saved as a JPEG. Drawing runs in m_preview, which calls checkpoint. Checkpoint processes
 * events, so slider moves and closing are handled mid-draw: a new zoom sets m_restart and a close
 * sets m_closing. A wheel zoom stores the scroll position that keeps the point under the mouse,
 * and redraw applies it once the new picture is in place.
 */
#include "TFRealPreview.h"

#include "core/PatternDocument.h"
#include "core/QuillError.h"
#include "core/SafeSave.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

TFRealPreview::TFRealPreview(PatternDocument& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_preview(doc)
{
    setObjectName(QStringLiteral("FRealPreview"));
    setModal(true);
    resize(800, 600);

    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("Image"));
    m_image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    m_scroll->setWidget(m_image);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    QPalette grey = m_scroll->palette();
    grey.setColor(QPalette::Dark, QColor(128, 128, 128));
    m_scroll->setPalette(grey);
    // Wheel events on the viewport go to eventFilter and zoom instead of scrolling.
    m_scroll->viewport()->installEventFilter(this);

    m_zoom = new QSlider(Qt::Vertical);
    m_zoom->setObjectName(QStringLiteral("Zoom"));
    m_zoom->setRange(5, 50);
    m_zoom->setValue(8);
    m_zoom->setInvertedAppearance(true); // small cells at the top
    m_save = new QPushButton;
    m_save->setObjectName(QStringLiteral("ButtonSave"));

    auto* side = new QVBoxLayout;
    side->addWidget(m_zoom, 1, Qt::AlignHCenter);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_save);
    bottom->addStretch(1);
    auto* main = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addLayout(side);
    row->addWidget(m_scroll, 1);
    main->addLayout(row, 1);
    main->addLayout(bottom);

    // A close wins over a restart, and the restart flag is consumed by the first checkpoint that
    // sees it.
    m_preview.checkpoint = [this] {
        QCoreApplication::processEvents();
        if (m_closing)
            return RealPreview::stCancel;
        if (m_restart) {
            m_restart = false;
            return RealPreview::stRestart;
        }
        return RealPreview::stContinue;
    };
    m_preview.currentZoom = [this] { return m_zoom->value(); };
    showMessage = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };

    connect(m_zoom, &QSlider::valueChanged, this, &TFRealPreview::redraw);
    connect(m_save, &QPushButton::clicked, this, &TFRealPreview::SaveClick);
    translateUi();
}

TFRealPreview::~TFRealPreview() { m_closing = true; }

void TFRealPreview::translateUi()
{
    TStitch& st = m_doc.stitch();
    setWindowTitle(st.translate(QStringLiteral("Real Preview")));
    m_save->setText(st.translate(QStringLiteral("Save as JPEG ...")));
}

// A redraw triggered while a draw is running, through processEvents inside it, only flags a
// restart. The running draw picks that up at its next checkpoint. The flag is reset before a fresh
// draw, so a stale request does not restart it.
void TFRealPreview::redraw()
{
    if (m_drawing) {
        m_restart = true;
        return;
    }
    m_drawing = true;
    m_restart = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = m_preview.draw(m_zoom->value());
    QApplication::restoreOverrideCursor();
    m_drawing = false;
    // A false result is either a cancel or a picture that is too large. Only the second clears the
    // image and warns, so a cancel leaves the previous picture shown.
    if (!done) {
        if (m_preview.tooLarge()) {
            m_image->clear();
            m_image->resize(0, 0);
            showMessage(
                m_doc.stitch().translate(QStringLiteral("The preview is too large to draw at this zoom.")));
        }
        return;
    }
    m_image->setPixmap(QPixmap::fromImage(m_preview.picture()));
    m_image->resize(m_preview.picture().size());
    // -1 marks that no scroll is pending. It is applied after the label is resized, so the bars
    // already have their new ranges.
    if (m_pendingScroll.x() >= 0) {
        m_scroll->horizontalScrollBar()->setValue(m_pendingScroll.x());
        m_scroll->verticalScrollBar()->setValue(m_pendingScroll.y());
        m_pendingScroll = QPoint(-1, -1);
    }
}

// Keeps the content under the mouse in place, using integer division. For example, position 100,
// mouse 60 and zoom 8 to 10 give 160 / 8 * 10 - 60 = 140.
int TFRealPreview::keptScroll(int position, int mouse, int zoom, int newZoom)
{
    return (position + mouse) / zoom * newZoom - mouse;
}

void TFRealPreview::wheelZoom(int step, QPoint mouse)
{
    const int z = m_zoom->value();
    const int z2 = std::clamp(z + step, m_zoom->minimum(), m_zoom->maximum());
    // At a slider limit nothing changes and no scroll is stored.
    if (z2 == z)
        return;
    m_pendingScroll = QPoint(keptScroll(m_scroll->horizontalScrollBar()->value(), mouse.x(), z, z2),
                             keptScroll(m_scroll->verticalScrollBar()->value(), mouse.y(), z, z2));
    // The slider's valueChanged signal runs redraw, which then applies the stored scroll.
    m_zoom->setValue(z2);
}

bool TFRealPreview::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_scroll->viewport() && e->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(e);
        const int dy = w->angleDelta().y();
        if (dy != 0)
            wheelZoom(dy > 0 ? 1 : -1, w->position().toPoint());
        // Every wheel event is consumed, horizontal ones included, so the viewport never scrolls
        // by wheel.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TFRealPreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // closeEvent set m_closing, so it is cleared before the next drawing.
    m_closing = false;
    // Every opening draws anew: the design may have changed since.
    QMetaObject::invokeMethod(this, &TFRealPreview::redraw, Qt::QueuedConnection);
}

void TFRealPreview::closeEvent(QCloseEvent* e)
{
    m_closing = true;
    m_preview.freeStrips();
    QDialog::closeEvent(e);
}

// Replaces the text after the last dot, so out/pic.v2.png becomes out/pic.v2.jpg and out/a becomes
// out/a.jpg.
QString TFRealPreview::jpegFileName(const QString& chosen)
{
    const QFileInfo info(chosen);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".jpg"));
}

void TFRealPreview::SaveClick()
{
    TStitch& st = m_doc.stitch();
    QFileDialog dialog(this, st.translate(QStringLiteral("Save as JPEG ...")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(st.translate(QStringLiteral("JPEG")) + QStringLiteral(" (*.jpg)"));
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    // A cancelled dialog, or one with no file selected, saves nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveAsJpeg(dialog.selectedFiles().first());
}

// Returns the written path. Any QuillError raised in the block is shown as a warning, and an empty
// string is returned.
QString TFRealPreview::saveAsJpeg(const QString& chosen)
{
    const QString file = jpegFileName(chosen);
    auto failed = [&file](const QString& reason) {
        return QuillError(QStringLiteral("Cannot write the preview picture \"%1\": %2.")
                              .arg(QDir::toNativeSeparators(file), reason));
    };
    try {
        const QImage& picture = m_preview.picture();
        if (picture.isNull())
            throw failed(QStringLiteral("there is no preview to save"));
        const QDir folder = QFileInfo(file).dir();
        if (!folder.exists()) {
            // One level only: the folder's parent must exist.
            const QDir parent = QFileInfo(folder.absolutePath()).dir();
            if (!parent.exists() || !parent.mkdir(folder.dirName()))
                throw failed(QStringLiteral("the folder cannot be created"));
        }
        // Encoding to memory first means an encoding failure never touches the target file.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(90);
        if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
            throw failed(writer.errorString());
        // Written beside the target and renamed over it when complete: a failed write leaves
        // an existing file as it was.
        writeFileSafely(file, bytes, QStringLiteral("preview picture"));
    } catch (const QuillError& e) {
        showMessage(e.message());
        return QString();
    }
    return file;
}
