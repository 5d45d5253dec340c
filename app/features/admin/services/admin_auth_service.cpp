/*
 * Signs an operator in to the console of this device and changes the identity stored for it.
 * login() runs through its gates in a fixed order: input guard, local rate limit, stored identity,
 * the counter's check, then the password. The outcome goes to the local limiter and to the
 * counter. The reasons for a refusal and the new-password flag lie in one struct per application
 * context, so they have to be read before the next call resets them. The context can go away
 * during a wait, which is why login() tests its alive token after each one and then leaves the
 * struct alone.
 */
#include "admin_auth_service.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/config/build_settings.h"
#include "core/security/quarn_defense_controller.h"
#include "core/security/quarn_input_guard.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/security/quarn_sha256.h"
#include "core/services/device_session_service.h"
#include "core/services/secure_store.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "l10n/translate.h"

#include <QtCore/QJsonDocument>

namespace tv {

namespace {

const QString kOperatorVaultEntry = QStringLiteral("admin_credentials_v2");
// Older versions kept the identity here in the clear; every change removes it.
const QString kOldOperatorStoreKey = QStringLiteral("talvoro_admin_credentials");
// The limiter's check, success and failure calls must all name this scope, or failures would be
// counted under one key and checked under another.
const QString kOperatorScope = QStringLiteral("admin_login");
const QString kOperatorNotice = QStringLiteral("Operator sign-in: ");
// Decides the wording of a refusal, not the lock itself: the waiting time comes from the counter's
// answer.
constexpr int kOperatorLockThreshold = 5;

// Asks the backend on the context's own session.
class BackendOperatorSignInCounter : public AdminAuthService::SignInCounter {
public:
    QCoro::Task<OperatorSignInAnswer> check(AppContext& context) override
    {
        return call(context, QStringLiteral("operator_sign_in_check"), std::nullopt);
    }
    QCoro::Task<OperatorSignInAnswer> record(AppContext& context, bool success) override
    {
        return call(context, QStringLiteral("operator_sign_in_record"), success);
    }

private:
    // Shared by both requests: an unset success means a check, a set one is sent along as
    // p_success. The procedure name is taken by value because the coroutine still needs it after
    // its first wait.
    static QCoro::Task<OperatorSignInAnswer> call(AppContext& context, QString procedure, std::optional<bool> success)
    {
        // Starts with reached false, so each early return below that does not change it reads as
        // "no answer".
        OperatorSignInAnswer out;
        auto alive = context.aliveToken();
        auto& client = context.service<BackendClient>();
        // A missing session is a definite finding and no network failure. Setting reached lets
        // login() ask for the app sign-in instead of blaming the server.
        if (!client.isConfigured() || !client.auth().isSignedIn()) {
            out.reached = true;
            out.hasSession = false;
            co_return out;
        }
        const QString device = co_await context.service<DeviceSessionService>().getDeviceFingerprint();
        // The client belongs to the context, so it must not be used once the token has expired.
        if (alive.expired())
            co_return out;
        QJsonObject params{{"p_device", device}};
        if (success)
            params.insert(QStringLiteral("p_success"), *success);
        QCoro::Task<BackendResult<QJsonValue>> asking = client.rpc(procedure, params);
        const BackendResult<QJsonValue> answer = co_await std::move(asking);
        if (alive.expired())
            co_return out;
        if (!answer.ok()) {
            out.error = answer.errorText();
            co_return out;
        }
        // A missing or odd answer turns into an empty object. For a check this gives no operator
        // rights, so login() refuses rather than lets through.
        const QJsonObject o = answer.value.value_or(QJsonValue()).toObject();
        out.reached = true;
        // A record's reply is not asked for the rights again; login() read them from the check
        // before it.
        out.isOperator = success ? true : o.value(QStringLiteral("operator")).toBool();
        // Negative numbers are raised to zero, so later comparisons and texts need not expect
        // them.
        out.failures = qMax(0, o.value(QStringLiteral("failures")).toInt());
        out.waitSeconds = qMax(0, o.value(QStringLiteral("wait_seconds")).toInt());
        co_return out;
    }
};

// The sign-in's state of one application context.
struct AdminAuthHeld {
    std::optional<QString> lastLoginError;
    // Left unset when the current password was wrong; replaceInitialPassword() relies on that to
    // supply its own text.
    std::optional<QString> lastUpdateError;
    // Cleared at the start of each login() and again once replaceInitialPassword() has stored
    // another password.
    bool newPasswordRequired = false;
    std::unique_ptr<AdminAuthService::SignInCounter> counter = std::make_unique<BackendOperatorSignInCounter>();
};

AdminAuthHeld& adminAuthHeld(AppContext& context)
{
    return context.service<AdminAuthHeld>();
}

// The number of failures outranks the time: 5 failures with 30 seconds left give the lock text
// without the seconds, 3 failures with 30 seconds give "Security cooldown active (30s remaining)."
QString operatorLockText(int failures, int waitSeconds)
{
    if (failures >= kOperatorLockThreshold)
        return QStringLiteral("Security lock triggered after %1 failed attempts. Verify via Email OTP.").arg(failures);
    return QStringLiteral("Security cooldown active (%1s remaining).").arg(waitSeconds);
}

// Takes the identity by value, so the coroutine owns its copy while the vault is writing. A
// failure is logged and also left in lastUpdateError.
QCoro::Task<bool> storeOperatorIdentity(AppContext& context, AdminCredentials identity)
{
    const QString text = QString::fromUtf8(QJsonDocument(identity.toJson()).toJson(QJsonDocument::Compact));
    QCoro::Task<PlatformStatus> saving = QuarnMtdShield::saveVaultSecret(context, text);
    const PlatformStatus saved = co_await std::move(saving);
    if (!saved.ok()) {
        notice(kOperatorNotice + QStringLiteral("vault write failed: "), saved.error);
        adminAuthHeld(context).lastUpdateError = saved.error;
        co_return false;
    }
    co_return true;
}

} // namespace

// The former counter is destroyed at once, so swap it between sign-ins and not while one waits for
// its answer. The new one must not be null, since login() calls it without a test.
void AdminAuthService::setSignInCounter(AppContext& context, std::unique_ptr<SignInCounter> counter)
{
    adminAuthHeld(context).counter = std::move(counter);
}

QCoro::Task<AdminCredentials> AdminAuthService::getCredentials()
{
    return getCredentials(AppContext::current());
}

// A failed read, an empty entry and an unreadable text all end in the initial identity. The first
// and the last are logged, because they differ from a device that was never set up.
QCoro::Task<AdminCredentials> AdminAuthService::getCredentials(AppContext& context)
{
    // Only the sealed vault counts: the preference mirror of older versions can be edited by
    // anyone who opens the preferences file, so it is never read for the identity.
    QCoro::Task<PlatformResult<QString>> reading = QuarnMtdShield::readVaultSecret(context, kOperatorVaultEntry);
    const PlatformResult<QString> vault = co_await std::move(reading);
    if (!vault.ok())
        notice(kOperatorNotice + QStringLiteral("vault read failed: "), vault.error);
    const QString text = vault.ok() ? vault.value.value_or(QString()) : QString();
    if (text.trimmed().isEmpty())
        co_return AdminCredentials::initial();

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    // Also catches valid JSON that is no object, such as a list.
    if (!doc.isObject()) {
        notice(kOperatorNotice + QStringLiteral("stored identity unreadable: "), parseError.errorString());
        co_return AdminCredentials::initial();
    }
    const AdminCredentials identity = AdminCredentials::fromJson(doc.object());
    if (AdminCredentials::holdsPlainPassword(doc.object())) {
        // Found once in the clear, stored hashed from now on.
        auto alive = context.aliveToken();
        // The outcome is not needed here: the identity in memory is usable either way, and the
        // next read that still finds a plain password tries again.
        QCoro::Task<bool> replacing = storeOperatorIdentity(context, identity);
        co_await std::move(replacing);
        if (alive.expired())
            co_return identity;
    }
    co_return identity;
}

// The two strings are references that are read again after the first waits, so the caller must
// keep them alive until the task has finished.
QCoro::Task<bool> AdminAuthService::login(const QString& emailOrName, const QString& password)
{
    AppContext& context = AppContext::current();
    auto alive = context.aliveToken();
    AdminAuthHeld& held = adminAuthHeld(context);
    // Reset ahead of the first gate, so the reason and flag of an earlier attempt cannot be taken
    // for this one's.
    held.lastLoginError.reset();
    held.newPasswordRequired = false;
    // Stores the reason and yields false in one step. The returns for an expired token bypass it
    // because the struct it writes to may be gone.
    auto refuse = [&held](const QString& text) {
        held.lastLoginError = text;
        return false;
    };
    auto& defense = context.service<QuarnDefenseController>();

    // Looks at the raw text before trimming. Such a try is recorded as an incident and does not
    // count as a failed password.
    if (QuarnInputGuard::detectInjection(emailOrName)) {
        defense.recordIncident(QStringLiteral("admin_sqli_probe"), QStringLiteral("critical"),
                               QStringLiteral("Blocked injection payload in admin login username"));
        co_return refuse(QStringLiteral("Blocked unsafe characters."));
    }
    // The local limiter comes before the vault and the network, so a blocked try costs neither.
    const QuarnRateLimitResult gate = co_await defense.checkRateLimit(kOperatorScope);
    if (alive.expired())
        co_return false;
    if (!gate.allowed)
        co_return refuse(gate.message);

    const AdminCredentials identity = co_await getCredentials(context);
    if (alive.expired())
        co_return false;
    // The name is compared without regard to case, the password with it. Trimming the password
    // matches updateCredentials(), which trims before it hashes.
    const QString loginName = emailOrName.trimmed().toLower();
    const QString secret = password.trimmed();
    if (loginName.isEmpty() || secret.isEmpty())
        co_return refuse(QStringLiteral("Admin email and password are required."));
    if (!identity.isSetUp())
        co_return refuse(translate(QStringLiteral("No operator identity is set up on this device.")));

    // The backend decides whether this account may try at all and whether a lock runs.
    QCoro::Task<OperatorSignInAnswer> checking = held.counter->check(context);
    const OperatorSignInAnswer before = co_await std::move(checking);
    if (alive.expired())
        co_return false;
    // The order of these tests matters. An unreached answer has isOperator false by default, so
    // testing the rights first would blame the account for a network failure.
    if (!before.reached) {
        notice(kOperatorNotice + QStringLiteral("check failed: "), before.error);
        co_return refuse(translate(QStringLiteral("The server could not be reached to check the operator sign-in.")));
    }
    if (!before.hasSession)
        co_return refuse(translate(QStringLiteral("Sign in to the app with the operator's account first.")));
    if (!before.isOperator)
        co_return refuse(translate(QStringLiteral("This account has no operator rights.")));
    // A try during a running wait ends before the password is compared and is not reported as
    // another failure.
    if (before.waitSeconds > 0)
        co_return refuse(operatorLockText(before.failures, before.waitSeconds));

    // All three checks every time, so the time taken does not tell which one failed.
    const bool emailMatches = QuarnSha256::constantTimeEqualsString(loginName, identity.email.trimmed().toLower());
    const bool nameMatches = QuarnSha256::constantTimeEqualsString(loginName, identity.name.trimmed().toLower());
    const bool passwordMatches = QuarnMtdShield::verifyHardenedOnly(secret, identity.passwordHash);

    // The e-mail or the name will do, together with the password. The results come from locals
    // because calls written into this condition could be skipped by its short-circuit.
    if ((emailMatches || nameMatches) && passwordMatches) {
        co_await defense.recordSuccess(kOperatorScope);
        if (alive.expired())
            co_return false;
        QCoro::Task<OperatorSignInAnswer> telling = held.counter->record(context, true);
        const OperatorSignInAnswer after = co_await std::move(telling);
        if (alive.expired())
            co_return false;
        // The password was right, so a success that could not be recorded is logged and the
        // operator still gets in.
        if (!after.reached)
            notice(kOperatorNotice + QStringLiteral("success not recorded: "), after.error);
        // Compares what was typed with the initial password, so the flag also rises when an
        // identity with that password has been stored.
        held.newPasswordRequired = QuarnMtdShield::verifyHardenedOnly(secret, operatorInitialPasswordHash());
        co_return true;
    }

    // The limiter's own figures are kept as the fallback for a counter that does not answer.
    const QuarnRateLimitResult local = co_await defense.recordFailure(kOperatorScope);
    if (alive.expired())
        co_return false;
    QCoro::Task<OperatorSignInAnswer> telling = held.counter->record(context, false);
    const OperatorSignInAnswer after = co_await std::move(telling);
    if (alive.expired())
        co_return false;
    int failures = local.failureCount;
    // Whole seconds, rounded down: 1500 becomes 1, while 900 becomes 0 and counts as no wait
    // below.
    int waitSeconds = int(local.waitDuration.count() / 1000);
    // The backend's figures replace both local ones, so the text never mixes the two sources.
    if (after.reached) {
        failures = after.failures;
        waitSeconds = after.waitSeconds;
    } else {
        notice(kOperatorNotice + QStringLiteral("failure not recorded: "), after.error);
    }
    // Two failures without a wait read "Invalid admin credentials (2/5)."; four with 30 seconds
    // read "Too many failed attempts (4). Waiting 30s." The 5 is part of the text and has to
    // follow kOperatorLockThreshold.
    if (waitSeconds <= 0)
        co_return refuse(QStringLiteral("Invalid admin credentials (%1/5).").arg(failures));
    co_return refuse(QStringLiteral("Too many failed attempts (%1). Waiting %2s.").arg(failures).arg(waitSeconds));
}

// A blank e-mail, name or new password keeps the stored value, so one call can change a single
// field.
QCoro::Task<bool> AdminAuthService::updateCredentials(const QString& currentPassword, const QString& email, const QString& name,
                                                      const QString& newPassword)
{
    AppContext& context = AppContext::current();
    auto alive = context.aliveToken();
    adminAuthHeld(context).lastUpdateError.reset();
    const AdminCredentials current = co_await getCredentials(context);
    if (alive.expired())
        co_return false;
    const QString currentSecret = currentPassword.trimmed();
    if (currentSecret.isEmpty() || !QuarnMtdShield::verifyHardenedOnly(currentSecret, current.passwordHash))
        co_return false;

    // Starts from a copy, so fields that are not changed here survive the write.
    AdminCredentials next = current;
    const QString newSecret = newPassword.trimmed();
    if (!newSecret.isEmpty())
        next.passwordHash = QuarnMtdShield::hashPinMemoryHard(newSecret);
    if (!name.trimmed().isEmpty())
        next.name = name.trimmed();
    if (!email.trimmed().isEmpty())
        next.email = email.trimmed();
    next.lastUpdated = Clock::instance().now();

    const bool stored = co_await storeOperatorIdentity(context, next);
    if (alive.expired() || !stored)
        co_return false;
    // Runs once the vault holds the new identity. A failed removal is logged and does not turn the
    // result to false, since the change itself is stored.
    QCoro::Task<PlatformStatus> removing = context.secureStore().remove(kOldOperatorStoreKey);
    const PlatformStatus removed = co_await std::move(removing);
    if (!removed.ok())
        notice(kOperatorNotice + QStringLiteral("old secure-store copy not removed: "), removed.error);
    co_return true;
}

std::optional<QString> AdminAuthService::lastLoginError()
{
    return adminAuthHeld(AppContext::current()).lastLoginError;
}

std::optional<QString> AdminAuthService::lastUpdateError()
{
    return adminAuthHeld(AppContext::current()).lastUpdateError;
}

bool AdminAuthService::newPasswordRequired()
{
    return adminAuthHeld(AppContext::current()).newPasswordRequired;
}

// Checks the new password first and leaves the test of the old one to updateCredentials(), which
// compares it with the stored hash.
QCoro::Task<bool> AdminAuthService::replaceInitialPassword(const QString& initialPassword, const QString& newPassword)
{
    AppContext& context = AppContext::current();
    auto alive = context.aliveToken();
    AdminAuthHeld& held = adminAuthHeld(context);
    const QString newSecret = newPassword.trimmed();
    // Counts the trimmed text: four letters with two spaces around them have length 4 and are
    // refused.
    if (newSecret.size() < kMinimumPasswordLength) {
        held.lastUpdateError = QStringLiteral("New Password must be at least 6 characters");
        co_return false;
    }
    // Storing the initial password again would make the next login() demand a new one once more.
    if (QuarnMtdShield::verifyHardenedOnly(newSecret, operatorInitialPasswordHash())) {
        held.lastUpdateError = QStringLiteral("Choose a password other than the initial one");
        co_return false;
    }
    QCoro::Task<bool> updating = updateCredentials(initialPassword, QString(), QString(), newSecret);
    const bool done = co_await std::move(updating);
    if (alive.expired())
        co_return false;
    // A failure without a reason means the current password was wrong, so it gets its text here.
    if (!done && !held.lastUpdateError)
        held.lastUpdateError = QStringLiteral("Invalid admin credentials");
    if (done)
        held.newPasswordRequired = false;
    co_return done;
}

} // namespace tv
