/*
 * Carries a delete or an attachment removal to the ledger store and turns its yes or no into an
 * EntryChangeOutcome. On a refusal, the store's last error is read right after the awaited call.
 * An entry that offers nothing to act on gets the default outcome, not done and without a reason,
 * before the store is touched.
 */
#include "entry_changes.h"

#include "core/services/attachment_storage.h"
#include "features/ledger/services/entry_detail_texts.h"
#include "transaction_notifier.h"

namespace tv {

namespace {

QString refusal(const TransactionNotifier& store)
{
    // A refusal for which the store kept no error gets the general kNotSaved text.
    return store.lastError().value_or(TransactionNotifier::kNotSaved);
}

} // namespace

QCoro::Task<EntryChangeOutcome> EntryChanges::remove(TransactionModel entry)
{
    const auto id = entry_detail::deleteId(entry);
    if (!id)
        co_return EntryChangeOutcome{};
    TransactionNotifier& store = transactionsProvider();
    // The ledger's delete takes the cash-book mirror of the same id along.
    if (co_await store.deleteTransaction(*id))
        co_return EntryChangeOutcome{.done = true};
    co_return EntryChangeOutcome{.done = false, .error = refusal(store)};
}

QCoro::Task<EntryChangeOutcome> EntryChanges::clearAttachment(TransactionModel entry, bool removeStoredObject)
{
    if (entry.id.isEmpty())
        co_return EntryChangeOutcome{};
    TransactionNotifier& store = transactionsProvider();
    // The edit carries the values of the entry handed in beside the clear flag, so the caller must
    // pass the entry as it now stands, or older values are sent along.
    TransactionNotifier::EntryEdit edit{.id = entry.id,
                                        .amount = entry.amount,
                                        .subType = entry.subType,
                                        .notes = entry.notes,
                                        .date = entry.transactionDate,
                                        .customerId = entry.customerId,
                                        .supplierId = entry.supplierId,
                                        .clearAttachment = true,
                                        .description = entry.description,
                                        .paymentMethod = entry.paymentMethod};
    if (!co_await store.updateTransaction(edit))
        co_return EntryChangeOutcome{.done = false, .error = refusal(store)};
    // Only once no entry points at it any more: a refused update keeps a working attachment.
    if (removeStoredObject && entry.attachmentUrl && !entry.attachmentUrl->isEmpty())
        co_await AttachmentStorage::deleteAttachment(*entry.attachmentUrl);
    // The answer speaks for the ledger's update alone; the result of deleting the object is not
    // looked at.
    co_return EntryChangeOutcome{.done = true};
}

} // namespace tv
