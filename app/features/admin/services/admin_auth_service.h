#pragma once
// The operator identity of this device and the sign-in to its console.
#include "features/admin/models/admin_credentials.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tv {

class AdminAuthService {
public:
    // The stored identity, or the deployment's initial identity when none is stored; never fails.
    static QCoro::Task<AdminCredentials> getCredentials();
    // True when the login is accepted; otherwise lastLoginError() holds the reason.
    static QCoro::Task<bool> login(const QString& emailOrName, const QString& password);
    // True when the new identity is stored; false when the current password is wrong.
    static QCoro::Task<bool> updateCredentials(const QString& currentPassword, const QString& email, const QString& name,
                                               const QString& newPassword);
    static std::optional<QString> lastLoginError();
};

} // namespace tv
