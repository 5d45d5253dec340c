#pragma once
// The ledger book built and handed on at once: to the printer's preview when printing, else as
// a download, under a file name of its own.
#include "features/reports/services/ledger_book_report.h"

class QWidget;

namespace tv {

// With a screen still shown: the in-app preview; without one: the system print dialog. A failure
// reaches the caller.
QCoro::Task<> generateLedgerBookPdf(QString businessName, QString currencySymbol, ReportDateRange range,
                                    QList<LedgerBookEntry> entries, LedgerBookOptions options = {},
                                    bool forPrint = false, QWidget* context = nullptr);

} // namespace tv
