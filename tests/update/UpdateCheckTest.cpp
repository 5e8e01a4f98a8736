// The update check below its window: the version rules, the server's list and its limits,
// the check against a loopback server (good, malformed, slow, not configured, refused
// addresses), and the download of help pages and palettes into the pending-updates folder.
#include "UpdateFixture.h"

#include "core/DataPaths.h"
#include "core/QuillError.h"
#include "update/HttpFetch.h"
#include "update/UpdateCatalogue.h"
#include "update/UpdateManifest.h"
#include "update/UpdateNames.h"

#include <QDateTime>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTimer>

using namespace updatetest;

namespace {

// Path of the list below the server address; a check asks for exactly this path and nothing else.
const QString kList = QStringLiteral("/DownloadInfo/UpdatesQmk.xml");

// A program version under the name Quillmark, the name the catalogue reader gives installers.
TVersionInfo version(int major, int minor, int release)
{
    TVersionInfo v;
    v.Name = QStringLiteral("Quillmark");
    v.Major = major;
    v.Minor = minor;
    v.Release = release;
    return v;
}

QByteArray installers(const QList<TVersionInfo>& items)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<Updates>\n <Installers>\n";
    for (const TVersionInfo& v : items)
        xml += "  <Installer Major=\"" + QByteArray::number(v.Major) + "\" Minor=\""
            + QByteArray::number(v.Minor) + "\" Release=\"" + QByteArray::number(v.Release)
            + "\" URL=\"https://example.org/" + versionText(v).toLatin1() + "\" Filename=\"q.deb\"/>\n";
    return xml + " </Installers>\n</Updates>\n";
}

TEST(UpdateVersions, TheLastQualifyingInstallerOfTheSameMajorVersionIsOffered)
{
    const struct
    {
        TVersionInfo installed;
        QList<TVersionInfo> list;
        const char* offered; // empty: nothing
    } cases[] = {
        {version(5, 1, 3), {version(5, 2, 0), version(5, 1, 9)}, "5.1.9"},
        {version(5, 1, 3), {version(5, 1, 9), version(5, 2, 0)}, "5.2.0"},
        {version(5, 1, 3), {version(6, 0, 0), version(5, 1, 3)}, ""},
        {version(5, 1, 3), {version(5, 1, 4)}, "5.1.4"},
        {version(5, 1, 3), {version(5, 0, 9), version(4, 9, 9)}, ""},
        {version(5, 1, 3), {}, ""},
        // Nothing installed (0.0.0): only major version 0 could qualify, and it is never shown.
        {version(0, 0, 0), {version(0, 1, 0), version(5, 0, 0)}, ""},
    };
    // The cases show the rules. Only installers of the installed major version qualify, and each
    // must be later than the installed one. Among the qualifying entries the last one in list
    // order wins, not the highest. So 5.2.0 followed by 5.1.9 offers 5.1.9, while the reverse
    // order offers 5.2.0; 6.0.0 and an equal 5.1.3 give nothing.
    for (const auto& c : cases) {
        const std::optional<TVersionInfo> candidate = programCandidate(c.installed, c.list);
        EXPECT_EQ(candidate ? versionText(*candidate) : QString(), QString::fromLatin1(c.offered))
            << versionText(c.installed).toStdString() << " offered " << c.offered;
    }
    // versionText also takes the three numbers directly and writes them without padding.
    EXPECT_EQ(versionText(7, 0, 12), "7.0.12");
}

TEST(UpdateCatalogueReader, ReadsInstallersHelpPagesAndPalettes)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<List>
  <Installers>
    <A Major="5" Minor="2" Release="0" URL="https://example.org/get" Filename="q.deb"/>
  </Installers>
  <Helps>
    <Help Language="deutsch" Major="5" Minor="0" Release="2" URL="https://example.org/de/print.html" Filename="print.html"/>
  </Helps>
  <Palettes>
    <Palette Name="DMC" Major="2" Minor="0" Release="0" URL="https://example.org/DMC.ctb" Filename="DMC.ctb"/>
  </Palettes>
  <Other Major="x"/>
</List>)";
    // The second argument names the source in error messages. Element names inside Installers,
    // Helps and Palettes are not checked, so A, Help and Palette all count. Other, outside these
    // groups, is ignored even with a bad Major.
    const UpdateCatalogue c = readUpdateCatalogue(xml, QStringLiteral("list.xml"));
    ASSERT_EQ(c.installers.size(), 1);
    EXPECT_EQ(versionText(c.installers[0]), "5.2.0");
    // The element carries no name, so the reader gives every installer the program's name.
    EXPECT_EQ(c.installers[0].Name, "Quillmark");
    EXPECT_EQ(c.installers[0].URL, "https://example.org/get");
    ASSERT_EQ(c.helps.size(), 1);
    EXPECT_EQ(c.helps[0].Name, "deutsch");
    EXPECT_EQ(c.helps[0].updateType, utHelp);
    EXPECT_EQ(c.helps[0].Filename, "print.html");
    ASSERT_EQ(c.palettes.size(), 1);
    EXPECT_EQ(c.palettes[0].Name, "DMC");
    EXPECT_EQ(c.palettes[0].updateType, utPalette);

    // A list without any of the three offers nothing.
    const UpdateCatalogue empty = readUpdateCatalogue("<List/>", QStringLiteral("list.xml"));
    EXPECT_TRUE(empty.installers.isEmpty() && empty.helps.isEmpty() && empty.palettes.isEmpty());
}

