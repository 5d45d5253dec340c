/*
 * Reads cashier records from the mirror into entries that pair the parsed model with its raw JSON,
 * then finds one by pairing grant or by session. boundTo makes the map to write back from such an
 * entry; storing it is left to the caller. Only load suspends; the rest works on the list passed
 * in.
 */
#include "cashier_roster.h"

#include "core/services/retail_cloud_mirror.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

namespace tv {

namespace {

QString nameKey(const QString& name)
{
    return name.trimmed().toLower();
}

} // namespace

QCoro::Task<QList<CashierRosterEntry>> CashierRoster::load(RetailCloudMirror& mirror, QString businessId)
{
    QList<CashierRosterEntry> out;
    try {
        const QList<QJsonObject> records = co_await mirror.loadListRecords(businessId, kDomain, true);
        for (const QJsonObject& stored : records) {
            auto record = CashierAllocationModel::fromJson(stored);
            if (!record || record->id.isEmpty())
                continue;
            out.append({std::move(*record), stored});
        }
    } catch (...) {
        notice(QStringLiteral("Cashier roster read note: "), error_hooks::currentExceptionText());
        // Entries gathered before the failure go too, so a caller never gets a roster cut off
        // midway.
        out.clear();
    }
    co_return out;
}

std::optional<CashierRosterEntry> CashierRoster::forPairing(const QList<CashierRosterEntry>& roster, const QString& cashierId,
                                                            const QString& deviceLabel)
{
    const QString id = cashierId.trimmed();
    if (!id.isEmpty())
        for (const CashierRosterEntry& entry : roster)
            if (entry.record.id == id)
                return entry;
    // An id that matched nothing does not end the search; the label is tried next.
    const QString label = nameKey(deviceLabel);
    if (label.isEmpty() || label == QLatin1String("pos cashier"))
        return std::nullopt;
    for (const CashierRosterEntry& entry : roster)
        if (nameKey(entry.record.cashierName) == label)
            return entry;
    return std::nullopt;
}

QJsonObject CashierRoster::boundTo(const CashierRosterEntry& entry, const QString& sessionId)
{
    QJsonObject bound = entry.stored;
    bound.insert(QStringLiteral("device_session_id"), sessionId);
    // The key stays, as an explicit null.
    bound.insert(QStringLiteral("pin_code"), QJsonValue::Null);
    return bound;
}

std::optional<CashierRosterEntry> CashierRoster::forSession(const QList<CashierRosterEntry>& roster, const QString& sessionId,
                                                            const QString& deviceName)
{
    const QString name = nameKey(deviceName);
    // Both tests run per entry, so list order decides: a name match in entry 1 wins over a session
    // match in entry 2.
    for (const CashierRosterEntry& entry : roster) {
        const CashierAllocationModel& r = entry.record;
        // An unbound entry reads as an empty id, which an empty sessionId would otherwise match.
        if (!sessionId.isEmpty() && r.deviceSessionId.value_or(QString()) == sessionId)
            return entry;
        if (!name.isEmpty() && nameKey(r.cashierName) == name)
            return entry;
    }
    return std::nullopt;
}

} // namespace tv
