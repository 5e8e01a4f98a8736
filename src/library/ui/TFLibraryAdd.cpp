/*
 * Saves a rectangle of the open design as a library motif. prepare takes the rectangle, shows a
 * preview of that selection, lists the existing motifs and resets the file fields. BSaveClick
 * writes the motif through MotifLibrary::saveMotif into the stitch's library path and keeps the
 * result in m_saved. Selecting a listed motif only previews it beside the selection and never
 * fills the file fields. Save is enabled only while the typed file name passes
 * MotifLibrary::fileNameAllowed, and the rectangle saved is the one given to the latest prepare
 * call.
 */
#include "TFLibraryAdd.h"

#include "MotifPreview.h"
#include "core/DataPaths.h"
#include "core/PatternDocument.h"
#include "core/QuillError.h"
#include "i18n/ui/Retranslate.h"
#include "i18n/ui/THelpWindow.h"
#include "library/MotifLibrary.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFLibraryAdd::TFLibraryAdd(PatternDocument& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_stitch(doc.stitch())
{
    setObjectName(QStringLiteral("FLibraryAdd"));

    m_filesBox = new QGroupBox(this);
    m_list = new QListWidget(m_filesBox);
    m_list->setObjectName(QStringLiteral("List"));
    m_list->setUniformItemSizes(true);
    (new QVBoxLayout(m_filesBox))->addWidget(m_list);

    m_fileBox = new QGroupBox(this);
    m_fileName = new QLineEdit(m_fileBox);
    m_fileName->setObjectName(QStringLiteral("EFileName"));
    m_title = new QLineEdit(m_fileBox);
    m_title->setObjectName(QStringLiteral("ETitle"));
    m_description = new QPlainTextEdit(m_fileBox);
    m_description->setObjectName(QStringLiteral("MemoDescription"));
    // Tab moves to the next field instead of typing a tab into the description.
    m_description->setTabChangesFocus(true);
    m_description->setFixedHeight(70);
    auto* form = new QFormLayout(m_fileBox);
    // Each row pairs a label's text key with its field, so the loop below builds the three form
    // rows alike.
    const struct
    {
        const char* key;
        QWidget* field;
    } rows[] = {{"Filename :", m_fileName}, {"Title :", m_title}, {"Description :", m_description}};
    for (const auto& r : rows) {
        auto* label = new QLabel(m_fileBox);
        setTextKey(label, QString::fromLatin1(r.key), m_stitch);
        // The buddy lets the label's shortcut move the focus to its field.
        label->setBuddy(r.field);
        form->addRow(label, r.field);
    }

    m_previewBox = new QGroupBox(this);
    m_motifImage = new MotifPreview(m_previewBox);
    m_motifImage->setObjectName(QStringLiteral("Image"));
    (new QVBoxLayout(m_previewBox))->addWidget(m_motifImage);
    m_selectionBox = new QGroupBox(this);
    m_selectionImage = new MotifPreview(m_selectionBox);
    m_selectionImage->setObjectName(QStringLiteral("ImageSelection"));
    (new QVBoxLayout(m_selectionBox))->addWidget(m_selectionImage);

    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("BSave"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("BClose"));
    m_help = new QPushButton(this);
    m_help->setObjectName(QStringLiteral("BHelp"));
    m_close->setAutoDefault(false);
    m_help->setAutoDefault(false);
    m_save->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    buttons->addWidget(m_help);

    auto* pictures = new QHBoxLayout;
    // The selection preview sits left of the preview of a listed motif.
    pictures->addWidget(m_selectionBox);
    pictures->addWidget(m_previewBox);
    auto* right = new QVBoxLayout;
    right->addWidget(m_fileBox);
    right->addLayout(pictures, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_filesBox, 1);
    top->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(680, 480);

    // Save follows the file name as it is typed, enabled only for a name that fileNameAllowed
    // accepts.
    connect(m_fileName, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_save->setEnabled(MotifLibrary::fileNameAllowed(text)); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = m_list->selectedItems();
        const int row = chosen.isEmpty() ? -1 : m_list->row(chosen.first());
        // Only a look at a listed motif: the file fields stay as typed.
        QImage picture;
        if (row >= 0) {
            try {
                // The motif is read from the data folders by the file name shown in the list row.
                picture = MotifLibrary::readMotif(dataFolders(m_stitch), m_list->item(row)->text()).preview;
            } catch (const QuillError& e) {
                // On a read error the message goes to the tooltip, and the picture stays null, so
                // the preview is cleared.
                m_motifImage->setToolTip(e.translated(m_stitch));
            }
        }
        // Runs for row -1 too, which clears the motif preview.
        m_motifImage->setPicture(picture);
    });
    connect(m_save, &QPushButton::clicked, this, &TFLibraryAdd::BSaveClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { showHelpContext(this, m_stitch, kHelpContext); });
    translateUi();
}

void TFLibraryAdd::translateUi()
{
    setWindowTitle(m_stitch.translate(QStringLiteral("Library")));
    m_filesBox->setTitle(groupCaption(m_stitch, QStringLiteral("Files")));
    m_fileBox->setTitle(groupCaption(m_stitch, QStringLiteral("File")));
    m_previewBox->setTitle(groupCaption(m_stitch, QStringLiteral("Preview")));
    m_selectionBox->setTitle(groupCaption(m_stitch, QStringLiteral("Selection")));
    m_save->setText(m_stitch.translate(QStringLiteral("Save")));
    m_close->setText(m_stitch.translate(QStringLiteral("Close")));
    m_help->setText(m_stitch.translate(QStringLiteral("Help")));
    retranslate(this, m_stitch);
}

void TFLibraryAdd::prepare(const QRect& rectangle)
{
    m_rectangle = rectangle;
    // A result from an earlier save does not survive a new showing.
    m_saved.clear();
    // The selection preview is made from the document and the rectangle before anything else is
    // reset.
    m_selectionImage->setPicture(MotifLibrary::selectionPreview(m_doc, rectangle));
    m_motifImage->setPicture(QImage());
    {
        // Signals are blocked so refilling the list does not read and preview a motif.
        const QSignalBlocker block(m_list);
        m_list->clear();
        m_list->addItems(MotifLibrary::listMotifs(dataFolders(m_stitch)));
    }
    // The name starts as a pattern, and selectAll below makes the first typed text replace it.
    m_fileName->setText(QStringLiteral("*.qvxp"));
    // setText may leave the text unchanged and emit no textChanged, so Save's state is set here
    // directly.
    m_save->setEnabled(MotifLibrary::fileNameAllowed(m_fileName->text()));
    m_title->clear();
    m_description->clear();
    m_fileName->setFocus(Qt::OtherFocusReason);
    m_fileName->selectAll();
}

void TFLibraryAdd::BSaveClick()
{
    // The name is checked again, because a click can still reach this slot.
    if (!MotifLibrary::fileNameAllowed(m_fileName->text()))
        return;
    // An empty description gives an empty list, since splitting an empty text would give one empty
    // line.
    const QStringList description = m_description->toPlainText().isEmpty()
        ? QStringList()
        : m_description->toPlainText().split(QLatin1Char('\n'));
    try {
        m_saved = MotifLibrary::saveMotif(m_doc, m_stitch.libraryPath, m_fileName->text(), m_rectangle,
                                          m_title->text(), description);
    } catch (const QuillError& e) {
        // On failure the dialog stays open with its fields as typed.
        showMessageBox(this, QMessageBox::Warning, windowTitle(), e.translated(m_stitch), m_stitch);
        return;
    }
    accept();
}
