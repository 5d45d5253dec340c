// The desktop program: creates the window, registers the native plugins, loads the application
// library from the data folder beside it and runs the event loop.
#include "core/utils/local_time_zone.h"
#include "core/platform/linux/register_linux_plugins.h"
#include "host_application.h"
#include "window_placement.h"

#include <QtCore/QDir>
#include <QtCore/QLibrary>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <cstdio>

namespace {

using EntryPoint = int (*)(QWidget*, int, const char* const*);

int fail(const QString& reason)
{
    std::fprintf(stderr, "talvoro: %s\n", qPrintable(reason));
    return 1;
}

bool hasDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// Development aids: close the window after a delay, and save a picture of it first.
void scheduleTestExit(QWidget& window)
{
    const int ms = qEnvironmentVariableIntValue("TALVORO_EXIT_AFTER_MS");
    if (ms <= 0)
        return;
    QTimer::singleShot(ms, &window, [&window] {
        const QString shot = qEnvironmentVariable("TALVORO_SCREENSHOT");
        if (!shot.isEmpty())
            window.grab().save(shot);
        window.close();
    });
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    if (!hasDisplay())
        return fail(QStringLiteral("cannot open the window: no display (set DISPLAY or QT_QPA_PLATFORM)"));

    tv::HostApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Talvoro - Professional Business Accounting"));
    tv::WindowPlacement::restore(window);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] { tv::WindowPlacement::save(window); });

    tv::registerLinuxPlugins();

    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/libapp.so"));
    QLibrary library(path);
    if (!library.load())
        return fail(QStringLiteral("cannot load the application library %1: %2").arg(path, library.errorString()));
    auto entry = reinterpret_cast<EntryPoint>(library.resolve("talvoro_app_main"));
    if (!entry)
        return fail(QStringLiteral("the application library %1 has no entry point").arg(path));

    // Forward the arguments after the program name; of them, the application reads only a start
    // link of its own scheme ("talvoro://admin").
    if (entry(&window, argc - 1, argv + 1) != 0)
        return fail(QStringLiteral("the application could not start"));

    // Show once the first frame of the root view has been laid out.
    QTimer::singleShot(0, &window, [&window] { window.show(); });
    scheduleTestExit(window);
    return app.exec();
}
