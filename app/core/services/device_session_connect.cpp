// A linked device connects to its owner with the owner's mobile number and a pairing PIN. The
// server checks the PIN (and counts wrong ones per owner), makes this device's row and answers
// a credential of its own, which this device keeps in the secure store and uses from then on.
#include "device_session_service.h"


#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/config/build_settings.h"
#include "core/config/certificate_pin.h"
#include "core/offline/connectivity_service.h"
#include "core/security/quarn_defense_controller.h"
#include "core/security/quarn_input_guard.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/business_service.h"
#include "core/services/cashier_roster.h"
#include "core/services/retail_cloud_mirror.h"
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

// "locked" has three states: true when tries are suspended, false when a wrong PIN still leaves
// tries, and absent when the refusal has nothing to do with counting.
QVariantMap refusal(const QString& message, std::optional<bool> locked = std::nullopt)
{
    QVariantMap out{{"success", false}, {"message", message}};
    if (locked)
        out.insert(QStringLiteral("locked"), *locked);
    return out;
}

// The first text answers a block reported by the server with the PIN, the second a roster entry
// that is switched off, which is seen only after pairing.
const QString kCashierStopped = QStringLiteral("Cashier access is stopped by the Owner. Please contact the Owner.");
const QString kCashierPaused = QStringLiteral("Cashier access is paused/stopped by the Owner. Ask the Owner to enable your slot.");

// Takes arrays and objects only; any other value would come out as "{}".
QString json(const QJsonValue& v)
{
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

} // namespace

// Undoes a pairing the server has already granted. The row is switched off first because that
// request still needs the credential that signing out gives up. A failed switch-off is logged and
// the sign-out still happens.
QCoro::Task<> DeviceSessionService::abandonPairing(QString sessionId)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    auto& client = m_context.service<BackendClient>();
    if (!sessionId.isEmpty()) {
        const QJsonObject off{{"is_active", false}};
        const auto stopped = co_await client.from(kTable).update(off, false).eq(QStringLiteral("id"), sessionId).execute();
        if (alive.gone())
            co_return;
        if (!stopped.ok())
            notice(QStringLiteral("Pairing step-back note: "), stopped.errorText());
    }
    const auto signedOut = co_await client.auth().signOut();
    if (!alive.gone() && !signedOut.ok())
        notice(QStringLiteral("Pairing step-back note: "), signedOut.errorText());
}

// Points the backend client at the given server, pairs there, and returns to the earlier settings
// if pairing is refused. The new address is stored only after success, so a mistyped one does not
// survive a restart.
QCoro::Task<QVariantMap> DeviceSessionService::connectSubDeviceAt(QString serverUrl, QString serverKey, QString ownerMobile, QString pin,
                                                                  QString serverCertificate)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    auto& client = m_context.service<BackendClient>();
    // A copy, taken before the client is set up anew: it is the way back after a refusal.
    const BuildSettings before = client.settings();
    const BuildSettings server{serverUrl.trimmed(), serverKey.trimmed(), certificate_pin::normalized(serverCertificate)};
    // With no address given, or the server already in use, nothing needs switching or storing. The
    // key and certificate count as well: the same address with a new key takes the longer path.
    if (server.backendUrl.isEmpty()
        || (server.backendUrl == client.baseUrl() && server.backendKey == before.backendKey && server.backendPin == before.backendPin))
        co_return co_await connectSubDeviceWith4DigitPin(ownerMobile, pin);
    if (const QString problem = shopServerAddressProblem(server.backendUrl); !problem.isEmpty() || server.backendKey.isEmpty())
        co_return refusal(problem.isEmpty() ? QStringLiteral("The shop server's key is missing.") : problem);
    // Normalizing left nothing of a fingerprint that was typed in. Going on would connect without
    // the certificate check the user asked for, so it is refused while the client still has its
    // old settings.
    if (!serverCertificate.trimmed().isEmpty() && server.backendPin.isEmpty())
        co_return refusal(QStringLiteral("The shop server's certificate fingerprint is not complete: it has 64 letters and digits (0-9, a-f)."));
    co_await client.initialize(server);
    alive.check();
    QVariantMap answer;
    try {
        answer = co_await connectSubDeviceWith4DigitPin(ownerMobile, pin);
    } catch (...) {
        // Only the answer is built here: C++ allows no co_await inside a handler, so the return to
        // the old settings has to wait until after it.
        answer = refusal(QStringLiteral("Connection failed: ") + error_hooks::currentExceptionText());
    }
    alive.check();
    if (!answer.value(QStringLiteral("success")).toBool()) {
        co_await client.initialize(before);
        co_return answer;
    }
    QString why;
    if (!server.keep(m_context.home(), &why)) {
        notice(QStringLiteral("Pairing address note: "), why);
        // The pairing itself holds for this run, so "success" stays true and only the message
        // tells that the address will be missing at the next start.
        answer.insert(QStringLiteral("message"), QStringLiteral("Paired, but this PC could not keep the shop server's address (%1); pair again after the next start.").arg(why));
    }
    co_return answer;
}

