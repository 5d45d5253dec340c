#include "unbooked_sales.h"

#include "core/offline/sqlite_connection.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

namespace tv::unbooked_sales {

namespace {

const QString kUnbookedPrefix = QStringLiteral("Unbooked sale: ");

QString unbookedKey(const QString& business)
{
    return QStringLiteral("unbooked_sales/") + business;
}

// Bill id → the voucher drawn up at its sale, with its lines.
QJsonObject unbookedKept(Preferences& prefs, const QString& business)
{
    const std::optional<QString> text = prefs.getString(unbookedKey(business));
    return text ? QJsonDocument::fromJson(text->toUtf8()).object() : QJsonObject();
}

bool unbookedStore(Preferences& prefs, const QString& business, const QJsonObject& kept)
{
    if (kept.isEmpty())
        return prefs.remove(unbookedKey(business));
    return prefs.setValue(unbookedKey(business), QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact)));
}

QJsonObject unbookedJsonOf(const VoucherModel& v)
{
    QJsonArray items, entries;
    for (const VoucherItemModel& item : v.items)
        items.append(item.toMap());
    for (const VoucherEntryModel& entry : v.entries)
        entries.append(entry.toMap());
    return {{QStringLiteral("voucher"), v.toMap()}, {QStringLiteral("items"), items}, {QStringLiteral("entries"), entries}};
}

std::optional<VoucherModel> unbookedVoucherOf(const QJsonObject& kept, QString* error)
{
    QList<VoucherItemModel> items;
    for (const QJsonValue& v : kept.value(QStringLiteral("items")).toArray()) {
        std::optional<VoucherItemModel> item = VoucherItemModel::fromMap(v.toObject(), error);
        if (!item)
            return std::nullopt;
        items.append(*item);
    }
    QList<VoucherEntryModel> entries;
    for (const QJsonValue& v : kept.value(QStringLiteral("entries")).toArray()) {
        std::optional<VoucherEntryModel> entry = VoucherEntryModel::fromMap(v.toObject(), error);
        if (!entry)
            return std::nullopt;
        entries.append(*entry);
    }
    return VoucherModel::fromMap(kept.value(QStringLiteral("voucher")).toObject(), items, entries, {}, error);
}

} // namespace

bool remember(Preferences& prefs, const VoucherModel& draft)
{
    const QString bill = draft.invoiceId.value_or(QString());
    if (bill.isEmpty() || draft.businessId.isEmpty() || draft.totalAmount.isZero())
        return false;
    QJsonObject kept = unbookedKept(prefs, draft.businessId);
    kept.insert(bill, unbookedJsonOf(draft));
    return unbookedStore(prefs, draft.businessId, kept);
}

QList<VoucherModel> waiting(SqliteConnection& c, Preferences& prefs, const QString& business)
{
    const QJsonObject kept = unbookedKept(prefs, business);
    if (kept.isEmpty())
        return {};
    QJsonObject voucherOfBill;
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
        voucherOfBill.insert(it.key(), it.value().toObject().value(QStringLiteral("voucher")).toObject().value(QStringLiteral("id")));
    QSet<QString> unbooked;
    for (const QVariantMap& row : c.query("SELECT j.key AS bill FROM json_each(?) AS j JOIN invoices AS i ON i.id = j.key "
                                          "WHERE i.business_id = ? AND coalesce(i._sync_status, '') <> 'pending_delete' "
                                          "AND NOT EXISTS (SELECT 1 FROM vouchers AS v WHERE v.id = j.value)",
                                          {QString::fromUtf8(QJsonDocument(voucherOfBill).toJson(QJsonDocument::Compact)), business}))
        unbooked.insert(row.value(QStringLiteral("bill")).toString());

    QList<VoucherModel> out;
    QJsonObject still;
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) {
        if (!unbooked.contains(it.key()))
            continue;
        QString error;
        if (std::optional<VoucherModel> v = unbookedVoucherOf(it.value().toObject(), &error)) {
            out.append(std::move(*v));
            still.insert(it.key(), it.value());
        } else {
            notice(kUnbookedPrefix, QStringLiteral("the kept voucher of bill %1 does not read: %2").arg(it.key(), error));
        }
    }
    if (still.size() != kept.size())
        unbookedStore(prefs, business, still);
    return out;
}

void forget(Preferences& prefs, const QString& business, const QStringList& billIds)
{
    if (billIds.isEmpty())
        return;
    QJsonObject kept = unbookedKept(prefs, business);
    for (const QString& id : billIds)
        kept.remove(id);
    unbookedStore(prefs, business, kept);
}

} // namespace tv::unbooked_sales
