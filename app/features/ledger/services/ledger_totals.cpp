#include "ledger_totals.h"

#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/models/expense_entry_model.h"
#include "movement_entries.h"

#include <QtCore/QSet>

#include <algorithm>

namespace tv::ledger_totals {

namespace {

QDate localDay(const QDateTime& t)
{
    return t.toLocalTime().date();
}

} // namespace

bool isMoneyIn(const TransactionModel& entry)
{
    return entry.subType == TransactionSubType::paymentReceived || entry.type == TransactionType::income;
}

bool isMoneyBack(const TransactionModel& entry)
{
    const bool customer = entry.customerId && !entry.customerId->isEmpty() && !(entry.supplierId && !entry.supplierId->isEmpty());
    return customer && (entry.subType == TransactionSubType::paymentGiven || entry.type == TransactionType::expense);
}

DashboardStats dashboard(const QList<TransactionModel>& combined, const QList<CashEntryModel>& cashView, const NetLedgerBalance& customers,
                         const NetLedgerBalance& suppliers, const QDateTime& now)
{
    DashboardStats s;
    const QDate today = localDay(now);
    QSet<QString> givenBackToday;
    for (const TransactionModel& t : combined) {
        const bool back = isMoneyBack(t);
        if (isMoneyIn(t))
            s.totalCashIn += t.amount;
        else if (back)
            s.totalCashIn -= t.amount;
        if (localDay(t.transactionDate) != today)
            continue;
        if (back)
            givenBackToday.insert(t.id);
        if (t.subType == TransactionSubType::debitEntry)
            s.todayDebit += t.amount;
    }
    // The entry types say which way a balance moved, not whether money changed hands (a
    // supplier's money in is a credit entry): what came in is what the cash book took in.
    for (const CashEntryModel& e : cashView) {
        if (localDay(e.entryDate) != today)
            continue;
        if (e.isCashIn())
            s.todayReceived += e.amount;
        else if (givenBackToday.contains(e.id))
            s.todayReceived -= e.amount;
    }
    s.totalToGet = customers.toGet + suppliers.toGet;
    s.totalToGive = customers.toGive + suppliers.toGive;
    return s;
}

QDate periodStart(ReportPeriod period, const QDate& today)
{
    switch (period) {
    case ReportPeriod::daily: return today;
    case ReportPeriod::weekly: return today.addDays(-(today.dayOfWeek() - 1));
    case ReportPeriod::monthly: return QDate(today.year(), today.month(), 1);
    case ReportPeriod::yearly: return QDate(today.year(), 1, 1);
    }
    return today;
}

ReportStats report(ReportPeriod period, const QList<TransactionModel>& ledger, const QList<CashEntryModel>& cash,
                   const QList<ExpenseEntryModel>& expenses, const std::function<bool(const QString&)>& isPendingDelete, const QDateTime& now)
{
    QSet<QString> recorded;
    QList<TransactionModel> all;
    all.reserve(ledger.size() + cash.size() + expenses.size());
    for (const TransactionModel& t : ledger) {
        recorded.insert(t.dedupeKey());
        all.append(t);
    }
    for (const CashEntryModel& c : cash) {
        if ((isPendingDelete && isPendingDelete(c.id)) || recorded.contains(c.id))
            continue;
        recorded.insert(c.id);
        movement_entries::CashParty party;
        if (c.partyType == CashEntryModel::kCustomer)
            party.customerId = c.partyId;
        else if (c.partyType == CashEntryModel::kSupplier)
            party.supplierId = c.partyId;
        // Cash in is money received, cash out a debit, whoever the party is.
        const auto sub = c.isCashIn() ? TransactionSubType::paymentReceived : TransactionSubType::debitEntry;
        all.append(movement_entries::fromCash(c, party, sub));
    }
    for (const ExpenseEntryModel& x : expenses) {
        if (recorded.contains(x.id))
            continue;
        recorded.insert(x.id);
        all.append(movement_entries::fromExpense(x));
    }

    const QDate start = periodStart(period, localDay(now));
    ReportStats s;
    for (const TransactionModel& t : all) {
        if (localDay(t.transactionDate) < start)
            continue;
        s.entries.append(t);
        switch (t.subType) {
        case TransactionSubType::paymentReceived: s.totalReceived += t.amount; break;
        case TransactionSubType::creditEntry: s.totalCredit += t.amount; break;
        case TransactionSubType::debitEntry: s.totalDebit += t.amount; break;
        case TransactionSubType::paymentGiven: s.totalGiven += t.amount; break;
        }
    }
    std::stable_sort(s.entries.begin(), s.entries.end(), [](const TransactionModel& a, const TransactionModel& b) { return a.transactionDate > b.transactionDate; });
    return s;
}

} // namespace tv::ledger_totals
