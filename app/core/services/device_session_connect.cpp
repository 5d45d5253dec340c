// A linked device connects to its owner with the owner's mobile number and a pairing PIN. The
// server checks the PIN (and counts wrong ones per owner), makes this device's row and answers
// a credential of its own, which this device keeps in the secure store and uses from then on.
#include "device_session_service.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/security/quarn_defense_controller.h"
#include "core/security/quarn_input_guard.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/business_service.h"
#include "core/services/secure_store.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>

namespace tv {

namespace {

QVariantMap refusal(const QString& message, std::optional<bool> locked = std::nullopt)
{
    QVariantMap out{{"success", false}, {"message", message}};
    if (locked)
        out.insert(QStringLiteral("locked"), *locked);
    return out;
}

QString json(const QJsonValue& v)
{
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

} // namespace

QCoro::Task<QVariantMap> DeviceSessionService::connectSubDeviceWith4DigitPin(QString ownerMobile, QString pin)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    auto& limiter = m_context.service<QuarnDefenseController>();
    QString digits = QuarnInputGuard::sanitizeDigitsOnly(ownerMobile, limiter);
    // The whole national number, never a part of it: a suffix would match other owners too.
    if (digits.size() < 10)
        co_return refusal(QStringLiteral("Invalid owner mobile number format."));
    digits = digits.right(10);
    pin = pin.trimmed();
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(pin).hasMatch())
        co_return refusal(QStringLiteral("PIN must be exactly 4 digits"));

    const QString scope = QStringLiteral("pairing_pin:") + digits;
    const QuarnRateLimitResult allowed = co_await limiter.checkRateLimit(scope);
    if (!allowed.allowed)
        co_return refusal(allowed.message, true);

    try {
        auto& client = m_context.service<BackendClient>();
        if (!client.isConfigured() || !m_context.service<ConnectivityService>().isOnline())
            co_return refusal(QStringLiteral("Connection failed: the server cannot be reached"));
        const QString fingerprint = co_await getDeviceFingerprint();
        alive.check();
        const QJsonObject params{{"p_owner_mobile", digits},
                                 {"p_pin_code", pin},
                                 {"p_device_fingerprint", fingerprint},
                                 {"p_device_name", detectWebOrNativeDeviceName()}};
        const auto answer = co_await client.rpc(QStringLiteral("verify_device_pairing_pin_secure"), params);
        alive.check();
        if (!answer.ok())
            co_return refusal(QStringLiteral("Connection failed: ") + answer.errorText());
        const QJsonObject grant = answer.value->toObject();
        if (grant.value(QStringLiteral("locked")).toBool()) {
            co_await limiter.recordFailure(scope);
            co_return refusal(QStringLiteral("Security cooldown active after multiple failed pairing attempts. Please try again later."), true);
        }
        if (!grant.value(QStringLiteral("success")).toBool()) {
            const QuarnRateLimitResult after = co_await limiter.recordFailure(scope);
            if (!after.allowed)
                co_return refusal(after.message, true);
            co_return refusal(QStringLiteral("Invalid 4-digit PIN or Owner Mobile (%1/5). Please verify or regenerate in Owner Multi-Device Access.")
                                  .arg(after.failureCount),
                              false);
        }
        co_await limiter.recordSuccess(scope);
        alive.check();

        const QJsonObject profile = grant.value(QStringLiteral("profile")).toObject();
        const QJsonObject business = grant.value(QStringLiteral("business")).toObject();
        const QString businessId = grant.value(QStringLiteral("business_id")).toString();
        const QString ownerId = grant.value(QStringLiteral("owner_user_id")).toString();
        if (profile.isEmpty() || business.isEmpty() || businessId.isEmpty() || ownerId.isEmpty())
            co_return refusal(QStringLiteral("Owner account records not found."));

        // From here on every request of this device carries its own credential.
        const auto adopted = co_await client.auth().adoptRefreshToken(grant.value(QStringLiteral("refresh_token")).toString());
        alive.check();
        if (!adopted.ok())
            co_return refusal(QStringLiteral("Connection failed: ") + adopted.errorText());

        QString role = grant.value(QStringLiteral("role")).toString().trimmed();
        if (role.isEmpty())
            role = QStringLiteral("staff");
        const bool cashier = role.toLower() == QLatin1String("cashier");
        const int level = grant.value(QStringLiteral("permission_level")).toInt(2);
        const int localLevel = cashier ? 5 : level;
        QVariantMap row = grant.value(QStringLiteral("session")).toObject().toVariantMap();
        QString label = row.value(QStringLiteral("device_name")).toString().trimmed();
        if (label.isEmpty())
            label = detectWebOrNativeDeviceName();
        row.insert(QStringLiteral("role"), role);
        row.insert(QStringLiteral("permission_level"), localLevel);
        m_session = row;
        m_loaded = true;
        m_linked = true;
        m_confirmedRevoked = false;

        co_await limiter.clearRateLimitsForNewAuth();
        alive.check();
        setExplicitOwnerLogin(false);
        co_await m_context.service<BusinessService>().clearCache();
        alive.check();
        // The pairing PIN unlocks this device from now on; a failure leaves the owner's code.
        co_await QuarnMtdShield::saveHashedPin(pin);
        alive.check();
        const auto& secure = m_context.secureStore();
        co_await secure.remove(QStringLiteral("active_business_id_") + ownerId);
        co_await secure.remove(QStringLiteral("cached_businesses_") + ownerId);
        const QString businesses = json(QJsonArray{business});
        const QList<QPair<QString, QString>> entries{{QStringLiteral("user_profile"), json(profile)},
                                                     {QStringLiteral("user_session"), json(profile)},
                                                     {QStringLiteral("pin_enabled"), QStringLiteral("false")},
                                                     {QStringLiteral("device_verified"), QStringLiteral("true")},
                                                     {QStringLiteral("remember_session"), QStringLiteral("true")},
                                                     {QStringLiteral("cached_businesses"), businesses},
                                                     {QStringLiteral("cached_businesses_") + ownerId, businesses}};
        for (const auto& [key, value] : entries)
            co_await secure.write(key, value);
        alive.check();
        co_await m_context.service<BusinessService>().setActiveBusinessId(businessId, ownerId);
        alive.check();
        co_await persistRoleCache(label, localLevel, role, true);

        co_return QVariantMap{{"success", true},
                              {"profile", profile.toVariantMap()},
                              {"business", business.toVariantMap()},
                              {"role", role},
                              {"permission_level", localLevel},
                              {"device_label", label}};
    } catch (...) {
        if (alive.gone())
            co_return refusal(QStringLiteral("Connection failed: the device closed"));
        notice(QStringLiteral("Error connecting follower device: "), error_hooks::currentExceptionText());
        co_return refusal(QStringLiteral("Connection failed: ") + error_hooks::currentExceptionText());
    }
}

} // namespace tv
