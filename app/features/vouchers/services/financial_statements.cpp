#include "financial_statements.h"

namespace tv {

FinancialStatements financialStatements(const QList<TrialBalanceRow>& rows)
{
    FinancialStatements s;
    ProfitAndLoss& pl = s.profitAndLoss;
    BalanceSheet& bs = s.balanceSheet;
    for (const TrialBalanceRow& row : rows) {
        s.trialBalance.debit += row.totalDebit;
        s.trialBalance.credit += row.totalCredit;
        // An account of a type outside the five classes counts in the trial balance only.
        if (!row.knownType)
            continue;
        const Money debitSide = row.totalDebit - row.totalCredit;
        const Money creditSide = row.totalCredit - row.totalDebit;
        switch (row.accountType) {
        case VoucherAccountType::revenue:
            pl.revenue.append({row.accountName, creditSide});
            pl.totalRevenue += creditSide;
            break;
        case VoucherAccountType::expense:
            pl.expenses.append({row.accountName, debitSide});
            pl.totalExpenses += debitSide;
            break;
        case VoucherAccountType::asset:
            bs.assets.append({row.accountName, debitSide});
            bs.totalAssets += debitSide;
            break;
        case VoucherAccountType::liability:
            bs.liabilities.append({row.accountName, creditSide});
            bs.totalLiabilities += creditSide;
            break;
        case VoucherAccountType::equity:
            bs.equity.append({row.accountName, creditSide});
            bs.totalEquityAccounts += creditSide;
            break;
        }
    }
    bs.netResult = pl.netResult();
    return s;
}

} // namespace tv
