/*
 * Builds the palette editor's widgets and wires them to the PaletteEditor that holds the palette.
 * buildUi assembles the panels in a fixed order and then connects the list commands, which look
 * their buttons up by object name. The list's model and cell delegate read the same editor object,
 * the settings fields write user edits into it and re-read it through refreshFields, and the
 * picture panel hands a released pixel and the cursor size to the editor to pick a colour.
 * Handlers that would also react to the window's own changes return early while m_updating is set.
 */
#include "TFPaletteEditor.h"

#include "PickPicture.h"
#include "core/TStitch.h"
#include "i18n/ui/Retranslate.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

// The palette editor's window: the palette data and colour list on the left, the colour
// settings and the picture to pick colours from on the right, the file commands below.

namespace {

// Draws on a transparent 16×16 pixmap with a 1.5-pixel black pen: an antialiased 12-pixel circle,
// or an 11-pixel square drawn without antialiasing so its edges stay sharp.
QIcon shapeIcon(PickPicture::Shape shape)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, shape == PickPicture::Circle);
    p.setPen(QPen(Qt::black, 1.5));
    if (shape == PickPicture::Circle)
        p.drawEllipse(QRectF(2, 2, 12, 12));
    else
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
    return QIcon(pm);
}

} // namespace

QPushButton* TFPaletteEditor::makeButton(QWidget* parent, const char* name, const char* caption)
{
    // The caption is translated but the object name is not, so lookups by name work in any
    // language.
    auto* b = new QPushButton(tr2(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

void TFPaletteEditor::buildUi()
{
    // Only the right column takes extra width, because the grid's width is fixed; in each column
    // the lower part takes the spare height.
    setWindowTitle(tr2("Palette Editor"));
    auto* left = new QVBoxLayout;
    left->addWidget(buildPaletteData());
    left->addLayout(buildColorList(), 1);

    auto* right = new QVBoxLayout;
    right->addWidget(buildColorSettings());
    right->addWidget(buildPicturePanel(), 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);

    // connectListCommands must come after buildColorList, which creates the buttons it looks up by
    // name.
    auto* top = new QVBoxLayout(this);
    top->addLayout(columns, 1);
    top->addLayout(buildWindowButtons());
    connectListCommands();
    resize(960, 620);
}

// The palette data, read-only.
QWidget* TFPaletteEditor::buildPaletteData()
{
    auto* data = new QWidget(this);
    auto* dataForm = new QFormLayout(data);
    dataForm->setContentsMargins(0, 0, 0, 0);
    auto readOnly = [data](const char* name) {
        auto* e = new QLineEdit(data);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        return e;
    };
    m_paletteName = readOnly("EPaletteName");
    m_paletteVersion = readOnly("EPaletteVersion");
    m_paletteFile = readOnly("EPaletteFile");
    dataForm->addRow(tr2("Palette Name :"), m_paletteName);
    dataForm->addRow(tr2("Version :"), m_paletteVersion);
    dataForm->addRow(tr2("Filename :"), m_paletteFile);
    return data;
}

// The colour list with its sort and moves, and the commands on its colours.
QLayout* TFPaletteEditor::buildColorList()
{
    // Model and delegate both read *m_editor, so the editor must exist before this runs.
    m_model = new PaletteRowsModel(*m_editor, m_stitch, this);
    m_delegate = new PaletteCellDelegate(*m_editor, this);
    m_grid = new PaletteColorList(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(m_delegate);
    // Rows are selected as one contiguous block, which Up and Down move using firstSelected and
    // lastSelected; cells are not edited in place, since a colour is changed through the settings
    // panel.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setEmptyText(tr2(PaletteEditorText::kEmpty));
    // Four columns of 64 pixels plus 24 give a minimum width of 280, and the Fixed policy keeps
    // the list from growing wider.
    m_grid->setMinimumSize(4 * kColumnWidth + 24, 300);
    m_grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFPaletteEditor::storeSelection);

    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("ComboSort"));
    m_sort->addItems({tr2("by palette"), tr2("by name"), tr2("by number")});
    // activated is emitted only when the user picks an entry, so setting the index in code does
    // not re-sort.
    connect(m_sort, &QComboBox::activated, this, &TFPaletteEditor::ComboSortChange);
    auto* sortLabel = new QLabel(tr2("Sort"), this);
    sortLabel->setBuddy(m_sort);
    QPushButton* up = makeButton(this, "BUp", "Up");
    QPushButton* down = makeButton(this, "BDown", "Down");

    auto* listSide = new QVBoxLayout;
    listSide->addWidget(sortLabel);
    listSide->addWidget(m_sort);
    listSide->addSpacing(12);
    listSide->addWidget(up);
    listSide->addWidget(down);
    listSide->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_grid);
    listRow->addLayout(listSide);

    auto* editButtons = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"BNew", "New"},
                                        {"BEdit", "Edit"},
                                        {"BDelete", "Delete"},
                                        {"BOK", "OK"},
                                        {"BCancel", "Cancel"}})
        editButtons->addWidget(makeButton(this, name, caption));
    editButtons->addStretch();

    auto* list = new QVBoxLayout;
    list->addLayout(listRow, 1);
    list->addLayout(editButtons);
    return list;
}

