/*
 * Builds the update dialog's widgets and keeps them in step with UpdateChecker's signals. Showing
 * the window with vforceShow set runs FormActivate, which clears the list and starts or adopts a
 * check. checkFinished then fills the rows through loadOffers and the link panel through
 * showSidePanel. Ticks on help and palette rows feed selectedUpdates, which updateCommands uses to
 * enable Install and hold the pending limit; actInstallExecute starts the download and
 * downloadFinished reports it. Status text is kept as a key with arguments so that translateUi can
 * redo it in another language.
 */
#include "TFUpdate.h"

#include "core/Product.h"
#include "core/QuillError.h"
#include "core/TStitch.h"
#include "i18n/ui/Retranslate.h"
#include "i18n/ui/THelpWindow.h"
#include "update/HttpFetch.h"
#include "update/UpdateChecker.h"
#include "update/UpdateManifest.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Serves both as the status key and as the marker updateCommands compares against to know whether
// the limit message is showing.
const QString kTooManyKey = QStringLiteral("At most %1 updates can be installed at a time: untick some.");
// The order matches the Group enum: top-level item i of the list is group i.
const char* const kGroupKeys[] = {"Program", "Help files", "Palettes"};
const char* const kColumnKeys[] = {"Name", "Available", "Installed"};
// Minimum pixel widths of the three columns; translateUi widens a column whose translated caption
// needs more.
constexpr int kColumnWidths[] = {188, 60, 60};
// Holds a row's index within its group at the time loadOffers adds it.
constexpr int kItemRole = Qt::UserRole + 1;

// An offer with nothing installed shows "-" in the Installed column.
QString installedText(const std::optional<TVersionInfo>& installed)
{
    return installed ? versionText(*installed) : QStringLiteral("-");
}

} // namespace

TFUpdate::TFUpdate(TStitch& stitch, UpdateChecker& checker, QWidget* parent)
    : QDialog(parent), m_stitch(stitch), m_checker(checker)
{
    setObjectName(QStringLiteral("FUpdate"));
    setTextKey(this, QStringLiteral("Check for updates"), stitch);
    setMinimumSize(700, 650);
    resize(980, 650);

    // The white header band: title, what happens, the product's mark.
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("HeaderBand"));
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(white);
    auto* title = new QLabel(header);
    title->setObjectName(QStringLiteral("LabelTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    // The title is bold and 1.3 times the label's default point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    setTextKey(title, QStringLiteral("Updates"), stitch);
    auto* text = new QLabel(header);
    text->setObjectName(QStringLiteral("LabelText"));
    text->setWordWrap(true);
    setTextKey(text, QStringLiteral("Looking for updates. It may take a few minutes. Please wait."), stitch);
    auto* logo = new QLabel(header);
    logo->setObjectName(QStringLiteral("ImageLogo"));
    logo->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(40, 40));
    auto* headerText = new QVBoxLayout;
    headerText->addWidget(title);
    headerText->addWidget(text);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->addLayout(headerText, 1);
    headerLayout->addWidget(logo);

    // The list with its label on the left, the links on the right.
    auto* listPanel = new QWidget(this);
    auto* available = new QLabel(listPanel);
    available->setObjectName(QStringLiteral("LabelAvailable"));
    setTextKey(available, QStringLiteral("Available Updates"), stitch);
    m_list = new QTreeWidget(listPanel);
    m_list->setObjectName(QStringLiteral("ListUpdates"));
    m_list->setColumnCount(3);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setItemsExpandable(false);
    // The three group rows are created in enum order and are only enabled: not selectable, not
    // checkable, spanning all columns.
    for (int i = 0; i < 3; ++i) {
        auto* group = new QTreeWidgetItem(m_list);
        group->setFlags(Qt::ItemIsEnabled);
        QFont f = group->font(0);
        f.setBold(true);
        group->setFont(0, f);
        group->setFirstColumnSpanned(true);
        group->setExpanded(true);
    }
    m_status = new QLabel(listPanel);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    m_status->setWordWrap(true);
    m_progress = new QProgressBar(listPanel);
    m_progress->setObjectName(QStringLiteral("ProgressDownload"));
    m_progress->setTextVisible(false);
    // The bar stays hidden until updateCommands sees a download running.
    m_progress->hide();
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(available);
    listLayout->addWidget(m_list, 1);
    listLayout->addWidget(m_status);
    listLayout->addWidget(m_progress);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("UpdateBrowser"));
    // Links are not followed by the browser itself; every click goes through openLink, which
    // refuses addresses that refusedAddress rejects.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &TFUpdate::openLink);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(listPanel);
    splitter->addWidget(m_browser);
    // Room for the three columns in every language; the links take the rest.
    splitter->setSizes({390, 590});

    m_install = new QPushButton(this);
    m_install->setObjectName(QStringLiteral("actInstall"));
    setTextKey(m_install, QStringLiteral("Install selected free updates"), stitch);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("BCancel"));
    m_help = new QPushButton(this);
    m_help->setObjectName(QStringLiteral("BHelp"));
    setTextKey(m_help, QStringLiteral("Help"), stitch);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_install);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    connect(m_install, &QPushButton::clicked, this, &TFUpdate::actInstallExecute);
    connect(m_cancel, &QPushButton::clicked, this, &TFUpdate::ActCancelExecute);
    connect(m_help, &QPushButton::clicked, this, &TFUpdate::HelpClick);
    // itemChanged fires when a tick changes, so the Install button and the limit message follow
    // the ticks. loadOffers blocks this signal while it fills the list.
    connect(m_list, &QTreeWidget::itemChanged, this, &TFUpdate::updateCommands);
    connect(&m_checker, &UpdateChecker::checkFinished, this, &TFUpdate::checkFinished);
    connect(&m_checker, &UpdateChecker::downloadFinished, this, &TFUpdate::downloadFinished);
    connect(&m_checker, &UpdateChecker::downloadProgress, this,
            [this](int index, int count, qint64 received, qint64 total) {
                // Whole files done, plus the share of the one arriving.
                const double part = total > 0 ? double(received) / double(total) : 0.0;
                m_progress->setRange(0, 1000);
                // For index 1 of count 4 with 50 of 100 bytes received, the value is 1000 × 1.5 /
                // 4 = 375. Without a known total the current file counts as 0, and count is held
                // at least 1 so there is no division by zero.
                m_progress->setValue(int(1000.0 * (index + std::min(part, 1.0)) / std::max(count, 1)));
            });
    // An empty key leaves the status label blank.
    setStatus(QString());
    translateUi();
    updateCommands();
}

