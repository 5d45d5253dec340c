// A counter for tests: the desktop program as the runner starts it (the window, the native
// plugins, the application's entry point), which also takes commands on its standard input, one
// JSON object a line, and answers each on standard output as a line "@@ {json}". A test drives
// several of these the way people at several counters would: it clicks, types and reads what the
// window shows.
#include "core/platform/linux/register_linux_plugins.h"
#include "core/utils/local_time_zone.h"
#include "driver_commands.h"
#include "host_application.h"

#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <unistd.h>

extern "C" int talvoro_app_main(QWidget* window, int argc, const char* const* argv, void (*firstFrame)(void*),
                                void* context);

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    tv::HostApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Talvoro - Professional Business Accounting"));
    window.resize(1366, 768);
    tv::registerLinuxPlugins();
    if (talvoro_app_main(&window, argc - 1, argv + 1, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "talvoro-driver: the application could not start\n");
        return 1;
    }
    QTimer::singleShot(0, &window, [&window] { window.show(); });

    tv::driver::Commands commands(window);
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            // The test went away: so does this counter.
            input.setEnabled(false);
            window.close();
            app.quit();
            return;
        }
        pending.append(buffer, qsizetype(n));
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            const QByteArray answer = commands.run(line);
            std::fprintf(stdout, "@@ %s\n", answer.constData());
            std::fflush(stdout);
        }
    });
    return app.exec();
}
