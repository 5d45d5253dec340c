/*
 * Rebuilds a deleted bank account from its copy in two steps, the account first and its entries
 * second. A step that fails ends the restore with a message. The two are separate writes, so a
 * failure in the second leaves the new account in place.
 */
#include "bank_restorer.h"

#include "core/app_context.h"
#include "core/utils/start_only.h"
#include "core/utils/text_values.h"
#include "features/banks/state/bank_entries_move.h"
#include "features/banks/state/bank_notifier.h"
#include "features/recycle_bin/models/bin_record.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

namespace tv {

namespace {

QCoro::Task<RecycleBinRestore> restoreBank(AppContext& context, RecycleBinItem item)
{
    const std::optional<BankAccountModel> old = BankAccountModel::fromJson(item.originalData);
    if (!old)
        co_return RecycleBinRestore::failed(QStringLiteral("The bank account's copy could not be read."));
    // A new id: the backend never takes a deleted one again.
    const QString id = newUuid();
    BankNotifier& store = bankAccountsProvider(context.scope());
    // cachedBalance goes in as the opening balance because addBank writes that field to
    // cached_balance. The logo is passed as its address, with no bytes, so no picture is uploaded.
    QCoro::Task<bool> adding = store.addBank({.accountNumber = old->accountNumber,
                                              .accountTitle = old->accountTitle,
                                              .bankCode = old->bankCode,
                                              .bankName = old->bankName,
                                              .id = id,
                                              .openingBalance = old->cachedBalance,
                                              .logoUrl = old->logoUrl});
    if (!co_await adding)
        co_return RecycleBinRestore::failed(store.errorMessage().value_or(QString()));
    // A copy without an id gives nothing to look entries up by, so the restore is done once the
    // account is added.
    if (old->id && !old->id->isEmpty()) {
        QCoro::Task<bool> moving = moveBankEntries(context, *old->id, id);
        if (!co_await moving)
            co_return RecycleBinRestore::failed(QStringLiteral("The account is back, but its entries could not be moved to it."));
    }
    co_return RecycleBinRestore::done();
}

} // namespace

TV_START_ONLY void registerBankRestorer()
{
    // kBinType is also the kind deleteBank writes into its copies; a different one here would
    // leave those copies without this restorer.
    RecycleBinRestorers::add(BankNotifier::kBinType, &restoreBank);
}

} // namespace tv