TFUpdate::~TFUpdate() = default;

// The Group value is the group row's top-level index.
QTreeWidgetItem* TFUpdate::groupItem(Group group) const { return m_list->topLevelItem(int(group)); }

void TFUpdate::translateUi()
{
    retranslate(this, m_stitch);
    QStringList headers;
    for (const char* key : kColumnKeys)
        headers << m_stitch.translate(QString::fromLatin1(key));
    m_list->setHeaderLabels(headers);
    // The columns keep their widths, or widen so that a translated caption is not cut off.
    const QFontMetrics metrics(m_list->header()->font());
    for (int c = 0; c < 3; ++c)
        m_list->setColumnWidth(c, std::max(kColumnWidths[c], metrics.horizontalAdvance(headers.at(c)) + 16));
    for (int i = 0; i < 3; ++i)
        groupItem(Group(i))->setText(0, m_stitch.translate(QString::fromLatin1(kGroupKeys[i])));
    // The stored key and arguments are applied again so the status follows the new language.
    setStatus(m_statusKey, m_statusArguments);
    showSidePanel();
    updateCommands();
}

void TFUpdate::setStatus(const QString& key, const QStringList& arguments)
{
    m_statusKey = key;
    m_statusArguments = arguments;
    // QuillError serves here only to translate the key and fill in its arguments.
    m_status->setText(key.isEmpty() ? QString() : QuillError(key, arguments).translated(m_stitch));
}

void TFUpdate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The check starts once the window has painted.
    if (vforceShow)
        QTimer::singleShot(0, this, [this] {
            if (vforceShow)
                FormActivate();
        });
}

void TFUpdate::FormActivate()
{
    // Clearing the flag keeps later show events from starting another check unless it is set
    // again.
    vforceShow = false;
    m_install->setEnabled(false);
    m_checked = false;
    // The group rows stay; only their offer rows are deleted.
    for (int i = 0; i < 3; ++i)
        qDeleteAll(groupItem(Group(i))->takeChildren());
    m_browser->clear();
    if (!m_checker.isConfigured()) {
        setStatus(QStringLiteral("No update server is configured."));
        showMessage(m_checker.notConfiguredMessage());
        updateCommands();
        return;
    }
    setStatus(QStringLiteral("Check for updates"));
    // A background check that is still running is taken over.
    m_ownCheck = m_checker.isChecking() || m_checker.check();
    updateCommands();
}

