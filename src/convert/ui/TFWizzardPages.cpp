/*
 * Builds the conversion wizard's dialog: a stack of four step pages above a button row, with each
 * control wired to the model or to a wizard method. Costly inputs that can change on every
 * keystroke go through timers so the work runs once input pauses: m_timer1 for the size, and
 * m_timer2 for the colour count and the fewest stitches per colour. Other controls store their
 * value in the model and call SetUsedColors at once. m_updating is the shared guard: code that
 * sets controls itself raises it, and the handlers then return early, or skip their timer start,
 * so nothing is recomputed. fillLists fills the symbol and palette lists under the same guard.
 */
#include "TFWizzard.h"

#include "WizardPixelView.h"
#include "WizardSelectionView.h"

#include "core/TStitch.h"
#include "i18n/ui/Retranslate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// The wizard's controls: the four pages, the button row, and what each control changes.

using wizard_detail::PixelView;
using wizard_detail::SelectionView;

namespace {

// Creates an unparented slider; it gets its parent when the page's layout is installed on its
// widget.
QSlider* bar(Qt::Orientation o, int lo, int hi, int value, int single, int page)
{
    auto* s = new QSlider(o);
    // The range is set before the value, so the value is clamped into lo..hi rather than into the
    // default 0..99 range (a start value of 100 would otherwise become 99).
    s->setRange(lo, hi);
    s->setValue(value);
    s->setSingleStep(single);
    s->setPageStep(page);
    return s;
}

} // namespace

// Hands the key, not translated text, to setTextKey together with m_stitch, so the shown caption
// comes from that translation source.
QPushButton* TFWizzard::keyButton(const char* key)
{
    auto* b = new QPushButton;
    setTextKey(b, QString::fromLatin1(key), m_stitch);
    return b;
}

QLabel* TFWizzard::keyLabel(const char* key)
{
    auto* l = new QLabel;
    setTextKey(l, QString::fromLatin1(key), m_stitch);
    return l;
}

void TFWizzard::buildPages()
{
    // Pages are added in step order, so stack index 0 is step 1 and index 3 is step 4.
    m_pages = new QStackedWidget;
    m_pages->addWidget(buildStep1());
    m_pages->addWidget(buildStep2());
    m_pages->addWidget(buildStep3());
    m_pages->addWidget(buildStep4());

    m_help = keyButton("Help");
    m_empty = keyButton("Create empty template");
    m_prev = keyButton("Prev");
    m_next = keyButton("Next");
    m_cancel = keyButton("Cancel");
    // Makes Enter in the dialog press Next.
    m_next->setDefault(true);
    m_busyBar = new QProgressBar;
    m_busyBar->setRange(0, 0); // no known end: a moving bar
    m_busyBar->setTextVisible(false);
    m_busyBar->setMaximumWidth(120);
    m_busyText = keyLabel("Computing the picture ...");
    // The row keeps its height whether or not the indicator shows.
    for (QWidget* w : {static_cast<QWidget*>(m_busyBar), static_cast<QWidget*>(m_busyText)}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
        w->hide();
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addWidget(m_empty);
    buttons->addSpacing(12);
    buttons->addWidget(m_busyBar);
    buttons->addWidget(m_busyText);
    buttons->addStretch();
    buttons->addWidget(m_prev);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    // Installs the layout on the dialog; stretch 1 gives all extra height to the pages and leaves
    // the button row at its own height.
    auto* main = new QVBoxLayout(this);
    main->addWidget(m_pages, 1);
    main->addLayout(buttons);

    connect(m_prev, &QPushButton::clicked, this, [this] { SetStep(m_model.step() - 1); });
    connect(m_next, &QPushButton::clicked, this, &TFWizzard::BNextClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &TFWizzard::BHelpClick);
    // m_emptyChosen is set before accept() so that, once the dialog closes, its result can be told
    // apart from an accepted conversion.
    connect(m_empty, &QPushButton::clicked, this, [this] {
        m_emptyChosen = true;
        accept();
    });
}

QWidget* TFWizzard::buildStep1()
{
    auto* page = new QWidget;
    // The zoom is in percent: the handler divides by 100, so 150 sets a factor of 1.5, and the
    // start value 100 means 1.0.
    m_zoom = bar(Qt::Vertical, WizardModel::kZoomMin, WizardModel::kZoomMax, 100, 1, 5);
    // A vertical slider normally has its maximum at the top; inverting it puts the maximum at the
    // bottom, so dragging down zooms in.
    m_zoom->setInvertedAppearance(true);
    m_scroll = new QScrollArea;
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The view keeps a reference to m_model; inside the scroll area its own size, set by
    // fitToModel, drives the scroll bars.
    m_selection = new SelectionView(m_model, nullptr);
    m_scroll->setWidget(m_selection);
    auto* left = new QVBoxLayout;
    left->addWidget(keyLabel("Zoom :"));
    left->addWidget(m_zoom, 1);
    auto* l = new QHBoxLayout(page);
    l->addLayout(left);
    l->addWidget(m_scroll, 1);
    connect(m_zoom, &QSlider::valueChanged, this, [this](int v) {
        if (m_updating)
            return;
        m_model.SetZoomFactor(v / 100.0);
        ResizeMain();
    });
    return page;
}

QWidget* TFWizzard::buildStep2()
{
    auto* page = new QWidget;
    // Brightness starts at 0 and contrast at 100, the same values the reset button restores; both
    // sliders go to one handler.
    m_brightness = bar(Qt::Vertical, WizardModel::kBrightnessMin, WizardModel::kBrightnessMax, 0, 10, 20);
    m_contrast = bar(Qt::Vertical, WizardModel::kContrastMin, WizardModel::kContrastMax, 100, 10, 20);
    m_reset = keyButton("Reset to default");
    m_adjustView = new PixelView;
    auto* bars = new QGridLayout;
    bars->addWidget(keyLabel("Brightness :"), 0, 0);
    bars->addWidget(keyLabel("Contrast :"), 0, 1);
    bars->addWidget(m_brightness, 1, 0, Qt::AlignHCenter);
    bars->addWidget(m_contrast, 1, 1, Qt::AlignHCenter);
    bars->addWidget(m_reset, 2, 0, 1, 2);
    bars->setRowStretch(1, 1);
    auto* l = new QHBoxLayout(page);
    l->addLayout(bars);
    l->addWidget(m_adjustView, 1);
    connect(m_brightness, &QSlider::valueChanged, this, &TFWizzard::BrightnessChange);
    connect(m_contrast, &QSlider::valueChanged, this, &TFWizzard::BrightnessChange);
    // The guard is raised around both assignments, and BrightnessChange is then called once, after
    // it is lowered, with both values in place.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        m_updating = true;
        m_brightness->setValue(0);
        m_contrast->setValue(100);
        m_updating = false;
        BrightnessChange();
    });
    return page;
}

