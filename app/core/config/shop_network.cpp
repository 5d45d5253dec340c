/*
 * Works out how this PC's shop server is reached, from the network interfaces and from small files
 * under the home folder. The owner's choice is the mere existence of one file, which choose
 * creates or removes and chosen tests. ownSettings and forCounters derive connection settings from
 * it, keeping the port and key and changing only scheme, host and pin.
 */
#include "shop_network.h"

#include "certificate_pin.h"
#include "core/platform/home_paths.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtNetwork/QHostInfo>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QSslCertificate>

namespace tv::shop_network {

QStringList names()
{
    QStringList found;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        if (!nic.flags().testFlag(QNetworkInterface::IsRunning) || nic.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
                found << entry.ip().toString();
    }
    // Added unconditionally, so the list is never empty and address may take its first entry.
    // Network addresses have to stay ahead of it.
    found << QStringLiteral("127.0.0.1");
    if (const QString host = QHostInfo::localHostName(); !host.isEmpty())
        found << host;
    found.removeDuplicates();
    return found;
}

QString address()
{
    const QStringList all = names();
    return all.first() == QLatin1String("127.0.0.1") ? QString() : all.first();
}

namespace {
int keptPort(const QString& home)
{
    QFile f(home + QStringLiteral("/server/port"));
    // A missing, unreadable or non-numeric file gives 0, which runsHere treats as no server.
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
}
} // namespace

bool runsHere(const BuildSettings& own, const QString& home)
{
    const QUrl url(own.backendUrl);
    const int port = keptPort(home);
    // An address without a port reports -1 and so never matches a kept port.
    return port > 0 && url.host() == QLatin1String("127.0.0.1") && url.port() == port;
}

bool chosen(const QString& home)
{
    return QFileInfo::exists(paths::shopServerNetworkFile(home));
}

bool choose(const QString& home, bool on, QString* why)
{
    const QString path = paths::shopServerNetworkFile(home);
    // Switching off when the file is already gone counts as success.
    const bool ok = on ? paths::makeOwnerOnlyFile(path) : (!QFileInfo::exists(path) || QFile::remove(path));
    if (!ok)
        *why = QStringLiteral("cannot %1 %2").arg(on ? QStringLiteral("write") : QStringLiteral("remove"), path);
    return ok;
}

QString fingerprint(const QString& home)
{
    const auto certificates = QSslCertificate::fromPath(paths::shopServerCertificateFile(home));
    // Exactly one certificate is required: a missing file, or one holding several, gives an empty
    // fingerprint.
    return certificates.size() == 1 ? certificate_pin::of(certificates.first()) : QString();
}

BuildSettings ownSettings(const BuildSettings& own, bool onNetwork, const QString& home)
{
    QUrl url(own.backendUrl);
    url.setScheme(onNetwork ? QStringLiteral("https") : QStringLiteral("http"));
    return BuildSettings{url.toString(), own.backendKey, onNetwork ? fingerprint(home) : QString()};
}

BuildSettings forCounters(const BuildSettings& own, const QString& home)
{
    const QUrl ownUrl(own.backendUrl);
    // Without https the server is not on the network, and without a network address there is
    // nothing to hand out. Otherwise only the loopback host is replaced; the port stays.
    if (!runsHere(own, home) || ownUrl.scheme() != QLatin1String("https") || address().isEmpty())
        return own;
    QUrl url(ownUrl);
    url.setHost(address());
    return BuildSettings{url.toString(), own.backendKey, fingerprint(home)};
}

bool mailConfigured()
{
    return !qEnvironmentVariableIsEmpty("TALVORO_BACKEND_SMTP_URL");
}

} // namespace tv::shop_network
