#include "admin_auth_service.h"

namespace tv {

QCoro::Task<AdminCredentials> AdminAuthService::getCredentials()
{
    co_return AdminCredentials{};
}

QCoro::Task<bool> AdminAuthService::login(const QString&, const QString&)
{
    co_return false;
}

QCoro::Task<bool> AdminAuthService::updateCredentials(const QString&, const QString&, const QString&, const QString&)
{
    co_return false;
}

std::optional<QString> AdminAuthService::lastLoginError()
{
    return std::nullopt;
}

} // namespace tv