TEST(UpdateCatalogueReader, RefusesMalformedListsNamingTheFile)
{
    // One element more than kMaxCatalogueItems, so the item limit is passed by exactly one.
    QByteArray many = "<L><Installers>";
    for (int i = 0; i <= kMaxCatalogueItems; ++i)
        many += "<I Major=\"5\" Minor=\"0\" Release=\"0\"/>";
    many += "</Installers></L>";
    // Forty nested elements, deeper than the reader accepts.
    QByteArray deep;
    for (int i = 0; i < 40; ++i)
        deep += "<a>";
    for (int i = 0; i < 40; ++i)
        deep += "</a>";
    // Versions must be non-negative whole numbers within 32 bits: both -5 and 4294967296 are
    // reported as "not a whole number". A document type definition is refused outright, so its
    // entity is never expanded.
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* expected; // part of the message
    } cases[] = {
        {"not XML", "this is no list", "not valid XML"},
        {"empty", "", "not valid XML"},
        {"unclosed", "<L><Installers>", "not valid XML"},
        {"letters in a version", R"(<L><Installers><I Major="5" Minor="one" Release="0"/></Installers></L>)",
         "\"Minor\" is not a whole number"},
        {"negative version", R"(<L><Installers><I Major="-5" Minor="0" Release="0"/></Installers></L>)",
         "\"Major\" is not a whole number"},
        {"version beyond 32 bits",
         R"(<L><Installers><I Major="4294967296" Minor="0" Release="0"/></Installers></L>)",
         "\"Major\" is not a whole number"},
        {"missing release", R"(<L><Installers><I Major="5" Minor="0"/></Installers></L>)",
         "\"Release\" is missing"},
        {"palette without address",
         R"(<L><Palettes><P Name="DMC" Major="1" Minor="0" Release="0" Filename="DMC.ctb"/></Palettes></L>)",
         "\"URL\" is missing"},
        {"help without language",
         R"(<L><Helps><H Major="1" Minor="0" Release="0" URL="https://x.org/a.html" Filename="a.html"/></Helps></L>)",
         "\"Language\" is missing"},
        {"document type", "<!DOCTYPE L [<!ENTITY a \"aaaa\">]><L>&a;</L>", "document type definition"},
        {"too many items", many, "more than 500 items"},
        {"too deep", deep, "deeper than"},
        {"too large", QByteArray(kMaxCatalogueBytes + 1, ' '), "larger than"},
    };
    // Each case must throw a QuillError whose message names the given source and contains the
    // expected part; returning normally counts as a failure.
    for (const auto& c : cases) {
        try {
            readUpdateCatalogue(c.bytes, QStringLiteral("https://updates.example.org/list.xml"));
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const QuillError& e) {
            EXPECT_TRUE(e.message().contains("https://updates.example.org/list.xml")) << c.what;
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.expected)))
                << c.what << ": " << e.message().toStdString();
        }
    }
}

TEST(UpdateNames, OnlyPlainNamesOfTheTargetFolderAreAccepted)
{
    const struct
    {
        const char* name;
        TUpdateType type;
        bool accepted;
    } cases[] = {
        {"DMC.ctb", utPalette, true},
        {"Anchor 2 (new).ctb", utPalette, true},
        {"Für Kinder.ctb", utPalette, true},
        {"print.html", utHelp, true},
        {"page.htm", utHelp, true},
        {"../DMC.ctb", utPalette, false},
        {"..\\DMC.ctb", utPalette, false},
        {"sub/DMC.ctb", utPalette, false},
        {"/etc/passwd", utPalette, false},
        {"C:DMC.ctb", utPalette, false},
        {".hidden.ctb", utPalette, false},
        {"DMC.ctb ", utPalette, false},
        {"a..ctb", utPalette, false},
        {".ctb", utPalette, false},
        {"DMC.ctb\nx.ctb", utPalette, false},
        {"DMC.exe", utPalette, false},
        {"print.html", utPalette, false},
        {"DMC.ctb", utHelp, false},
        {"upgrade.bat", utHelp, false},
        {"quillmark.deb", utProgram, false},
        {"", utPalette, false},
    };
    // Accepted: a plain name ending in the type's own extension, .ctb for palettes and .html or
    // .htm for help pages, with spaces and non-ASCII letters allowed inside. Refused: either kind
    // of path separator, a drive prefix, a leading dot, a trailing space, an empty stem, a
    // newline, a double dot, another type's extension, and any name for the program type.
    for (const auto& c : cases)
        EXPECT_EQ(isPlainUpdateFileName(QString::fromUtf8(c.name), c.type), c.accepted) << c.name;
    // pt_BR and zh-Hans pass; empty names, dot-dot, slashes and spaces are refused.
    for (const char* language : {"deutsch", "pt_BR", "zh-Hans"})
        EXPECT_TRUE(isPlainLanguageName(QString::fromLatin1(language))) << language;
    for (const char* language : {"", "..", "../x", "a/b", "de utsch"})
        EXPECT_FALSE(isPlainLanguageName(QString::fromLatin1(language))) << language;

    // fileInFolder joins a folder and a plain name. It gives an empty string when the name has a
    // path part or the folder is empty.
    EXPECT_EQ(fileInFolder(QStringLiteral("/data/palettes/"), QStringLiteral("DMC.ctb")),
              "/data/palettes/DMC.ctb");
    EXPECT_EQ(fileInFolder(QStringLiteral("/data/palettes/"), QStringLiteral("../DMC.ctb")), QString());
    EXPECT_EQ(fileInFolder(QStringLiteral("/data/palettes/"), QStringLiteral("a/DMC.ctb")), QString());
    EXPECT_EQ(fileInFolder(QString(), QStringLiteral("DMC.ctb")), QString());
}

TEST(UpdateFetch, OnlyHttpsToAnotherHostIsFetchedUnlessTheTestSwitchIsOn)
{
    const struct
    {
        const char* url;
        bool accepted;       // by the program
        bool acceptedInTest; // with the test switch on
    } cases[] = {
        {"https://updates.example.org/", true, true},
        {"https://203.0.113.7/list.xml", true, true},
        {"http://127.0.0.1:8080/a", false, true},
        {"https://127.0.0.1:8080/a", false, true},
        {"http://[::1]/a", false, true},
        {"https://127.1.2.3/a", false, true},
        // Other spellings of the loopback address.
        {"https://2130706433/a", false, true},
        {"https://0x7f000001/a", false, true},
        {"https://127.1/a", false, true},
        {"https://017700000001/a", false, true},
        {"http://localhost/a", false, false},
        {"https://localhost/a", false, false},
        {"https://LOCALHOST./a", false, false},
        {"https://api.localhost/a", false, false},
        {"https://0.0.0.0:631/a", false, false},
        {"https://[::]/a", false, false},
        {"https://[::ffff:127.0.0.1]/a", false, true},
        {"https://169.254.169.254/latest", false, false},
        {"https://[fe80::1]/a", false, false},
        // Private and other ranges that are not on the public internet.
        {"https://10.1.2.3/a", false, false},
        {"https://192.168.0.1/a", false, false},
        {"https://172.20.0.1/a", false, false},
        {"https://100.64.0.1/a", false, false},
        {"https://224.0.0.251/a", false, false},
        {"https://[fd00::1]/a", false, false},
        {"https://[::ffff:10.0.0.1]/a", false, false},
        {"https://[::ffff:203.0.113.7]/a", true, true},
        // A name passes here: its addresses are checked when the fetch looks it up.
        {"https://intranet.example/a", true, true},
        {"http://updates.example.org/", false, false},
        {"http://127.0.0.1.example.org/", false, false},
        {"ftp://example.org/a", false, false},
        {"file:///etc/passwd", false, false},
        {"not an address", false, false},
        {"", false, false},
    };
    // The switch must start off. The table is run twice, first with the switch off and then on,
    // and the switch is turned off again so that later tests see the default.
    ASSERT_FALSE(loopbackAllowedForTests());
    for (const bool test : {false, true}) {
        setLoopbackForTests(test);
        // Accepted means refusedAddress returns an empty text. Without the switch, only HTTPS to a
        // public address or to a host name passes. The switch adds loopback addresses in every
        // spelling (decimal, hex, short, octal and IPv4-mapped), over plain HTTP too. It never
        // adds localhost names, the unspecified address, link-local, private or multicast ranges.
        for (const auto& c : cases)
            EXPECT_EQ(refusedAddress(QUrl(QString::fromLatin1(c.url))).isEmpty(),
                      test ? c.acceptedInTest : c.accepted)
                << c.url << (test ? " with the test switch" : "");
    }
    setLoopbackForTests(false);
}