// The colour settings: one colour's RGB value, name, number and symbol.
QGroupBox* TFPaletteEditor::buildColorSettings()
{
    m_settings = new QGroupBox(groupCaption(m_stitch, QStringLiteral("Color settings")), this);
    m_settings->setObjectName(QStringLiteral("GroupColorSettings"));
    m_swatch = new QPushButton(m_settings);
    m_swatch->setObjectName(QStringLiteral("PanelColor"));
    m_swatch->setAutoDefault(false);
    m_swatch->setFixedSize(64, 48);
    connect(m_swatch, &QPushButton::clicked, this, &TFPaletteEditor::PanelColorClick);
    m_rgb = new QLineEdit(m_settings);
    m_rgb->setObjectName(QStringLiteral("ERGB"));
    m_rgb->setMaxLength(7);
    m_name = new QLineEdit(m_settings);
    m_name->setObjectName(QStringLiteral("EColorName"));
    m_number = new QLineEdit(m_settings);
    m_number->setObjectName(QStringLiteral("EColorNumber"));
    m_symbol = new SymbolComboBox(m_settings);
    m_symbol->setObjectName(QStringLiteral("ComboBoxSymbol"));
    m_warning = new QLabel(tr2("Symbol is already in use!"), m_settings);
    m_warning->setObjectName(QStringLiteral("LabelSymbolWarning"));
    // Only the text colour changes, in a copy of the label's palette.
    QPalette warningColors = m_warning->palette();
    warningColors.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_warning->setPalette(warningColors);
    // The hidden warning keeps its room, so that the panels do not jump when it shows.
    QSizePolicy keep = m_warning->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_warning->setSizePolicy(keep);
    m_warning->hide();
    auto* settingsForm = new QFormLayout;
    settingsForm->addRow(tr2("RGB value"), m_rgb);
    settingsForm->addRow(tr2("Color name"), m_name);
    settingsForm->addRow(tr2("Color number"), m_number);
    settingsForm->addRow(tr2("Color Symbol"), m_symbol);
    settingsForm->addRow(QString(), m_warning);
    auto* settingsLayout = new QHBoxLayout(m_settings);
    settingsLayout->addWidget(m_swatch, 0, Qt::AlignTop);
    settingsLayout->addLayout(settingsForm, 1);

    // textEdited fires on typing but not when code sets the text, so only the user's input reaches
    // ERGBChange; the fields are re-read at once to show what the editor made of it.
    connect(m_rgb, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_editor->ERGBChange(t);
        refreshFields();
    });
    // Skipped while m_updating is set, so focus or text changes made by the window itself do not
    // run ERGBExit.
    connect(m_rgb, &QLineEdit::editingFinished, this, [this] {
        if (m_updating)
            return;
        m_editor->ERGBExit();
        refreshFields();
    });
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_editor->setName(t); });
    connect(m_number, &QLineEdit::textEdited, this, [this](const QString& t) { m_editor->setNumber(t); });
    // currentIndexChanged also fires when code sets the index, so the guard keeps a refresh from
    // storing the shown symbol as a new choice.
    connect(m_symbol, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_updating)
            return;
        m_editor->setSymbol(i);
        refreshFields();
    });
    return m_settings;
}

