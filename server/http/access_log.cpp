#include "access_log.h"

#include <cstdio>
#include <ctime>

namespace tvb {

namespace {
// The time of a line, in seconds, as ISO 8601 in UTC ("2025-03-01T09:30:00Z"): formatted once a
// second per thread, not once per request.
const char* stampNow()
{
    thread_local std::time_t shownSecond = -1;
    thread_local char shown[32] = "";
    const std::time_t now = std::time(nullptr);
    if (now != shownSecond) {
        std::tm utc{};
        gmtime_r(&now, &utc);
        std::strftime(shown, sizeof shown, "%Y-%m-%dT%H:%M:%SZ", &utc);
        shownSecond = now;
    }
    return shown;
}
} // namespace

void logRequest(const QByteArray& method, const QString& path, int status, qint64 ms)
{
    std::fprintf(stderr, "%s %s %s %d %lldms\n", stampNow(),
                 method.isEmpty() ? "-" : method.constData(), path.isEmpty() ? "-" : qPrintable(path.left(256)), status,
                 static_cast<long long>(ms));
}

void logFault(const QByteArray& method, const QString& path, const QString& what)
{
    std::fprintf(stderr, "%s %s %s failed: %s\n", stampNow(),
                 method.isEmpty() ? "-" : method.constData(), path.isEmpty() ? "-" : qPrintable(path.left(256)),
                 qPrintable(what.left(512).simplified()));
}

} // namespace tvb
