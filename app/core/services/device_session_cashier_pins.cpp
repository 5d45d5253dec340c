// The cashier roster's PINs, reached by business and roster entry id.
#include "device_session_service.h"

namespace tv {

// First form: the PIN service's owner replaces these bodies.
QCoro::Task<std::optional<QString>> DeviceSessionService::issueCashierPin(QString, QString, QString)
{
    co_return std::nullopt;
}

QCoro::Task<bool> DeviceSessionService::revokeCashierPins(QString) { co_return false; }
QCoro::Task<bool> DeviceSessionService::setCashierAccessById(bool, QString, QString, QString) { co_return false; }
QCoro::Task<bool> DeviceSessionService::removeCashierAccessById(QString, QString, QString) { co_return false; }

} // namespace tv
