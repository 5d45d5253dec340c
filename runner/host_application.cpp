/*
 * Wraps Qt's event delivery so that an exception thrown by a handler is reported here and does not
 * travel on into the event loop.
 */
#include "host_application.h"

#include "core/platform/error_sink.h"

#include <cstdio>
#include <exception>

namespace tv {

HostApplication::HostApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool HostApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        // Standard error is the fallback for when the sink answers false.
        if (!error_sink::reportFrameworkError(QString::fromUtf8(e.what())))
            std::fprintf(stderr, "talvoro: uncaught error in an event handler: %s\n", e.what());
    } catch (...) {
        if (!error_sink::reportFrameworkError(QStringLiteral("unknown exception")))
            std::fprintf(stderr, "talvoro: uncaught error in an event handler\n");
    }
    // Reached only after an exception; the event then counts as not handled.
    return false;
}

} // namespace tv

#include "moc_host_application.cpp"
