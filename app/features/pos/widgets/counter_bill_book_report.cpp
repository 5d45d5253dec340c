/*
 * Builds a printable bill book for a period the user picks and offers it for printing or saving.
 * offerCounterBillBookReport() waits for the range, takes the business name and currency symbol,
 * and gives the action sheet a function that makes the document on request. That function calls
 * buildCounterBillBook(), which reads the bills afresh from the book and pairs them with customer
 * names already in memory.
 */
#include "counter_bill_book_report.h"

#include "core/app_context.h"
#include "core/documents/report_document.h"
#include "core/widgets/report_delivery.h"
#include "features/business/state/business_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/services/bill_lookup.h"
#include "features/reports/services/bill_book_report.h"
#include "features/reports/widgets/report_date_range_sheet.h"
#include "l10n/currency_notifier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace tv {

QString counterReportBusinessName()
{
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    if (!business || business->name.trimmed().isEmpty())
        return bill_book_report::kUnnamedBusiness;
    return business->name.trimmed();
}

QCoro::Task<ReportDocument> buildCounterBillBook(QString businessName, QString currencySymbol, ReportDateRange range)
{
    // The period's bills only, read from the book: whole calendar days, as the report counts them.
    const QDate first = range.start.toLocalTime().date();
    const QDate last = range.end.toLocalTime().date();
    // The second bound is the day after the last one: for 1 to 31 March the lookup gets 1 March
    // and 1 April.
    QCoro::Task<QueryOutcome<QList<InvoiceModel>>> reading = bill_lookup::ofDays(AppContext::current().scope(), first, last.addDays(1));
    QueryOutcome<QList<InvoiceModel>> read = co_await reading;
    QList<InvoiceModel> invoices = std::move(read.value).value_or(QList<InvoiceModel>());
    QHash<QString, QString> customerNames;
    for (const CustomerModel& customer : customersProvider().state().listOrEmpty())
        if (customer.id && !customer.id->isEmpty())
            customerNames.insert(*customer.id, customer.name);
    QCoro::Task<ReportDocument> build = buildBillBookPdfDoc(std::move(businessName), std::move(currencySymbol), std::move(customerNames),
                                                            std::move(invoices), range);
    ReportDocument doc = co_await build;
    co_return doc;
}

QCoro::Task<> offerCounterBillBookReport(QWidget* context)
{
    // The picker is awaited, and the widget may be destroyed meanwhile; the pointer then turns
    // null and nothing more opens.
    QPointer<QWidget> host(context);
    const std::optional<ReportDateRange> range = co_await showReportDateRangePicker(context);
    if (!range || !host)
        co_return;
    const QString business = counterReportBusinessName();
    const QString symbol = currencyProvider().state().symbol();
    // The captures are copies, and buildCounterBillBook() takes its arguments by value, so its
    // task does not depend on this function's locals.
    auto build = [business, symbol, range = *range]() -> QCoro::Task<ReportDocument> { return buildCounterBillBook(business, symbol, range); };
    // The sheet and the document name the report as its header does.
    QCoro::Task<> sheet = showReportActionOptionsSheet(host, std::move(build), bill_book_report::fileName(business), bill_book_report::kTitle);
    co_await sheet;
}

} // namespace tv