QWidget* TFWizzard::buildStep3()
{
    auto* page = new QWidget;
    m_originalSize = new QLabel;
    m_newSize = new QLabel;
    m_size = new QSpinBox;
    // Range 2..kSizeLimit for the largest width or height; the range is set before the default 100
    // so that value is clamped into it.
    m_size->setRange(2, WizardModel::kSizeLimit);
    m_size->setValue(100);
    // With keyboard tracking, valueChanged fires on every keystroke, which is why the handler only
    // restarts a timer.
    m_size->setKeyboardTracking(true);
    m_setSize = keyButton("Set size");
    m_sizeView = new PixelView;
    auto* form = new QGridLayout;
    form->addWidget(keyLabel("Original size:"), 0, 0);
    form->addWidget(m_originalSize, 0, 1);
    form->addWidget(keyLabel("New size:"), 1, 0);
    form->addWidget(m_newSize, 1, 1);
    form->addWidget(keyLabel("Max width/height :"), 2, 0);
    form->addWidget(m_size, 2, 1);
    form->addWidget(m_setSize, 3, 0, 1, 2);
    form->setRowStretch(4, 1);
    auto* l = new QHBoxLayout(page);
    l->addLayout(form);
    l->addWidget(m_sizeView, 1);
    // Typing or the arrows: the size takes effect two seconds after the last change.
    connect(m_size, &QSpinBox::valueChanged, this, [this] {
        if (!m_updating)
            m_timer1->start();
    });
    // The button applies the size through Button1Click at once, without waiting for the timer.
    connect(m_setSize, &QPushButton::clicked, this, &TFWizzard::Button1Click);
    return page;
}

