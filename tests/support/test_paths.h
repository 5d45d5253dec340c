#pragma once
// Where the build put the program and where the test data lives, found from the test executable
// itself: the paths are not compiled in, so the same test sources compile to the same text in
// every clone of the tree (and come from the compiler cache).
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>

namespace tv::test {

inline QString executableDir()
{
    // Works before any QCoreApplication exists, for constants at namespace scope.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

// The build's bin/ folder: the program, the backend and data/.
inline QString binDir()
{
#ifdef TALVORO_BIN_DIR
    return QStringLiteral(TALVORO_BIN_DIR);
#else
    return QDir::cleanPath(executableDir() + QStringLiteral("/" TALVORO_BIN_FROM_TESTS));
#endif
}

// The tests/ folder of the source tree the build was configured from: named in a file beside the
// test executables, so the build folder may sit anywhere. A missing folder stops the run at once
// rather than letting a test find no data and pass on nothing.
#ifdef TALVORO_TEST_DATA_FROM_TESTS
inline QString testDataDir()
{
    QString dir;
    QFile named(executableDir() + QStringLiteral("/test_data_dir.txt"));
    if (named.open(QIODevice::ReadOnly))
        dir = QString::fromUtf8(named.readAll()).trimmed();
    if (dir.isEmpty())
        dir = QDir::cleanPath(executableDir() + QStringLiteral("/" TALVORO_TEST_DATA_FROM_TESTS));
    if (!QFileInfo::exists(dir + QStringLiteral("/CMakeLists.txt")))
        qFatal("The tests' data folder is not at %s; configure the build from the source tree again.", qPrintable(dir));
    return dir;
}
#endif

} // namespace tv::test
