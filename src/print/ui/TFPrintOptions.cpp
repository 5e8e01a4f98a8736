/*
 * Shows the print dialog, keeps it in step with PrintDialogModel and turns the model's answers
 * into layout and printer updates. Every change a control makes goes to the model, which returns a
 * PrintEffect; perform() first copies the whole model back into the controls with their signals
 * blocked, then runs the layout or reapplies the printer. The printer side fills the system
 * printer list, shows the chosen printer's details and status, and hands its page metrics to the
 * preview. prepare() fixes the order for a new document: open the model, choose the printer, read
 * its page, fill the export defaults, sync, and then lay out once.
 */
#include "TFPrintOptions.h"

#include "PrinterTarget.h"
#include "TFPrintInProgress.h"

#include "core/PatternDocument.h"
#include "core/TStitch.h"
#include "i18n/ui/THelpWindow.h"
#include "print/PrinterStatus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// Translation key for the folder dialog's title; it is translated each time the dialog opens, so
// it follows the current language.
const char* const kMessageSelectFolder = "Select folder";
constexpr int kHelpTopic = 3200;
} // namespace

// The progress window and the job runner are children of this dialog, so Qt deletes them along
// with it. buildUi must run before translateUi and syncControls, because both work through the
// widgets it creates.
TFPrintOptions::TFPrintOptions(TStitch& stitch, QWidget* parent) : QDialog(parent), m_stitch(stitch)
{
    setObjectName(QStringLiteral("FPrintOptions"));
    m_progress = new TFPrintInProgress(stitch, this);
    m_runner = new PrintJobRunner(this);
    buildUi();
    translateUi();
    syncControls();
}

TFPrintOptions::~TFPrintOptions() = default;

// Each widget in m_captions gets its key translated and set according to its kind (button text,
// label text or group title). In product mode the pattern legend word uses a different key.
void TFPrintOptions::translateUi()
{
    setWindowTitle(m_stitch.translate(QStringLiteral("Print")));
    for (const auto& [widget, key] : m_captions) {
        const QString text = m_stitch.translate(
            widget == m_legendPattern && m_productMode ? QStringLiteral("Art Pattern") : key);
        if (auto* b = qobject_cast<QAbstractButton*>(widget))
            b->setText(text);
        else if (auto* l = qobject_cast<QLabel*>(widget))
            l->setText(text);
        else if (auto* g = qobject_cast<QGroupBox*>(widget))
            g->setTitle(text);
    }
    // The index order here must match the order of the items added in buildOptionsColumn: 0 is
    // Classic and 1 is Even tiles.
    m_pageLayout->setItemText(0, m_stitch.translate(QStringLiteral("Classic")));
    m_pageLayout->setItemText(1, m_stitch.translate(QStringLiteral("Even tiles")));
    for (int i = 0; i < m_imageType->count(); ++i) {
        const auto type = TExportType(m_imageType->itemData(i).toInt());
        const QString caption = exportTypeCaption(type);
        // Only the PDF caption goes through translation; the other image types are shown exactly
        // as exportTypeCaption returns them.
        m_imageType->setItemText(i, type == etPDF ? m_stitch.translate(caption) : caption);
    }
}

void TFPrintOptions::applyProductMode()
{
    // The flag is set before translateUi runs at the end, so the pattern legend word gets the
    // product-mode caption.
    m_productMode = true;
    // Only the checkboxes are hidden; the model keeps the values of these options, and
    // syncControls still sets the hidden boxes.
    for (TPrintOption hidden :
         {poReal, poBackStitchesSeparate, poStitchList, poBackStitches, poRhodes, poBackSymbol})
        for (const auto& [box, option] : m_checks)
            if (option == hidden)
                box->setVisible(false);
    for (QWidget* w : m_legendBackStitches + m_legendStitchSteps)
        w->setVisible(false);
    m_realPicture->setVisible(false);
    translateUi();
}

