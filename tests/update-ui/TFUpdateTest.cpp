// The update window driven as the user does: it checks as it opens, lists the offers in their
// groups, leads to the program's download page, downloads the ticked help pages and palettes,
// and says what went wrong when the check fails or no server is configured.
#include "../update/UpdateFixture.h"

#include "i18n/ui/THelpWindow.h"
#include "session/PendingUpdates.h"
#include "update/UpdateManifest.h"
#include "update/ui/TFUpdate.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>

using namespace updatetest;

namespace {

// Path of the update list below the server address; the failed-check message must name the server
// address followed by this path.
const QString kList = QStringLiteral("/DownloadInfo/UpdatesQmk.xml");

class TFUpdateTest : public UpdateFixture
{
protected:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        // The window is built over the fixture's settings and checker. Its message and link
        // handlers are replaced by recorders, so nothing pops up or opens a browser, and the tests
        // read messages and links instead.
        dialog = std::make_unique<TFUpdate>(st, *checker);
        dialog->setMessageHandler([this](const QString& m) { messages << m; });
        dialog->setLinkHandler([this](const QUrl& u) { links << u; });
    }

    // Opens the window as the command does and waits for the status its check ends with.
    void openAndWait(const QString& status = QStringLiteral("Search closed"))
    {
        // vforceShow is set as the command does, and the wait below needs the window to have
        // cleared it again.
        dialog->vforceShow = true;
        dialog->show();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Waiting on the checker as well as the label keeps a test from reading the list
                // while the check still runs.
                return !dialog->vforceShow && !checker->isChecking()
                    && dialog->statusLabel()->text() == status;
            },
            10000))
            << dialog->statusLabel()->text().toStdString();
    }

    // An update list with one installer (5.2.1), one German help page and two palettes. The help
    // and palette addresses point at this server so they can be downloaded; the installer's
    // address is only shown as a link.
    QByteArray list() const
    {
        const QByteArray base = server.baseAddress().toLatin1();
        return "<Updates><Installers>"
               "<I Major=\"5\" Minor=\"2\" Release=\"1\" URL=\"https://example.org/download\" "
               "Filename=\"q.deb\"/>"
               "</Installers><Helps>"
               "<H Language=\"deutsch\" Major=\"5\" Minor=\"0\" Release=\"2\" URL=\""
            + base
            + "de/print.html\" Filename=\"print.html\"/>"
              "</Helps><Palettes>"
              "<P Name=\"Anchor\" Major=\"1\" Minor=\"0\" Release=\"0\" URL=\""
            + base
            + "Anchor.ctb\" Filename=\"Anchor.ctb\"/>"
              "<P Name=\"Madeira\" Major=\"1\" Minor=\"0\" Release=\"0\" URL=\""
            + base
            + "Madeira.ctb\" Filename=\"Madeira.ctb\"/>"
              "</Palettes></Updates>";
    }

    std::unique_ptr<TFUpdate> dialog;
    QStringList messages;
    QList<QUrl> links;
};

TEST_F(TFUpdateTest, OpeningChecksAndListsTheOffersInTheirGroups)
{
    server.setBody(kList, list());
    openAndWait();
    EXPECT_EQ(dialog->statusLabel()->text(), "Search closed");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(dialog->windowTitle(), "Check for updates");
    EXPECT_GE(dialog->width(), 700);
    EXPECT_GE(dialog->height(), 650);

    QTreeWidget* list = dialog->list();
    EXPECT_EQ(list->headerItem()->text(0), "Name");
    EXPECT_EQ(list->headerItem()->text(1), "Available");
    EXPECT_EQ(list->headerItem()->text(2), "Installed");
    QTreeWidgetItem* program = dialog->groupItem(TFUpdate::groupProgram);
    EXPECT_EQ(program->text(0), "Program");
    ASSERT_EQ(program->childCount(), 1);
    EXPECT_EQ(program->child(0)->text(0), "Quillmark");
    EXPECT_EQ(program->child(0)->text(1), "5.2.1");
    EXPECT_EQ(program->child(0)->text(2), "5.1.3");
    ASSERT_EQ(dialog->groupItem(TFUpdate::groupHelp)->childCount(), 1);
    // "-" in the Installed column: no German help is recorded as installed.
    EXPECT_EQ(dialog->groupItem(TFUpdate::groupHelp)->child(0)->text(2), "-");
    ASSERT_EQ(dialog->groupItem(TFUpdate::groupPalettes)->childCount(), 2);
    // Three are selected: the help page and both palettes. The program row is not among them,
    // since it is only offered as a link.
    EXPECT_EQ(dialog->selectedUpdates().size(), 3);
    EXPECT_TRUE(dialog->installButton()->isEnabled());
    EXPECT_EQ(dialog->cancelButton()->text(), "Close");

    // The program is offered as a link to its download page, opened in the web browser.
    const QString html = dialog->browser()->toHtml();
    EXPECT_TRUE(html.contains("https://example.org/download")) << html.toStdString();
    EXPECT_TRUE(dialog->browser()->toPlainText().contains("Quillmark 5.2.1 is available."));
    // anchorClicked is emitted directly, as a click on the link would do; the link handler
    // receives the address instead of a browser opening it.
    emit dialog->browser()->anchorClicked(QUrl("https://example.org/download"));
    // Addresses that are no web pages are never opened.
    emit dialog->browser()->anchorClicked(QUrl("file:///etc/passwd"));
    EXPECT_EQ(links, QList<QUrl>{QUrl("https://example.org/download")});
}

