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

QString partyEntryId(const QString& voucherId)
{
    return named(voucherId, "party");
}

QString moneyMoveId(const QString& voucherId, VoucherMoneyMove::Role role)
{
    switch (role) {
    case VoucherMoneyMove::Role::account: return named(voucherId, "account");
    case VoucherMoneyMove::Role::contraDestination: return named(voucherId, "contra-in");
    case VoucherMoneyMove::Role::cashSale: return named(voucherId, "cash-sale");
    }
    return named(voucherId, "account");
}

QStringList allIds(const QString& voucherId)
{
    return {partyEntryId(voucherId), moneyMoveId(voucherId, VoucherMoneyMove::Role::account),
            moneyMoveId(voucherId, VoucherMoneyMove::Role::contraDestination), moneyMoveId(voucherId, VoucherMoneyMove::Role::cashSale)};
}

QString moneyMoveRowId(const VoucherModel& v, const VoucherMoneyMove& move, bool hasPartyEntry)
{
    // A receipt or payment through a bank is the party's money: its bank row is the ledger entry's
    // mirror and shares its id.
    const bool partyMoney = hasPartyEntry && (v.voucherType == VoucherType::receipt || v.voucherType == VoucherType::payment);
    return partyMoney && move.role == VoucherMoneyMove::Role::account ? partyEntryId(v.id) : moneyMoveId(v.id, move.role);
}

QList<std::pair<QString, QString>> postedRows(const VoucherModel& v)
{
    QList<std::pair<QString, QString>> out;
    const bool hasPartyEntry = voucher_book_effects::partyEntry(v).has_value();
    if (hasPartyEntry)
        out.append({kTransactions, partyEntryId(v.id)});
    for (const VoucherMoneyMove& m : voucher_book_effects::moneyMoves(v))
        out.append({kCashEntries, moneyMoveRowId(v, m, hasPartyEntry)});
    return out;
}

void moveStock(SqliteConnection& c, const QString& productId, double change)
{
    c.run("UPDATE products SET stock_quantity = coalesce(stock_quantity, 0) + ?, updated_at = ? WHERE id = ?",
          {change, Clock::instance().now().toString(Qt::ISODateWithMs), productId});
}

} // namespace tv::voucher_posted_rows
