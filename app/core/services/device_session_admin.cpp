// The owner's administration of linked devices: removal, level, automatic sync, stale rows and
// the cashier roster's pause and removal. Only the owner's own device asks; the server refuses
// everyone else as well.
#include "device_session_service.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/services/business_service.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace tv {

namespace {

// Thrown inside the methods' own try blocks, so it ends up in the notice log while the caller sees
// just false or 0.
const QString kOnlyOwner = QStringLiteral("only the owner's device administers linked devices");

} // namespace

// Throws when the backend refuses, so callers need a try around it. False means the request went
// through but no row had this id, for example because it was deleted earlier.
QCoro::Task<bool> DeviceSessionService::deleteSessionRow(QString sessionId)
{
    // The server takes the row's credential and PINs with it.
    const auto removed = co_await m_context.service<BackendClient>()
                             .from(kTable)
                             .remove(true)
                             .eq(QStringLiteral("id"), sessionId)
                             .execute();
    if (!removed.ok())
        throw std::runtime_error(removed.errorText().toStdString());
    co_return !removed.value.value_or(QJsonArray()).isEmpty();
}

// Answers true once the delete request has gone through, also when no row was left to delete. Each
// failure, the refusals included, is logged and answered as false, so nothing thrown in the try
// reaches the caller.
QCoro::Task<bool> DeviceSessionService::revokeDevice(QString sessionId)
{
    sessionId = sessionId.trimmed();
    m_revokedIds.insert(sessionId);
    try {
        if (!mayAdminister())
            throw std::runtime_error(kOnlyOwner.toStdString());
        // The current session's row is excluded because deleting it would take away this device's
        // own credential.
        if (sessionId.isEmpty() || sessionId == currentSessionId())
            throw std::runtime_error("this device's own row is not revoked here");
        co_await deleteSessionRow(sessionId);
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Error revoking device: "), error_hooks::currentExceptionText());
        co_return false;
    }
}

// Changes role and level in one update, so a row does not end up with a new role beside its old
// level. The level passes through storedLevel together with the role rather than being stored as
// given.
QCoro::Task<bool> DeviceSessionService::updateDevicePermission(QString sessionId, int level, QString role)
{
    try {
        if (!mayAdminister())
            throw std::runtime_error(kOnlyOwner.toStdString());
        // Compared trimmed and in lower case, so " Owner " is refused like "owner".
        if (role.trimmed().toLower() == QLatin1String("owner"))
            throw std::runtime_error("a linked device cannot become the owner");
        QJsonObject values;
        values.insert(QStringLiteral("role"), role.trimmed());
        values.insert(QStringLiteral("permission_level"), storedLevel(role, level));
        const auto changed = co_await m_context.service<BackendClient>()
                                 .from(kTable)
                                 .update(values, true)
                                 .eq(QStringLiteral("id"), sessionId)
                                 .execute();
        if (!changed.ok())
            throw std::runtime_error(changed.errorText().toStdString());
        // An update that matches no row is not an error to the backend; the empty list of changed
        // rows is the sole sign of it. It is logged with the session id and answered as false.
        if (changed.value.value_or(QJsonArray()).isEmpty()) {
            notice(QStringLiteral("updateDevicePermission: 0 rows updated for sessionId="), sessionId);
            co_return false;
        }
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Error updating device permission: "), error_hooks::currentExceptionText());
        co_return false;
    }
}

// Tries the flag column first and falls back to a text marker. True means that one of the two
// updates really changed a row.
QCoro::Task<bool> DeviceSessionService::setDeviceAutoSync(QString sessionId, bool enabled)
{
    try {
        if (!mayAdminister())
            throw std::runtime_error(kOnlyOwner.toStdString());
        auto& client = m_context.service<BackendClient>();
        QJsonObject values;
        values.insert(QStringLiteral("auto_sync"), enabled);
        const auto flag = co_await client.from(kTable).update(values, true).eq(QStringLiteral("id"), sessionId).execute();
        // Both a refused update and one that changed no row go on to the marker. The error of this
        // first try is not logged; only a failure of the second one is.
        if (flag.ok() && !flag.value.value_or(QJsonArray()).isEmpty())
            co_return true;
        // A backend without the column keeps the marker instead.
        QJsonObject marker;
        // The marker takes the place of whatever the ip_address column held: turning sync on
        // stores "SYNC:ON" there, turning it off "SYNC:OFF".
        marker.insert(QStringLiteral("ip_address"), enabled ? QStringLiteral("SYNC:ON") : QStringLiteral("SYNC:OFF"));
        const auto fallback = co_await client.from(kTable).update(marker, true).eq(QStringLiteral("id"), sessionId).execute();
        if (!fallback.ok())
            throw std::runtime_error(fallback.errorText().toStdString());
        co_return !fallback.value.value_or(QJsonArray()).isEmpty();
    } catch (...) {
        notice(QStringLiteral("Error toggling auto sync: "), error_hooks::currentExceptionText());
        co_return false;
    }
}

