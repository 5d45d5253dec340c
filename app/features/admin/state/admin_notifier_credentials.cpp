#include "admin_notifier.h"

namespace tv {

QCoro::Task<> AdminNotifier::loadAdminCredentials()
{
    co_return;
}

QCoro::Task<bool> AdminNotifier::updateAdminCredentials(const QString&, const QString&, const QString&, const QString&)
{
    co_return false;
}

} // namespace tv