// The picture to pick colours from, with the cursor's shape and size and the zoom.
QGroupBox* TFPaletteEditor::buildPicturePanel()
{
    auto* pick = new QGroupBox(groupCaption(m_stitch, QStringLiteral("Choose colors from an image")), this);
    m_circle = new QToolButton(pick);
    m_circle->setObjectName(QStringLiteral("ButtonCircle"));
    m_square = new QToolButton(pick);
    m_square->setObjectName(QStringLiteral("ButtonSquare"));
    // Auto-exclusive checkable buttons act as a radio pair; the toggled handlers below react only
    // to the button turned on.
    for (const auto& [b, shape, tip] : {std::tuple{m_circle, PickPicture::Circle, "Circle"},
                                        std::tuple{m_square, PickPicture::Square, "Square"}}) {
        b->setIcon(shapeIcon(shape));
        b->setToolTip(tr2(tip));
        b->setCheckable(true);
        b->setAutoExclusive(true);
    }
    m_cursorSize = new QSpinBox(pick);
    m_cursorSize->setObjectName(QStringLiteral("SpinCursorSize"));
    m_cursorSize->setRange(0, PaletteEditor::kMaxCursorSize);
    m_zoom = new QComboBox(pick);
    m_zoom->setObjectName(QStringLiteral("ComboZoom"));
    for (int z : PickPicture::kZooms)
        m_zoom->addItem(QStringLiteral("%1 %").arg(z), z);
    m_zoom->setToolTip(tr2("Zoom"));
    m_zoom->setCurrentIndex(m_zoom->findData(100));
    // A button that opens a dialog ends in " ...", which is not part of the key.
    QPushButton* load = makeButton(pick, "BLoadImage", "Load image");
    load->setText(load->text() + QStringLiteral(" ..."));
    m_picture = new PickPicture(pick);
    m_picture->setObjectName(QStringLiteral("ImagePicture"));
    m_picture->setMinimumSize(280, 220);
    auto* pickBar = new QHBoxLayout;
    pickBar->addWidget(new QLabel(tr2("Cursor shape :"), pick));
    pickBar->addWidget(m_circle);
    pickBar->addWidget(m_square);
    pickBar->addSpacing(8);
    auto* sizeLabel = new QLabel(tr2("Cursor size :"), pick);
    sizeLabel->setBuddy(m_cursorSize);
    pickBar->addWidget(sizeLabel);
    pickBar->addWidget(m_cursorSize);
    pickBar->addSpacing(8);
    auto* zoomLabel = new QLabel(tr2("Zoom :"), pick);
    zoomLabel->setBuddy(m_zoom);
    pickBar->addWidget(zoomLabel);
    pickBar->addWidget(m_zoom);
    pickBar->addStretch();
    pickBar->addWidget(load);
    auto* pickLayout = new QVBoxLayout(pick);
    pickLayout->addLayout(pickBar);
    pickLayout->addWidget(m_picture, 1);

    connect(m_circle, &QToolButton::toggled, this, [this](bool on) {
        if (on)
            m_picture->setShape(PickPicture::Circle);
    });
    connect(m_square, &QToolButton::toggled, this, [this](bool on) {
        if (on)
            m_picture->setShape(PickPicture::Square);
    });
    // Wheel steps go through the spin box, which clamps them to 0..kMaxCursorSize before
    // valueChanged passes the size on; e.g. size 3 plus two steps gives 5.
    connect(m_cursorSize, &QSpinBox::valueChanged, m_picture, &PickPicture::setCursorSize);
    connect(m_picture, &PickPicture::wheelSteps, this,
            [this](int steps) { m_cursorSize->setValue(m_cursorSize->value() + steps); });
    connect(m_zoom, &QComboBox::activated, this,
            [this](int i) { m_picture->setZoom(m_zoom->itemData(i).toInt()); });
    // The box is updated with its signals blocked; a zoom absent from kZooms gives findData -1,
    // which leaves no entry selected.
    connect(m_picture, &PickPicture::zoomChanged, this, [this](int z) {
        const QSignalBlocker block(m_zoom);
        m_zoom->setCurrentIndex(m_zoom->findData(z));
    });
    // The fields are refreshed only when pickColor reports that a colour was taken.
    connect(m_picture, &PickPicture::released, this, [this](const QPoint& pixel) {
        if (m_editor->pickColor(m_picture->picture(), pixel, m_cursorSize->value()))
            refreshFields();
    });
    connect(load, &QPushButton::clicked, this, &TFPaletteEditor::Button1Click);
    return pick;
}