TEST(UpdateFetch, OnlyPublicAddressesArePublic)
{
    const struct
    {
        const char* address;
        bool isPublic;
    } cases[] = {
        {"203.0.113.7", true},
        {"8.8.8.8", true},
        {"100.63.255.255", true},
        {"100.128.0.0", true},
        {"172.15.255.255", true},
        {"172.32.0.0", true},
        {"223.255.255.255", true},
        {"0.0.0.0", false},
        {"0.1.2.3", false},
        {"10.0.0.1", false},
        {"100.64.0.1", false},
        {"100.127.255.255", false},
        {"127.0.0.1", false},
        {"169.254.169.254", false},
        {"172.16.0.1", false},
        {"172.31.255.255", false},
        {"192.168.1.1", false},
        {"224.0.0.1", false},
        {"239.255.255.250", false},
        {"240.0.0.1", false},
        {"255.255.255.255", false},
        {"2001:4860:4860::8888", true},
        {"::ffff:8.8.8.8", true},
        {"64:ff9b::808:808", true},
        {"2002:808:808::1", true},
        {"::", false},
        {"::1", false},
        {"::10.0.0.1", false},
        {"fc00::1", false},
        {"fd12:3456::1", false},
        {"fe80::1", false},
        {"febf::1", false},
        {"fec0::1", false},
        {"ff02::1", false},
        {"::ffff:127.0.0.1", false},
        {"::ffff:10.0.0.1", false},
        {"::ffff:172.16.0.1", false},
        {"::ffff:192.168.1.1", false},
        {"::ffff:100.64.0.1", false},
        {"::ffff:169.254.1.1", false},
        {"::ffff:0.0.0.0", false},
        {"::ffff:224.0.0.1", false},
        {"::ffff:240.0.0.1", false},
        {"64:ff9b::a00:1", false},
        {"2002:c0a8:101::1", false},
    };
    for (const auto& c : cases) {
        const QHostAddress address(QString::fromLatin1(c.address));
        ASSERT_FALSE(address.isNull()) << c.address;
        EXPECT_EQ(isPublicAddress(address), c.isPublic) << c.address;
    }
    // A null address is never public.
    EXPECT_FALSE(isPublicAddress(QHostAddress()));
}

// --- the check against the loopback server ---

using UpdateCheck = UpdateFixture;

TEST_F(UpdateCheck, AGoodListOffersTheProgramHelpPagesAndPalettesAndMovesTheDueDate)
{
    // Installed: the German help 5.0.1 and the DMC palette 2.0.0.
    writeFile(installedVersionsPath(st), R"(<TVLVersion><ProgramRelease Major="1" Minor="0" Release="0"/>
<Helps><Help Language="deutsch" Major="5" Minor="0" Release="1"/></Helps>
<Palettes><Palette Name="DMC" Major="2" Minor="0" Release="0"/></Palettes></TVLVersion>)");
    // Three installers, three help pages and four palettes; the assertions below show which of
    // them survive the comparison.
    server.setBody(kList, R"(<?xml version="1.0"?>
<Updates>
  <Installers>
    <I Major="5" Minor="2" Release="0" URL="https://example.org/5.2.0" Filename="q.deb"/>
    <I Major="5" Minor="1" Release="9" URL="https://example.org/5.1.9" Filename="q.deb"/>
    <I Major="6" Minor="0" Release="0" URL="https://example.org/6.0.0" Filename="q.deb"/>
  </Installers>
  <Helps>
    <H Language="deutsch" Major="5" Minor="0" Release="1" URL="https://example.org/de/a.html" Filename="a.html"/>
    <H Language="deutsch" Major="5" Minor="0" Release="2" URL="https://example.org/de/b.html" Filename="b.html"/>
    <H Language="francais" Major="5" Minor="0" Release="0" URL="https://example.org/fr/b.html" Filename="b.html"/>
  </Helps>
  <Palettes>
    <P Name="DMC" Major="2" Minor="0" Release="0" URL="https://example.org/DMC.ctb" Filename="DMC.ctb"/>
    <P Name="Anchor" Major="1" Minor="0" Release="0" URL="https://example.org/A1.ctb" Filename="Anchor.ctb"/>
    <P Name="Anchor" Major="1" Minor="2" Release="0" URL="https://example.org/A2.ctb" Filename="Anchor.ctb"/>
    <P Name="../../evil" Major="1" Minor="0" Release="0" URL="https://example.org/e.ctb" Filename="evil.ctb"/>
  </Palettes>
</Updates>)");
    // A due date three days in the past; a successful check must move it about a month ahead.
    store->writeDateTime(QStringLiteral("CheckForUpdatesDate"), QDateTime::currentDateTime().addDays(-3));
    QString message;
    ASSERT_TRUE(runCheck(&message)) << message.toStdString();
    // A single request: the check fetches the list and nothing else.
    EXPECT_EQ(server.requests(), QStringList{kList});

    const UpdateOffers& offers = checker->offers();
    ASSERT_TRUE(offers.program.has_value());
    EXPECT_EQ(versionText(offers.program->item), "5.1.9"); // the last qualifying entry
    EXPECT_EQ(offers.program->item.URL, "https://example.org/5.1.9");
    EXPECT_EQ(versionText(*offers.program->installed), "5.1.3");
    // a.html at 5.0.1 equals the installed German help, so only b.html at 5.0.2 is offered for
    // deutsch. francais has no installed version.
    ASSERT_EQ(offers.helps.size(), 2);
    EXPECT_EQ(offers.helps[0].item.Filename, "b.html");
    EXPECT_EQ(versionText(*offers.helps[0].installed), "5.0.1");
    EXPECT_EQ(offers.helps[1].item.Name, "francais");
    EXPECT_FALSE(offers.helps[1].installed.has_value());
    // DMC 2.0.0 equals the installed palette and is dropped. Of the two Anchor entries only 1.2.0
    // is kept, and the ../../evil name is refused.
    ASSERT_EQ(offers.palettes.size(), 1);
    EXPECT_EQ(offers.palettes[0].item.Name, "Anchor");
    EXPECT_EQ(versionText(offers.palettes[0].item), "1.2.0"); // the latest of the name
    // The hostile file name is refused, not offered.
    ASSERT_EQ(offers.refused.size(), 1);
    EXPECT_TRUE(offers.refused[0].second.contains("../../evil.ctb"));

    // The monthly check is due again in a month.
    const QDateTime due = *store->readDateTime(QStringLiteral("CheckForUpdatesDate"));
    // A window of 27 to 32 days covers any month length from 28 to 31.
    EXPECT_GT(due, QDateTime::currentDateTime().addDays(27));
    EXPECT_LT(due, QDateTime::currentDateTime().addDays(32));
}

