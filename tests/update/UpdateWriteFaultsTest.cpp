// A download whose write fails at its first, a middle or its last step (through the safe
// save's test seam): the download reports an error naming the file, the manifest of earlier
// downloads stays as it was and nothing new is left in the pending folder.
#include "UpdateFixture.h"

#include "core/SafeSave.h"
#include "update/UpdateManifest.h"

#include <set>

using namespace updatetest;

namespace {

class UpdateWriteFaults : public UpdateFixture
{
protected:
    void TearDown() override
    {
        SafeSaveFaults::clear();
        UpdateFixture::TearDown();
    }
};

QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST_F(UpdateWriteFaults, AFailedWriteIsToldAndStagesNothing)
{
    const TVersionInfo palette = item(utPalette, QStringLiteral("Anchor"), QStringLiteral("Anchor.ctb"),
                                      QStringLiteral("files/Anchor.ctb"), 1, 2, 0);
    const QString folder = pendingUpdatesFolder(st);
    // An earlier download waits with its manifest; the steps of one download are counted.
    server.setBody(QStringLiteral("/files/Anchor.ctb"), paletteBytes("Anchor"));
    SafeSaveFaults::failAt(folder, 0);
    ASSERT_EQ(runDownload({palette}), UpdateChecker::DownloadOk);
    const int steps = SafeSaveFaults::stepsSeen();
    SafeSaveFaults::clear();
    ASSERT_GE(steps, 2);
    const QByteArray manifest = readFile(pendingManifestPath(st));
    ASSERT_FALSE(manifest.isEmpty());
    const QStringList before = listing(folder);

    for (int step : std::set<int>{1, (steps + 1) / 2, steps}) {
        SCOPED_TRACE(testing::Message() << "step " << step << " of " << steps);
        server.setBody(QStringLiteral("/files/Anchor.ctb"), paletteBytes("Anchor"));
        SafeSaveFaults::failAt(folder, step);
        QString message;
        EXPECT_EQ(runDownload({palette}, &message), UpdateChecker::DownloadError);
        SafeSaveFaults::clear();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(folder))) << message.toStdString();
        EXPECT_EQ(readFile(pendingManifestPath(st)), manifest);
        EXPECT_EQ(listing(folder), before);
    }
}

} // namespace
