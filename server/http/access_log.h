#pragma once
// One line per request on stderr: time, method, path, status and duration (never a header, a
// token or a body); and one more for a request that failed inside the server, with what failed.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tvb {

void logRequest(const QByteArray& method, const QString& path, int status, qint64 ms);
// A throw no handler answered (or one the parser made), in one line.
void logFault(const QByteArray& method, const QString& path, const QString& what);

} // namespace tvb
