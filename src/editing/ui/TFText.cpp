/*
 * A dialog that turns a typed line into pixel cells. It has fields for font, size, style, colour
 * and text, and a zoomed preview. Each field change stores its value in m_settings and calls
 * drawtext, which recomputes the render problem, the measured size and the preview. TextPreview
 * reduces a rendering to two colours (ink for dark pixels, background for the rest) and paints
 * only the exposed cells, each as a zoom-sized square. Call prepare before each showing: it sets
 * the zoom, refills the colour list and clears the text. On OK, the dialog only closes when a
 * non-empty text can still be rendered.
 */
#include "TFText.h"

#include "core/TStitch.h"
#include "editing/DesignLimits.h"
#include "i18n/ui/Retranslate.h"
#include "i18n/ui/THelpWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TextPreview::TextPreview(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("ImagePreview")); }

// Zoom is clamped to at least 1, so the size below is never zero and paintEvent never divides by
// zero; a 10x4 rendering at zoom 3 makes a 30x12 widget.
void TextPreview::setCells(const QImage& rendering, ColorKey color, TColor32 background, int zoom)
{
    m_zoom = qMax(1, zoom);
    // Setting the alpha byte makes the background opaque for both fillRect and the cells.
    m_background = background | 0xFF000000u;
    m_cells = QImage();
    if (!rendering.isNull()) {
        // RGB32 guarantees 32-bit pixels, so each scanline can be walked as TColor32 values.
        m_cells = rendering.convertToFormat(QImage::Format_RGB32);
        const TColor32 ink = keyToOpaquePixel(color);
        for (int y = 0; y < m_cells.height(); ++y) {
            auto* line = reinterpret_cast<TColor32*>(m_cells.scanLine(y));
            // Gray below 128 becomes ink and everything else background, so anti-aliased edge
            // pixels snap to one colour or the other.
            for (int x = 0; x < m_cells.width(); ++x)
                line[x] = qGray(line[x]) < 128 ? ink : m_background;
        }
    }
    // The widget is as large as the cells at the zoom; only the exposed part is ever painted.
    const QSize size = m_cells.isNull() ? QSize(0, 0) : m_cells.size() * m_zoom;
    // Capped at QWIDGETSIZE_MAX because a large rendering times a large zoom can exceed what a
    // widget may be.
    setFixedSize(size.boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
    update();
}

QSize TextPreview::sizeHint() const { return m_cells.isNull() ? QSize(0, 0) : m_cells.size() * m_zoom; }

void TextPreview::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), QColor::fromRgb(m_background));
    if (m_cells.isNull())
        return;
    // The exposed cells only, each enlarged to a square of the zoom.
    const QRect exposed = event->rect();
    // The exposed pixel rectangle becomes a cell rectangle. For example, exposed left 25 and width
    // 30 at zoom 10 gives cells from 2, width 5 (pixels 20 to 69), so partly exposed cells at both
    // ends are included. The intersection then clips to the image.
    const QRect cells = QRect(exposed.left() / m_zoom, exposed.top() / m_zoom, exposed.width() / m_zoom + 2,
                              exposed.height() / m_zoom + 2)
        & m_cells.rect();
    if (cells.isEmpty())
        return;
    // Draws the source cells scaled into a target rectangle zoom times larger, placed at their own
    // position in the widget.
    p.drawImage(QRect(cells.topLeft() * m_zoom, cells.size() * m_zoom), m_cells, cells);
}

