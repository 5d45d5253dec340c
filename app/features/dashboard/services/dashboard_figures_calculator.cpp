#include "dashboard_figures_calculator.h"

#include "dashboard_local_span.h"

#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/models/expense_entry_helper.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/ledger/models/transaction_model.h"

#include <QtCore/QHash>

namespace tv::dashboard_figures {

namespace {

DashboardLocalSpan monthOf(const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    const QDate first(today.year(), today.month(), 1);
    return DashboardLocalSpan::days(first, first.addDays(first.daysInMonth() - 1));
}

bool given(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

} // namespace

Money monthPurchases(const QList<TransactionModel>& ledger, const QList<CashEntryModel>& cash, const QDateTime& now)
{
    const DashboardLocalSpan month = monthOf(now);
    // The month's cash-book payments under "Purchase" first: the few of them that are the copy of
    // a ledger entry (a payment to a supplier is no purchase of its own) are found by looking the
    // ledger's ids up among them; the rest are goods bought for cash.
    QHash<QString, Money> bought;
    Money sum;
    for (const CashEntryModel& c : cash) {
        if (c.direction != CashDirection::cashOut || !c.category || !month.contains(c.entryDate))
            continue;
        if (QStringView(*c.category).trimmed().compare(QLatin1String("purchase"), Qt::CaseInsensitive) != 0)
            continue;
        if (c.id.isEmpty())
            sum += c.amount;
        else
            bought[c.id] += c.amount;
    }
    for (const TransactionModel& t : ledger) {
        if (!bought.isEmpty() && !t.id.isEmpty())
            bought.remove(t.id);
        // A supplier's "credit_entry" raises what the business owes them: goods got from them.
        if (t.subType == TransactionSubType::creditEntry && given(t.supplierId) && !given(t.customerId) && month.contains(t.transactionDate))
            sum += t.amount;
    }
    for (const Money& m : std::as_const(bought))
        sum += m;
    return sum;
}

Money monthExpenses(const QList<ExpenseEntryModel>& expenses, const QDateTime& now)
{
    const DashboardLocalSpan month = monthOf(now);
    Money sum;
    for (const ExpenseEntryModel& e : expenses)
        if (month.contains(e.expenseDate))
            sum += ExpenseEntryHelper::isCashIn(e) ? -e.amount : e.amount;
    return sum;
}

} // namespace tv::dashboard_figures
