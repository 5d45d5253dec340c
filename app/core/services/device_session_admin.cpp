// The owner's administration of linked devices: removal, level, automatic sync, stale rows and
// the cashier roster's pause and removal.
#include "device_session_service.h"

namespace tv {

QCoro::Task<bool> DeviceSessionService::revokeDevice(QString sessionId)
{
    m_revokedIds.insert(sessionId);
    co_return false;
}

QCoro::Task<bool> DeviceSessionService::updateDevicePermission(QString, int, QString)
{
    co_return false;
}

QCoro::Task<bool> DeviceSessionService::setDeviceAutoSync(QString, bool)
{
    co_return false;
}

QCoro::Task<int> DeviceSessionService::cleanStaleSessions()
{
    co_return 0;
}

QCoro::Task<> DeviceSessionService::setCashierAccessByAllocation(bool, QString, QString, QString)
{
    co_return;
}

QCoro::Task<> DeviceSessionService::removeCashierAccessAndPin(QString, QString, QString)
{
    co_return;
}

} // namespace tv