TFText::TFText(TStitch& stitch, QWidget* parent) : QDialog(parent), m_stitch(stitch)
{
    setObjectName(QStringLiteral("FText"));
    // Set before the combo is filled, so findText can select it; qMax(0, ...) falls back to the
    // first family when it is not listed.
    m_settings.fontFamily = TextRendering::defaultFamily();

    m_fontBox = new QGroupBox(this);
    m_font = new QComboBox(m_fontBox);
    m_font->setObjectName(QStringLiteral("ComboFont"));
    m_font->addItems(TextRendering::fontFamilies());
    m_font->setCurrentIndex(qMax(0, m_font->findText(m_settings.fontFamily)));
    m_size = new QComboBox(m_fontBox);
    m_size->setObjectName(QStringLiteral("ComboSize"));
    m_size->setEditable(true);
    // Editable with NoInsert: a typed size is parsed by the handler below but never added to the
    // list.
    m_size->setInsertPolicy(QComboBox::NoInsert);
    for (int v : TextRendering::kSizes)
        m_size->addItem(QString::number(v));
    m_size->setCurrentText(QString::number(m_settings.pointSize));
    m_style = new QComboBox(m_fontBox);
    m_style->setObjectName(QStringLiteral("ComboStyle"));
    // Items start with empty text, and translateUi fills them in by index; an item's index is its
    // TTextStyle value.
    for (int i = 0; i < TextRendering::styleNames().size(); ++i)
        m_style->addItem(QString());
    m_style->setCurrentIndex(int(m_settings.style));
    m_color = new QComboBox(m_fontBox);
    m_color->setObjectName(QStringLiteral("ComboColor"));

    auto* fontForm = new QFormLayout(m_fontBox);
    // Each key is a translation key given to setTextKey; the buddy lets the label's shortcut focus
    // its field.
    const struct
    {
        const char* key;
        QWidget* field;
    } rows[] = {
        {"Font :", m_font},
        {"Size :", m_size},
        {"Style :", m_style},
        {"Color :", m_color},
    };
    for (const auto& r : rows) {
        auto* label = new QLabel(m_fontBox);
        setTextKey(label, QString::fromLatin1(r.key), stitch);
        label->setBuddy(r.field);
        fontForm->addRow(label, r.field);
    }

    m_textBox = new QGroupBox(this);
    m_text = new QLineEdit(m_textBox);
    m_text->setObjectName(QStringLiteral("EText"));
    auto* textForm = new QFormLayout(m_textBox);
    auto* textLabel = new QLabel(m_textBox);
    setTextKey(textLabel, QStringLiteral("Text :"), stitch);
    textLabel->setBuddy(m_text);
    textForm->addRow(textLabel, m_text);

    m_previewBox = new QGroupBox(this);
    m_sizeLabel = new QLabel(m_previewBox);
    m_sizeLabel->setObjectName(QStringLiteral("LSize"));
    m_scroll = new QScrollArea(m_previewBox);
    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    m_scroll->setMinimumSize(400, 180);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Created without a parent; setWidget makes the scroll area its owner.
    m_preview = new TextPreview;
    m_scroll->setWidget(m_preview);
    m_autoEnlarge = new QCheckBox(m_previewBox);
    m_autoEnlarge->setObjectName(QStringLiteral("CBAutoEnlarge"));
    m_autoEnlarge->setChecked(true);
    setTextKey(m_autoEnlarge, QStringLiteral("Auto enlarge main picture"), stitch);
    auto* previewLayout = new QVBoxLayout(m_previewBox);
    previewLayout->addWidget(m_sizeLabel);
    previewLayout->addWidget(m_scroll, 1);
    previewLayout->addWidget(m_autoEnlarge);

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("BOK"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("BCancel"));
    m_help = new QPushButton(this);
    m_help->setObjectName(QStringLiteral("BHelp"));
    // Only OK is a default button, so Enter accepts rather than cancels or opens help.
    m_ok->setDefault(true);
    m_cancel->setAutoDefault(false);
    m_help->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fontBox);
    layout->addWidget(m_textBox);
    layout->addWidget(m_previewBox, 1);
    layout->addLayout(buttons);

    // Connected after the initial values are set, so building the dialog draws nothing until
    // translateUi runs at the end.
    connect(m_font, &QComboBox::currentTextChanged, this, [this](const QString& family) {
        m_settings.fontFamily = family;
        drawtext();
    });
    connect(m_size, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // A size that is not a whole number leaves the size as it was.
        if (const std::optional<int> v = TextRendering::parseSize(text)) {
            m_settings.pointSize = *v;
            drawtext();
        }
    });
    // An index of -1 arrives when the combo has no selection; it is ignored.
    connect(m_style, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) {
            m_settings.style = TTextStyle(i);
            drawtext();
        }
    });
    connect(m_color, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The bound check keeps the index within m_colors, which fillColors replaces.
        if (i >= 0 && i < m_colors.size()) {
            m_settings.color = m_colors.at(i);
            drawtext();
        }
    });
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_settings.text = text;
        drawtext();
    });
    connect(m_ok, &QPushButton::clicked, this, &TFText::BOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &TFText::BHelpClick);
    // Called last, since it needs every widget created; it also draws the first preview.
    translateUi();
}

