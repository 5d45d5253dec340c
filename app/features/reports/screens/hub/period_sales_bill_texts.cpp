/*
 * Turns a report period and its bills into the short English texts of the sales records: titles,
 * the summary, the lines of a card and the PDF's name. The functions keep nothing between calls,
 * so their order is free. Amounts take two routes: the summary groups its digits, while a bill's
 * own amount is written exactly and ungrouped.
 */
#include "period_sales_bill_texts.h"

#include "core/utils/amount_text.h"
#include "core/utils/file_names.h"
#include "features/pos/models/invoice_model.h"
#include "features/reports/services/bill_book_report.h"
#include "features/reports/state/period_providers.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <cmath>

namespace tv::period_sales {

namespace {

const QString kPeriodSalesDot = QStringLiteral(" • ");

QString periodSalesQuantity(double quantity)
{
    // Equality with the truncated value marks a whole number, so 3.0 reads "3"; anything else is
    // rounded to two places, and 2.999 reads "3.00".
    if (quantity == std::trunc(quantity))
        return QString::number(qint64(quantity));
    return QString::number(quantity, 'f', 2);
}

// Two decimals when there is a fraction, else the whole number; no grouping.
QString periodSalesExact(Money m)
{
    // The sign is taken off first and written by hand, because whole-number division would lose it
    // below one unit: -5 paisas splits into 0 and 5, written "-0.05" with the fraction padded to
    // two digits.
    const qint64 p = m.abs().paisas();
    const QString sign = m.isNegative() ? QStringLiteral("-") : QString();
    if (p % 100 == 0)
        return sign + QString::number(p / 100);
    return sign + QStringLiteral("%1.%2").arg(p / 100).arg(p % 100, 2, 10, QLatin1Char('0'));
}

QString periodSalesTrimmed(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

QString reportTitle(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::daily:
        return QStringLiteral("Daily Sales Report");
    case ReportPeriod::weekly:
        return QStringLiteral("Weekly Sales Report");
    case ReportPeriod::monthly:
        return QStringLiteral("Monthly Sales Report");
    case ReportPeriod::yearly:
        return QStringLiteral("Yearly Sales Report");
    }
    return QStringLiteral("Sales Report");
}

QString summaryLine(const PeriodBillsSummary& summary, const QString& symbol)
{
    QString line = QStringLiteral("%1 Bills • Net: %2").arg(summary.bills).arg(amountGroupedText(symbol, summary.net()));
    if (summary.returns.isPositive())
        line += QStringLiteral(" (Returns: -%1)").arg(amountGroupedText(symbol, summary.returns));
    return line;
}

QString pdfFileName(const QString& businessName, const QString& title)
{
    return safeFileNamePart(businessName) + u'_' + safeFileNamePart(title) + QStringLiteral(".pdf");
}

BillTone billTone(const InvoiceModel& bill)
{
    // Being a return outranks the payment status, so a return bill marked paid still gets the
    // returned tone. Every status other than paid counts as pending.
    if (bill_book_report::isReturnBill(bill))
        return BillTone::returned;
    return bill.status == InvoiceStatus::paid ? BillTone::paid : BillTone::pending;
}

QString titleLine(const InvoiceModel& bill, const std::optional<QString>& customerName)
{
    QString party = periodSalesTrimmed(bill.partyName);
    // Names are trimmed before the test, so a party of only spaces falls through to the customer's
    // name, and an equally blank name to the walk-in text.
    if (party.isEmpty())
        party = periodSalesTrimmed(customerName);
    if (party.isEmpty())
        party = QStringLiteral("Walk-in Customer");
    return bill.invoiceNumber + kPeriodSalesDot + party;
}

QString metaLine(const InvoiceModel& bill)
{
    QString line = QLocale(QLocale::English, QLocale::UnitedStates).toString(bill.createdAt.toLocalTime(), QStringLiteral("dd MMM yyyy, hh:mm AP")) +
                   kPeriodSalesDot + bill.paymentMethodText();
    if (const QString cashier = periodSalesTrimmed(bill.cashierName); !cashier.isEmpty())
        line += kPeriodSalesDot + cashier;
    return line;
}

QString itemsLine(const InvoiceModel& bill)
{
    QStringList sold;
    // A bill without an item list is walked as an empty one. Unsold lines are skipped, so a bill
    // with items can still read "No items listed".
    for (const InvoiceItemModel& line : bill.items.value_or(QList<InvoiceItemModel>())) {
        if (!line.isSold())
            continue;
        const QString name = line.productName && !line.productName->isEmpty() ? *line.productName : QStringLiteral("Item");
        sold.append(name + QStringLiteral(" ×") + periodSalesQuantity(line.quantity));
    }
    return sold.isEmpty() ? QStringLiteral("No items listed") : sold.join(QStringLiteral(", "));
}

QString amountLine(const InvoiceModel& bill, const QString& symbol)
{
    const bool returned = bill_book_report::isReturnBill(bill);
    const Money net = bill.effectiveNetTotal();
    // A return bill may be stored with either sign; it reads as money going back once.
    const QString number = periodSalesExact(returned ? net.abs() : net);
    // A return's minus stands before the symbol; a negative net on any other bill keeps it after:
    // "Rs. -200".
    return (returned ? QStringLiteral("-") : QString()) + symbol + u' ' + number;
}

QString statusLine(const InvoiceModel& bill)
{
    return toText(bill.status).toUpper();
}

} // namespace tv::period_sales
