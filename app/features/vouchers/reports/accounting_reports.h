#pragma once
// The six printed accounting reports on A4: the day book, cash book and bank book tables, the
// trial balance with its test, the statement of profit and loss and the balance sheet with the
// period's net result carried into equity and its check. Written in the chosen language; the
// layout is pure and runs on the report thread.
#include "core/documents/report_document.h"
#include "features/vouchers/models/voucher_book_rows.h"
#include "l10n/app_locale.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class ReportKit;

enum class AccountingReport { dayBook, cashBook, bankBook, trialBalance, profitAndLoss, balanceSheet };

struct AccountingLetterhead {
    QString name;
    QString phone;
    QString address;
};

// One report to print: the rows its kind reads, the others left empty.
struct AccountingReportRequest {
    AccountingReport kind = AccountingReport::dayBook;
    AccountingLetterhead business;
    // The day book's day, or the first and last day of the cash or bank book's period.
    QDate day;
    QDate start;
    QDate end;
    // The day the statements are printed "as of".
    QDate today;
    QList<DayBookRow> dayRows;
    QList<VoucherBookLine> bookLines;
    QList<TrialBalanceRow> trialRows;
};

// "Day_Book_2026_1_5.pdf", "Cash_Book_2026_3.pdf", "Trial_Balance_2026.pdf", ...
QString accountingReportFileName(const AccountingReportRequest& request);
// The English title; printed translated.
QString accountingReportTitle(AccountingReport kind);

ReportDocument layOutAccountingReport(const ReportKit& kit, const AccountingReportRequest& request, const AppLocale& locale = {});

// The document in the language shown now, laid out on the report thread.
QCoro::Task<ReportDocument> buildAccountingReportDoc(AccountingReportRequest request);

} // namespace tv