void TFPrintOptions::syncControls()
{
    // Each control below is written under a QSignalBlocker. Otherwise setValue and setCurrentIndex
    // would fire the valueChanged and currentIndexChanged handlers from buildUi, which would write
    // back into the model and call syncControls again.
    const PrintDialogModel& m = m_model;
    for (const auto& [box, option] : m_checks) {
        const QSignalBlocker b(box);
        box->setChecked(m.option(option));
    }
    for (const auto& [button, position] : m_positions) {
        const QSignalBlocker b(button);
        button->setChecked(m.keyPosition() == position);
    }
    {
        const QSignalBlocker b1(m_colors), b2(m_noColors);
        (m.options.useColors ? m_colors : m_noColors)->setChecked(true);
    }
    {
        const QSignalBlocker b1(m_toPrinter), b2(m_toFiles);
        (m.exportMode() ? m_toFiles : m_toPrinter)->setChecked(true);
    }
    {
        const QSignalBlocker b1(m_portrait), b2(m_landscape), b3(m_auto);
        // While Auto is checked, the Portrait and Landscape buttons are left alone, so Auto stays
        // selected.
        if (!m_auto->isChecked())
            (m.format() == fLandscape ? m_landscape : m_portrait)->setChecked(true);
        // The picture is redrawn from the model's format unless the Auto picture is shown; that
        // picture, drawn by the Auto click, is kept.
        if (m_orientationShown != int(fAuto))
            drawOrientationPicture(m.format());
    }
    const struct
    {
        QSpinBox* spin;
        int value;
    } spins[] = {{m_gridX, m.options.gridX},     {m_gridY, m.options.gridY},
                 {m_jpegWidth, m.exportWidth()}, {m_jpegHeight, m.exportHeight()},
                 {m_jpegGrid, m.exportGrid()},   {m_quality, m.qualityField()}};
    for (const auto& s : spins) {
        const QSignalBlocker b(s.spin);
        s.spin->setValue(s.value);
    }
    {
        const QSignalBlocker b1(m_pageLayout), b2(m_overlap);
        m_pageLayout->setCurrentIndex(m.options.evenTiles ? 1 : 0);
        m_overlap->setValue(m.options.overlap);
        m_overlap->setEnabled(m.options.evenTiles);
    }
    {
        const QSignalBlocker b(m_imageType);
        // The combo holds each export type as item data, so the model's type is looked up by data
        // rather than by index.
        m_imageType->setCurrentIndex(m_imageType->findData(int(m.imageType())));
    }
    m_quality->setEnabled(m.qualityEnabled());
    // A PDF file has paper pages: the picture size does not apply to it.
    for (QSpinBox* s : {m_jpegWidth, m_jpegHeight, m_jpegGrid})
        s->setEnabled(!m.pdfPages());
    m_printerGroup->setEnabled(!m.exportMode());
    m_fileGroup->setEnabled(m.exportMode());
}

void TFPrintOptions::SetsaveToJpegs(bool exportMode)
{
    // The setter is called only on a real change, but the controls are synced either way, so the
    // two groups always match the mode.
    if (m_model.exportMode() != exportMode)
        m_model.setExportMode(exportMode);
    syncControls();
}

void TFPrintOptions::perform(PrintEffect effect)
{
    // Syncing comes first, so the controls show whatever the setter changed before the layout or
    // printer step runs.
    syncControls();
    switch (effect) {
    case PrintEffect::None:
        break;
    case PrintEffect::Layout:
        layout();
        break;
    case PrintEffect::ApplyPrinter:
        applyPrinter();
        break;
    }
}

