#include "TFWizzard.h"

#include "BackgroundJob.h"
#include "WizardPixelView.h"
#include "WizardSelectionView.h"

#include "core/QuillError.h"
#include "core/TStitch.h"
#include "files/GhostPicture.h"
#include "i18n/ui/Retranslate.h"
#include "i18n/ui/THelpWindow.h"
#include "session/Session.h"
#include "view/GhostOverlay.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

using wizard_detail::PixelView;
using wizard_detail::SelectionView;

namespace {

QString sizeText(QSize s)
{
    return QString::number(s.width()) + QStringLiteral(" x ") + QString::number(s.height());
}

} // namespace

TFWizzard::TFWizzard(TStitch& stitch, QWidget* parent) : QDialog(parent), m_stitch(stitch), m_model(stitch)
{
    setTextKey(this, QStringLiteral("Wizard"), m_stitch);
    resize(908, 601);
    m_timer1 = new QTimer(this);
    m_timer1->setInterval(2000);
    m_timer1->setSingleShot(true);
    connect(m_timer1, &QTimer::timeout, this, &TFWizzard::Button1Click);
    m_timer2 = new QTimer(this);
    m_timer2->setInterval(1000);
    m_timer2->setSingleShot(true);
    connect(m_timer2, &QTimer::timeout, this, &TFWizzard::SetUsedColors);
    buildPages();
    fillLists();
    const auto changed = [this] { busyChanged(); };
    m_viewJob = new BackgroundJob(this, changed);
    m_cropJob = new BackgroundJob(this, changed);
    m_adjustJob = new BackgroundJob(this, changed);
    m_sizeJob = new BackgroundJob(this, changed);
}

void TFWizzard::translateUi()
{
    retranslate(this, m_stitch);
    for (int i = 0; i < m_dither->count(); ++i)
        m_dither->setItemText(
            i, m_stitch.translate(ditherMethodCaption(DitherMethod(m_dither->itemData(i).toInt()))));
    for (int i = 0; i < m_match->count(); ++i)
        m_match->setItemText(
            i, m_stitch.translate(colorMetricCaption(ColorMetric(m_match->itemData(i).toInt()))));
    m_cleanup->setSpecialValueText(m_stitch.translate(QStringLiteral("none")));
    m_minStitches->setSpecialValueText(m_stitch.translate(QStringLiteral("none")));
}

TFWizzard::~TFWizzard()
{
    // Gone before the rest of the dialog, so that no result can reach it any more; a job still
    // running finishes on its own and its result is dropped.
    delete m_viewJob;
    delete m_cropJob;
    delete m_adjustJob;
    delete m_sizeJob;
}

void TFWizzard::setSource(const QImage& source, const QString& path)
{
    // Nothing computed for the previous picture is wanted any more.
    for (BackgroundJob* job : {m_viewJob, m_cropJob, m_adjustJob, m_sizeJob})
        job->cancel();
    m_model.setSource(source, path);
    m_selection->setImage(QImage());
    m_emptyChosen = false;
    // The view's visible size: the scroll area's viewport once laid out.
    m_pages->setCurrentIndex(0);
    if (!isVisible())
        layout()->activate();
    m_model.ResetAll(m_scroll->viewport()->size());
    m_updating = true;
    m_brightness->setValue(0);
    m_contrast->setValue(100);
    m_zoom->setValue(m_model.zoomBarPosition());
    m_updating = false;
    ResizeMain();
    SetStep(1);
}

void TFWizzard::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_symbols->count() == 0 || m_palettes->count() == 0)
        fillLists();
}

void TFWizzard::done(int r)
{
    m_timer1->stop();
    m_timer2->stop();
    // A closed wizard does not move on by itself; pending pictures still arrive, so that
    // "Wizzard ..." shows it as it was left.
    m_advanceWhenReady = false;
    QDialog::done(r);
}

void TFWizzard::ResizeMain()
{
    m_selection->fitToModel();
    const QImage source = m_model.source();
    const double zoom = m_model.zoomFactor();
    m_viewJob->request([this, source, zoom] {
        const QImage view = WizardModel::makeSelectionView(source, zoom);
        return BackgroundJob::Apply([this, view] { m_selection->setImage(view); });
    });
}

