// The help window reads only files of the help folders, each within its size limit: pictures,
// pages and links naming other files, devices or links out of the folder get nothing.
#include "core/TStitch.h"
#include "i18n/HelpTopics.h"
#include "i18n/ui/THelpWindow.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray pngBytes(int width)
{
    QImage image(width, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class HelpWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = testsupport::currentTestPath();
        QDir(m_dir).removeRecursively();
        st.HelpPath = m_dir + QStringLiteral("/help/");
        st.DefaultLanguage = QStringLiteral("english.lang");
        english = st.HelpPath + QStringLiteral("english/");
        writeFile(english + "pic.png", pngBytes(3));
        writeFile(m_dir + "/outside.png", pngBytes(5));
        writeFile(m_dir + "/outside.html", "<html><body><p>private notes</p></body></html>");
        window = std::make_unique<THelpWindow>(st);
    }

    // Opens `page` of the English help and returns the picture the document holds for `src`.
    QImage shownPicture(const QString& src)
    {
        const QVariant v = window->browser()->document()->resource(QTextDocument::ImageResource, QUrl(src));
        if (v.userType() == QMetaType::QImage)
            return v.value<QImage>();
        if (v.userType() == QMetaType::QPixmap)
            return v.value<QPixmap>().toImage();
        return {};
    }

    QString m_dir;
    QString english;
    TStitch st;
    std::unique_ptr<THelpWindow> window;
};

TEST_F(HelpWindowTest, PicturesOutsideTheHelpFoldersAreNotRead)
{
    ASSERT_TRUE(QFile::link(m_dir + "/outside.png", english + "link.png"));
    const QString absolute = QUrl::fromLocalFile(m_dir + "/outside.png").toString();
    writeFile(english + "page.html",
              "<!DOCTYPE html><html><body><p>Page</p>"
              "<img src=\"pic.png\"><img src=\"../../outside.png\"><img src=\""
                  + absolute.toUtf8() + "\"><img src=\"link.png\"></body></html>");
    window->browser()->setSource(QUrl::fromLocalFile(english + "page.html"));
    EXPECT_EQ(window->text().trimmed().left(4), "Page");
    EXPECT_EQ(shownPicture("pic.png").width(), 3);
    for (const QString& src : {QStringLiteral("../../outside.png"), absolute, QStringLiteral("link.png")})
        EXPECT_TRUE(shownPicture(src).isNull()) << src.toStdString();

    // The same holds for a page the user follows a link to, and for an oversize page.
    const auto readable = [&](const QString& path, qint64 limit) {
        return readHelpResource(st, path, limit).has_value();
    };
    EXPECT_TRUE(readable(english + "page.html", kMaxHelpPageBytes));
    EXPECT_FALSE(readable(m_dir + "/outside.html", kMaxHelpPageBytes));
    EXPECT_FALSE(readable(english + "../../outside.html", kMaxHelpPageBytes));
    EXPECT_FALSE(readable(english + "link.png", kMaxHelpResourceBytes));
    EXPECT_FALSE(readable(english, kMaxHelpPageBytes));
    EXPECT_FALSE(readable(english + "missing.html", kMaxHelpPageBytes));
    EXPECT_FALSE(readable(QStringLiteral("/dev/zero"), kMaxHelpResourceBytes));
    writeFile(english + "big.html", QByteArray(kMaxHelpPageBytes + 1, ' '));
    EXPECT_FALSE(readable(english + "big.html", kMaxHelpPageBytes));
    window->browser()->setSource(QUrl::fromLocalFile(m_dir + "/outside.html"));
    EXPECT_FALSE(window->text().contains("private notes"));
}

TEST_F(HelpWindowTest, APageNamingADeviceShowsWithoutReadingIt)
{
    // A picture from a device that never ends once exhausted the memory.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), english + "zero.png"));
    writeFile(english + "zero.html",
              "<!DOCTYPE html><html><body><p>Zero</p>"
              "<img src=\"file:///dev/zero\"><img src=\"zero.png\"><img src=\"/dev/zero\"></body></html>");
    window->browser()->setSource(QUrl::fromLocalFile(english + "zero.html"));
    EXPECT_EQ(window->text().trimmed().left(4), "Zero");
    for (const char* src : {"file:///dev/zero", "zero.png", "/dev/zero"})
        EXPECT_TRUE(shownPicture(QString::fromLatin1(src)).isNull()) << src;
}

TEST_F(HelpWindowTest, PagesOfTheUsersAndTheShippedFolderLinkToEachOther)
{
    // A downloaded page in the user's folder and a shipped page, each naming a page and
    // pictures that only the other folder has.
    st.ShippedDataPath = m_dir + QStringLiteral("/shipped/");
    const QString shipped = st.ShippedDataPath + QStringLiteral("help/english/");
    writeFile(english + "update.html",
              "<!DOCTYPE html><html><body><p>Downloaded</p><a href=\"shipped.html\">on</a>"
              "<img src=\"shipped.png\"><img src=\"pictures/tool.png\"></body></html>");
    writeFile(english + "user.png", pngBytes(7));
    writeFile(shipped + "shipped.html",
              "<!DOCTYPE html><html><body><p>Shipped</p><a href=\"update.html\">back</a>"
              "<img src=\"user.png\"><img src=\"pic.png\"></body></html>");
    writeFile(shipped + "shipped.png", pngBytes(4));
    writeFile(shipped + "pictures/tool.png", pngBytes(6));
    // The shipped folder's picture of the same name as the user's is hidden by it.
    writeFile(shipped + "pic.png", pngBytes(9));

    QTextBrowser* browser = window->browser();
    browser->setSource(QUrl::fromLocalFile(english + "update.html"));
    EXPECT_EQ(window->text().trimmed().left(10), "Downloaded");
    EXPECT_EQ(shownPicture("shipped.png").width(), 4);
    EXPECT_EQ(shownPicture("pictures/tool.png").width(), 6);

    // Following the links as the keyboard does: to the shipped page, and back to the user's.
    const auto follow = [&] {
        QTest::keyClick(browser, Qt::Key_Tab);
        QTest::keyClick(browser, Qt::Key_Return);
    };
    follow();
    ASSERT_EQ(window->text().trimmed().left(7), "Shipped") << window->text().toStdString();
    EXPECT_EQ(shownPicture("user.png").width(), 7);
    EXPECT_EQ(shownPicture("pic.png").width(), 3);
    follow();
    EXPECT_EQ(window->text().trimmed().left(10), "Downloaded") << window->text().toStdString();

    // The same answers without the window.
    const struct
    {
        QString path;
        bool page;
        QString read;
    } cases[] = {
        {english + "shipped.html", true, shipped + "shipped.html"},
        {english + "pictures/tool.png", false, shipped + "pictures/tool.png"},
        {shipped + "user.png", false, english + "user.png"},
        {shipped + "pic.png", false, english + "pic.png"},
        {shipped + "update.html", true, english + "update.html"},
        {shipped + "../english/shipped.png", false, shipped + "shipped.png"},
        // A page of another language falls back to the English one, a picture does not.
        {st.HelpPath + "deutsch/shipped.html", true, shipped + "shipped.html"},
        {st.HelpPath + "deutsch/shipped.png", false, st.HelpPath + "deutsch/shipped.png"},
        {m_dir + "/outside.png", false, m_dir + "/outside.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QDir::cleanPath(helpResourcePath(st, c.path, c.page)), QDir::cleanPath(c.read))
            << c.path.toStdString();
}

} // namespace