void TFPrintOptions::fillPrinterList()
{
    // Blocking signals keeps clear() and the index change from reaching the combo's handlers.
    const QSignalBlocker b(m_printers);
    m_printers->clear();
    const QStringList names = QPrinterInfo::availablePrinterNames();
    m_printers->addItems(names);
    // When the output is not a system printer (for example a PDF file), the list stays filled but
    // nothing is selected.
    if (m_printer.outputFormat() != QPrinter::NativeFormat) {
        // Printing into a PDF file: no system printer is chosen.
        m_printers->setCurrentIndex(-1);
        return;
    }
    QString current = m_printer.printerName();
    // Order of choice: the printer already set, if the system lists it; else the default printer;
    // else the first listed. Example: set name "X" not listed, no default, list [A, B] gives A,
    // which is written into m_printer. With an empty list and no default, indexOf gives -1 and
    // nothing is selected.
    if (current.isEmpty() || !names.contains(current)) {
        current = QPrinterInfo::defaultPrinterName();
        if (current.isEmpty() && !names.isEmpty())
            current = names.first();
        if (!current.isEmpty())
            m_printer.setPrinterName(current);
    }
    m_printers->setCurrentIndex(names.indexOf(current));
}

TFPrintOptions::PrinterDetails TFPrintOptions::systemPrinterDetails(const QPrinter& printer)
{
    PrinterDetails details;
    // PDF output and names the system does not know both leave found false, and showPrinterDetails
    // then shows the PDF view.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return details;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
    if (info.isNull())
        return details;
    details.found = true;
    details.type = info.makeAndModel();
    details.location = info.location();
    details.comment = info.description();
    details.queueState = int(info.state());
    details.reasons = PrinterStatus::systemReasons(info.printerName());
    return details;
}

void TFPrintOptions::showPrinterDetails()
{
    // A source set through setPrinterDetailsSource replaces the system query.
    const PrinterDetails details = m_detailsSource ? m_detailsSource(m_printer)
                                                   : systemPrinterDetails(m_printer);
    if (!details.found) {
        m_type->setText(QStringLiteral("PDF"));
        m_location->setText(QFileInfo(m_printer.outputFileName()).fileName());
        m_comment->clear();
        m_status->setText(m_stitch.translate(PrinterStatus::text(0)));
        return;
    }
    m_type->setText(details.type);
    m_location->setText(details.location);
    m_comment->setText(details.comment);
    // The queue state alone says little more than printing or stopped: the reasons say why
    // (paper out, offline, door open ...).
    m_status->setText(
        m_stitch.translate(PrinterStatus::text(PrinterStatus::word(details.queueState, details.reasons))));
}

void TFPrintOptions::applyPrinter(bool runLayout)
{
    // A PDF file has no edge that cannot be printed: its pages use the whole sheet at the
    // resolution of the PDF export, so that both give the same pages. A printer keeps its
    // unprintable margins and its own resolution.
    const bool pdf = m_printer.outputFormat() == QPrinter::PdfFormat;
    // Orientation follows the model's format; anything but landscape, Auto included, becomes
    // portrait.
    m_printer.setFullPage(pdf);
    if (pdf)
        m_printer.setResolution(PrintDialogModel::kPdfDpi);
    m_printer.setPageOrientation(m_model.format() == fLandscape ? QPageLayout::Landscape
                                                                : QPageLayout::Portrait);
    showPrinterDetails();
    // The metrics are read only after full page, resolution and orientation are set, so they
    // describe the page as it will be printed.
    m_model.preview.setPrinterMetrics(pageDeviceOf(m_printer), m_model.options, m_model.layoutInput());
    if (runLayout)
        layout();
}

void TFPrintOptions::layout()
{
    // Before prepare() has given a document there is nothing to lay out.
    if (!m_doc)
        return;
    const bool fitted = m_model.runLayout();
    drawThumbnails();
    if (!fitted) {
        // A layout that does not fit may have changed the model's options, so the controls are
        // synced before the warning appears.
        syncControls();
        showMessage(QString::fromLatin1(TPreview::kTooManyColorsMessage));
    }
}

void TFPrintOptions::drawThumbnails()
{
    // The map is drawn at the size of the preview's contents rect. The painter is closed at the
    // end of its block, before the image is copied and shown.
    QImage map(m_previewBox->contentsRect().size(), QImage::Format_RGB32);
    map.fill(Qt::white);
    {
        QPainter p(&map);
        m_model.preview.drawThumbnails(p, map.size(), m_model.options);
    }
    m_thumbnails = map;
    m_previewBox->setPixmap(QPixmap::fromImage(map));
}