TEST_F(UpdateCheck, AFailedCheckLeavesTheDueDateAndOffersNothing)
{
    const QDateTime due = QDateTime::currentDateTime().addDays(-3);
    // Each Response is listed in field order: status, body, content type, delay, whether to send
    // the length, and redirect target.
    const struct
    {
        const char* what;
        LoopbackHttpServer::Response response;
        const char* expected;
    } cases[] = {
        {"malformed list",
         {200, "<Updates><Installers><I Major=\"5\"", "application/xml", 0, true, {}},
         "not valid XML"},
        {"bad version",
         {200,
          "<U><Installers><I Major=\"5\" Minor=\"2b\" Release=\"0\"/></Installers></U>",
          "application/xml",
          0,
          true,
          {}},
         "not a whole number"},
        {"server error", {500, "broken", "text/plain", 0, true, {}}, "answered 500"},
        {"missing list", {404, "gone", "text/plain", 0, true, {}}, "answered 404"},
        {"slow server",
         {200, installers({version(5, 2, 0)}), "application/xml", 3000, true, {}},
         "did not answer in time"},
        {"oversize list",
         {200, QByteArray(kMaxCatalogueBytes + 10, 'x'), "application/xml", 0, true, {}},
         "larger than"},
        {"oversize list without its length",
         {200, QByteArray(kMaxCatalogueBytes + 10, 'x'), "application/xml", 0, false, {}},
         "larger than"},
        {"redirect to plain HTTP elsewhere",
         {302, "", "text/plain", 0, true, "http://updates.example.org/list.xml"},
         "HTTPS only"},
    };
    // A 400 ms timeout makes the 3000 ms server fail quickly, and the size limit stays
    // kMaxCatalogueBytes.
    HttpFetch::Limits limits;
    limits.maxBytes = kMaxCatalogueBytes;
    limits.timeoutMs = 400;
    checker->setCatalogueLimits(limits);
    for (const auto& c : cases) {
        // The date is reset for each case, so one case that moved it cannot hide another.
        store->writeDateTime(QStringLiteral("CheckForUpdatesDate"), due);
        server.setResponse(kList, c.response);
        QString message;
        EXPECT_FALSE(runCheck(&message)) << c.what;
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.expected)))
            << c.what << ": " << message.toStdString();
        EXPECT_TRUE(checker->offers().isEmpty()) << c.what;
        EXPECT_EQ(store->readDateTime(QStringLiteral("CheckForUpdatesDate"))->toSecsSinceEpoch(),
                  due.toSecsSinceEpoch())
            << c.what;
    }
}

TEST_F(UpdateCheck, NoServerNoCheck)
{
    store->writeString(UpdateChecker::kServerSetting, QString());
    EXPECT_FALSE(checker->isConfigured());
    // check() returns false at once when unconfigured, and the server sees no request.
    EXPECT_FALSE(checker->check());
    EXPECT_TRUE(checker->notConfiguredMessage().contains("No update server is configured"));
    EXPECT_TRUE(server.requests().isEmpty());

    // A server that is not reached over HTTPS is refused without a request.
    store->writeString(UpdateChecker::kServerSetting, QStringLiteral("http://updates.example.org"));
    QString message;
    EXPECT_FALSE(runCheck(&message));
    EXPECT_TRUE(message.contains("HTTPS only")) << message.toStdString();
}

TEST_F(UpdateCheck, TheUpdatePageNamesLanguageProgramAndVersion)
{
    // The .lang suffix is dropped from the language name in the page address.
    st.DefaultLanguage = QStringLiteral("deutsch.lang");
    store->writeString(UpdateChecker::kServerSetting, QStringLiteral("https://updates.example.org/q"));
    // The list path is added to the configured server path, keeping its /q part.
    EXPECT_EQ(checker->catalogueUrl().toString(),
              "https://updates.example.org/q/DownloadInfo/UpdatesQmk.xml");
    EXPECT_EQ(checker->updatePageUrl().toString(),
              "https://updates.example.org/q/DownloadInfo/"
              "UpdatePurchaseQMK.php?Language=deutsch&Program=QMK&Version=5.1.3");
}

// --- downloads ---

