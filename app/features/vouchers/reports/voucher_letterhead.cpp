#include "voucher_letterhead.h"

#include "core/offline/worker_read.h"

namespace tv {

QCoro::Task<std::optional<VoucherLetterhead>> readVoucherLetterhead(AppContext& context, QString businessId)
{
    std::function<std::optional<VoucherLetterhead>(SqliteConnection&)> read =
        [businessId](SqliteConnection& c) -> std::optional<VoucherLetterhead> {
        const QList<QVariantMap> rows = c.query("SELECT name, phone, address FROM businesses WHERE id = ? LIMIT 1", {businessId});
        if (rows.isEmpty())
            return std::nullopt;
        const QVariantMap& row = rows.first();
        return VoucherLetterhead{row.value(QStringLiteral("name")).toString().trimmed(), row.value(QStringLiteral("phone")).toString(),
                                 row.value(QStringLiteral("address")).toString()};
    };
    QCoro::Task<QueryOutcome<std::optional<VoucherLetterhead>>> reading = worker_read::onWorker<std::optional<VoucherLetterhead>>(
        context, QStringLiteral("Voucher letterhead"), QStringLiteral("The business could not be read"), std::move(read));
    QueryOutcome<std::optional<VoucherLetterhead>> outcome = co_await std::move(reading);
    if (!outcome.value)
        co_return std::nullopt;
    co_return *outcome.value;
}

} // namespace tv
