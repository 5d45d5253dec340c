/*
 * Carries out two steps around saving a party, an image upload and a ledger entry for the starting
 * balance, and skips each one when there is nothing to store.
 */
#include "party_rows.h"

#include "core/app_context.h"
#include "core/utils/text_values.h"
#include "features/ledger/state/transaction_notifier.h"

#include <QtCore/QUuid>

namespace tv {

QCoro::Task<std::optional<QString>> PartyRows::storePhoto(AppContext& context, QString id, MediaKind media, QByteArray bytes, QString businessId,
                                                         QString previousUrl)
{
    // Empty bytes end here with none, before the upload service is looked up.
    if (bytes.isEmpty())
        co_return std::nullopt;
    co_return co_await context.service<EntityMediaService>().uploadCompressedImage(id, media, bytes, businessId, previousUrl);
}

TransactionSubType PartyRows::openingSubType(Money openingBalance)
{
    // The rows the ledger shows while a party has no entries use the same sub types, so the
    // opening balance reads alike wherever it is shown.
    return PartyLedger::openingSubType(openingBalance);
}

QCoro::Task<bool> PartyRows::addOpeningBalance(AppContext& context, PartyKind kind, QString partyId, Money openingBalance,
                                               std::optional<QString> description)
{
    if (openingBalance.isZero())
        co_return false;
    TransactionNotifier::NewEntry entry;
    // The amount is stored without its sign, which the sub type carries instead: a balance of -500
    // is written as 500 under the sub type that openingSubType gives for -500.
    entry.amount = openingBalance.abs();
    (kind == PartyKind::customer ? entry.customerId : entry.supplierId) = partyId;
    entry.notes = TransactionModel::kOpeningBalance;
    entry.customId = newUuid();
    entry.subType = openingSubType(openingBalance);
    // Derived from the sub type just set, so the two fields can't disagree about the sign.
    entry.type = typeOf(*entry.subType);
    entry.description = description;
    entry.skipCashMirror = true;
    entry.isOpeningBalance = true;
    co_return co_await transactionsProvider(context.scope()).addTransaction(entry);
}

} // namespace tv