TEST_F(UpdateCheck, DownloadedFilesWaitInThePendingFolderWithTheManifest)
{
    server.setBody(QStringLiteral("/files/Anchor.ctb"), paletteBytes("Anchor"));
    server.setBody(QStringLiteral("/files/print.html"), helpPageBytes("Drucken"));
    const TVersionInfo palette = item(utPalette, QStringLiteral("Anchor"), QStringLiteral("Anchor.ctb"),
                                      QStringLiteral("files/Anchor.ctb"), 1, 2, 0);
    const TVersionInfo help = item(utHelp, QStringLiteral("deutsch"), QStringLiteral("print.html"),
                                   QStringLiteral("files/print.html"));
    int progressCalls = 0;
    // Any positive count shows that progress is reported while files are fetched.
    QObject::connect(checker.get(), &UpdateChecker::downloadProgress, [&] { ++progressCalls; });
    QString message;
    // A program version is passed with the two files; only the two files are requested.
    ASSERT_EQ(runDownload({version(5, 2, 0), palette, help}, &message), UpdateChecker::DownloadOk)
        << message.toStdString();
    EXPECT_GT(progressCalls, 0);
    // The program entry is not downloaded.
    EXPECT_EQ(server.requests(), (QStringList{"/files/Anchor.ctb", "/files/print.html"}));

    // The manifest is read back from disk, so the test checks what the next start would read.
    const QList<PendingUpdate> pending = readManifest(readFile(pendingManifestPath(st)), QStringLiteral("m"));
    ASSERT_EQ(pending.size(), 2);
    // Help entries come first in the manifest.
    EXPECT_EQ(pending[0].item.Name, "deutsch");
    EXPECT_EQ(pending[0].destination, QDir::cleanPath(st.HelpPath + "deutsch/print.html"));
    EXPECT_EQ(pending[1].item.Name, "Anchor");
    EXPECT_EQ(versionText(pending[1].item), "1.2.0");
    EXPECT_EQ(pending[1].destination, QDir::cleanPath(st.PalettesPath + "Anchor.ctb"));
    // Each entry holds the destination, a staged copy in the pending folder, and the SHA-256 hex
    // of the downloaded bytes.
    EXPECT_EQ(readFile(pending[1].source), paletteBytes("Anchor"));
    EXPECT_EQ(pending[1].sha256, sha256Hex(paletteBytes("Anchor")));
    EXPECT_TRUE(QFileInfo(pending[1].source).absolutePath() + '/' == pendingUpdatesFolder(st));
    // Nothing is in the data folders yet.
    EXPECT_FALSE(QFileInfo::exists(st.PalettesPath + "Anchor.ctb"));

    // A second download of the same file replaces its entry; the others stay.
    server.setBody(QStringLiteral("/files/Anchor.ctb"), paletteBytes("Anchor"));
    // The same file again: its entry is replaced and the help entry stays equal.
    ASSERT_EQ(runDownload({palette}), UpdateChecker::DownloadOk);
    const QList<PendingUpdate> again = readManifest(readFile(pendingManifestPath(st)), QStringLiteral("m"));
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[0], pending[0]);
    // The new copy gets a different staged name rather than overwriting the old one.
    EXPECT_NE(again[1].source, pending[1].source);
}

TEST_F(UpdateCheck, ABadDownloadStagesNothing)
{
    // One byte over the limit for a single file.
    const QByteArray big(kMaxUpdateFileBytes + 1, 'x');
    // The "not a palette" case only requires the message to name A.ctb. The size limit also holds
    // when the length is known only once the connection closes.
    const struct
    {
        const char* what;
        LoopbackHttpServer::Response response;
        TUpdateType type;
        const char* file;
        const char* expected;
    } cases[] = {
        {"oversize", {200, big, "text/plain", 0, true, {}}, utPalette, "A.ctb", "larger than"},
        {"oversize without its length",
         {200, big, "text/plain", 0, false, {}},
         utPalette,
         "A.ctb",
         "larger than"},
        {"not a palette",
         {200, "\"Snow\", B5200, white, 255, 255, 93\r\n", "text/plain", 0, true, {}},
         utPalette,
         "A.ctb",
         "A.ctb"},
        {"empty palette", {200, ";$NEmpty\r\n", "text/plain", 0, true, {}}, utPalette, "A.ctb", "no colours"},
        {"help page that is no HTML",
         {200, "#!/bin/sh\nrm -rf ~\n", "text/plain", 0, true, {}},
         utHelp,
         "a.html",
         "not an HTML document"},
        {"help page that is no UTF-8",
         {200, "<html>\xff\xfe</html>", "text/html", 0, true, {}},
         utHelp,
         "a.html",
         "not UTF-8"},
        {"hostile file name",
         {200, helpPageBytes("A"), "text/html", 0, true, {}},
         utHelp,
         "../../a.html",
         "not a plain name"},
        {"server error", {503, "busy", "text/plain", 0, true, {}}, utPalette, "A.ctb", "answered 503"},
    };
    // Every case is served at /f. Each download must fail with its message and leave neither a
    // manifest nor a staged file behind.
    for (const auto& c : cases) {
        server.setResponse(QStringLiteral("/f"), c.response);
        const TVersionInfo v = item(c.type,
                                    c.type == utHelp ? QStringLiteral("deutsch") : QStringLiteral("A"),
                                    QString::fromLatin1(c.file), QStringLiteral("f"));
        QString message;
        EXPECT_EQ(runDownload({v}, &message), UpdateChecker::DownloadError) << c.what;
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.expected)))
            << c.what << ": " << message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pendingManifestPath(st))) << c.what;
        const QStringList staged = QDir(pendingUpdatesFolder(st)).entryList(QDir::Files);
        EXPECT_TRUE(staged.isEmpty()) << c.what << ": " << staged.join(' ').toStdString();
    }
}

TEST_F(UpdateCheck, ACanceledDownloadStagesNothing)
{
    server.setBody(QStringLiteral("/files/A.ctb"), paletteBytes("A"));
    LoopbackHttpServer::Response slow;
    slow.body = paletteBytes("B");
    // B's answer starts after 5 seconds, longer than the 4-second wait below, so only the cancel
    // can end the download in time.
    slow.delayMs = 5000;
    server.setResponse(QStringLiteral("/files/B.ctb"), slow);
    bool done = false;
    int code = -1;
    QObject::connect(checker.get(), &UpdateChecker::downloadFinished, [&](int c) {
        done = true;
        code = c;
    });
    QObject::connect(checker.get(), &UpdateChecker::downloadProgress, [&](int index) {
        // Once progress reaches index 1, a cancel is scheduled 50 ms later, while B's answer is
        // still delayed.
        if (index == 1)
            QTimer::singleShot(50, checker.get(), [&] { checker->cancel(); });
    });
    ASSERT_TRUE(checker->download(
        {item(utPalette, "A", "A.ctb", "files/A.ctb"), item(utPalette, "B", "B.ctb", "files/B.ctb")}));
    EXPECT_TRUE(checker->isDownloading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 4000));
    EXPECT_EQ(code, UpdateChecker::DownloadCanceled);
    EXPECT_FALSE(checker->isDownloading());
    // A's fetched file is not kept either: a cancel stages nothing.
    EXPECT_FALSE(QFileInfo::exists(pendingManifestPath(st)));
    EXPECT_TRUE(QDir(pendingUpdatesFolder(st)).entryList(QDir::Files).isEmpty());
}

