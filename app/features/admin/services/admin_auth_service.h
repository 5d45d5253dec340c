#pragma once
// The operator identity of this device and the sign-in to its console. The identity lives only in
// the sealed vault; the failed sign-ins are counted by the backend per account and device, so a
// lock holds across restarts, with the security module's limiter as the first, local gate.
#include "features/admin/models/admin_credentials.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace tv {

class AppContext;

// What the backend said about an operator sign-in of this account on this device.
struct OperatorSignInAnswer {
    bool reached = false;  // false: no answer; error says why
    bool hasSession = true; // false: the device is not signed in to the backend
    bool isOperator = false;
    int failures = 0;    // consecutive failed sign-ins
    int waitSeconds = 0; // until the next try is taken
    QString error{};
};

class AdminAuthService {
public:
    // The backend's side of a sign-in: asked before a password is checked and told the outcome
    // after. Replaced by tests that run without a server.
    class SignInCounter {
    public:
        virtual ~SignInCounter() = default;
        virtual QCoro::Task<OperatorSignInAnswer> check(AppContext& context) = 0;
        virtual QCoro::Task<OperatorSignInAnswer> record(AppContext& context, bool success) = 0;
    };
    static void setSignInCounter(AppContext& context, std::unique_ptr<SignInCounter> counter);

    // The stored identity, or the deployment's initial identity when none is stored (not set up
    // when the deployment names none); never fails.
    static QCoro::Task<AdminCredentials> getCredentials();
    static QCoro::Task<AdminCredentials> getCredentials(AppContext& context);
    // True when the login is accepted; otherwise lastLoginError() holds the reason.
    static QCoro::Task<bool> login(const QString& emailOrName, const QString& password);
    // True when the new identity is stored; false when the current password is wrong (no
    // lastUpdateError()) or when it could not be stored (lastUpdateError() says why).
    static QCoro::Task<bool> updateCredentials(const QString& currentPassword, const QString& email, const QString& name,
                                               const QString& newPassword);
    static std::optional<QString> lastLoginError();
    static std::optional<QString> lastUpdateError();

    // The last accepted login used the deployment's initial password: the console stays shut
    // until replaceInitialPassword() stored another one.
    static bool newPasswordRequired();
    static QCoro::Task<bool> replaceInitialPassword(const QString& initialPassword, const QString& newPassword);

    static constexpr int kMinimumPasswordLength = 6;
};

} // namespace tv