void TFText::translateUi()
{
    setWindowTitle(m_stitch.translate(QStringLiteral("Insert text")));
    m_fontBox->setTitle(groupCaption(m_stitch, QStringLiteral("Font settings")));
    m_textBox->setTitle(groupCaption(m_stitch, QStringLiteral("Text settings")));
    m_previewBox->setTitle(groupCaption(m_stitch, QStringLiteral("Preview")));
    const QStringList styles = TextRendering::styleNames();
    for (int i = 0; i < styles.size(); ++i)
        m_style->setItemText(i, m_stitch.translate(styles.at(i)));
    m_ok->setText(m_stitch.translate(QStringLiteral("OK")));
    m_cancel->setText(m_stitch.translate(QStringLiteral("Cancel")));
    m_help->setText(m_stitch.translate(QStringLiteral("Help")));
    retranslate(this, m_stitch);
    // Redrawn last, so the size label picks up the newly translated "Size".
    drawtext();
}

// Colours are filled before drawtext so the preview uses a valid colour. Clearing m_text also
// fires textChanged, which redraws with an empty text.
void TFText::prepare(int zoom)
{
    m_zoom = qMax(1, zoom);
    fillColors();
    m_text->clear();
    m_settings.text.clear();
    m_ok->setDefault(true);
    drawtext();
    m_text->setFocus(Qt::OtherFocusReason);
}

void TFText::fillColors()
{
    m_colors = TextRendering::colorList(m_stitch);
    // The blocker stops clear and addItem from firing currentIndexChanged for every row; the
    // chosen colour is written to m_settings explicitly below.
    const QSignalBlocker block(m_color);
    m_color->clear();
    // The swatch is a square as tall as one line of the combo's font.
    const int swatch = m_color->fontMetrics().height();
    for (ColorKey key : m_colors) {
        const TColorInfo* info = m_stitch.Colors.find(key);
        QPixmap pm(swatch, swatch);
        pm.fill(keyToQColor(key));
        m_color->addItem(QIcon(pm), info ? info->colorName : QString());
        // Each row of the list painted in its colour, its name in the ink that reads on it.
        const int row = m_color->count() - 1;
        m_color->setItemData(row, keyToQColor(key), Qt::BackgroundRole);
        m_color->setItemData(row, keyToQColor(symbolInk(key)), Qt::ForegroundRole);
    }
    // Choice order: the stitch's draw colour, then the colour last used here, then the first in
    // the list. With an empty list, current stays -1, nothing is selected and m_settings.color
    // keeps its old value.
    int current = int(m_colors.indexOf(m_stitch.drawcolor()));
    if (current < 0)
        current = int(m_colors.indexOf(m_settings.color));
    if (current < 0 && !m_colors.isEmpty())
        current = 0;
    m_color->setCurrentIndex(current);
    if (current >= 0)
        m_settings.color = m_colors.at(current);
    // Without a colour there is nothing to write with.
    m_ok->setEnabled(!m_colors.isEmpty());
}

bool TFText::autoEnlarge() const { return m_autoEnlarge->isChecked(); }

void TFText::drawtext()
{
    // The problem is judged against the memory free at this moment.
    m_problem = TextRendering::renderProblem(m_stitch, m_settings, DesignLimits::availableMemory());
    // Above kMaxPointSize nothing is measured: the extent becomes an empty QSize and the label
    // shows the problem instead.
    const bool measurable = m_settings.pointSize <= TextRendering::kMaxPointSize;
    m_extent = measurable ? TextRendering::measure(m_settings).size : QSize();
    if (measurable)
        m_sizeLabel->setText(m_stitch.translate(QStringLiteral("Size")) + QStringLiteral(": ")
                             + QString::number(m_extent.width()) + QStringLiteral("x")
                             + QString::number(m_extent.height()));
    else
        m_sizeLabel->setText(m_problem);
    // A null image when there is a problem, which setCells shows as an empty, zero-sized preview.
    const QImage rendering = m_problem.isEmpty() ? TextRendering::render(m_settings) : QImage();
    m_preview->setCells(rendering, m_settings.color, m_stitch.BackGroundColor, m_zoom);
}

void TFText::BOKClick()
{
    // A text that cannot become a block keeps the dialog open, so that the size can be changed.
    if (!m_settings.text.isEmpty()) {
        // Recomputed with the memory free now, rather than reusing m_problem from the last redraw.
        // An empty text skips the check and simply accepts.
        m_problem = TextRendering::renderProblem(m_stitch, m_settings, DesignLimits::availableMemory());
        if (!m_problem.isEmpty()) {
            showMessage(m_problem);
            return;
        }
    }
    accept();
}

void TFText::BHelpClick() { showHelpContext(this, m_stitch, kHelpContext); }

// When m_messageHandler is set, it receives the text instead of a message box being shown.
void TFText::showMessage(const QString& text)
{
    if (m_messageHandler)
        m_messageHandler(text);
    else
        showMessageBox(this, QMessageBox::Warning, windowTitle(), text, m_stitch);
}
