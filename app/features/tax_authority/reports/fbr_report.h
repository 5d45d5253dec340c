#pragma once
// The digital-invoicing audit record of a period: every sales bill with its tax-authority
// reference (IRN) and status, its taxable value, GST and total, under a letterhead that names the
// Federal Board of Revenue and the business's registration numbers.
#include "core/documents/report_document.h"
#include "core/utils/money.h"
#include "features/pos/models/invoice_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class ReportKit;

namespace fbr_report {

inline const QString kSheetTitle = QStringLiteral("FBR Digital Invoicing & Tax Report");
inline const QString kFooterLabel = QStringLiteral("Powered by: Talvoro ERP \u2022 FBR Digital Invoicing Module");
// The document's accent: titles, the band and the table's head.
inline const QColor kAccent{0x04, 0x78, 0x57};

// The business's registration with the authority; an empty text when not set.
struct Registration {
    QString ntn;
    QString strn;
    QString posId;
};

// The value the tax was charged on: the total less its tax and less the charges added on top
// (the discount is already out of it).
Money taxableValue(const InvoiceModel& bill);
// The authority's stored answer, trimmed; empty when it never answered.
QString statusOf(const InvoiceModel& bill);
// Accepted only when the authority's stored answer says so, whatever the bill's mode or number.
bool acceptedByAuthority(const InvoiceModel& bill);

struct Totals {
    int bills = 0;
    int accepted = 0;
    Money taxable;
    Money tax;
    Money gross;
    bool operator==(const Totals&) const = default;
};
Totals totalsOf(const QList<InvoiceModel>& bills);

// Whole units, half away from zero, no grouping: "1020".
QString wholeAmount(Money amount);
// "NTN: 123  •  STRN: N/A  •  POS ID: N/A"; empty when none of the three is set.
QString registrationLine(const Registration& registration);
// The audit table's cells of one bill, in column order.
QStringList auditCells(const InvoiceModel& bill);

struct Content {
    QString businessName;
    QString currencySymbol;
    Registration registration;
    QDateTime start;
    QDateTime end;
    // The "Generated:" day.
    QDate today;
    std::optional<QImage> logo;
};

// Pure layout; runs on any thread.
ReportDocument layOut(const ReportKit& kit, const Content& content, const QList<InvoiceModel>& bills);

} // namespace fbr_report

// The finished document over the bills given, in their order; the range only heads the pages.
QCoro::Task<ReportDocument> buildFbrReportPdfDoc(QString businessName, QString currencySymbol, QList<InvoiceModel> bills, QString ntn,
                                                 QString posId, QDateTime start, QDateTime end, QString strn);

} // namespace tv