TEST_F(TFUpdateTest, TheTickedHelpPagesAndPalettesAreDownloaded)
{
    server.setBody(kList, list());
    server.setBody("/de/print.html", helpPageBytes("Drucken"));
    server.setBody("/Madeira.ctb", paletteBytes("Madeira"));
    openAndWait();
    // Untick the Anchor palette.
    QTreeWidgetItem* anchor = dialog->groupItem(TFUpdate::groupPalettes)->child(0);
    // Both palettes replace shipped ones, and say so.
    ASSERT_EQ(anchor->text(0), "Anchor (replaces the shipped palette)");
    // Anchor has no body on the server, so a request for it would get a 404 and appear in
    // requests().
    anchor->setCheckState(0, Qt::Unchecked);
    ASSERT_EQ(dialog->selectedUpdates().size(), 2);

    // While the download runs, the install button is off, Close becomes Cancel and the progress
    // bar shows.
    dialog->installButton()->click();
    EXPECT_FALSE(dialog->installButton()->isEnabled());
    EXPECT_EQ(dialog->cancelButton()->text(), "Cancel");
    EXPECT_TRUE(dialog->progressBar()->isVisible());
    // The end of the download is reported only through the message handler, so the test waits for
    // the first message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 10000));
    EXPECT_EQ(messages.last(),
              "Updates were downloaded successfully. They will be available next time you run the program");
    // After a successful download the window closes itself.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(server.requests().contains("/Anchor.ctb"));
    // The manifest lists the help entry before the palette entry.
    const QList<PendingUpdate> pending = readManifest(readFile(pendingManifestPath(st)), "m");
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending[0].item.Name, "deutsch");
    EXPECT_EQ(pending[1].item.Name, "Madeira");
}

TEST_F(TFUpdateTest, MoreTickedUpdatesThanTheNextStartAppliesAreRefusedHere)
{
    // 300 help pages and 300 palettes: more than the next start reads.
    QByteArray xml = "<Updates><Helps>";
    // 600 ticked entries, more than kMaxPendingUpdates. Palette names differ (P0 to P299), so each
    // stays a separate offer, while their file names are all p.ctb.
    const QByteArray base = server.baseAddress().toLatin1();
    for (int i = 0; i < 300; ++i)
        xml += "<H Language=\"deutsch\" Major=\"1\" Minor=\"0\" Release=\"0\" URL=\"" + base + "h"
            + QByteArray::number(i) + ".html\" Filename=\"h" + QByteArray::number(i) + ".html\"/>";
    xml += "</Helps><Palettes>";
    for (int i = 0; i < 300; ++i)
        xml += "<P Name=\"P" + QByteArray::number(i) + "\" Major=\"1\" Minor=\"0\" Release=\"0\" URL=\""
            + base + "p" + QByteArray::number(i) + ".ctb\" Filename=\"p.ctb\"/>";
    server.setBody(kList, xml + "</Palettes></Updates>");
    dialog->vforceShow = true;
    dialog->show();
    const QString limit =
        QStringLiteral("At most %1 updates can be installed at a time: untick some.").arg(kMaxPendingUpdates);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !checker->isChecking() && dialog->statusLabel()->text() == limit; }, 10000))
        << dialog->statusLabel()->text().toStdString();
    // The check still lists and ticks all 600; only the install button and the status refuse them.
    EXPECT_EQ(dialog->selectedUpdates().size(), 600);
    EXPECT_FALSE(dialog->installButton()->isEnabled());
    // Clicking a disabled button does nothing, so no download starts.
    dialog->installButton()->click();
    EXPECT_FALSE(checker->isDownloading());

    // Unticking down to the limit allows the download.
    QTreeWidgetItem* palettes = dialog->groupItem(TFUpdate::groupPalettes);
    // Unticks the first 600 - kMaxPendingUpdates palette rows, leaving exactly the limit ticked.
    // Only palette rows are reached, which holds while the limit is at least 300.
    for (int i = 0; i < 600 - kMaxPendingUpdates; ++i)
        palettes->child(i)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(dialog->selectedUpdates().size(), kMaxPendingUpdates);
    EXPECT_TRUE(dialog->installButton()->isEnabled());
    // Back at the limit, the status returns to the usual text after a check.
    EXPECT_EQ(dialog->statusLabel()->text(), "Search closed");
}

