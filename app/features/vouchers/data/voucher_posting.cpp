#include "voucher_posting.h"

#include "voucher_posted_rows.h"

#include "core/app_context.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/text_values.h"
#include "features/vouchers/models/voucher_model.h"
#include "features/vouchers/models/voucher_row_values.h"
#include "features/vouchers/services/voucher_book_effects.h"

#include <QtCore/QHash>

#include <cmath>

namespace tv {

namespace {

using namespace voucher_posted_rows;
namespace effects = voucher_book_effects;

QVariant orNull(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? QVariant(*text) : QVariant();
}

// The ledger knows cash, bank, cheque, online and other; money through a bank account is a bank
// entry whatever the form called it.
QString ledgerMethodOf(const VoucherModel& v)
{
    const QString account = v.accountId.value_or(QString()).trimmed();
    if (!account.isEmpty() && !effects::isCashAccount(account))
        return QStringLiteral("bank");
    const QString method = v.paymentMethod.trimmed().toLower();
    for (const char* known : {"cash", "bank", "cheque", "online"})
        if (method == QLatin1String(known))
            return method;
    return QStringLiteral("other");
}

} // namespace

LocalUnitOfWork postingWrites(SqliteConnection& c, const VoucherModel& v)
{
    LocalUnitOfWork unit;
    const QString date = voucher_rows::dateText(v.voucherDate);
    const QString now = voucher_rows::dateText(voucher_rows::now());

    const effects::Postings posted = effects::postingsOf(v);
    for (const VoucherPartyEntry& party : posted.parties) {
        const bool customer = party.book == VoucherPartyBook::customer;
        unit.insert(kTransactions, rowIdOf(v.id, party.role),
                    {{"business_id", v.businessId},
                     {"customer_id", customer ? QVariant(party.partyId) : QVariant()},
                     {"supplier_id", customer ? QVariant() : QVariant(party.partyId)},
                     {"amount", party.amount.toDouble()},
                     {"type", party.type},
                     {"sub_type", party.subType},
                     // Goods on credit are no payment: only the money the voucher moved has a method.
                     {"payment_method", party.money ? ledgerMethodOf(v) : QStringLiteral("other")},
                     {"notes", party.notes},
                     {"transaction_date", date},
                     {"voucher_id", v.id},
                     {"created_at", now}});
    }

    for (const VoucherMoneyMove& m : posted.moves) {
        unit.insert(kCashEntries, moneyMoveRowId(v, m),
                    {{"business_id", v.businessId},
                     {"amount", m.signedAmount.abs().toDouble()},
                     {"direction", m.signedAmount.isPositive() ? QStringLiteral("cash_in") : QStringLiteral("cash_out")},
                     {"category", m.category},
                     {"description", m.description},
                     {"party_type", orNull(m.partyType)},
                     {"party_id", orNull(m.partyId)},
                     {"entry_date", date},
                     {"voucher_id", v.id},
                     {"created_at", now}});
    }

    // Each movement records the stock it starts from, lines of one product following each other.
    QHash<QString, double> moved;
    for (const VoucherStockMove& s : effects::stockMoves(v)) {
        const double before = c.scalar("SELECT coalesce(stock_quantity, 0) FROM products WHERE id = ?", {s.productId}).toDouble()
                              + moved.value(s.productId);
        moved[s.productId] += s.change;
        unit.insert(kStockMovements, newUuid(),
                    {{"business_id", v.businessId},
                     {"product_id", s.productId},
                     {"direction", s.change > 0 ? QStringLiteral("stock_in") : QStringLiteral("stock_out")},
                     {"quantity", std::abs(s.change)},
                     {"reference_type", voucher_type::name(v.voucherType)},
                     {"reference_id", v.id},
                     {"unit_cost", s.rate.toDouble()},
                     {"unit_name", s.unit},
                     {"previous_stock", before},
                     {"new_stock", before + s.change},
                     {"notes", QStringLiteral("Voucher: ") + v.voucherNumber + QStringLiteral(" (") + s.productName + u')'},
                     {"moved_at", date}});
        unit.write(QStringLiteral("products"), [id = s.productId, change = s.change](SqliteConnection& conn) { moveStock(conn, id, change); });
    }
    return unit;
}

void postVoucherToBooks(AppContext& context, SqliteConnection& c, const VoucherModel& voucher)
{
    context.service<OfflineRepository>().writeUnit(c, postingWrites(c, voucher));
}

} // namespace tv