TEST_F(UpdateCheck, ACheckerClosedWhileItWaitsReportsNothing)
{
    // The window closes while the server still has to answer (the application ends).
    LoopbackHttpServer::Response slow;
    slow.body = installers({version(5, 2, 0)});
    // 300 ms leaves time to destroy the checker after the request and before the answer.
    slow.delayMs = 300;
    server.setResponse(kList, slow);
    int reports = 0;
    QObject::connect(checker.get(), &UpdateChecker::checkFinished, [&] { ++reports; });
    ASSERT_TRUE(checker->check());
    // Waiting for the recorded request makes sure the fetch is under way before the checker is
    // destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 5000));
    checker.reset();
    // The server's late answer finds no checker; whatever it causes has run once the events
    // posted meanwhile are handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered() == 1; }, 5000));
    // One more pass of the event loop handles anything the late answer posted before the reports
    // are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 0);
}

} // namespace

TEST_F(UpdateCheck, FileAddressesOnThisComputerAreNeverAskedOutsideTheTestSwitch)
{
    // A list (from an HTTPS server) whose files lie on ports of the user's own machine.
    server.setBody(QStringLiteral("/files/A.ctb"), paletteBytes("A"));
    // Every spelling uses the server's real port, so any request that got through would be
    // recorded.
    const QString port = QString::number(QUrl(server.baseAddress()).port());
    // The switch is turned off here, so the program's own rules are applied to each address.
    setLoopbackForTests(false);
    for (const QString& url :
         {server.baseAddress() + "files/A.ctb", "https://127.0.0.1:" + port + "/files/A.ctb",
          "https://localhost:" + port + "/files/A.ctb", "https://0.0.0.0:" + port + "/files/A.ctb",
          "https://[::ffff:127.0.0.1]:" + port + "/files/A.ctb"}) {
        // Built with an empty address, which is then replaced by each spelling in turn.
        TVersionInfo v = item(utPalette, QStringLiteral("A"), QStringLiteral("A.ctb"), QString());
        v.URL = url;
        QString message;
        EXPECT_EQ(runDownload({v}, &message), UpdateChecker::DownloadError) << url.toStdString();
        EXPECT_TRUE(message.contains("refused")) << message.toStdString();
    }
    // No spelling of this machine reaches the server, and nothing is staged.
    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(pendingManifestPath(st)));
}

