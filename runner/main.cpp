// The desktop program: creates the window, registers the native plugins, loads the application
// library from the data folder beside it, shows the window when the application's first page is
// in (or after a short wait at the latest) and runs the event loop.
#include "common/first_frame_show.h"
#include "common/start_failure.h"
#include "core/utils/local_time_zone.h"
#include "core/platform/linux/register_linux_plugins.h"
#include "host_application.h"
#include "window_placement.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using EntryPoint = int (*)(QWidget*, int, const char* const*, void (*)(void*), void*);

bool hasDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// On standard error always; in a message box too when nobody reads standard error (started from
// the desktop) and there is a screen to show one on. Headless platforms never get a box, so a
// test or script is never left waiting on one.
void tellStartFailure(const std::string& text)
{
    std::fprintf(stderr, "talvoro: %s\n", text.c_str());
    if (!qApp || isatty(STDERR_FILENO))
        return;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QMessageBox::critical(nullptr, QStringLiteral("Talvoro"), QString::fromStdString(text));
}

int failStart(const QString& reason, const QString& file = {})
{
    return tv::runner::reportStartFailure({reason.toStdString(), QDir::toNativeSeparators(file).toStdString()},
                                          tellStartFailure);
}

// What the loader said, without the library's path the message names anyway: "file too short",
// or the missing library it needs ("libfoo.so.1: cannot open shared object file: …").
QString loaderDetail(const QLibrary& library, const QString& path)
{
    QString detail = library.errorString();
    const QString prefix = QStringLiteral("Cannot load library %1: ").arg(path);
    if (detail.startsWith(prefix))
        detail = detail.mid(prefix.size());
    if (detail.startsWith(QLatin1Char('(')) && detail.endsWith(QLatin1Char(')')))
        detail = detail.mid(1, detail.size() - 2);
    if (detail.startsWith(path + QStringLiteral(": ")))
        detail = detail.mid(path.size() + 2);
    return detail;
}

long long monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Development aid (TALVORO_SHOW_TRACE=1): one line on standard error once the shown window has
// been exposed and painted: why it was shown, and the moments (steady clock, ns) at which the wait
// for the first frame began, of the first frame (-1 when none came), of the show and of the end of
// that first paint.
class ShowTrace : public QObject {
public:
    explicit ShowTrace(QWidget& window) : QObject(&window), m_window(window) {}

    void waitBegins() { m_waitNs = monotonicNs(); }
    void firstFrame() { m_firstFrameNs = monotonicNs(); }
    void shown(const char* cause, long long shownNs)
    {
        m_cause = cause;
        m_shownNs = shownNs;
        if (QWindow* handle = m_window.windowHandle())
            handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !m_window.windowHandle() || !m_window.windowHandle()->isExposed())
            return false;
        // The window paints while it handles its expose: handled here, so the moment after it is known.
        watched->removeEventFilter(this);
        const bool handled = watched->event(event);
        std::fprintf(stderr, "talvoro-show: cause=%s wait=%lld firstFrame=%lld shown=%lld painted=%lld\n", m_cause,
                     m_waitNs, m_firstFrameNs, m_shownNs, monotonicNs());
        std::fflush(stderr);
        return handled;
    }

private:
    QWidget& m_window;
    const char* m_cause = "";
    long long m_waitNs = -1;
    long long m_firstFrameNs = -1;
    long long m_shownNs = -1;
};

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
        return failStart(QStringLiteral("cannot open the window: no display (set DISPLAY or QT_QPA_PLATFORM)"));

    tv::HostApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Talvoro - Professional Business Accounting"));
    tv::WindowPlacement::restore(window);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] { tv::WindowPlacement::save(window); });

    ShowTrace* trace = qEnvironmentVariableIntValue("TALVORO_SHOW_TRACE") == 1 ? new ShowTrace(window) : nullptr;
    tv::runner::FirstFrameShow show([&window, &show, trace] {
        const long long shownNs = monotonicNs();
        window.show();
        if (trace)
            trace->shown(show.cause() == tv::runner::FirstFrameShow::Cause::firstFrame ? "firstFrame" : "timeout", shownNs);
    });

    tv::registerLinuxPlugins();

    const QDir dataDir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data")));
    if (!dataDir.exists())
        return failStart(QStringLiteral("the data folder is missing"), dataDir.path());
    const QString path = dataDir.filePath(QStringLiteral("libapp.so"));
    if (!QFileInfo::exists(path))
        return failStart(QStringLiteral("the application library is missing"), path);
    QLibrary library(path);
    if (!library.load())
        return failStart(QStringLiteral("the application library could not be loaded (%1)").arg(loaderDetail(library, path)),
                         path);
    auto entry = reinterpret_cast<EntryPoint>(library.resolve("talvoro_app_main"));
    if (!entry)
        return failStart(QStringLiteral("the application library has no entry point talvoro_app_main"), path);

    struct Context {
        tv::runner::FirstFrameShow* show;
        ShowTrace* trace;
    } context{&show, trace};
    const auto onFirstFrame = [](void* c) {
        const auto* context = static_cast<Context*>(c);
        if (context->trace && !context->show->shown())
            context->trace->firstFrame();
        context->show->firstFrame();
    };
    // Forward the arguments after the program name; of them, the application reads only a start
    // link of its own scheme ("talvoro://admin").
    if (entry(&window, argc - 1, argv + 1, onFirstFrame, &context) != 0)
        return failStart(QStringLiteral("the application library's entry point reported a failure"), path);

    // Shown when the application says its first page is in and laid out, or when the wait for
    // that runs out: the window never stays hidden. The timer is precise, since a coarse one may
    // fire a twentieth early.
    if (trace)
        trace->waitBegins();
    show.start([&window](std::chrono::milliseconds delay, std::function<void()> done) {
        QTimer::singleShot(delay, Qt::PreciseTimer, &window, std::move(done));
    });
    scheduleTestExit(window);
    return app.exec();
}
