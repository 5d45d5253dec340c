// The main of every test executable: the offscreen application, then GoogleTest.
#include "child_routine.h"
#include "core/utils/local_time_zone.h"
#include "startup/recycle_bin_restorers.h"
#include "startup/synced_tables.h"

#include <QtCore/QtGlobal>
#include <gtest/gtest.h>

#ifdef TALVORO_WIDGET_TESTS
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
using TestApplication = QApplication;
#else
#include <QtGui/QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace {

// Warnings of Qt's that mean a fault of ours fail the test that caused them: a font asked for a
// negative size (a pixel-sized font scaled by its missing point size) prints thousands of them.
QtMessageHandler qtDefaultHandler = nullptr;
void failOnFaultWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("Point size <= 0")))
        ADD_FAILURE() << "Qt warned: " << message.toStdString();
    qtDefaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    qtDefaultHandler = qInstallMessageHandler(failOnFaultWarnings);
    tv::readLocalTimeZoneOnce();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef TALVORO_WIDGET_TESTS
    // Screens are looked at on a desktop's screen, not the offscreen default of 800 by 600.
    QTemporaryDir screenConfig;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screenConfig.isValid()) {
        QFile json(screenConfig.filePath("screen.json"));
        if (json.open(QIODevice::WriteOnly)) {
            json.write(R"({"windowFrameMargins": false, "screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            json.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + json.fileName().toUtf8());
        }
    }
#endif
    // Debug notices are checked through the notice log, not printed.
    if (!qEnvironmentVariableIsSet("TALVORO_TEST_VERBOSE"))
        qputenv("QT_LOGGING_RULES", "default.debug=false");
    TestApplication app(argc, argv);
    // What the start-up sequence does in the application: every synced table described.
    tv::registerSyncedTables();
    tv::registerRecycleBinRestorers();
    if (const std::optional<int> exitCode = tv::test::runRequestedChildRoutine())
        return *exitCode;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
