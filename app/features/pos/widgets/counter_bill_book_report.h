#pragma once
// The counter's "Download PDF Report": the bill book of a chosen period, printed or saved.
#include "features/pos/models/invoice_model.h"
#include "features/reports/models/report_date_range.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>

class QWidget;

namespace tv {

struct ReportDocument;

// The active business's name, or "My Business" when there is none or it has no name.
QString counterReportBusinessName();

// The bill book of the range from the invoice store's list (loaded once when it is empty) and
// the customers' names.
QCoro::Task<ReportDocument> buildCounterBillBook(QString businessName, QString currencySymbol, ReportDateRange range);

// The date-range sheet, then the print-or-download sheet; nothing when the range is dismissed
// or the context has gone meanwhile.
QCoro::Task<> offerCounterBillBookReport(QWidget* context);

} // namespace tv
