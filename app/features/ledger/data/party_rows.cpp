#include "party_rows.h"

#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "features/ledger/state/transaction_notifier.h"

#include <QtCore/QJsonArray>
#include <QtCore/QUuid>

namespace tv {

namespace {

QList<QJsonObject> toObjects(const QList<LocalRow>& rows)
{
    QList<QJsonObject> out;
    out.reserve(rows.size());
    for (const LocalRow& row : rows)
        out.append(QJsonObject::fromVariantMap(row.toMap()));
    return out;
}

} // namespace

QCoro::Task<QList<QJsonObject>> PartyRows::local(Table table, QString businessId)
{
    co_return toObjects(co_await OfflineRepository::instance().getAll(table.name, businessId, QStringLiteral("name"), true));
}

QJsonObject PartyRows::withMirroredPhoto(QJsonObject row, MediaKind media, const QHash<QString, QString>& mediaMap)
{
    const QString id = row.value(QLatin1String("id")).toString();
    const QString photo = row.value(QLatin1String("photo_url")).toString().trimmed();
    if (!photo.isEmpty() || id.isEmpty())
        return row;
    const QString mirrored = mediaMap.value(EntityMediaService::entityKey(media, id));
    if (!mirrored.isEmpty())
        row.insert(QStringLiteral("photo_url"), mirrored);
    return row;
}

QCoro::Task<PartyRows::Remote> PartyRows::remote(Table table, QString businessId)
{
    Remote out;
    try {
        const QHash<QString, QString> mediaMap = co_await EntityMediaService::instance().syncEntityMediaMirror(businessId);
        auto query = BackendClient::instance().from(table.name);
        query.select().eq(QStringLiteral("business_id"), businessId).order(QStringLiteral("name"), true);
        const auto answer = co_await query.execute();
        if (!answer.ok()) {
            notice(table.singular + QStringLiteral(" remote sync error (using local data): "), answer.errorText());
            co_return out;
        }
        QList<QJsonObject> remote;
        QList<QVariantMap> rows;
        for (const QJsonValue& v : answer.value.value_or(QJsonArray())) {
            remote.append(withMirroredPhoto(v.toObject(), table.media, mediaMap));
            rows.append(v.toObject().toVariantMap());
        }
        out.remote = remote;
        try {
            co_await OfflineRepository::instance().bulkUpsertFromRemote(table.name, rows, businessId);
        } catch (...) {
            notice(QStringLiteral("Error saving ") + table.plural + QStringLiteral(" to local SQLite: "), error_hooks::currentExceptionText());
        }
        QList<QJsonObject> merged = co_await local(table, businessId);
        if (!merged.isEmpty()) {
            for (QJsonObject& row : merged)
                row = withMirroredPhoto(row, table.media, mediaMap);
            out.merged = merged;
        }
    } catch (...) {
        notice(table.singular + QStringLiteral(" remote sync error (using local data): "), error_hooks::currentExceptionText());
    }
    co_return out;
}

QCoro::Task<std::optional<QString>> PartyRows::storePhoto(QString id, MediaKind media, QByteArray bytes, QString businessId, QString previousUrl)
{
    if (bytes.isEmpty())
        co_return std::nullopt;
    co_return co_await EntityMediaService::instance().uploadCompressedImage(id, media, bytes, businessId, previousUrl);
}

TransactionSubType PartyRows::openingSubType(Money openingBalance)
{
    // The rows the ledger shows while a party has no entries use the same sub types, so the
    // opening balance reads alike wherever it is shown.
    return PartyLedger::openingSubType(openingBalance);
}

QCoro::Task<bool> PartyRows::addOpeningBalance(PartyKind kind, QString partyId, Money openingBalance, std::optional<QString> description)
{
    if (openingBalance.isZero())
        co_return false;
    TransactionNotifier::NewEntry entry;
    entry.amount = openingBalance.abs();
    (kind == PartyKind::customer ? entry.customerId : entry.supplierId) = partyId;
    entry.notes = TransactionModel::kOpeningBalance;
    entry.customId = newUuid();
    entry.subType = openingSubType(openingBalance);
    entry.type = typeOf(*entry.subType);
    entry.description = description;
    entry.skipCashMirror = true;
    entry.isOpeningBalance = true;
    co_return co_await transactionsProvider().addTransaction(entry);
}

} // namespace tv
