/*
 * Turns the mirror's document of bills and their cashiers into JSON arrays of bill ids, one per
 * reported name and one for all named bills, ready to be bound to SQL. The cache keeps the result
 * beside the document it came from and compares the two documents on each call.
 */
#include "mirror_cashiers.h"

#include "features/cashiers/services/report_cashier_name.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMutexLocker>

#include <atomic>

namespace tv {

namespace {

std::atomic<quint64> g_walks{0};

QString idArray(const QStringList& ids)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
}

} // namespace

MirrorCashiers MirrorCashiers::of(const QJsonValue& meta)
{
    ++g_walks;
    QStringList named;
    QList<QString> order;
    QHash<QString, QStringList> idsOf;
    const QJsonObject entries = meta.toObject();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const QJsonValue name = it.value().toObject().value(QLatin1String("cashierName"));
        // Only a null or missing name is skipped; an empty one is normalised and grouped like the
        // others.
        if (name.isNull() || name.isUndefined())
            continue;
        const QString reported = normalizeReportCashierName(name.toVariant().toString());
        // Names that normalise alike share one group, so their bills end up in one array.
        auto group = idsOf.find(reported);
        if (group == idsOf.end()) {
            order.append(reported);
            group = idsOf.insert(reported, {});
        }
        group->append(it.key());
        named.append(it.key());
    }
    MirrorCashiers out;
    if (named.isEmpty())
        return out;
    out.named = idArray(named);
    for (const QString& reported : order)
        out.names.append({reported, idArray(idsOf.value(reported))});
    return out;
}

quint64 MirrorCashiers::walks()
{
    return g_walks.load();
}

std::shared_ptr<const MirrorCashiers> MirrorCashierCache::of(const QJsonValue& meta)
{
    // Held during the walk as well, so threads asking meanwhile wait for the one result.
    QMutexLocker locked(&m_lock);
    if (!m_cashiers || meta != m_meta) {
        m_cashiers = std::make_shared<const MirrorCashiers>(MirrorCashiers::of(meta));
        m_meta = meta;
    }
    // A caller's shared copy stays valid after a newer document replaces it here.
    return m_cashiers;
}

} // namespace tv