TEST_F(TFUpdateTest, ADownloadedHelpPageNamingLocalFilesShowsWithoutReadingThem)
{
    // A hostile list's help page names a device that never ends and a file of the user's.
    writeFile(m_dir + "/private.png", QByteArray("\x89PNG not really"));
    // The page has three images: one on an endless device, one on a relative path climbing out of
    // the help folder, and one on an absolute file URL in the test folder. The page is valid UTF-8
    // HTML, so it is staged like any other.
    const QByteArray page = "<!DOCTYPE html><html><body><p>Hostile</p><img src=\"file:///dev/zero\">"
                            "<img src=\"../../private.png\"><img src=\"file://"
        + m_dir.toUtf8() + "/private.png\"></body></html>";
    const QByteArray base = server.baseAddress().toLatin1();
    server.setBody(kList,
                   "<Updates><Helps><H Language=\"english\" Major=\"9\" Minor=\"0\" Release=\"0\" URL=\""
                       + base + "h.html\" Filename=\"index.html\"/></Helps></Updates>");
    server.setBody("/h.html", page);
    openAndWait();
    dialog->installButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 10000));
    ASSERT_TRUE(messages.last().startsWith("Updates were downloaded successfully"))
        << messages.last().toStdString();
    // The next start applies it; the help window opens it.
    ASSERT_TRUE(applyPendingUpdates(st).refused.isEmpty());
    THelpWindow help(st);
    help.showContext(0);
    EXPECT_TRUE(help.text().contains("Hostile")) << help.pagePath().toStdString();
    // Each of these image sources must resolve to nothing, neither an image nor a pixmap.
    for (const char* src : {"file:///dev/zero", "../../private.png"}) {
        const QVariant v = help.browser()->document()->resource(QTextDocument::ImageResource,
                                                                QUrl(QString::fromLatin1(src)));
        EXPECT_TRUE(v.value<QImage>().isNull() && v.value<QPixmap>().isNull()) << src;
    }
}

TEST_F(TFUpdateTest, AFailedDownloadSaysWhy)
{
    server.setBody(kList, list());
    // A shell script served as the help page fails the HTML check. With both palettes unticked
    // below, the help page is the only download.
    server.setBody("/de/print.html", "#!/bin/sh\n");
    openAndWait();
    dialog->groupItem(TFUpdate::groupPalettes)->child(0)->setCheckState(0, Qt::Unchecked);
    dialog->groupItem(TFUpdate::groupPalettes)->child(1)->setCheckState(0, Qt::Unchecked);
    dialog->installButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 10000));
    EXPECT_TRUE(messages.last().startsWith("An error occured while downloading updates. Please try again"));
    EXPECT_TRUE(messages.last().contains("not an HTML document")) << messages.last().toStdString();
    // On failure the window stays open with Close and no manifest is written, so nothing waits for
    // the next start.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->cancelButton()->text(), "Close");
    EXPECT_FALSE(QFileInfo::exists(pendingManifestPath(st)));
    dialog->cancelButton()->click();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(TFUpdateTest, AFailedCheckAndAMissingServerAreReported)
{
    // An unclosed list makes the check fail; the message must name the full list address.
    server.setBody(kList, "<Updates><Installers>");
    openAndWait("Could not find updates");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Could not find updates"));
    EXPECT_TRUE(messages[0].contains(server.baseAddress() + "DownloadInfo/UpdatesQmk.xml"))
        << messages[0].toStdString();
    EXPECT_FALSE(dialog->installButton()->isEnabled());
    // Hidden so that the next openAndWait shows it again and runs a new check.
    dialog->hide();

    messages.clear();
    // An empty server setting leaves the checker unconfigured; the window reports this and its
    // first group stays empty.
    store->writeString(UpdateChecker::kServerSetting, QString());
    openAndWait("No update server is configured.");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("No update server is configured")) << messages[0].toStdString();
    EXPECT_EQ(dialog->list()->topLevelItem(0)->childCount(), 0);
}

} // namespace

namespace {

TEST_F(TFUpdateTest, ATranslatedColumnCaptionIsNotCutOff)
{
    // The columns are 188, 60 and 60 pixels wide; a longer caption widens its column.
    st.Language.insert(QStringLiteral("Available"), QStringLiteral("Disponible au téléchargement"));
    dialog->translateUi();
    QTreeWidget* list = dialog->list();
    EXPECT_EQ(list->headerItem()->text(1), "Disponible au téléchargement");
    // Each column must be at least as wide as its caption in the header font; the first column,
    // with a short caption, keeps its 188 pixels.
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(list->columnWidth(c),
                  list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(c)))
            << c;
    EXPECT_EQ(list->columnWidth(0), 188);
}

} // namespace
