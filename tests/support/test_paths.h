#pragma once
// Where the build put the program and where the test data lives, found from the test executable
// itself: the paths are not compiled in, so the same test sources compile to the same text in
// every clone of the tree (and come from the compiler cache).
#include <QtCore/QDir>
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

// The tests/ folder of the source tree.
#ifdef TALVORO_TEST_DATA_FROM_TESTS
inline QString testDataDir()
{
    return QDir::cleanPath(executableDir() + QStringLiteral("/" TALVORO_TEST_DATA_FROM_TESTS));
}
#endif

} // namespace tv::test
