#include "movement_entries.h"

#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/models/expense_entry_helper.h"
#include "features/expenses/models/expense_entry_model.h"
#include "core/utils/local_instants.h"

#include <algorithm>
#include <vector>

namespace tv::movement_entries {

namespace {

const QString kCashBookEntry = QStringLiteral("Cash Book Entry");
const QString kExpense = QStringLiteral("Expense");

QString firstText(const std::optional<QString>& a, const std::optional<QString>& b, const QString& fallback)
{
    if (a && !a->isEmpty())
        return *a;
    if (b && !b->isEmpty())
        return *b;
    return fallback;
}

} // namespace

TransactionSubType cashSubType(bool cashIn, const CashParty& party)
{
    if (party.customerId)
        return cashIn ? TransactionSubType::paymentReceived : TransactionSubType::creditEntry;
    if (party.supplierId)
        return cashIn ? TransactionSubType::creditEntry : TransactionSubType::debitEntry;
    return cashIn ? TransactionSubType::paymentReceived : TransactionSubType::debitEntry;
}

TransactionModel fromCash(const CashEntryModel& cash, const CashParty& party, TransactionSubType subType)
{
    TransactionModel t;
    t.id = cash.id;
    t.businessId = cash.businessId;
    t.customerId = party.customerId;
    t.supplierId = party.supplierId;
    t.amount = cash.amount;
    t.type = cash.isCashIn() ? TransactionType::income : TransactionType::expense;
    t.subType = subType;
    t.paymentMethod = LedgerPaymentMethod::cash;
    t.notes = firstText(cash.description, cash.category, kCashBookEntry);
    t.transactionDate = cash.entryDate;
    t.createdAt = cash.createdAt;
    return t;
}

TransactionModel fromExpense(const ExpenseEntryModel& expense)
{
    TransactionModel t;
    t.id = expense.id;
    t.businessId = expense.businessId;
    t.amount = expense.amount;
    const bool in = ExpenseEntryHelper::isCashIn(expense);
    t.type = in ? TransactionType::income : TransactionType::expense;
    t.subType = in ? TransactionSubType::paymentReceived : TransactionSubType::paymentGiven;
    t.paymentMethod = LedgerPaymentMethod::cash;
    t.notes = firstText(expense.description, expense.category, kExpense);
    t.transactionDate = expense.expenseDate;
    t.createdAt = expense.createdAt;
    return t;
}

bool newerFirst(const TransactionModel& a, const TransactionModel& b)
{
    if (a.transactionDate != b.transactionDate)
        return a.transactionDate > b.transactionDate;
    return a.createdAt.value_or(a.transactionDate) > b.createdAt.value_or(b.transactionDate);
}

void sortNewerFirst(QList<TransactionModel>& entries)
{
    struct Key {
        qint64 date;
        qint64 created;
        qsizetype index;
    };
    LocalInstants instants;
    std::vector<Key> keys;
    keys.reserve(size_t(entries.size()));
    // Read without detaching: the list may be shared with a store.
    const QList<TransactionModel>& read = entries;
    for (qsizetype i = 0; i < read.size(); ++i) {
        const TransactionModel& t = read[i];
        const qint64 date = instants.msecsOf(t.transactionDate);
        keys.push_back({date, t.createdAt ? instants.msecsOf(*t.createdAt) : date, i});
    }
    const auto newer = [](const Key& a, const Key& b) { return a.date != b.date ? a.date > b.date : a.created > b.created; };
    if (std::is_sorted(keys.begin(), keys.end(), newer))
        return;
    std::stable_sort(keys.begin(), keys.end(), newer);
    QList<TransactionModel> sorted;
    sorted.reserve(entries.size() + entries.size() / 4 + 64);
    for (const Key& k : keys)
        sorted.append(std::move(entries[k.index]));
    entries = std::move(sorted);
}

} // namespace tv::movement_entries
