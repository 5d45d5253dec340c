// The request parser under its fuzz target for a fixed number of inputs, grown from requests the
// HTTP tests send and from heads with fields of 64 KiB and more, under the server's own limits and
// others around them: any crash, sanitizer report, throw of the parser or stuck reader fails the run.
#include "support/test_paths.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace tv::test {
namespace {

TEST(RequestFuzzTest, ABoundedRunFindsNothing)
{
    const QString fuzzer = binDir() + QStringLiteral("/request_fuzz");
    if (!QFileInfo::exists(fuzzer))
        GTEST_SKIP() << "built only with TALVORO_FUZZ and clang";
    // New inputs go to a folder of the run's own; the seeds stay as they are.
    QTemporaryDir grown;
    ASSERT_TRUE(grown.isValid());
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setWorkingDirectory(grown.path());
    run.start(fuzzer, {QStringLiteral("-runs=200000"), QStringLiteral("-max_len=4096"), QStringLiteral("-seed=1"),
                       QStringLiteral("-artifact_prefix=") + grown.path() + QLatin1Char('/'), grown.path(),
                       testDataDir() + QStringLiteral("/server/request_seeds")});
    ASSERT_TRUE(run.waitForFinished(300000)) << "the run did not end";
    const QByteArray out = run.readAll();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << out.right(4000).toStdString();
    EXPECT_TRUE(out.contains("Done 200000 runs")) << out.right(2000).toStdString();
}

} // namespace
} // namespace tv::test
