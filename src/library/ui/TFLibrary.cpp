/*
 * Builds the library dialog: a file list, a preview, a details form and Load, Delete, Close and
 * Help buttons, all fed by m_browser, which holds the motif files, the selected motif and any read
 * error. Selecting a list row tells the browser which row is chosen, and showDetails copies the
 * browser's state into the labels, the preview and the button states. prepare refreshes the
 * browser and rebuilds the list, and Delete asks first, then deletes through the browser and
 * rebuilds the list. Load and Close only end the dialog as accepted or rejected.
 */
#include "TFLibrary.h"

#include "MotifPreview.h"
#include "core/QuillError.h"
#include "core/TStitch.h"
#include "i18n/ui/Retranslate.h"
#include "i18n/ui/THelpWindow.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFLibrary::TFLibrary(TStitch& stitch, QWidget* parent) : QDialog(parent), m_stitch(stitch), m_browser(stitch)
{
    setObjectName(QStringLiteral("FLibrary"));

    m_filesBox = new QGroupBox(this);
    m_list = new QListWidget(m_filesBox);
    m_list->setObjectName(QStringLiteral("List"));
    m_list->setUniformItemSizes(true);
    m_note = new QLabel(m_filesBox);
    m_note->setObjectName(QStringLiteral("LNote"));
    m_note->setWordWrap(true);
    // The folder note stays hidden until prepare finds a non-empty note.
    m_note->hide();
    auto* filesLayout = new QVBoxLayout(m_filesBox);
    filesLayout->addWidget(m_list, 1);
    filesLayout->addWidget(m_note);

    m_previewBox = new QGroupBox(this);
    m_preview = new MotifPreview(m_previewBox);
    m_preview->setObjectName(QStringLiteral("Image"));
    auto* previewLayout = new QVBoxLayout(m_previewBox);
    previewLayout->addWidget(m_preview, 1);

    m_detailsBox = new QGroupBox(this);
    auto* form = new QFormLayout(m_detailsBox);
    // The two arrays and m_values share one order, and showDetails relies on it: 0 width, 1
    // height, 2 name, 3 palette, 4 description.
    const char* labels[] = {"Width :", "Height :", "Name :", "Palette :", "Description :"};
    const char* names[] = {"LWidth", "LHeight", "LName", "LPalette", "LDescription"};
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(m_detailsBox);
        setTextKey(label, QString::fromLatin1(labels[i]), stitch);
        m_values[i] = new QLabel(m_detailsBox);
        m_values[i]->setObjectName(QString::fromLatin1(names[i]));
        m_values[i]->setWordWrap(true);
        m_values[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, m_values[i]);
    }
    m_convert = new QLabel(m_detailsBox);
    m_convert->setObjectName(QStringLiteral("LConvert"));
    setTextKey(m_convert, QStringLiteral("Template needs to be converted"), stitch);
    m_convert->hide();
    form->addRow(m_convert);

    m_load = new QPushButton(this);
    m_load->setObjectName(QStringLiteral("BLoad"));
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("BDelete"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("BClose"));
    m_help = new QPushButton(this);
    m_help->setObjectName(QStringLiteral("BHelp"));
    // Only Load is a default button, so Enter in the dialog loads.
    for (QPushButton* b : {m_delete, m_close, m_help})
        b->setAutoDefault(false);
    m_load->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_load);
    buttons->addWidget(m_close);
    buttons->addWidget(m_help);

    auto* right = new QVBoxLayout;
    right->addWidget(m_previewBox, 1);
    right->addWidget(m_detailsBox);
    auto* top = new QHBoxLayout;
    // The file list takes one third of the width and the preview with details two thirds.
    top->addWidget(m_filesBox, 1);
    top->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(640, 480);

    // The chosen motif follows the list's selection (not its current row, which the list
    // sets by itself when it gets the focus).
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { ListSelectItem(); });
    connect(m_load, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, &TFLibrary::BDeleteClick);
    connect(m_help, &QPushButton::clicked, this, [this] { showHelpContext(this, m_stitch, kHelpContext); });
    translateUi();
    prepare();
}

