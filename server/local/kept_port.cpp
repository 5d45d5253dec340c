#include "kept_port.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>

namespace tvb {

int readKeptPort(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const int port = f.readAll().trimmed().toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : 0;
}

bool keepPort(const QString& path, int port, QString* error)
{
    const QByteArray text = QByteArray::number(port) + '\n';
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || f.write(text) != text.size()
        || !f.commit()) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

bool portHeldElsewhere(int port)
{
    // The backend listens the same way (address reuse on), so a connection of a server that
    // just stopped, still in TIME_WAIT, does not count as held.
    QTcpServer probe;
    if (probe.listen(QHostAddress::LocalHost, quint16(port)))
        return false;
    return probe.serverError() == QAbstractSocket::AddressInUseError;
}

} // namespace tvb
