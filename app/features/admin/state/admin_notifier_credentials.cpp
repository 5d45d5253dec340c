// The operator identity in the console's state, and the console's change of it.
#include "admin_notifier.h"

#include "core/app_context.h"
#include "features/admin/services/admin_auth_service.h"

#include <QtCore/QPointer>

namespace tv {

QCoro::Task<> AdminNotifier::loadAdminCredentials()
{
    // The notifier may be destroyed while the read is pending, so every await here is followed by
    // a check of this pointer.
    QPointer<AdminNotifier> self(this);
    const AdminCredentials identity = co_await AdminAuthService::getCredentials();
    if (!self)
        co_return;
    // Copied only after the await, so changes published meanwhile are kept.
    AdminState next = state();
    next.adminCredentials = identity;
    setState(std::move(next));
}

QCoro::Task<bool> AdminNotifier::updateAdminCredentials(const QString& currentPassword, const QString& email,
                                                        const QString& name, const QString& newPassword)
{
    QPointer<AdminNotifier> self(this);
    QCoro::Task<bool> updating = AdminAuthService::updateCredentials(currentPassword, email, name, newPassword);
    const bool done = co_await std::move(updating);
    // The stored identity is read back into the state; the result stays true even if the notifier
    // is gone by then.
    if (done && self)
        co_await loadAdminCredentials();
    co_return done;
}

} // namespace tv