void TFWizzard::SetStep(int n)
{
    n = std::clamp(n, 1, 4);
    m_timer1->stop();
    m_timer2->stop();
    m_advanceWhenReady = false;
    // A picture still computed for the step being left is not wanted any more.
    m_cropJob->cancel();
    m_adjustJob->cancel();
    m_sizeJob->cancel();
    if (n == 4 || (n == 3 && m_model.adjusted().isNull())) {
        // Step 4 builds on the installed size (its colour work shows its own progress); step 3
        // entered without step 2's crop (only when called directly) computes the crop at once.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_model.adjusted().isNull())
            m_model.setBrightnessContrast(m_brightness->value(), m_contrast->value());
        m_model.SetStep(n);
        QApplication::restoreOverrideCursor();
    } else {
        m_model.setCurrentStep(n);
    }
    m_pages->setCurrentIndex(n - 1);
    m_model.setRubberVisible(n == 1);
    if (n == 2) {
        requestPreAdjustments();
    } else if (n == 3) {
        m_updating = true;
        m_size->setMaximum(m_model.sizeMaximum());
        m_size->setValue(m_model.size());
        m_updating = false;
        m_originalSize->setText(sizeText(m_model.adjusted().size()));
        Button1Click();
    } else if (n == 4) {
        if (m_palettes->count() > 0 && m_palettes->currentIndex() < 0) {
            m_updating = true;
            m_palettes->setCurrentIndex(m_palettes->findText(m_model.palette()));
            m_updating = false;
        }
        // The count field starts at the colours available. The colour work is done once, for
        // every colour the picture can have; the field then shows that number, which keeps the
        // same colours, so it is set without starting its delay.
        const int before = m_colors->value();
        setColorsField(WizardModel::kColorsMax);
        m_model.setColors(WizardModel::kColorsMax);
        takeChoices();
        if (m_model.resultCurrent())
            showFinal();
        else
            SetUsedColors();
        if (m_model.paletteChosen()) {
            showColorsCount();
        } else {
            setColorsField(before);
            m_model.setColors(before);
        }
    }
    updateButtons();
}

void TFWizzard::updateButtons()
{
    const int n = m_model.step();
    m_prev->setEnabled(n > 1);
    m_empty->setEnabled(n == 4);
    m_dither->setEnabled(n == 4);
    setTextKey(m_next, n == 4 ? QStringLiteral("Finish") : QStringLiteral("Next"), m_stitch);
    m_next->setEnabled(!m_advanceWhenReady && (n < 4 || m_model.paletteChosen()));
}

bool TFWizzard::isBusy() const { return m_viewJob->isPending() || stepPending(); }

bool TFWizzard::stepPending() const
{
    return m_cropJob->isPending() || m_adjustJob->isPending() || m_sizeJob->isPending();
}

QWidget* TFWizzard::busyIndicator() const { return m_busyBar; }

QWidget* TFWizzard::adjustmentPreview() const { return m_adjustView; }

QWidget* TFWizzard::sizePreview() const { return m_sizeView; }

void TFWizzard::busyChanged()
{
    const bool busy = isBusy();
    m_busyBar->setVisible(busy);
    m_busyText->setVisible(busy);
    m_selection->setBusy(busy);
    for (QWidget* preview : {static_cast<QWidget*>(m_adjustView), static_cast<QWidget*>(m_sizeView)}) {
        if (busy)
            preview->setCursor(Qt::WaitCursor);
        else
            preview->unsetCursor();
    }
    if (m_advanceWhenReady && !stepPending()) {
        m_advanceWhenReady = false;
        BNextClick();
        return;
    }
    updateButtons();
}

void TFWizzard::BNextClick()
{
    if (m_model.step() < 4) {
        // A typed size whose delay has not run out yet is the size the next step gets.
        if (m_timer1->isActive())
            Button1Click();
        // The next step builds on this step's picture: wait for the newest one.
        if (stepPending()) {
            m_advanceWhenReady = true;
            updateButtons();
            return;
        }
        SetStep(m_model.step() + 1);
        return;
    }
    // "Finish" builds what the fields ask for: a count whose delay is still running, or a run
    // that was cancelled or failed, is done first (and can be cancelled again).
    if (m_timer2->isActive() || !m_model.resultCurrent())
        SetUsedColors();
    if (m_model.resultCurrent()) {
        m_emptyChosen = false;
        accept();
    }
}

void TFWizzard::BrightnessChange()
{
    if (m_updating)
        return;
    requestAdjustment();
}

