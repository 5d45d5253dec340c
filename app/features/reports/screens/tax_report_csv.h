#pragma once
// The sales-tax CSV the tax authority takes: one line per bill and the totals, every value in
// double quotes, safe to open in a spreadsheet.
#include "features/reports/models/tax_report.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace tv {

// The header, one line per bill in the report's order, an empty line and the TOTAL line, each
// ended by "\n"; UTF-8 without a byte-order mark. Amounts keep their paisas ("1234.50", "-40.00").
QByteArray taxAuthorityCsv(const TaxReport& report, const QList<TaxInvoiceEntry>& invoices);

} // namespace tv