void TFUpdate::checkFinished(bool ok, const QString& message)
{
    // Results of checks this window did not start, or whose check was cancelled, are ignored.
    if (!m_ownCheck)
        return;
    m_ownCheck = false;
    if (!ok) {
        setStatus(QStringLiteral("Could not find updates"));
        updateCommands();
        showMessage(m_stitch.translate(QStringLiteral("Could not find updates")) + QStringLiteral("\n\n")
                    + message);
        return;
    }
    setStatus(QStringLiteral("Search closed"));
    loadOffers();
}

void TFUpdate::loadOffers()
{
    // The blocker prevents an updateCommands call for each row added; one call at the end covers
    // them all.
    const QSignalBlocker blocker(m_list);
    for (int i = 0; i < 3; ++i)
        qDeleteAll(groupItem(Group(i))->takeChildren());
    const UpdateOffers& offers = m_checker.offers();
    const auto addRow = [&](Group group, const UpdateOffer& offer, const QString& caption, bool checkable) {
        auto* row = new QTreeWidgetItem(groupItem(group));
        row->setText(0, caption);
        row->setText(1, versionText(offer.item));
        row->setText(2, installedText(offer.installed));
        // Taking the index after the row is attached gives its position among the group's rows,
        // starting at 0.
        row->setData(0, kItemRole, QVariant::fromValue(int(row->parent()->indexOfChild(row))));
        // Only help and palette rows are checkable and ticked by default; the program row can be
        // selected but not ticked.
        if (checkable) {
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            row->setCheckState(0, Qt::Checked);
        } else {
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
    };
    // The program is installed by the package manager: its row leads to the download page.
    if (offers.program)
        addRow(groupProgram, *offers.program, offers.program->item.Name, false);
    for (const UpdateOffer& o : offers.helps)
        addRow(groupHelp, o, o.item.Name + QStringLiteral(" - ") + o.item.Filename, true);
    for (const UpdateOffer& o : offers.palettes)
        addRow(groupPalettes, o,
               o.replacesShipped ? o.item.Name + QStringLiteral(" (")
                       + m_stitch.translate(QStringLiteral("replaces the shipped palette")) + u')'
                                 : o.item.Name,
               true);
    m_list->expandAll();
    m_checked = true;
    showSidePanel();
    updateCommands();
}

QList<TVersionInfo> TFUpdate::selectedUpdates() const
{
    QList<TVersionInfo> out;
    const UpdateOffers& offers = m_checker.offers();
    const struct
    {
        Group group;
        const QList<UpdateOffer>* list;
    } groups[] = {{groupHelp, &offers.helps}, {groupPalettes, &offers.palettes}};
    for (const auto& g : groups) {
        QTreeWidgetItem* parent = groupItem(g.group);
        // Rows are matched to offers by position. The loop stops at whichever is shorter, the
        // group's rows or the offer list.
        for (int i = 0; i < parent->childCount() && i < g.list->size(); ++i)
            if (parent->child(i)->checkState(0) == Qt::Checked)
                out << g.list->at(i).item;
    }
    return out;
}

void TFUpdate::showSidePanel()
{
    // Before a check has produced offers the panel stays empty.
    if (!m_checked) {
        m_browser->clear();
        return;
    }
    const UpdateOffers& offers = m_checker.offers();
    QString html;
    const auto link = [](const QUrl& url, const QString& caption) {
        // The address is fully encoded and both parts are HTML-escaped, so neither the address nor
        // the caption can break the markup.
        return QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), caption.toHtmlEscaped());
    };
    if (offers.program) {
        const TVersionInfo& p = offers.program->item;
        html += QStringLiteral("<h3>%1</h3>")
                    .arg(m_stitch.translate(QStringLiteral("Quillmark %1 is available."))
                             .arg(versionText(p))
                             .toHtmlEscaped());
        html +=
            QStringLiteral("<p>%1</p>")
                .arg(m_stitch
                         .translate(QStringLiteral(
                             "New releases of the program are installed with the system's package manager."))
                         .toHtmlEscaped());
        const QUrl url(p.URL);
        // A download link appears only for a non-empty address that refusedAddress accepts, that
        // is, returns an empty key for.
        if (!p.URL.isEmpty() && refusedAddress(url).isEmpty())
            html += QStringLiteral("<p>%1</p>")
                        .arg(link(url, m_stitch.translate(QStringLiteral("Download page"))));
    }
    if (offers.isEmpty())
        html += QStringLiteral("<p>%1</p>")
                    .arg(m_stitch.translate(QStringLiteral("No updates are available.")).toHtmlEscaped());
    else if (!offers.helps.isEmpty() || !offers.palettes.isEmpty())
        html += QStringLiteral("<p>%1</p>")
                    .arg(m_stitch
                             .translate(QStringLiteral("Ticked help files and palettes are downloaded and "
                                                       "installed the next time the program starts."))
                             .toHtmlEscaped());
    // Each refused item is shown as its translated key with its arguments, escaped.
    for (const auto& [key, arguments] : offers.refused)
        html +=
            QStringLiteral("<p>%1</p>").arg(QuillError(key, arguments).translated(m_stitch).toHtmlEscaped());
    const QUrl page = m_checker.updatePageUrl();
    if (page.isValid() && refusedAddress(page).isEmpty())
        html +=
            QStringLiteral("<p>%1</p>").arg(link(page, m_stitch.translate(QStringLiteral("Update page"))));
    m_browser->setHtml(html);
}