void TFWizzard::requestPreAdjustments()
{
    m_adjustJob->cancel();
    const QImage source = m_model.source();
    const QRectF selection = m_model.selectionRect();
    const int b = m_brightness->value(), c = m_contrast->value();
    m_cropJob->request([this, source, selection, b, c] {
        const WizardModel::PreAdjustments p = WizardModel::makePreAdjustments(source, selection, b, c);
        return BackgroundJob::Apply([this, p] {
            m_model.installPreAdjustments(p);
            m_adjustView->setImage(p.adjusted.picture);
            // The bars moved while the crop was computed: their newest values follow.
            if (m_brightness->value() != p.adjusted.brightness || m_contrast->value() != p.adjusted.contrast)
                requestAdjustment();
        });
    });
}

void TFWizzard::requestAdjustment()
{
    // A crop still being computed takes the bars' values when it arrives.
    if (m_cropJob->isPending())
        return;
    const QImage pre = m_model.preAdjustments();
    const int b = m_brightness->value(), c = m_contrast->value();
    m_adjustJob->request([this, pre, b, c] {
        const WizardModel::Adjusted a = WizardModel::makeAdjusted(pre, b, c);
        return BackgroundJob::Apply([this, a] {
            m_model.installAdjusted(a);
            m_adjustView->setImage(a.picture);
        });
    });
}

void TFWizzard::Button1Click()
{
    m_timer1->stop();
    const QImage adjusted = m_model.adjusted();
    const int n = m_size->value();
    if (adjusted.isNull()) { // nothing to resize: only the size is recorded
        m_sizeJob->cancel();
        m_model.setSize(n);
        return;
    }
    m_sizeJob->request([this, adjusted, n] {
        const WizardModel::Resized r = WizardModel::makeResized(adjusted, n);
        return BackgroundJob::Apply([this, r] {
            m_model.installResized(r);
            m_newSize->setText(sizeText(r.picture.size()));
            m_sizeView->setImage(r.picture);
        });
    });
}

void TFWizzard::ComboPalettesChange()
{
    if (m_updating || m_palettes->currentIndex() < 0)
        return;
    takeChoices();
    // Another palette or set: every colour it can give is asked for again.
    setColorsField(WizardModel::kColorsMax);
    SetUsedColors();
}

void TFWizzard::takeChoices()
{
    if (m_palettes->currentIndex() >= 0)
        m_model.setPalette(m_palettes->currentText());
    if (m_symbols->currentIndex() >= 0)
        m_model.setCharacters(m_symbols->currentText());
}

void TFWizzard::setColorsField(int n)
{
    m_updating = true;
    m_colors->setValue(n);
    m_updating = false;
}

void TFWizzard::SetUsedColors()
{
    m_timer2->stop();
    if (m_model.palette().isEmpty())
        return;
    m_model.setColors(m_colors->value());
    try {
        runWithProgress([this](const DitherProgress& p) { return m_model.processPalette(p); });
    } catch (const QuillError& e) {
        showMessageBox(this, QMessageBox::Warning, windowTitle(), e.translated(m_stitch), m_stitch);
    }
    // The field shows the number of colours the run kept.
    if (m_model.resultCurrent())
        showColorsCount();
    showFinal();
    updateButtons();
}

void TFWizzard::showColorsCount()
{
    setColorsField(std::clamp(m_model.colorsCount(), WizardModel::kColorsMin, WizardModel::kColorsMax));
    m_model.setColors(m_colors->value());
}

void TFWizzard::showFinal()
{
    m_maxColors->setText(QString::number(m_model.maxAvailableColors()));
    m_finalView->setImage(m_model.paletteChosen() ? m_model.finalPicture().toOpaqueImage() : QImage());
    // What the cleanup and the merging did to the result shown.
    QStringList done;
    if (m_model.paletteChosen() && m_model.minStitches() > 1)
        done << m_stitch.translate(QStringLiteral("Merged colours: %1")).arg(m_model.mergedColors());
    if (m_model.paletteChosen() && m_model.cleanup() > 0)
        done << m_stitch.translate(QStringLiteral("Cleaned-up cells: %1")).arg(m_model.cleanedCells());
    m_refinement->setText(done.join(QLatin1Char('\n')));
}

