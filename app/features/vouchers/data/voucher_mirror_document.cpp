#include "voucher_mirror_document.h"

#include "features/vouchers/models/voucher_row_values.h"

#include <QtCore/QHash>

#include <algorithm>

namespace tv::voucher_mirror {

namespace {

QJsonArray rows(const QList<QVariantMap>& list)
{
    QJsonArray out;
    for (const QVariantMap& row : list)
        out.append(QJsonObject::fromVariantMap(row));
    return out;
}

QString idOf(const QJsonValue& element)
{
    return element.toObject().value(QLatin1String("id")).toString();
}

} // namespace

QJsonObject element(const QVariantMap& header, const QList<QVariantMap>& items, const QList<QVariantMap>& entries,
                    const QList<QVariantMap>& auditLogs)
{
    QJsonObject out = QJsonObject::fromVariantMap(header);
    out.insert(kItems, rows(items));
    out.insert(kEntries, rows(entries));
    out.insert(kAuditLogs, rows(auditLogs));
    return out;
}

QJsonArray vouchersOf(const QJsonValue& document)
{
    return document.toObject().value(kItems).toArray();
}

QJsonObject document(const QJsonArray& vouchers)
{
    return QJsonObject{{kItems, vouchers}};
}

QDateTime changedAt(const QJsonObject& element)
{
    return voucher_rows::readDate(element, "updated_at").value_or(QDateTime());
}

bool isNewer(const QJsonObject& candidate, const QJsonObject& held)
{
    const QDateTime theirs = changedAt(candidate);
    const QDateTime ours = changedAt(held);
    if (!theirs.isValid())
        return false;
    return !ours.isValid() || theirs > ours;
}

QJsonArray merge(const QJsonArray& local, const QJsonArray& documentVouchers)
{
    QHash<QString, QJsonObject> byId;
    QList<QString> order;
    for (const QJsonValue& v : local) {
        const QString id = idOf(v);
        if (id.isEmpty() || byId.contains(id))
            continue;
        byId.insert(id, v.toObject());
        order.append(id);
    }
    for (const QJsonValue& v : documentVouchers) {
        const QString id = idOf(v);
        if (id.isEmpty())
            continue;
        const auto held = byId.find(id);
        if (held == byId.end()) {
            byId.insert(id, v.toObject());
            order.append(id);
        } else if (isNewer(v.toObject(), *held)) {
            *held = v.toObject();
        }
    }
    QList<QJsonObject> merged;
    merged.reserve(order.size());
    for (const QString& id : order)
        merged.append(byId.value(id));
    const auto text = [](const QJsonObject& e, const char* key) { return e.value(QLatin1String(key)).toString(); };
    std::stable_sort(merged.begin(), merged.end(), [&](const QJsonObject& a, const QJsonObject& b) {
        const QString da = text(a, "voucher_date"), db = text(b, "voucher_date");
        if (da != db)
            return da > db;
        return text(a, "created_at") > text(b, "created_at");
    });
    QJsonArray out;
    for (const QJsonObject& e : merged)
        out.append(e);
    return out;
}

} // namespace tv::voucher_mirror
