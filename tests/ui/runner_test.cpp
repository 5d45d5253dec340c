// The program itself: started as a child process, as a user would.
#include "support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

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

// The program on a screen of the given size; answers the size of the picture of its window.
QSize runOnScreen(const QTemporaryDir& home, QSize screen)
{
    const QString config = home.filePath("screen.json");
    QFile json(config);
    json.open(QIODevice::WriteOnly);
    json.write(QStringLiteral(R"({"windowFrameMargins": false, "screens": [{"name": "s", "x": 0, "y": 0, "width": %1, "height": %2,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(screen.width())
                   .arg(screen.height())
                   .toUtf8());
    json.close();
    QProcess p;
    auto e = env(home.path());
    e.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    e.insert("TALVORO_EXIT_AFTER_MS", "1200");
    e.insert("TALVORO_SCREENSHOT", home.filePath("window.png"));
    p.setProcessEnvironment(e);
    p.start(kBin + "/talvoro");
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    return QImage(home.filePath("window.png")).size();
}

QRect savedGeometry(const QTemporaryDir& home)
{
    return QSettings(home.filePath("window.ini"), QSettings::IniFormat).value("window/geometry").toRect();
}

TEST(RunnerTest, TheFirstWindowFitsTheScreenAndItsPlaceIsRemembered)
{
    {
        SCOPED_TRACE("a laptop screen too small for the usual window");
        QTemporaryDir home;
        EXPECT_EQ(runOnScreen(home, {1366, 768}), QSize(1366, 768));
        EXPECT_EQ(savedGeometry(home), QRect(0, 0, 1366, 768));
    }
    {
        SCOPED_TRACE("a screen that holds it");
        QTemporaryDir home;
        EXPECT_EQ(runOnScreen(home, {1920, 1080}), QSize(1280, 800));
        EXPECT_EQ(savedGeometry(home), QRect(10, 10, 1280, 800));
    }
    {
        SCOPED_TRACE("where the user left it");
        QTemporaryDir home;
        QSettings(home.filePath("window.ini"), QSettings::IniFormat).setValue("window/geometry", QRect(200, 120, 1000, 640));
        EXPECT_EQ(runOnScreen(home, {1920, 1080}), QSize(1000, 640));
        EXPECT_EQ(savedGeometry(home), QRect(200, 120, 1000, 640));
    }
    {
        SCOPED_TRACE("a place on a screen that is gone");
        QTemporaryDir home;
        QSettings(home.filePath("window.ini"), QSettings::IniFormat).setValue("window/geometry", QRect(3000, 100, 1000, 640));
        EXPECT_EQ(runOnScreen(home, {1366, 768}), QSize(1366, 768));
    }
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
