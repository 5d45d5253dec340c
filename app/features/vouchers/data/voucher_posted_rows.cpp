#include "voucher_posted_rows.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "features/vouchers/models/voucher_model.h"

#include <QtCore/QUuid>

namespace tv::voucher_posted_rows {

namespace {

// Fixed for ever: every counter names the same voucher's rows alike.
const QUuid kNamespace(QStringLiteral("{4b7e1d52-93a0-4c6f-8e25-6d0f3a9b7c14}"));

QString named(const QString& voucherId, const char* role)
{
    return QUuid::createUuidV5(kNamespace, voucherId + u'/' + QLatin1String(role)).toString(QUuid::WithoutBraces);
}

} // namespace

QString rowIdOf(const QString& voucherId, PostingRole role)
{
    switch (role) {
    case PostingRole::party: return named(voucherId, "party");
    case PostingRole::partyMoney: return named(voucherId, "party-money");
    case PostingRole::account: return named(voucherId, "account");
    case PostingRole::contraDestination: return named(voucherId, "contra-in");
    case PostingRole::cash: return named(voucherId, "cash-sale");
    }
    return named(voucherId, "account");
}

QStringList allIds(const QString& voucherId)
{
    QStringList ids;
    for (PostingRole role : {PostingRole::party, PostingRole::partyMoney, PostingRole::account, PostingRole::contraDestination, PostingRole::cash})
        ids << rowIdOf(voucherId, role);
    return ids;
}

QString moneyMoveRowId(const VoucherModel& v, const VoucherMoneyMove& move)
{
    return rowIdOf(v.id, move.mirrors.value_or(move.role));
}

QList<std::pair<QString, QString>> postedRows(const VoucherModel& v)
{
    QList<std::pair<QString, QString>> out;
    const voucher_book_effects::Postings posted = voucher_book_effects::postingsOf(v);
    for (const VoucherPartyEntry& e : posted.parties)
        out.append({kTransactions, rowIdOf(v.id, e.role)});
    for (const VoucherMoneyMove& m : posted.moves)
        out.append({kCashEntries, moneyMoveRowId(v, m)});
    return out;
}

void moveStock(SqliteConnection& c, const QString& productId, double change)
{
    c.run("UPDATE products SET stock_quantity = coalesce(stock_quantity, 0) + ?, updated_at = ? WHERE id = ?",
          {change, Clock::instance().now().toString(Qt::ISODateWithMs), productId});
}

} // namespace tv::voucher_posted_rows