bool TFWizzard::runWithProgress(const std::function<bool(const DitherProgress&)>& work)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Shown only when the run takes a while; while it is up the wizard takes no input, so the
    // events processed between rows can only repaint or press its "Cancel".
    QProgressDialog progress(m_stitch.translate(QStringLiteral("Dithering ...")),
                             m_stitch.translate(QStringLiteral("Cancel")), 0, 1, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const bool ok = work([&progress](int position, int maximum) {
        if (progress.maximum() != maximum)
            progress.setMaximum(maximum);
        progress.setValue(position);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    QApplication::restoreOverrideCursor();
    return ok;
}

void TFWizzard::BHelpClick()
{
    // Help topics 5100 .. 5400, one per step.
    showHelpContext(this, m_stitch, helpContext());
}

bool TFWizzard::buildDesign(Session& session, GhostPicture& ghost, const std::function<bool()>& reinitialise)
{
    // Everything that can stop the build is checked while the open design is still intact.
    try {
        m_model.checkFinish(m_emptyChosen);
    } catch (const QuillError& e) {
        showMessageBox(parentWidget(), QMessageBox::Warning, windowTitle(), e.translated(m_stitch), m_stitch);
        return false;
    }
    TStitch& st = session.stitch();
    PatternDocument& doc = session.document();
    const bool wasSaved = st.fileSaved();
    const bool wasKnitting = doc.KnittingMode;
    const auto restore = [&] {
        doc.KnittingMode = wasKnitting;
        st.setFileSaved(wasSaved);
    };
    // As for New: settings and catalogues read again.
    if (reinitialise) {
        if (!reinitialise())
            return false;
    } else {
        try {
            session.initialise();
        } catch (const QuillError& e) {
            restore();
            showMessageBox(parentWidget(), QMessageBox::Warning, windowTitle(), e.translated(m_stitch),
                           m_stitch);
            return false;
        }
    }
    // The design comes from the pictures and tables step 4 already made: nothing is computed
    // again, so nothing here can be cancelled.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_model.finish(doc, m_emptyChosen);
    } catch (const QuillError& e) {
        // Only a design too large for the memory (or a catalogue changed on disk since the
        // check) gets here; the open design is untouched.
        QApplication::restoreOverrideCursor();
        restore();
        showMessageBox(parentWidget(), QMessageBox::Warning, windowTitle(), e.translated(m_stitch), m_stitch);
        return false;
    }
    QApplication::restoreOverrideCursor();
    ghost = GhostOverlay::ghostFromAdjusted(m_model.adjusted());
    return true;
}

// ---------------------------------------------------------------------------------------------
// The command

namespace {

TFWizzard* keptWizard(QWidget* parent)
{
    return parent ? parent->findChild<TFWizzard*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

bool runConversionWizard(QWidget* parent, Session& session, GhostPicture& ghost,
                         const std::function<bool()>& reinitialise,
                         const std::function<void()>& pictureOpened)
{
    const QString filter = session.stitch().translate(QStringLiteral("Pictures"))
        + QStringLiteral(" (*.bmp *.jpg *.jpeg *.png *.PNG *.tif *.tiff *.ico *.wmf *.emf)");
    const QString path = QFileDialog::getOpenFileName(parent, QString(), session.stitch().PicturesPath,
                                                      filter);
    if (path.isEmpty())
        return false;
    return runConversionWizard(parent, session, ghost, path, reinitialise, pictureOpened);
}

bool runConversionWizard(QWidget* parent, Session& session, GhostPicture& ghost, const QString& path,
                         const std::function<bool()>& reinitialise,
                         const std::function<void()>& pictureOpened)
{
    QImage source;
    try {
        source = loadPicture(path);
    } catch (const QuillError& e) {
        showMessageBox(parent, QMessageBox::Warning, session.stitch().translate(QStringLiteral("Wizard")),
                       e.translated(session.stitch()), session.stitch());
        return false;
    }
    TFWizzard* wizard = keptWizard(parent);
    if (!wizard)
        wizard = new TFWizzard(session.stitch(), parent);
    wizard->setSource(source, path);
    if (pictureOpened)
        pictureOpened();
    if (wizard->exec() != QDialog::Accepted)
        return false;
    return wizard->buildDesign(session, ghost, reinitialise);
}

void translateConversionWizard(QWidget* parent)
{
    if (TFWizzard* wizard = keptWizard(parent))
        wizard->translateUi();
}

bool showConversionWizardAgain(QWidget* parent)
{
    TFWizzard* wizard = keptWizard(parent);
    if (!wizard || !wizard->model().hasSource())
        return false;
    wizard->exec();
    return true;
}
