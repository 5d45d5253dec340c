#pragma once
// How the hub's sales records write a period and its bills: the report's title, the summary line
// of the period, and the lines of a bill's card. Texts stay English, as the report screens are.
#include "core/utils/money.h"
#include "features/ledger/services/ledger_totals.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

struct InvoiceModel;
struct PeriodBillsSummary;

namespace period_sales {

// "Daily Sales Report" ... "Yearly Sales Report".
QString reportTitle(ReportPeriod period);
// "2 Bills • Net: Rs. 1,000 (Returns: -Rs. 200)"; the returns part only when there are returns.
QString summaryLine(const PeriodBillsSummary& summary, const QString& symbol);
// "<business>_<title>.pdf", each part made safe by the one file-name rule.
QString pdfFileName(const QString& businessName, const QString& title);

// The colour a bill's badge and status are drawn in.
enum class BillTone { returned, paid, pending };
BillTone billTone(const InvoiceModel& bill);

// "INV-7 • Ali Raza": the bill's party, else the customer's name, else "Walk-in Customer".
QString titleLine(const InvoiceModel& bill, const std::optional<QString>& customerName);
// "21 Dec 2026, 03:10 PM • Cash • Sana", the cashier only when the bill names one.
QString metaLine(const InvoiceModel& bill);
// "Chai ×2.50, Sugar ×3", or "No items listed".
QString itemsLine(const InvoiceModel& bill);
// "Rs. 1200.50", "-Rs. 200" for a return bill: paisas only when there are some.
QString amountLine(const InvoiceModel& bill, const QString& symbol);
// "PAID", "UNPAID", ...
QString statusLine(const InvoiceModel& bill);

} // namespace period_sales
} // namespace tv
