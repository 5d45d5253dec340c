// The program itself: started as a child process, as a user would.
#include "support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kBin = tv::test::binDir();

QProcessEnvironment env(const QString& home)
{
    auto e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("TALVORO_HOME", home);
    e.insert("TALVORO_SECURE_STORE", "file");
    return e;
}

TEST(RunnerTest, OpensTheWindowAndExitsZeroWhenClosed)
{
    QTemporaryDir home;
    QProcess p;
    auto e = env(home.path());
    e.insert("TALVORO_EXIT_AFTER_MS", "1500");
    e.insert("TALVORO_SCREENSHOT", home.filePath("window.png"));
    p.setProcessEnvironment(e);
    p.start(kBin + "/talvoro", {"--ignored", "argument"});
    ASSERT_TRUE(p.waitForFinished(20000)) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath("window.png")));
}

TEST(RunnerTest, MissingApplicationLibraryExitsOneWithAReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(kBin + "/talvoro", dir.filePath("talvoro")));
    ASSERT_TRUE(QFile::copy(kBin + "/libtalvoro_platform.so", dir.filePath("libtalvoro_platform.so")));
    QFile::setPermissions(dir.filePath("talvoro"), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    QProcess p;
    p.setProcessEnvironment(env(dir.path()));
    p.start(dir.filePath("talvoro"));
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains("cannot load the application library")) << err.toStdString();
}

TEST(RunnerTest, NoDisplayExitsOne)
{
    QTemporaryDir home;
    QProcess p;
    auto e = env(home.path());
    e.remove("QT_QPA_PLATFORM");
    e.remove("DISPLAY");
    e.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(e);
    p.start(kBin + "/talvoro");
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("no display"));
}

} // namespace