void TFLibrary::translateUi()
{
    setWindowTitle(m_stitch.translate(QStringLiteral("Library")));
    m_filesBox->setTitle(groupCaption(m_stitch, QStringLiteral("Files")));
    m_previewBox->setTitle(groupCaption(m_stitch, QStringLiteral("Preview")));
    m_detailsBox->setTitle(groupCaption(m_stitch, QStringLiteral("Details")));
    m_load->setText(m_stitch.translate(QStringLiteral("Load")));
    m_delete->setText(m_stitch.translate(QStringLiteral("Delete")));
    m_close->setText(m_stitch.translate(QStringLiteral("Close")));
    m_help->setText(m_stitch.translate(QStringLiteral("Help")));
    retranslate(this, m_stitch);
    // The note text is refreshed, but its visibility is left as prepare set it.
    const QString note = m_browser.folderNote();
    m_note->setText(note);
    // The details are redrawn only when there is a motif or an error to show.
    if (m_browser.selected() || !m_browser.error().isEmpty())
        showDetails();
}

void TFLibrary::prepare(bool designOpen)
{
    m_browser.refresh(designOpen);
    // Blocking the list's signals keeps clear and addItems from calling ListSelectItem while the
    // list is half built.
    const QSignalBlocker block(m_list);
    m_list->clear();
    m_list->addItems(m_browser.files());
    const QString note = m_browser.folderNote();
    m_note->setText(note);
    // The note is shown only when the browser has one.
    m_note->setVisible(!note.isEmpty());
    showDetails();
}

void TFLibrary::ListSelectItem()
{
    const QList<QListWidgetItem*> chosen = m_list->selectedItems();
    // With nothing selected, row -1 goes to the browser, which then has no selected motif.
    m_browser.select(chosen.isEmpty() ? -1 : m_list->row(chosen.first()));
    showDetails();
}

void TFLibrary::showDetails()
{
    const auto& motif = m_browser.selected();
    if (motif) {
        // The labels are filled in the order of the arrays in the constructor.
        m_values[0]->setText(QString::number(motif->width));
        m_values[1]->setText(QString::number(motif->height));
        m_values[2]->setText(motif->name);
        m_values[3]->setText(motif->paletteName);
        m_values[4]->setText(motif->description);
        m_preview->setPicture(motif->preview);
    } else {
        for (QLabel* v : m_values)
            v->clear();
        // A motif that cannot be read shows why; the list stays usable.
        m_values[4]->setText(m_browser.error());
        // A null image leaves the preview showing only its background.
        m_preview->setPicture(QImage());
    }
    // Each of the three button and label states is taken from the browser after each change of
    // selection.
    m_convert->setVisible(m_browser.needsConversion());
    m_load->setEnabled(m_browser.canLoad());
    m_delete->setEnabled(motif.has_value());
}

void TFLibrary::BDeleteClick()
{
    const auto& motif = m_browser.selected();
    if (!motif)
        return;
    // The confirmation names the motif by its file name, put in place of %1.
    const QString question = QuillError::fill(
        m_stitch.translate(QStringLiteral("Do you really want to delete the motif %1?")), {motif->fileName});
    if (showMessageBox(this, QMessageBox::Question, windowTitle(), question, m_stitch,
                       QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // A failed delete shows the error and leaves the list as it was.
    try {
        m_browser.deleteSelected();
    } catch (const QuillError& e) {
        showMessageBox(this, QMessageBox::Warning, windowTitle(), e.translated(m_stitch), m_stitch);
        return;
    }
    // The list is rebuilt with its signals blocked, so no selection event fires while its rows are
    // replaced, and showDetails then shows the browser's state after the delete.
    const QSignalBlocker block(m_list);
    m_list->clear();
    m_list->addItems(m_browser.files());
    showDetails();
}
