#include "admin_notifier.h"

namespace tv {

void AdminNotifier::addBanner(const AdminDashboardBanner&) {}
void AdminNotifier::updateBanner(const AdminDashboardBanner&) {}
void AdminNotifier::deleteBanner(const QString&) {}
void AdminNotifier::addPromo(const QString&, const QString&, const QString&) {}
void AdminNotifier::deletePromo(const QString&) {}
void AdminNotifier::togglePromo(const QString&) {}

QCoro::Task<AdminSaveResult> AdminNotifier::retryConfigSave()
{
    co_return AdminSaveResult{};
}

QCoro::Task<AdminSaveResult> AdminNotifier::setBroadcastMessage(const QString&)
{
    co_return AdminSaveResult{};
}

QCoro::Task<AdminSaveResult> AdminNotifier::toggleMaintenanceMode()
{
    co_return AdminSaveResult{};
}

void AdminNotifier::addMerchant(const QString&, const QString&) {}
void AdminNotifier::deleteMerchant(const QString&) {}

QCoro::Task<AdminSaveResult> AdminNotifier::toggleMerchantStatus(const QString&)
{
    co_return AdminSaveResult{};
}

} // namespace tv
