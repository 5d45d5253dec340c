#pragma once
// The expense book's two PDF reports: the summary over every account (the expense book's) and
// the book of one account's entries (the account screen's). Both keep money out and money in
// apart, sum every amount exactly and print it in whole units of the business's currency.
#include "core/documents/report_document.h"
#include "features/expenses/models/expense_account_model.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/reports/models/report_date_range.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

class QWidget;

namespace tv {

// The finished documents; rows and pages are worked out on the report thread. The range's ends
// are both included, compared as exact moments.
QCoro::Task<ReportDocument> buildComprehensiveExpensePdfDoc(QList<ExpenseAccountModel> accounts, QString businessName,
                                                            QString currencySymbol, QList<ExpenseEntryModel> entries,
                                                            ReportDateRange range);
QCoro::Task<ReportDocument> buildExpenseBookPdfDoc(QString businessName, QString currencySymbol, QList<ExpenseEntryModel> entries,
                                                   ReportDateRange range);

// "ComprehensiveExpense_01_Mar_2025_31_Mar_2025.pdf", "ExpenseBook_01_Mar_2025_31_Mar_2025.pdf":
// the days' blanks made safe like any other file name.
QString comprehensiveExpenseFileName(const ReportDateRange& range);
QString expenseBookFileName(const ReportDateRange& range);

// Build the report of the whole days from start to end under a progress dialog over the
// parent's window and send it to the system print dialog; complete once that dialog is done.
// A failure throws, after the progress dialog has closed: the screen says "Failed to generate
// report: " and the reason (kReportFailurePrefix, reportErrorText). Live with the widgets
// (reports/widgets/expense_report_print.cpp).
QCoro::Task<> generateComprehensiveExpensePdf(QWidget* parent, QList<ExpenseAccountModel> accounts, QString businessName,
                                              QString currencySymbol, QList<ExpenseEntryModel> entries, QDate start, QDate end);
QCoro::Task<> generateExpenseBookPdf(QWidget* parent, QString businessName, QString currencySymbol, QList<ExpenseEntryModel> entries,
                                     QDate start, QDate end);

} // namespace tv
