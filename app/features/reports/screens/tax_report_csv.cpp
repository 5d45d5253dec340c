#include "tax_report_csv.h"

#include "core/utils/csv_text.h"

#include <QtCore/QLocale>

namespace tv {

namespace {

const QString kTaxCsvHeader = QStringLiteral("Invoice No,Date,Customer,Subtotal,Tax (GST 17%),Total");

// In quotes as every value of the file, but a number to the spreadsheet: no formula guard, so a
// negative amount keeps its minus.
QString taxCsvAmount(Money amount)
{
    return QLatin1Char('"') + csv::fixed2(amount) + QLatin1Char('"');
}

} // namespace

QByteArray taxAuthorityCsv(const TaxReport& report, const QList<TaxInvoiceEntry>& invoices)
{
    const QChar end(u'\n');
    QString text = kTaxCsvHeader + end;
    const QLocale english(QLocale::English);
    for (const TaxInvoiceEntry& bill : invoices) {
        text += csv::line({csv::quoted(bill.invoiceNumber), csv::quoted(english.toString(bill.date.toLocalTime().date(), QStringLiteral("dd/MM/yyyy"))),
                           csv::quoted(bill.customerName.value_or(QStringLiteral("Walk-in"))), taxCsvAmount(bill.preTaxAmount),
                           taxCsvAmount(bill.tax), taxCsvAmount(bill.total)});
        text += end;
    }
    text += end;
    text += csv::line({csv::quoted(QStringLiteral("TOTAL")), csv::quoted(QString()), csv::quoted(QString()), taxCsvAmount(report.preTaxSales),
                       taxCsvAmount(report.totalTax), taxCsvAmount(report.grossSales)});
    text += end;
    return text.toUtf8();
}

} // namespace tv