TEST_F(UpdateCheck, AHostNameOrRedirectLeadingOffThePublicInternetIsRefusedBeforeAnythingIsSent)
{
    // Names resolve through the tests' look-up; the loopback server answers the redirects.
    const QHash<QString, QList<QHostAddress>> names = {
        {"intranet.example", {QHostAddress("192.168.1.5")}},
        {"mixed.example", {QHostAddress("203.0.113.7"), QHostAddress("fd00::5")}},
        {"mapped.example", {QHostAddress("::ffff:127.0.0.1")}},
        {"public.example", {QHostAddress("203.0.113.8")}},
    };
    QStringList looked;
    // Host names resolve through this table. Each look-up is recorded, and a name missing from the
    // table resolves to no addresses.
    setHostLookupForTests([&](const QString& host) {
        looked << host;
        return names.value(host);
    });
    // A 302 answer whose target is checked like a first address before it is followed.
    const auto redirect = [&](const QString& path, const QByteArray& target) {
        LoopbackHttpServer::Response r;
        r.status = 302;
        r.location = target;
        server.setResponse(path, r);
    };
    redirect("/to-intranet", "https://intranet.example/list.xml");
    redirect("/to-private", "https://10.0.0.1/list.xml");
    // A relative Location stays on this server and is followed.
    redirect("/to-server", "/list.xml");
    // Two hops: the first redirect passes, and the second leads to the intranet name and is
    // refused.
    redirect("/twice", (server.baseAddress() + "to-intranet").toLatin1());
    server.setBody("/list.xml", "<Updates/>");

    QNetworkAccessManager manager;
    // No proxy, so requests go straight to the loopback server.
    manager.setProxy(QNetworkProxy::NoProxy);
    HttpFetch fetch(manager);
    // Starts a fetch and waits for finished. The connection is removed afterwards, so a later
    // fetch cannot write into this run's finished local.
    const auto run = [&](const QString& url) {
        std::optional<FetchResult> result;
        auto c = QObject::connect(&fetch, &HttpFetch::finished, [&](const FetchResult& r) { result = r; });
        fetch.start(QUrl(url), HttpFetch::Limits());
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 40000)) << url.toStdString();
        QObject::disconnect(c);
        EXPECT_FALSE(fetch.isRunning()) << url.toStdString();
        return result.value_or(FetchResult());
    };
    const QString base = server.baseAddress();
    // A host is refused when any of its addresses is not public, even if another one is
    // (mixed.example). A name with no addresses is a network error, not a refusal. served lists
    // what the server saw, so a refusal at a redirect shows only the redirecting request.
    const struct
    {
        QString url;
        FetchResult::Status status;
        QString message;    // a part of the message
        QStringList served; // the server's requests
    } cases[] = {
        {"https://intranet.example/list.xml", FetchResult::Refused, "leads to 192.168.1.5", {}},
        {"https://mixed.example/list.xml", FetchResult::Refused, "leads to fd00::5", {}},
        {"https://mapped.example/list.xml", FetchResult::Refused, "127.0.0.1", {}},
        {"https://unknown.example/list.xml", FetchResult::NetworkError, "could not be reached", {}},
        {base + "to-intranet",
         FetchResult::Refused,
         "https://intranet.example/list.xml is refused: its host name leads to 192.168.1.5",
         {"/to-intranet"}},
        {base + "to-private",
         FetchResult::Refused,
         "https://10.0.0.1/list.xml is refused: it is not an address of the public internet",
         {"/to-private"}},
        {base + "twice", FetchResult::Refused, "leads to 192.168.1.5", {"/twice", "/to-intranet"}},
        // A redirect that passes is followed.
        {base + "to-server", FetchResult::Ok, "", {"/to-server", "/list.xml"}},
    };
    for (const auto& c : cases) {
        const int before = int(server.requests().size());
        const FetchResult result = run(c.url);
        EXPECT_EQ(result.status, c.status) << c.url.toStdString();
        // The message is built from the result's key and arguments. An empty key gives an empty
        // message, which contains the empty part expected for the Ok case.
        const QString message = result.key.isEmpty() ? QString()
                                                     : QuillError::fill(result.key, result.arguments);
        EXPECT_TRUE(message.contains(c.message)) << c.url.toStdString() << ": " << message.toStdString();
        EXPECT_EQ(server.requests().mid(before), c.served) << c.url.toStdString();
        if (c.status == FetchResult::Ok) {
            EXPECT_EQ(result.body, "<Updates/>");
        }
    }
    // The refusals came from the tests' look-up table, not from the system's resolver.
    EXPECT_TRUE(looked.contains("intranet.example"));

    // A fetch canceled while its host is looked up ends at once, and sends nothing later.
    std::optional<FetchResult> canceled;
    QObject::connect(&fetch, &HttpFetch::finished, [&](const FetchResult& r) { canceled = r; });
    fetch.start(QUrl("https://public.example/list.xml"), HttpFetch::Limits());
    EXPECT_TRUE(fetch.isRunning());
    // cancel() delivers finished with Canceled before it returns.
    fetch.cancel();
    ASSERT_TRUE(canceled.has_value());
    EXPECT_EQ(canceled->status, FetchResult::Canceled);
    EXPECT_FALSE(fetch.isRunning());
    canceled.reset();
    // After the reset, handling pending events must not deliver a second finished from the
    // abandoned look-up.
    QCoreApplication::processEvents();
    EXPECT_FALSE(canceled.has_value());
    // Back to the system's resolver for the rest of this test and for later tests.
    setHostLookupForTests({});

    // The system's resolver: a name that never resolves ends the fetch without a request.
    const int before = int(server.requests().size());
    EXPECT_FALSE(run("https://no-such-host.invalid/list.xml").ok());
    // A .invalid name never resolves, so the server sees no new request.
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(UpdateCheck, APalettesFileFollowsItsNameAndNeverReplacesTheUsersOwn)
{
    // The user's own palette, and a copy of the shipped Anchor palette.
    writeFile(st.PalettesPath + "Mine.ctb", paletteBytes("Mine"));
    writeFile(st.PalettesPath + "Anchor.ctb",
              readFile(testsupport::shippedDataDir() + "/palettes/Anchor.ctb"));
    const QByteArray base = server.baseAddress().toLatin1();
    // Five entries: a new name listed with the file DMC.ctb, the user's Mine under another file
    // name, DMC and Anchor at version 9, and a name that climbs out of the folder.
    server.setBody(kList,
                   "<Updates><Palettes>"
                   "<P Name=\"NewBrand\" Major=\"1\" Minor=\"0\" Release=\"0\" URL=\""
                       + base
                       + "nb.ctb\" Filename=\"DMC.ctb\"/>"
                         "<P Name=\"Mine\" Major=\"1\" Minor=\"0\" Release=\"0\" URL=\""
                       + base
                       + "m.ctb\" Filename=\"Other.ctb\"/>"
                         "<P Name=\"DMC\" Major=\"9\" Minor=\"0\" Release=\"0\" URL=\""
                       + base
                       + "dmc.ctb\" Filename=\"DMC.ctb\"/>"
                         "<P Name=\"Anchor\" Major=\"9\" Minor=\"0\" Release=\"0\" URL=\""
                       + base
                       + "a.ctb\" Filename=\"A.ctb\"/>"
                         "<P Name=\"../Up\" Major=\"1\" Minor=\"0\" Release=\"0\" URL=\""
                       + base
                       + "u.ctb\" Filename=\"Up.ctb\"/>"
                         "</Palettes></Updates>");
    QString message;
    ASSERT_TRUE(runCheck(&message)) << message.toStdString();
    const UpdateOffers& offers = checker->offers();
    // The file follows the palette name, not the listed Filename. NewBrand gets NewBrand.ctb
    // instead of DMC.ctb, and Anchor gets Anchor.ctb instead of A.ctb. DMC and Anchor replace
    // shipped palettes.
    const struct
    {
        const char* name;
        const char* file;
        bool replacesShipped;
    } expected[] = {
        {"NewBrand", "NewBrand.ctb", false}, {"DMC", "DMC.ctb", true}, {"Anchor", "Anchor.ctb", true}};
    ASSERT_EQ(offers.palettes.size(), std::size(expected));
    for (int i = 0; i < int(std::size(expected)); ++i) {
        EXPECT_EQ(offers.palettes[i].item.Name, expected[i].name);
        EXPECT_EQ(offers.palettes[i].item.Filename, expected[i].file) << expected[i].name;
        EXPECT_EQ(offers.palettes[i].replacesShipped, expected[i].replacesShipped) << expected[i].name;
    }
    QStringList refused;
    for (const auto& [key, arguments] : offers.refused)
        refused << QuillError::fill(key, arguments);
    // Two are refused: the ../Up name, and Mine, whose file belongs to the user.
    ASSERT_EQ(refused.size(), 2) << refused.join('\n').toStdString();
    EXPECT_TRUE(refused[1].contains("your own file") && refused[1].contains("Mine.ctb"))
        << refused[1].toStdString();
    EXPECT_TRUE(refused[0].contains("../Up.ctb")) << refused[0].toStdString();

    // The download lands under the row's name, and must hold the palette of that name.
    server.setBody("/nb.ctb", paletteBytes("NewBrand"));
    ASSERT_EQ(runDownload({offers.palettes[0].item}, &message), UpdateChecker::DownloadOk)
        << message.toStdString();
    const QList<PendingUpdate> pending = readManifest(readFile(pendingManifestPath(st)), QStringLiteral("m"));
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0].destination, QDir::cleanPath(st.PalettesPath + "NewBrand.ctb"));
    // The DMC row's download holds a palette named Madeira, so it is refused even though it is a
    // valid palette.
    server.setBody("/dmc.ctb", paletteBytes("Madeira"));
    EXPECT_EQ(runDownload({offers.palettes[1].item}, &message), UpdateChecker::DownloadError);
    EXPECT_TRUE(message.contains("is named \"Madeira\", not \"DMC\"")) << message.toStdString();
}

