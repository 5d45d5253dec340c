#pragma once
// One line per request on stderr: time, method, path, status and duration (never a header, a
// token or a body).
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tvb {

void logRequest(const QByteArray& method, const QString& path, int status, qint64 ms);

} // namespace tvb
