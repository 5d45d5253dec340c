#include "expense_restorer.h"

#include "core/app_context.h"
#include "core/utils/clock.h"
#include "core/utils/start_only.h"
#include "features/expenses/services/expense_bin_files.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/expenses/state/expense_restore.h"
#include "features/recycle_bin/models/bin_record.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

#include <QtCore/QJsonArray>

namespace tv {

namespace {

const QString kBinNoAmount = QStringLiteral("An entry without an amount cannot be put back.");
const QString kBinUnreadable = QStringLiteral("This deleted record cannot be read, so it cannot be put back.");

// The entry as its copy keeps it; a copy an older version made without every value is read as
// far as it goes, under its own id when it has one, else under one made from where the copy is
// kept (the same on every counter, so two restores of it are one entry).
std::optional<ExpenseEntryModel> entryOf(const QJsonObject& data, const QString& keptAs)
{
    if (std::optional<ExpenseEntryModel> whole = ExpenseEntryModel::fromJson(data))
        return whole;
    const BinRecord r(data);
    const std::optional<Money> amount = Money::fromDouble(r.number({"amount"}).value_or(0));
    if (!amount || *amount <= Money())
        return std::nullopt;
    ExpenseEntryModel entry;
    entry.id = r.text({"id"}).value_or(expense_restore::restoredIdOf(keptAs));
    entry.expenseAccountId = r.text({"expense_account_id"}).value_or(QString());
    entry.partyId = r.text({"party_id"});
    entry.amount = *amount;
    entry.category = r.text({"category"});
    entry.description = r.text({"description"});
    entry.attachmentUrl = r.text({"attachment_url"});
    entry.expenseDate = r.date("expense_date").value_or(Clock::instance().now());
    entry.createdAt = r.date("created_at");
    return entry;
}

QCoro::Task<RecycleBinRestore> restoreExpense(AppContext& context, RecycleBinItem item)
{
    const std::optional<ExpenseEntryModel> entry = entryOf(item.originalData, item.id);
    if (!entry)
        co_return RecycleBinRestore::failed(kBinNoAmount);
    ExpenseEntryNotifier& store = expenseEntriesProvider(context.scope());
    QCoro::Task<bool> adding = store.restoreEntry(*entry, item.originalData.value(ExpenseEntryNotifier::kNeverSent).toBool());
    if (co_await adding)
        co_return RecycleBinRestore::done();
    co_return RecycleBinRestore::failed(store.lastError().value_or(QString()));
}

QCoro::Task<RecycleBinRestore> restoreAccount(AppContext& context, RecycleBinItem item)
{
    const std::optional<ExpenseAccountModel> account = ExpenseAccountModel::fromJson(item.originalData.value(QStringLiteral("account")).toObject());
    if (!account)
        co_return RecycleBinRestore::failed(kBinUnreadable);
    QSet<QString> neverSent;
    if (item.originalData.value(QStringLiteral("account")).toObject().value(ExpenseEntryNotifier::kNeverSent).toBool())
        neverSent.insert(account->id);
    QList<ExpenseEntryModel> entries;
    const QJsonArray kept = item.originalData.value(QStringLiteral("entries")).toArray();
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QJsonValue v = kept.at(i);
        std::optional<ExpenseEntryModel> e = entryOf(v.toObject(), item.id + u'/' + QString::number(i));
        if (!e)
            co_return RecycleBinRestore::failed(kBinUnreadable);
        if (v.toObject().value(ExpenseEntryNotifier::kNeverSent).toBool())
            neverSent.insert(e->id);
        entries.append(std::move(*e));
    }
    ExpenseAccountNotifier& store = expenseAccountsProvider(context.scope());
    QCoro::Task<bool> restoring = store.restoreAccount(*account, std::move(entries), std::move(neverSent));
    if (co_await restoring)
        co_return RecycleBinRestore::done();
    co_return RecycleBinRestore::failed(store.lastError().value_or(QString()));
}

} // namespace

TV_START_ONLY void registerExpenseRestorer()
{
    RecycleBinRestorers::add(QStringLiteral("expense"), &restoreExpense);
    RecycleBinRestorers::add(ExpenseAccountNotifier::kBinKind, &restoreAccount);
    RecycleBinPurgers::add(QStringLiteral("expense"), &expense_bin_files::purge);
    RecycleBinPurgers::add(ExpenseAccountNotifier::kBinKind, &expense_bin_files::purge);
}

} // namespace tv