TEST_F(UpdateCheck, TheShippedFileIsTheOneOfTheDataFolderTheSettingsName)
{
    // A start with --data DIR: DIR is the shipped folder, not the data beside the program.
    const QString dir = m_dir + QStringLiteral("/other-data");
    // Gamma and extra.html exist only below dir, while Anchor and print.html exist only beside the
    // program.
    writeFile(dir + "/palettes/Gamma.ctb", paletteBytes("Gamma"));
    writeFile(dir + "/help/deutsch/extra.html", helpPageBytes("Extra"));
    TStitch data;
    applyDataDirOverride(data, dir);
    // Nothing is recorded as installed.
    const InstalledVersions installed;
    const struct
    {
        TUpdateType type;
        const char* name;
        const char* file;
        const char* shipped; // below dir
        ReplacedFile replaced;
    } cases[] = {
        {utPalette, "Gamma", "Gamma.ctb", "/palettes/Gamma.ctb", ReplacedFile::Shipped},
        // Shipped beside the program only: not part of this start's data.
        {utPalette, "Anchor", "Anchor.ctb", "/palettes/Anchor.ctb", ReplacedFile::Nothing},
        {utHelp, "deutsch", "extra.html", "/help/deutsch/extra.html", ReplacedFile::Shipped},
        {utHelp, "deutsch", "print.html", "/help/deutsch/print.html", ReplacedFile::Nothing},
    };
    for (const auto& c : cases) {
        const TVersionInfo v = item(c.type, QString::fromLatin1(c.name), QString::fromLatin1(c.file),
                                    QString());
        // shippedUpdateFile gives the path below dir whether or not a file is there; replacedFile
        // reports Shipped only where the file exists.
        EXPECT_EQ(QDir::cleanPath(shippedUpdateFile(data, v)), QDir::cleanPath(dir + c.shipped)) << c.file;
        EXPECT_EQ(replacedFile(data, v, installed), c.replaced) << c.file;
    }
    // The settings of a start without --data still find the program's own shipped files.
    EXPECT_EQ(replacedFile(st, item(utPalette, "Anchor", "Anchor.ctb", QString()), installed),
              ReplacedFile::Shipped);
}

TEST(UpdateVersions, HelpVersionsAreRecordedPerPage)
{
    InstalledVersions installed;
    // An entry for the whole language, as a shipped help records it.
    installed.helps << TVersionInfo{"deutsch", 5, 0, 1, {}, {}, {}, utHelp};
    // A German help page at 5.0.release, with its own file name and address.
    const auto page = [](const char* file, int release) {
        return TVersionInfo{"deutsch",
                            5,
                            0,
                            release,
                            QString::fromLatin1(file),
                            "https://example.org/" + QString::fromLatin1(file),
                            {},
                            utHelp};
    };
    // Records a.html at 5.0.2 with the written value abc, then reads it back through the file
    // format. The language entry and the page entry are both kept, which makes two helps.
    installed.record(page("a.html", 2), "abc");
    const InstalledVersions read = readInstalledVersions(installedVersionsBytes(installed), "v");
    EXPECT_EQ(read.helps.size(), 2);
    // writtenKey identifies the single page, so its value survives the round trip.
    EXPECT_EQ(read.written.value(InstalledVersions::writtenKey(page("a.html", 2))), "abc");

    UpdateCatalogue catalogue;
    catalogue.helps = {page("a.html", 2), page("b.html", 2), page("c.html", 1)};
    const UpdateOffers offers = compareVersions(read, catalogue);
    // a.html is installed at 5.0.2; b.html only has the language's 5.0.1; c.html is not later.
    ASSERT_EQ(offers.helps.size(), 1);
    EXPECT_EQ(offers.helps[0].item.Filename, "b.html");
    EXPECT_EQ(versionText(*offers.helps[0].installed), "5.0.1");
}

TEST_F(UpdateCheck, TheSelectionAndTheWaitingDownloadsStayWithinWhatTheNextStartReads)
{
    // More than the next start reads is refused before anything is fetched.
    QList<TVersionInfo> many;
    // One item over the limit: download() returns false before any request is made.
    for (int i = 0; i <= kMaxPendingUpdates; ++i)
        many << item(utPalette, QStringLiteral("P%1").arg(i), QString(), QStringLiteral("p%1.ctb").arg(i));
    EXPECT_FALSE(checker->download(many));
    EXPECT_TRUE(server.requests().isEmpty());

    // A full list of waiting downloads: the earliest gives way to the new one.
    QList<PendingUpdate> waiting;
    // Fills the manifest up to the limit with staged palettes W0 onwards, each with its file and
    // hash.
    for (int i = 0; i < kMaxPendingUpdates; ++i) {
        PendingUpdate u;
        u.item = item(utPalette, QStringLiteral("W%1").arg(i), QString(), QString());
        u.source = pendingUpdatesFolder(st) + QStringLiteral("1-W%1.ctb").arg(i);
        u.destination = updateDestination(st, u.item);
        u.sha256 = sha256Hex(paletteBytes(u.item.Name.toLatin1()));
        writeFile(u.source, paletteBytes(u.item.Name.toLatin1()));
        waiting << u;
    }
    // Written with manifestBytes, in the same format that readManifest reads back below.
    writeFile(pendingManifestPath(st), manifestBytes(waiting));
    server.setBody(QStringLiteral("/files/Fresh.ctb"), paletteBytes("Fresh"));
    QString message;
    ASSERT_EQ(runDownload({item(utPalette, "Fresh", "Fresh.ctb", "files/Fresh.ctb")}, &message),
              UpdateChecker::DownloadOk)
        << message.toStdString();
    const QList<PendingUpdate> pending = readManifest(readFile(pendingManifestPath(st)), QStringLiteral("m"));
    ASSERT_EQ(pending.size(), kMaxPendingUpdates);
    // The oldest entry, W0, is dropped and its staged file deleted, so the list stays at the limit
    // with Fresh at the end.
    EXPECT_EQ(pending.first().item.Name, "W1");
    EXPECT_EQ(pending.last().item.Name, "Fresh");
    EXPECT_FALSE(QFileInfo::exists(waiting.first().source));
}
