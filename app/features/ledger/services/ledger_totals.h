#pragma once
// The figures of the home dashboard and the reports screen, computed over the ledger: today's
// movements with what all parties owe and are owed, and the totals of the current day, week,
// month or year. Pure functions of their lists and the time given.
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/services/party_ledger.h"

#include <QtCore/QList>

#include <functional>

namespace tv {

struct CashEntryModel;
struct ExpenseEntryModel;

// The home's sales are no ledger figure: the home reads them from the books with the bills.
struct DashboardStats {
    // What came into the till and the banks today as the cash book lists it, less the money given
    // back to customers out of them today (isMoneyBack): the day's collection is the cash book's,
    // whatever entry brought it.
    Money todayReceived{};
    Money todayDebit{};
    // Customers' and suppliers' together.
    Money totalToGet{};
    Money totalToGive{};
    // Every entry that brought money in, of any date, less the money given back to customers.
    Money totalCashIn{};
    bool operator==(const DashboardStats&) const = default;
};

enum class ReportPeriod { daily, weekly, monthly, yearly };

struct ReportStats {
    Money totalReceived{};
    Money totalCredit{};
    Money totalDebit{};
    Money totalGiven{};
    QList<TransactionModel> entries{}; // of the period, newest first
};

namespace ledger_totals {

// Money came in: a payment received, or an entry of the kind "income" (cash into the till).
bool isMoneyIn(const TransactionModel& entry);
// Money went back to a customer: a payment given to them, or cash paid out to them (a refund).
bool isMoneyBack(const TransactionModel& entry);

// Over the combined entry list and the cash book's view (combined_cash_entries::build), with the
// net balances of both kinds of party.
DashboardStats dashboard(const QList<TransactionModel>& combined, const QList<CashEntryModel>& cashView, const NetLedgerBalance& customers,
                         const NetLedgerBalance& suppliers,
                         const QDateTime& now);

// Local midnight of the period's first day: today, this week's Monday, the 1st of this month, or
// the 1st of January.
QDate periodStart(ReportPeriod period, const QDate& today);

// Over the ledger store, the cash book and the expenses as they are, without looking for
// parties. A cash-book entry mirroring a ledger entry counts once, as the ledger entry; entries
// dated after today belong to every period.
ReportStats report(ReportPeriod period, const QList<TransactionModel>& ledger, const QList<CashEntryModel>& cash,
                   const QList<ExpenseEntryModel>& expenses, const std::function<bool(const QString&)>& isPendingDelete, const QDateTime& now);

} // namespace ledger_totals
} // namespace tv