// Save, Save As, Close and Help.
QLayout* TFPaletteEditor::buildWindowButtons()
{
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* save = makeButton(this, "BSave", "Save");
    QPushButton* saveAs = makeButton(this, "BSaveAs", "Save As");
    saveAs->setText(saveAs->text() + QStringLiteral(" ..."));
    QPushButton* close = makeButton(this, "BExit", "Close");
    QPushButton* help = makeButton(this, "BHelp", "Help");
    for (QPushButton* b : {save, saveAs, close, help})
        bottom->addWidget(b);
    // refresh shows the editor's whole state, so everything a save changed is shown.
    connect(save, &QPushButton::clicked, this, [this] {
        m_editor->actSave();
        refresh();
    });
    connect(saveAs, &QPushButton::clicked, this, [this] {
        m_editor->actSaveAs();
        refresh();
    });
    // Close uses reject, the same slot QDialog calls for Escape and the title bar's close.
    connect(close, &QPushButton::clicked, this, &TFPaletteEditor::reject);
    connect(help, &QPushButton::clicked, this, &TFPaletteEditor::HelpClick);
    return bottom;
}

// New, Edit, Delete, OK, Cancel, Up and Down act on the colour list.
void TFPaletteEditor::connectListCommands()
{
    // After New the cursor goes to the RGB field.
    connect(button("BNew"), &QPushButton::clicked, this, [this] {
        run(&PaletteEditor::actNew);
        m_rgb->setFocus(Qt::OtherFocusReason);
    });
    connect(button("BEdit"), &QPushButton::clicked, this, [this] { run(&PaletteEditor::actEdit); });
    connect(button("BDelete"), &QPushButton::clicked, this, [this] { run(&PaletteEditor::actDelete); });
    connect(button("BCancel"), &QPushButton::clicked, this, [this] { run(&PaletteEditor::actCancel); });
    connect(button("BOK"), &QPushButton::clicked, this, [this] {
        m_editor->actOK();
        refresh();
    });
    // The list scrolls to the selection's leading edge, the first row for Up and the last for
    // Down, so a moved block stays in view.
    connect(button("BUp"), &QPushButton::clicked, this, [this] {
        run(&PaletteEditor::actUp);
        m_grid->scrollTo(m_model->index(m_editor->firstSelected(), 0));
    });
    connect(button("BDown"), &QPushButton::clicked, this, [this] {
        run(&PaletteEditor::actDown);
        m_grid->scrollTo(m_model->index(m_editor->lastSelected(), 0));
    });
}