QWidget* TFWizzard::buildStep4()
{
    auto* page = new QWidget;
    m_symbols = new QComboBox;
    m_palettes = new QComboBox;
    m_maxColors = new QLabel;
    m_colors = new QSpinBox;
    // The range is set before the default of 500, so that value is clamped into
    // kColorsMin..kColorsMax.
    m_colors->setRange(WizardModel::kColorsMin, WizardModel::kColorsMax);
    m_colors->setValue(500);
    m_setColors = keyButton("Set used colors");
    // The button is laid out and connected but hidden; a count change is applied through m_timer2.
    m_setColors->hide();
    m_dither = new QComboBox;
    // Each item's data holds the enum as an int, and the handler converts currentData back, so the
    // shown caption is free to be translated.
    for (DitherMethod m : {DitherMethod::None, DitherMethod::FloydSteinberg, DitherMethod::JarvisJudiceNinke,
                           DitherMethod::Stucki, DitherMethod::SierraLite})
        m_dither->addItem(m_stitch.translate(ditherMethodCaption(m)), int(m));
    m_level = bar(Qt::Horizontal, 0, WizardModel::kLevelMax, 0, 1, 5);
    m_match = new QComboBox;
    for (ColorMetric m : {ColorMetric::Rgb, ColorMetric::OkLab, ColorMetric::Ciede2000})
        m_match->addItem(m_stitch.translate(colorMetricCaption(m)), int(m));
    m_cleanup = new QSpinBox;
    // At the minimum, 0, the spin box shows the translated "none" text in place of the number.
    m_cleanup->setRange(0, 4);
    m_cleanup->setSpecialValueText(m_stitch.translate(QStringLiteral("none")));
    m_minStitches = new QSpinBox;
    m_minStitches->setRange(0, WizardModel::kMinStitchesMax);
    m_minStitches->setSpecialValueText(m_stitch.translate(QStringLiteral("none")));
    m_refinement = new QLabel;
    m_finalView = new PixelView;
    auto* form = new QGridLayout;
    // row advances only with the field of each pair, so label and field share a row, and
    // full-width widgets take one row each.
    int row = 0;
    form->addWidget(keyLabel("Symbols :"), row, 0);
    form->addWidget(m_symbols, row++, 1);
    form->addWidget(keyLabel("Palettes :"), row, 0);
    form->addWidget(m_palettes, row++, 1);
    form->addWidget(keyLabel("Max colours"), row, 0);
    form->addWidget(m_maxColors, row++, 1);
    form->addWidget(keyLabel("Colors count :"), row, 0);
    form->addWidget(m_colors, row++, 1);
    form->addWidget(m_setColors, row++, 0, 1, 2);
    form->addWidget(keyLabel("Dithering :"), row, 0);
    form->addWidget(m_dither, row++, 1);
    form->addWidget(keyLabel("Dithering Level"), row, 0);
    form->addWidget(m_level, row++, 1);
    form->addWidget(keyLabel("Colour matching :"), row, 0);
    form->addWidget(m_match, row++, 1);
    form->addWidget(keyLabel("Clean up isolated stitches :"), row, 0);
    form->addWidget(m_cleanup, row++, 1);
    form->addWidget(keyLabel("Fewest stitches per colour :"), row, 0);
    form->addWidget(m_minStitches, row++, 1);
    form->addWidget(m_refinement, row++, 0, 1, 2);
    // The stretch row after the last field keeps the form packed at the top of the page.
    form->setRowStretch(row, 1);
    auto* l = new QHBoxLayout(page);
    l->addLayout(form);
    l->addWidget(m_finalView, 1);

    // Both lists go to one handler, which is left to handle a change of either list.
    connect(m_palettes, &QComboBox::currentIndexChanged, this, &TFWizzard::ComboPalettesChange);
    connect(m_symbols, &QComboBox::currentIndexChanged, this, &TFWizzard::ComboPalettesChange);
    connect(m_colors, &QSpinBox::valueChanged, this, [this] {
        if (!m_updating)
            m_timer2->start();
    });
    connect(m_setColors, &QPushButton::clicked, this, &TFWizzard::SetUsedColors);
    connect(m_dither, &QComboBox::currentIndexChanged, this, [this] {
        if (m_updating)
            return;
        m_model.setDither(DitherMethod(m_dither->currentData().toInt()));
        SetUsedColors();
    });
    connect(m_match, &QComboBox::currentIndexChanged, this, [this] {
        if (m_updating)
            return;
        m_model.setMatch(ColorMetric(m_match->currentData().toInt()));
        SetUsedColors();
    });
    connect(m_cleanup, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_updating)
            return;
        m_model.setCleanup(v);
        SetUsedColors();
    });
    // Typed like the colour count: applied once the typing pauses.
    connect(m_minStitches, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_updating)
            return;
        m_model.setMinStitches(v);
        m_timer2->start();
    });
    // The level applies when the bar is let go, not at every position of a drag (each run
    // dithers the whole picture); a change by keyboard or by a click beside the handle
    // applies at once.
    connect(m_level, &QSlider::valueChanged, this, [this](int v) {
        if (m_updating)
            return;
        m_model.setLevel(v);
        // With DitherMethod::None the level has no effect on the result, so no run starts.
        if (!m_level->isSliderDown() && m_model.dither() != DitherMethod::None)
            SetUsedColors();
    });
    // After a drag the level is stored again from the final value; a run starts only if dithering
    // is on and the model does not report its result as current, so a release with nothing new to
    // apply does not dither again.
    connect(m_level, &QSlider::sliderReleased, this, [this] {
        m_model.setLevel(m_level->value());
        if (m_model.dither() != DitherMethod::None && !m_model.resultCurrent())
            SetUsedColors();
    });
    return page;
}

void TFWizzard::fillLists()
{
    // Raised while the lists are rebuilt, because clear, addItems and setCurrentIndex each can
    // emit currentIndexChanged, and that signal is connected straight to ComboPalettesChange.
    m_updating = true;
    m_symbols->clear();
    m_symbols->addItems(m_model.characterSetNames());
    // findText gives -1 for a name that is not in the list, and index -1 leaves the box with no
    // selection.
    m_symbols->setCurrentIndex(m_symbols->findText(m_model.characters()));
    m_palettes->clear();
    m_palettes->addItems(m_model.paletteNames());
    m_palettes->setCurrentIndex(m_palettes->findText(m_model.palette())); // none at first
    m_updating = false;
}