void TFPrintOptions::drawOrientationPicture(int which)
{
    // The shape shown is recorded so that syncControls can tell whether the Auto picture is up.
    m_orientationShown = which;
    QPixmap pm(m_orientationPicture->size());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // Portrait page is 26×37 at (9,3) and landscape is 37×26 at (3,10). Both fit the 44×44 label.
    const QRect page = which == fLandscape ? QRect(3, 10, 37, 26) : QRect(9, 3, 26, 37);
    p.drawRect(page);
    p.setPen(QPen(QColor(0x13, 0xB6, 0x01), 2));
    if (which == fAuto) {
        // Both shapes over each other: the orientation follows the page.
        p.drawRect(QRect(3, 10, 37, 26).adjusted(4, 4, -4, -4));
    }
    // Lines start 5 px inside the page and are 5 px apart. Portrait: the inner rect runs from top
    // 8 to bottom 34, so lines fall at y 8, 13, 18, 23, 28, 33. Landscape: lines fall at 15, 20,
    // 25.
    const QRect in = page.adjusted(5, 5, -5, -5);
    for (int y = in.top(); y < in.bottom(); y += 5)
        p.drawLine(in.left(), y, in.right(), y);
    p.end();
    m_orientationPicture->setPixmap(pm);
}

void TFPrintOptions::setExportDefaults(const PatternDocument& doc)
{
    const TStitch& st = doc.stitch();
    TExportFolderInput in;
    // The folder typed now is passed in with forward slashes, so the default logic can take it
    // into account. The result is shown with native separators.
    in.current = QDir::fromNativeSeparators(m_path->text().trimmed());
    in.fileNameAssigned = st.FileNameAssigned;
    in.fileSaved = st.fileSaved();
    in.designFile = st.filename();
    in.recentFiles = st.RecentFiles;
    in.savePath = st.SavePath;
    m_path->setText(QDir::toNativeSeparators(defaultExportFolder(in)));
    m_fileName->setText(defaultExportFileName(st.filename(), m_model.imageType()));
}

void TFPrintOptions::prepare(const PatternDocument& doc)
{
    // The order matters: the printer's page must be in the model before the single layout at the
    // end. applyPrinter(false) skips its own layout to avoid laying out twice.
    m_doc = &doc;
    m_model.open(doc);
    fillPrinterList();
    applyPrinter(false);
    setExportDefaults(doc);
    syncControls();
    layout();
}

int TFPrintOptions::Execute(const PatternDocument& doc)
{
    prepare(doc);
    return exec();
}

void TFPrintOptions::browseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, m_stitch.translate(QString::fromLatin1(kMessageSelectFolder)), m_path->text(),
        QFileDialog::ShowDirsOnly);
    // A cancelled folder dialog returns an empty string, and the path is kept.
    if (!folder.isEmpty())
        m_path->setText(QDir::toNativeSeparators(folder));
}

void TFPrintOptions::showProperties()
{
    QPageSetupDialog dialog(&m_printer, this);
    // If the setup dialog is cancelled, nothing changes.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The setup dialog may have turned the page.
    const TFormat turned = m_printer.pageLayout().orientation() == QPageLayout::Landscape ? fLandscape
                                                                                          : fPortrait;
    if (turned != m_model.format())
        m_model.setFormat(turned);
    fillPrinterList();
    syncControls();
    // This reapplies the printer with a layout, so the page from the setup dialog reaches the
    // preview.
    applyPrinter();
}

void TFPrintOptions::showHelp() { showHelpContext(this, m_stitch, kHelpTopic); }

void TFPrintOptions::showMessage(const QString& key, const QString& detail)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), m_stitch.translate(key), QMessageBox::Ok, this);
    box.setInformativeText(detail);
    box.exec();
}

void TFPrintOptions::reject()
{
    // m_running marks a job in progress; Escape and window closing are ignored until it ends.
    if (m_running)
        return;
    QDialog::reject();
}
