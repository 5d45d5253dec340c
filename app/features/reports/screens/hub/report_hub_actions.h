#pragma once
// The hub's two actions: the period's entries shared as a CSV file, and a ledger book of the
// combined entries of a picked range handed to the print-or-download sheet.
#include "features/ledger/services/ledger_totals.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

// "Green_Store_Report.pdf": the name made safe for a file, whatever it holds.
QString reportHubPdfFileName(const QString& businessName);

// The period's entries as a CSV file to the share sheet; a failed read, write or share says why
// on a snack bar over the host.
QCoro::Task<> shareReportHubCsv(QWidget* host, ReportPeriod period, QString businessName);

// Asks for a range; a dismissed sheet or a closed hub ends here without a word. The entries are
// read as the all-entries book lists them, then the sheet builds the document only on a choice.
QCoro::Task<> printReportHubLedgerBook(QWidget* host, QString businessName, QString currencySymbol);

} // namespace tv
