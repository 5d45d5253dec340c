// Pairing PINs on the owner's side and the pairing QR text.
#include "device_session_service.h"

#include <QtCore/QSysInfo>

namespace tv {

QString detectWebOrNativeDeviceName()
{
    const QString host = QSysInfo::machineHostName().trimmed();
    return host.isEmpty() ? QStringLiteral("Windows PC") : QStringLiteral("Windows PC (%1)").arg(host);
}

QString detectWebOrNativeDeviceType()
{
    return QStringLiteral("desktop");
}

QCoro::Task<std::optional<QString>> DeviceSessionService::generate4DigitDevicePin(QString, int, QString, QString, QString)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> DeviceSessionService::regeneratePinForDevice(QString, int, QString, QString)
{
    co_return std::nullopt;
}

QCoro::Task<> DeviceSessionService::revokePinCode(QString)
{
    co_return;
}

QString DeviceSessionService::buildPairingQrData(const QString&, const QString&, const QString&, const QString&)
{
    return {};
}

std::optional<PairingQrData> DeviceSessionService::parsePairingQrData(const QString&)
{
    return std::nullopt;
}

} // namespace tv
