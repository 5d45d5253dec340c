#include "error_hooks.h"

#include "core/platform/error_sink.h"
#include "core/utils/start_only.h"
#include "notice_log.h"

#include <QtCore/QDebug>
#include <execinfo.h>

namespace tv::error_hooks {

namespace {
QString stackTrace()
{
    void* frames[48];
    const int n = backtrace(frames, 48);
    char** symbols = backtrace_symbols(frames, n);
    QStringList lines;
    for (int i = 1; i < n && symbols; ++i)
        lines.append(QString::fromLocal8Bit(symbols[i]));
    free(symbols);
    return lines.join(QLatin1Char('\n'));
}
} // namespace

void frameworkError(const QString& what)
{
    // The toolkit's own console report first, then our tagged line.
    qWarning().noquote() << "Exception caught by the widget layer:" << what;
    debugLine(QStringLiteral("Caught framework error: ") + what);
}

void platformError(const QString& what)
{
    debugLine(QStringLiteral("Caught platform error: ") + what + QLatin1Char('\n') + stackTrace());
}

TV_START_ONLY void installFrameworkErrorHook()
{
    error_sink::setFrameworkErrorHandler([](const QString& what) { frameworkError(what); });
}

TV_START_ONLY void installPlatformErrorHook()
{
    static std::terminate_handler previous = std::set_terminate([] {
        // Reached only by an exception thrown where nothing can catch it (a noexcept boundary);
        // log it so the cause is never lost, then let the runtime end the process.
        platformError(currentExceptionText());
        if (previous)
            previous();
        std::abort();
    });
}

QString currentExceptionText()
{
    try {
        if (auto e = std::current_exception())
            std::rethrow_exception(e);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (const QString& s) {
        return s;
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
    return QStringLiteral("no exception");
}

} // namespace tv::error_hooks
