// The main of every test executable: the offscreen application, then GoogleTest.
#include "startup/synced_tables.h"

#include <QtCore/QtGlobal>
#include <gtest/gtest.h>

#ifdef TALVORO_WIDGET_TESTS
#include <QtWidgets/QApplication>
using TestApplication = QApplication;
#else
#include <QtGui/QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Debug notices are checked through the notice log, not printed.
    if (!qEnvironmentVariableIsSet("TALVORO_TEST_VERBOSE"))
        qputenv("QT_LOGGING_RULES", "default.debug=false");
    TestApplication app(argc, argv);
    // What the start-up sequence does in the application: every synced table described.
    tv::registerSyncedTables();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
