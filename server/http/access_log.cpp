#include "access_log.h"

#include <QtCore/QDateTime>

#include <cstdio>

namespace tvb {

void logRequest(const QByteArray& method, const QString& path, int status, qint64 ms)
{
    std::fprintf(stderr, "%s %s %s %d %lldms\n", qPrintable(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)),
                 method.isEmpty() ? "-" : method.constData(), path.isEmpty() ? "-" : qPrintable(path.left(256)), status,
                 static_cast<long long>(ms));
}

void logFault(const QByteArray& method, const QString& path, const QString& what)
{
    std::fprintf(stderr, "%s %s %s failed: %s\n", qPrintable(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)),
                 method.isEmpty() ? "-" : method.constData(), path.isEmpty() ? "-" : qPrintable(path.left(256)),
                 qPrintable(what.left(512).simplified()));
}

} // namespace tvb
