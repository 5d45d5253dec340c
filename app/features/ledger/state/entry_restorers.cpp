/*
 * Puts deleted ledger and cash-book entries back by adding them anew. registerEntryRestorers()
 * ties each record type to a function that reads the bin copy, refuses it without a usable amount,
 * fills a new entry and awaits the store's add. If the delete gave goods back, an alongside
 * callback supplies the writes that take them again. The store's answer becomes the restore's
 * result.
 */
#include "entry_restorers.h"

#include "core/app_context.h"
#include "core/utils/start_only.h"
#include "core/utils/text_values.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/entry_goods.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/recycle_bin/models/bin_record.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

namespace tv {

namespace {

const QString kNoAmount = QStringLiteral("An entry without an amount cannot be put back.");

std::optional<Money> amountOf(const BinRecord& r)
{
    // A missing amount reads as 0 and is refused, as -5 would be; so is a number Money cannot
    // take.
    const std::optional<Money> amount = Money::fromDouble(r.number({"amount"}).value_or(0));
    if (!amount || *amount <= Money())
        return std::nullopt;
    return amount;
}

QCoro::Task<RecycleBinRestore> restoreTransaction(AppContext& context, RecycleBinItem item)
{
    const BinRecord r(item.originalData);
    const std::optional<Money> amount = amountOf(r);
    if (!amount)
        co_return RecycleBinRestore::failed(kNoAmount);
    TransactionNotifier::NewEntry entry{.amount = *amount,
                                        .customerId = r.text({"customer_id"}),
                                        .supplierId = r.text({"supplier_id"}),
                                        .notes = r.text({"notes"}).value_or(QString())};
    // A type or sub-type missing from the copy leaves the NewEntry default in place.
    if (const std::optional<QString> type = r.text({"type"}))
        entry.type = typeFromText(*type);
    if (const std::optional<QString> subType = r.text({"sub_type"}))
        entry.subType = subTypeFromText(*subType);
    entry.description = r.text({"description"});
    // Cash stands in twice: for a copy without a payment method and for a text that matches no
    // known one.
    entry.paymentMethod = ledgerPaymentMethodFromText(r.text({"payment_method"}).value_or(QStringLiteral("cash"))).value_or(LedgerPaymentMethod::cash);
    // It comes back on its own day, its item lines in its description.
    entry.date = r.date("transaction_date");
    // Under an id of its own, so that its next delete gives the goods back again. The goods its
    // delete gave back leave again with it, in its one transaction.
    entry.customId = newUuid();
    const QJsonArray given = item.originalData.value(EntryGoods::kGivenBack).toArray();
    // The callback is set only if the stock writes are registered and the copy lists goods;
    // toArray() gives an empty array for a missing key. The new id must be fixed before this,
    // since the goods move under it. The writes, id and goods are copied in because the callback
    // travels with the entry into the store; context is held by reference and must outlive the
    // add.
    if (const EntryGoods& goods = EntryGoods::current(); goods.takeAgain && !given.isEmpty())
        entry.alongside = [&context, take = goods.takeAgain, id = *entry.customId, given](const QString& business) {
            return take(context, id, given, business);
        };
    TransactionNotifier& store = transactionsProvider(context.scope());
    QCoro::Task<bool> adding = store.addTransaction(std::move(entry));
    if (co_await adding)
        co_return RecycleBinRestore::done();
    // The reason is read from the same store directly after the refused add; without one the
    // failure carries an empty text.
    co_return RecycleBinRestore::failed(store.lastError().value_or(QString()));
}

QCoro::Task<RecycleBinRestore> restoreCashEntry(AppContext& context, RecycleBinItem item)
{
    const BinRecord r(item.originalData);
    const std::optional<Money> amount = amountOf(r);
    if (!amount)
        co_return RecycleBinRestore::failed(kNoAmount);
    // Category and direction get a value in any case: a missing category becomes empty, and a
    // missing or unknown direction counts as cash in. The other texts are passed on as read,
    // absent ones included.
    CashEntryNotifier::NewCashEntry entry{.category = r.text({"category"}).value_or(QString()),
                                          .description = r.text({"description"}),
                                          .direction = cashDirectionFromText(r.text({"direction"}).value_or(QString())).value_or(CashDirection::cashIn),
                                          .entryDate = r.date("entry_date"),
                                          .partyId = r.text({"party_id"}),
                                          .amount = *amount,
                                          .partyType = r.text({"party_type"}),
                                          .attachmentUrl = r.text({"attachment_url"})};
    // Under an id of its own, like a ledger entry's restore; the goods its delete gave back and
    // its party's ledger entry come back with it, in its one transaction.
    entry.id = newUuid();
    const QJsonArray given = item.originalData.value(EntryGoods::kGivenBack).toArray();
    // As for a ledger entry, the id given above ties the goods to the new row, and nothing is
    // attached when there are none to move.
    if (const EntryGoods& goods = EntryGoods::current(); goods.takeAgain && !given.isEmpty())
        entry.alongside = [&context, take = goods.takeAgain, id = *entry.id, given](const QString& business) {
            return take(context, id, given, business);
        };
    CashEntryNotifier& store = cashEntryProvider(context.scope());
    QCoro::Task<bool> adding = store.addCashEntry(std::move(entry));
    if (co_await adding)
        co_return RecycleBinRestore::done();
    co_return RecycleBinRestore::failed(store.errorMessage().value_or(QString()));
}

} // namespace

TV_START_ONLY void registerEntryRestorers()
{
    // Both functions share one signature, so a restore can be started without knowing which store
    // stands behind it.
    RecycleBinRestorers::add(QStringLiteral("transaction"), &restoreTransaction);
    RecycleBinRestorers::add(QStringLiteral("cash_entry"), &restoreCashEntry);
}

} // namespace tv
