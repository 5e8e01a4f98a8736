#include "THelpWindow.h"

#include "core/TStitch.h"
#include "i18n/HelpTopics.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A text browser that reads only files of the help folders: pages up to kMaxHelpPageBytes,
// pictures and style sheets up to kMaxHelpResourceBytes. A page, picture or link naming
// anything else (another file, a device, a web address) gets nothing, and the file is not
// read. Pages and pictures are found in the user's help folder first, then in the shipped
// one, whichever folder the page naming them lies in; page links fall back to the English
// page when the current language has no page of that name.
class HelpBrowser : public QTextBrowser
{
public:
    HelpBrowser(TStitch& stitch, QWidget* parent) : QTextBrowser(parent), m_stitch(stitch) { }

    QVariant loadResource(int type, const QUrl& name) override
    {
        QUrl url = name;
        if (url.isRelative() && url.scheme().isEmpty())
            url = source().resolved(url);
        // An empty value, not a null one: the document would read a null answer's file itself.
        const QVariant refused = QVariant(QByteArray());
        if (!url.isLocalFile())
            return refused;
        const bool page = type == QTextDocument::HtmlResource;
        // The user's and the shipped help folder are read as one: a link resolved against a
        // page of one folder finds its file in the other too.
        const QString path = helpResourcePath(m_stitch, url.toLocalFile(), page);
        const std::optional<QByteArray> bytes = readHelpResource(
            m_stitch, path, page ? kMaxHelpPageBytes : kMaxHelpResourceBytes);
        return bytes ? QVariant(*bytes) : refused;
    }

private:
    TStitch& m_stitch;
};

} // namespace

THelpWindow::THelpWindow(TStitch& stitch, QWidget* parent) : QDialog(parent), m_stitch(stitch)
{
    setObjectName(QStringLiteral("FHelp"));
    m_text = new HelpBrowser(stitch, this);
    m_text->setObjectName(QStringLiteral("HelpText"));
    m_text->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(this);
    m_contents = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    m_contents->setObjectName(QStringLiteral("HelpContents"));
    m_back = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    m_back->setObjectName(QStringLiteral("HelpBack"));
    m_back->setEnabled(false);
    m_close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("HelpClose"));
    connect(m_contents, &QPushButton::clicked, this, [this] { showContext(kHelpContents); });
    connect(m_back, &QPushButton::clicked, m_text, &QTextBrowser::backward);
    connect(m_text, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_text, 1);
    l->addWidget(buttons);
    resize(560, 480);
    translateUi();
}

void THelpWindow::translateUi()
{
    setWindowTitle(m_stitch.translate(QStringLiteral("Help")));
    m_contents->setText(m_stitch.translate(QStringLiteral("Contents")));
    m_back->setText(m_stitch.translate(QStringLiteral("Back")));
    m_close->setText(m_stitch.translate(QStringLiteral("Close")));
    if (!m_path.isEmpty() || m_context != 0)
        showContext(m_context);
}

void THelpWindow::showContext(int context)
{
    m_context = context;
    m_path = helpContextPath(m_stitch, context);
    if (m_path.isEmpty()) {
        m_text->clearHistory();
        m_text->setHtml(QStringLiteral("<p>%1</p>")
                            .arg(m_stitch.translate(QStringLiteral("There is no help for this topic yet."))
                                     .toHtmlEscaped()));
        return;
    }
    m_text->setSource(QUrl::fromLocalFile(m_path));
}

QString THelpWindow::title() const { return m_text->documentTitle(); }

QString THelpWindow::text() const { return m_text->toPlainText(); }

THelpWindow* showHelpContext(QWidget* parent, TStitch& stitch, int context)
{
    auto* w = parent ? parent->findChild<THelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!w) {
        w = new THelpWindow(stitch, parent);
        w->setWindowModality(Qt::NonModal);
    }
    w->showContext(context);
    w->show();
    w->raise();
    return w;
}