void TFUpdate::updateCommands()
{
    const bool running = m_checker.isChecking() || m_checker.isDownloading();
    // The count comes from the current ticks, so it changes with every itemChanged.
    const qsizetype selected = selectedUpdates().size();
    // The next start applies at most kMaxPendingUpdates downloads: a larger choice is refused
    // here rather than discarded there.
    const bool tooMany = selected > kMaxPendingUpdates;
    // The status switches only when the limit is crossed: ticking past it shows the message, and
    // unticking back within it restores "Search closed". Other statuses are left alone.
    if (tooMany && m_statusKey != kTooManyKey)
        setStatus(kTooManyKey, {QString::number(kMaxPendingUpdates)});
    else if (!tooMany && m_statusKey == kTooManyKey)
        setStatus(QStringLiteral("Search closed"));
    // Install needs nothing running, at least one tick and a choice within the limit.
    m_install->setEnabled(!running && selected > 0 && !tooMany);
    // The same button reads Cancel while a check or download runs and Close otherwise.
    m_cancel->setText(m_stitch.translate(running ? QStringLiteral("Cancel") : QStringLiteral("Close")));
    m_progress->setVisible(m_checker.isDownloading());
}

void TFUpdate::actInstallExecute()
{
    const QList<TVersionInfo> selected = selectedUpdates();
    // If the checker does not start the download, the window stays as it was.
    if (selected.isEmpty() || !m_checker.download(selected))
        return;
    // A 0 to 0 range shows a busy bar until the first progress report sets the range to 0 to 1000.
    m_progress->setRange(0, 0);
    setStatus(QStringLiteral("Downloading updates ..."));
    updateCommands();
}

void TFUpdate::downloadFinished(int code, const QString& message)
{
    // The buttons and progress bar are brought up to date before any message box opens.
    updateCommands();
    switch (code) {
    case UpdateChecker::DownloadOk:
        setStatus(QStringLiteral("Search closed"));
        showMessage(m_stitch.translate(QStringLiteral(
            "Updates were downloaded successfully. They will be available next time you run the program")));
        // Only a successful download closes the window; after a cancel or an error the ticks stay
        // so the user can try again.
        accept();
        break;
    case UpdateChecker::DownloadCanceled:
        setStatus(QStringLiteral("Download canceled by user"));
        showMessage(m_stitch.translate(QStringLiteral("Download canceled by user")));
        break;
    default:
        setStatus(QStringLiteral("An error occured while downloading updates. Please try again"));
        showMessage(
            m_stitch.translate(QStringLiteral("An error occured while downloading updates. Please try again"))
            + QStringLiteral("\n\n") + message);
        break;
    }
}

void TFUpdate::ActCancelExecute()
{
    // The window closes first, so that the cancellation's message has no window to wait on.
    const bool downloading = m_checker.isDownloading();
    // Clearing the flag makes the cancelled check's finish signal be ignored.
    m_ownCheck = false;
    accept();
    if (downloading || m_checker.isChecking())
        m_checker.cancel();
}

void TFUpdate::HelpClick() { showHelpContext(this, m_stitch, kHelpContext); }

void TFUpdate::openLink(const QUrl& url)
{
    // Only web addresses are opened, in the user's web browser.
    if (!refusedAddress(url).isEmpty())
        return;
    // The handlers let tests observe links and messages without opening a browser or a message
    // box.
    if (m_linkHandler)
        m_linkHandler(url);
    else
        QDesktopServices::openUrl(url);
}

void TFUpdate::showMessage(const QString& text)
{
    if (m_messageHandler)
        m_messageHandler(text);
    else
        showMessageBox(this, QMessageBox::Information,
                       m_stitch.translate(QStringLiteral("Check for updates")), text, m_stitch);
}