// Deletes the rows of the active business that carry one of two generic device names, and answers
// how many went. A row named "Web Browser" from another device is deleted, one named "Counter 2"
// stays. 0 can mean nothing to clean or a failure, which the notice log tells apart.
QCoro::Task<int> DeviceSessionService::cleanStaleSessions()
{
    try {
        if (!mayAdminister())
            throw std::runtime_error(kOnlyOwner.toStdString());
        const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
        // This device may carry a generic name itself, so its fingerprint is needed to keep its
        // own row out of the delete.
        const QString fingerprint = co_await getDeviceFingerprint();
        const QStringList staleNames{QStringLiteral("Web Browser"), QStringLiteral("Unknown Device")};
        const auto removed = co_await m_context.service<BackendClient>()
                                 .from(kTable)
                                 .remove(true)
                                 .eq(QStringLiteral("business_id"), businessId)
                                 .in(QStringLiteral("device_name"), staleNames)
                                 .neq(QStringLiteral("device_fingerprint"), fingerprint)
                                 .execute();
        if (!removed.ok())
            throw std::runtime_error(removed.errorText().toStdString());
        const QJsonArray rows = removed.value.value_or(QJsonArray());
        for (const QJsonValue& row : rows) {
            const QString id = row.toObject().value(QStringLiteral("id")).toString();
            // A row answered without an id still counts in the result, but an empty id is kept out
            // of the revoked set.
            if (!id.isEmpty())
                m_revokedIds.insert(id);
        }
        co_return int(rows.size());
    } catch (...) {
        notice(QStringLiteral("Error cleaning stale sessions: "), error_hooks::currentExceptionText());
        co_return 0;
    }
}

// The cashier rows of a business whose name equals the given one, ignoring case: names are
// compared here, never handed to the server as a pattern.
QCoro::Task<QList<QVariantMap>> DeviceSessionService::cashierRowsNamed(QString businessId, QString cashierName)
{
    QList<QVariantMap> out;
    const QString wanted = cashierName.trimmed().toLower();
    // Without this a blank name would equal every cashier row whose device name is blank, and the
    // callers would pause or delete them all.
    if (wanted.isEmpty())
        co_return out;
    const auto rows = co_await m_context.service<BackendClient>()
                          .from(kTable)
                          .select(QStringLiteral("id,device_name,role"))
                          .eq(QStringLiteral("business_id"), businessId)
                          .eq(QStringLiteral("role"), QStringLiteral("cashier"))
                          .execute();
    if (!rows.ok())
        throw std::runtime_error(rows.errorText().toStdString());
    for (const QJsonValue& v : rows.value.value_or(QJsonArray())) {
        const QVariantMap row = v.toObject().toVariantMap();
        // Both sides are trimmed and lowered, so " till 1" finds "Till 1" but not "Till 10". More
        // than one row can match, and all matches are returned.
        if (row.value(QStringLiteral("device_name")).toString().trimmed().toLower() == wanted)
            out.append(row);
    }
    co_return out;
}

// Pauses or resumes a cashier on two sides: the rows of devices already paired, then the PIN that
// could pair another. Callers get no result; failures inside the try go to the notice log.
QCoro::Task<> DeviceSessionService::setCashierAccessByAllocation(bool enabled, QString cashierName, QString pinCode, QString sessionId)
{
    if (!mayAdminister())
        co_return;
    try {
        const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
        if (businessId.isEmpty())
            co_return;
        QStringList ids;
        if (!sessionId.trimmed().isEmpty())
            ids << sessionId.trimmed();
        // The given session id and the name search complement each other: the id finds a device
        // that was renamed, the name finds further devices of the same cashier.
        for (const QVariantMap& row : co_await cashierRowsNamed(businessId, cashierName))
            ids << row.value(QStringLiteral("id")).toString();
        // The given session usually turns up in the name search as well, so its id would be listed
        // twice.
        ids.removeDuplicates();
        if (!ids.isEmpty()) {
            QJsonObject values;
            values.insert(QStringLiteral("is_active"), enabled);
            // The business filter stays beside the ids because the session id comes from the
            // caller: a row of another business is left alone even if its id is passed in.
            const auto changed = co_await m_context.service<BackendClient>()
                                     .from(kTable)
                                     .update(values, false)
                                     .eq(QStringLiteral("business_id"), businessId)
                                     .in(QStringLiteral("id"), ids)
                                     .execute();
            // Logged rather than thrown, so the PIN step below still runs when the rows could not
            // be changed.
            if (!changed.ok())
                notice(QStringLiteral("setCashierAccessByAllocation note: "), changed.errorText());
        }
        // A stopped cashier's PIN pairs no new counter either, until the owner resumes it.
        co_await setPinBlocked(pinCode, !enabled);
    } catch (...) {
        notice(QStringLiteral("setCashierAccessByAllocation note: "), error_hooks::currentExceptionText());
    }
}

QCoro::Task<> DeviceSessionService::removeCashierAccessAndPin(QString cashierName, QString pinCode, QString sessionId)
{
    if (!mayAdminister())
        co_return;
    // The PIN goes before the devices: in the opposite order it could still pair a new device
    // after the rows were deleted.
    co_await revokePinCode(pinCode);
    // revokeDevice handles its own errors and answers false, so a failure here does not keep the
    // search by name from running. That search comes later and so no longer finds a row deleted
    // here.
    if (!sessionId.trimmed().isEmpty())
        co_await revokeDevice(sessionId.trimmed());
    try {
        const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
        if (businessId.isEmpty())
            co_return;
        for (const QVariantMap& row : co_await cashierRowsNamed(businessId, cashierName)) {
            const QString id = row.value(QStringLiteral("id")).toString();
            m_revokedIds.insert(id);
            co_await deleteSessionRow(id);
        }
    } catch (...) {
        notice(QStringLiteral("removeCashierAccessAndPin note: "), error_hooks::currentExceptionText());
    }
}

} // namespace tv