// Runs in a fixed order: local checks, the server's check of the PIN, adopting the credential, the
// roster check for cashiers, and only then the local state and the secure store. A refusal before
// the credential is adopted leaves this device's session as it was. The context is checked again
// after most waits, since it may close during any of them.
QCoro::Task<QVariantMap> DeviceSessionService::connectSubDeviceWith4DigitPin(QString ownerMobile, QString pin)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    auto& limiter = m_context.service<QuarnDefenseController>();
    QString digits = QuarnInputGuard::sanitizeDigitsOnly(ownerMobile, limiter);
    // The whole national number, never a part of it: a suffix would match other owners too.
    if (digits.size() < 10)
        co_return refusal(QStringLiteral("Invalid owner mobile number format."));
    // Drops a country prefix: "910123456789" becomes "0123456789". Shorter numbers were refused
    // above, so exactly ten digits remain.
    digits = digits.right(10);
    pin = pin.trimmed();
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(pin).hasMatch())
        co_return refusal(QStringLiteral("PIN must be exactly 4 digits"));

    // Tries are counted per owner number, so wrong PINs for one owner do not use up the tries for
    // another.
    const QString scope = QStringLiteral("pairing_pin:") + digits;
    const QuarnRateLimitResult allowed = co_await limiter.checkRateLimit(scope);
    if (!allowed.allowed)
        co_return refusal(allowed.message, true);

    try {
        auto& client = m_context.service<BackendClient>();
        // Being offline is refused without recording a failure, as no PIN was tried. The same goes
        // for a failed request further down.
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
        // The server keeps a count of its own. Its lock is recorded here as one more failure, so
        // the local limiter moves along with it.
        if (grant.value(QStringLiteral("locked")).toBool()) {
            co_await limiter.recordFailure(scope);
            co_return refusal(QStringLiteral("Security cooldown active after multiple failed pairing attempts. Please try again later."), true);
        }
        // The right PIN of a cashier the owner stopped: refused, and no wrong try either.
        if (grant.value(QStringLiteral("is_blocked")).toBool())
            co_return refusal(kCashierStopped);
        if (!grant.value(QStringLiteral("success")).toBool()) {
            // The failure is recorded first and its result decides the answer: if this try used up
            // the limit, the lock message is given, otherwise the count, such as "(2/5)" after the
            // second wrong PIN.
            const QuarnRateLimitResult after = co_await limiter.recordFailure(scope);
            if (!after.allowed)
                co_return refusal(after.message, true);
            co_return refusal(QStringLiteral("Invalid 4-digit PIN or Owner Mobile (%1/5). Please verify or regenerate in Owner Multi-Device Access.")
                                  .arg(after.failureCount),
                              false);
        }

        const QJsonObject profile = grant.value(QStringLiteral("profile")).toObject();
        const QJsonObject business = grant.value(QStringLiteral("business")).toObject();
        const QString businessId = grant.value(QStringLiteral("business_id")).toString();
        const QString ownerId = grant.value(QStringLiteral("owner_user_id")).toString();
        // The PIN was right, so the limiter records a success even though pairing ends here.
        // Checking before the credential is adopted means there is no sign-in to take back.
        if (profile.isEmpty() || business.isEmpty() || businessId.isEmpty() || ownerId.isEmpty()) {
            co_await limiter.recordSuccess(scope);
            co_return refusal(QStringLiteral("Owner account records not found."));
        }

        // From here on every request of this device carries its own credential.
        const auto adopted = co_await client.auth().adoptRefreshToken(grant.value(QStringLiteral("refresh_token")).toString());
        alive.check();
        if (!adopted.ok())
            co_return refusal(QStringLiteral("Connection failed: ") + adopted.errorText());

        QString role = grant.value(QStringLiteral("role")).toString().trimmed();
        if (role.isEmpty())
            role = QStringLiteral("staff");
        const bool cashier = role.toLower() == QLatin1String("cashier");
        QString slot = grant.value(QStringLiteral("cashier_slot")).toString().trimmed();
        QString cashierId = grant.value(QStringLiteral("cashier_id")).toString().trimmed();
        const QString grantLabel = grant.value(QStringLiteral("device_label")).toString().trimmed();
        QVariantMap row = grant.value(QStringLiteral("session")).toObject().toVariantMap();
        const QString sessionId = row.value(QStringLiteral("id")).toString();

        // The roster can be read only with the device's credential, so a paused cashier is
        // found after the server paired it: the device then switches its new row off and
        // gives the credential back.
        std::optional<CashierRosterEntry> allocation;
        if (cashier) {
            const auto roster = co_await CashierRoster::load(m_context.service<RetailCloudMirror>(), businessId);
            alive.check();
            // Looked up by the granted cashier id and label. There may be no matching entry;
            // pairing then goes on with what the grant says.
            allocation = CashierRoster::forPairing(roster, cashierId, grantLabel);
            // Only an entry that exists and is switched off refuses. The limiter is told nothing,
            // as the PIN was neither wrong nor led to a finished pairing.
            if (allocation && !allocation->record.isActive) {
                co_await abandonPairing(sessionId);
                co_return refusal(kCashierPaused);
            }
            if (allocation) {
                // Where a roster entry was found it wins over the grant: its id replaces the
                // granted one, and its slot does so unless it is empty.
                cashierId = allocation->record.id;
                const QString allocationSlot = allocation->record.deviceSlotLabel();
                if (!allocationSlot.isEmpty())
                    slot = allocationSlot;
            }
        }
        co_await limiter.recordSuccess(scope);
        alive.check();

        // A missing or non-numeric level counts as 2.
        const int level = grant.value(QStringLiteral("permission_level")).toInt(2);
        // A cashier is always level 5 on this device whatever level was granted: a grant with role
        // "cashier" and level 2 is kept here as 5. The server's row is not changed by this.
        const int localLevel = cashier ? 5 : level;
        // The name is chosen in steps: the roster's cashier name, then the granted label, then the
        // detected device name. The label "Follower Device" counts as no name, so such a grant
        // without a roster entry ends with the detected one.
        QString label = allocation ? allocation->record.cashierName.trimmed() : QString();
        if (label.isEmpty())
            label = grantLabel == QLatin1String("Follower Device") ? QString() : grantLabel;
        if (label.isEmpty())
            label = detectWebOrNativeDeviceName();
        if (!sessionId.isEmpty() && row.value(QStringLiteral("device_name")).toString().trimmed() != label) {
            // The device may name its own row; role, level and activity are the owner's.
            QJsonObject named{{"device_name", label}, {"device_type", detectWebOrNativeDeviceType()}};
            // A failed rename does not stop the pairing. The session row then keeps the server's
            // name, while the role cache and the answer use the chosen label.
            const auto renamed = co_await client.from(kTable).update(named, false).eq(QStringLiteral("id"), sessionId).execute();
            alive.check();
            if (renamed.ok())
                row.insert(QStringLiteral("device_name"), label);
            else
                notice(QStringLiteral("Pairing device name note: "), renamed.errorText());
        }
        row.insert(QStringLiteral("role"), role);
        row.insert(QStringLiteral("permission_level"), localLevel);
        // From here this object treats the device as linked. The row was given the local role and
        // level first, so memory agrees with the role cache written further down.
        m_session = row;
        m_loaded = true;
        m_linked = true;
        m_confirmedRevoked = false;

        co_await limiter.clearRateLimitsForNewAuth();
        alive.check();
        setExplicitOwnerLogin(false);
        // Drops businesses remembered from an earlier sign-in before the paired one is stored and
        // made active below.
        co_await m_context.service<BusinessService>().clearCache();
        alive.check();
        // The pairing PIN unlocks this device from now on; a failure leaves the owner's code.
        co_await QuarnMtdShield::saveHashedPin(pin);
        alive.check();
        const auto& secure = m_context.secureStore();
        // Entries left under this owner's id from an earlier pairing are removed before new ones
        // are written.
        co_await secure.remove(QStringLiteral("active_business_id_") + ownerId);
        co_await secure.remove(QStringLiteral("cached_businesses_") + ownerId);
        const QString businesses = json(QJsonArray{business});
        // The same profile is stored as profile and as session, and the business list holds just
        // the paired business, once under the general key and once under the owner's.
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
        // Comes after the business list is written, so the active id refers to a business that is
        // already in the store.
        co_await m_context.service<BusinessService>().setActiveBusinessId(businessId, ownerId);
        alive.check();
        co_await persistRoleCache(label, localLevel, role, true, slot);
        alive.check();
        // The roster entry learns which device its cashier works on.
        if (allocation && !cashierId.isEmpty() && !sessionId.isEmpty()) {
            // Done last, when the device is fully set up, and only if both ids are known: the
            // entry is stored under the cashier id and bound to the session id.
            const QJsonObject bound = CashierRoster::boundTo(*allocation, sessionId);
            co_await m_context.service<RetailCloudMirror>().upsertListRecord(businessId, CashierRoster::kDomain, cashierId, bound);
            alive.check();
        }

        co_return QVariantMap{{"success", true},
                              {"profile", profile.toVariantMap()},
                              {"business", business.toVariantMap()},
                              {"role", role},
                              {"permission_level", localLevel},
                              {"device_label", label}};
    } catch (...) {
        // With the context gone the reason is plain, so a fixed text is answered and no error is
        // logged.
        if (alive.gone())
            co_return refusal(QStringLiteral("Connection failed: the device closed"));
        notice(QStringLiteral("Error connecting follower device: "), error_hooks::currentExceptionText());
        co_return refusal(QStringLiteral("Connection failed: ") + error_hooks::currentExceptionText());
    }
}

} // namespace tv
