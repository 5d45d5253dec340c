// The program itself: started as a child process, as a user would.
#include "support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

// The program copied into a folder of its own, with what its data folder gets to hold.
struct LoneProgram {
    QTemporaryDir dir;
    QString program() const { return dir.filePath("talvoro"); }
    QString data() const { return dir.filePath("data"); }
    LoneProgram()
    {
        EXPECT_TRUE(QFile::copy(kBin + "/talvoro", program()));
        EXPECT_TRUE(QFile::copy(kBin + "/libtalvoro_platform.so", dir.filePath("libtalvoro_platform.so")));
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    }
};

TEST(RunnerTest, AStartThatCannotGoOnExitsOneNamingTheFile)
{
    struct Case {
        const char* name;
        std::function<void(const LoneProgram&)> prepare;
        QString reason;
        bool namesTheLibrary; // else the data folder
    };
    const Case cases[] = {
        {"no data folder", [](const LoneProgram&) {}, "the data folder is missing", false},
        {"no application library", [](const LoneProgram& p) { QDir().mkpath(p.data()); },
         "the application library is missing", true},
        {"a library that is no library",
         [](const LoneProgram& p) {
             QDir().mkpath(p.data());
             QFile f(p.data() + "/libapp.so");
             f.open(QIODevice::WriteOnly);
             f.write("not a shared object");
         },
         "the application library could not be loaded", true},
        {"a library without the entry point",
         [](const LoneProgram& p) {
             QDir().mkpath(p.data());
             QFile::copy(kBin + "/libtalvoro_platform.so", p.data() + "/libapp.so");
         },
         "the application library has no entry point", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoneProgram lone;
        c.prepare(lone);
        QProcess p;
        p.setProcessEnvironment(env(lone.dir.path()));
        p.start(lone.program());
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 1);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        const QString file = c.namesTheLibrary ? lone.data() + "/libapp.so" : lone.data();
        EXPECT_TRUE(err.contains("talvoro: Talvoro could not start: " + c.reason)) << err.toStdString();
        EXPECT_TRUE(err.contains(file)) << err.toStdString();
        EXPECT_EQ(err.count("could not start"), 1) << err.toStdString();
    }
}

// The moments the program's show trace reports, in steady-clock nanoseconds.
struct ShowTraceLine {
    QString cause;
    qint64 wait = -1;
    qint64 firstFrame = -1;
    qint64 shown = -1;
    qint64 painted = -1;
};

std::vector<ShowTraceLine> showTraceLines(const QString& err)
{
    std::vector<ShowTraceLine> lines;
    static const QRegularExpression line(
        QStringLiteral(R"(talvoro-show: cause=(\w+) wait=(-?\d+) firstFrame=(-?\d+) shown=(-?\d+) painted=(-?\d+))"));
    for (auto it = line.globalMatch(err); it.hasNext();) {
        const auto m = it.next();
        lines.push_back({m.captured(1), m.captured(2).toLongLong(), m.captured(3).toLongLong(), m.captured(4).toLongLong(),
                         m.captured(5).toLongLong()});
    }
    return lines;
}

TEST(RunnerTest, TheWindowIsShownOnTheApplicationsFirstFrameOnce)
{
    QTemporaryDir home;
    QProcess p;
    auto e = env(home.path());
    // Open past the latest moment, so a window shown by the wait running out would say so.
    e.insert("TALVORO_EXIT_AFTER_MS", "2600");
    e.insert("TALVORO_SHOW_TRACE", "1");
    p.setProcessEnvironment(e);
    p.start(kBin + "/talvoro");
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    const auto lines = showTraceLines(err);
    ASSERT_EQ(lines.size(), 1u) << err.toStdString();
    const ShowTraceLine& shown = lines.front();
    EXPECT_EQ(shown.cause, "firstFrame");
    EXPECT_GE(shown.firstFrame, shown.wait);
    EXPECT_GE(shown.shown, shown.firstFrame);
    EXPECT_GE(shown.painted, shown.shown);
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
