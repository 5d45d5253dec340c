#pragma once
// The three statements the accounting reports draw from the trial balance: its totals and test,
// the profit and loss by revenue and expense accounts, and the balance sheet, which carries the
// period's net result into equity so that it can say whether the books balance. One walk over
// the rows gives all three; the screen and the printed reports read the same figures.
#include "features/vouchers/models/voucher_book_rows.h"

#include "core/utils/money.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

struct StatementLine {
    QString accountName;
    // Positive on the account's own side: credits less debits for revenue, liabilities and
    // equity, debits less credits for expenses and assets.
    Money amount;
    bool operator==(const StatementLine&) const = default;
};

struct TrialBalanceTotals {
    Money debit;
    Money credit;
    // Debits less credits; the books balance only when it is zero to the paisa.
    Money difference() const { return debit - credit; }
    bool balanced() const { return difference().isZero(); }
};

struct ProfitAndLoss {
    QList<StatementLine> revenue;
    QList<StatementLine> expenses;
    Money totalRevenue;
    Money totalExpenses;
    Money netResult() const { return totalRevenue - totalExpenses; }
};

struct BalanceSheet {
    QList<StatementLine> assets;
    QList<StatementLine> liabilities;
    // The equity accounts only; the net result stands beside them as its own line.
    QList<StatementLine> equity;
    Money totalAssets;
    Money totalLiabilities;
    Money totalEquityAccounts;
    // The profit (or, negative, the loss) of the revenue and expense accounts, carried into equity.
    Money netResult;
    Money totalEquity() const { return totalEquityAccounts + netResult; }
    Money totalLiabilitiesAndEquity() const { return totalLiabilities + totalEquity(); }
    // Assets less liabilities and equity; zero when the sheet balances.
    Money difference() const { return totalAssets - totalLiabilitiesAndEquity(); }
    bool balances() const { return difference().isZero(); }
};

struct FinancialStatements {
    TrialBalanceTotals trialBalance;
    ProfitAndLoss profitAndLoss;
    BalanceSheet balanceSheet;
};

// The rows in the trial balance's order go to their class's list in that order; a row of an
// unknown type is in the trial balance's totals and in neither statement.
FinancialStatements financialStatements(const QList<TrialBalanceRow>& rows);

} // namespace tv
