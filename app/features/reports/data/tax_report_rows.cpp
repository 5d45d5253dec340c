#include "tax_report_rows.h"

#include "core/offline/local_days.h"
#include "core/offline/sqlite_connection.h"

#include <QtCore/QLocale>

namespace tv::tax_report_rows {

namespace {

// A bill not waiting for its delete, under the alias i.
constexpr char kTaxLiveBill[] = "coalesce(i._sync_status, '') <> 'pending_delete'";

// Each bill's figures in paisas; before tax is what it came to less its tax, with its discount
// given back.
constexpr char kTaxTotal[] = "CAST(ROUND(coalesce(i.total_amount, 0) * 100) AS INTEGER)";
constexpr char kTaxTax[] = "CAST(ROUND(coalesce(i.tax_amount, 0) * 100) AS INTEGER)";
constexpr char kTaxDiscount[] = "CAST(ROUND(coalesce(i.discount, 0) * 100) AS INTEGER)";

// Every live bill of the business in the range, whatever its state: unpaid and returned bills
// carried tax too.
QByteArray taxBillsOf()
{
    return QByteArray(" FROM invoices i WHERE i.business_id = ? AND ") + kTaxLiveBill + " AND " + local_days::instantsWithin("i.created_at");
}

QVariantList taxBinds(const QString& businessId, const ReportDateRange& range)
{
    return QVariantList{businessId} + local_days::instantBinds(range.start, range.end);
}

// The local month a bill was made in, "yyyy-MM".
QByteArray taxMonthOf(const QByteArray& column)
{
    return "(CASE WHEN " + local_days::isZoned(column) + " THEN strftime('%Y-%m', " + column + ", 'localtime') ELSE strftime('%Y-%m', " + column +
           ") END)";
}

QString taxMonthLabel(const QString& key)
{
    const QDate first = QDate::fromString(key + QStringLiteral("-01"), Qt::ISODate);
    return first.isValid() ? QLocale::c().toString(first, QStringLiteral("MMM yyyy")) : key;
}

QDateTime taxDateOf(const QString& text)
{
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::ISODate);
    return when;
}

} // namespace

TaxReport report(SqliteConnection& c, const QString& businessId, const ReportDateRange& range)
{
    TaxReport r;
    const QByteArray sql = "SELECT " + taxMonthOf("i.created_at") + " AS month, sum(" + kTaxTax + "), sum(" + kTaxTotal + " - " + kTaxTax + " + " +
                           kTaxDiscount + "), count(*), sum(" + kTaxTotal + ")" + taxBillsOf() + " GROUP BY month ORDER BY month";
    c.eachRow(sql, taxBinds(businessId, range), [&](const SqliteCells& cells) {
        TaxMonthEntry m;
        m.key = cells.text(0).value_or(QString());
        m.label = taxMonthLabel(m.key);
        m.tax = Money::fromPaisas(cells.integer(1));
        m.preTaxAmount = Money::fromPaisas(cells.integer(2));
        m.invoiceCount = int(cells.integer(3));
        r.totalTax += m.tax;
        r.preTaxSales += m.preTaxAmount;
        r.grossSales += Money::fromPaisas(cells.integer(4));
        r.invoiceCount += m.invoiceCount;
        r.months.append(std::move(m));
    });
    return r;
}

QList<TaxInvoiceEntry> invoices(SqliteConnection& c, const QString& businessId, const ReportDateRange& range, qint64 offset, int count)
{
    // Newest first, as the bill book lists them; bills of one moment by the order they were
    // stored in, so pages never overlap. The customer by id, none when no live customer has it.
    const QByteArray sql = "SELECT i.id, i.invoice_number, i.created_at, " + QByteArray(kTaxTotal) + ", " + kTaxTax + ", " + kTaxDiscount +
                           ", k.id IS NOT NULL, coalesce(k.name, '')" +
                           " FROM invoices i LEFT JOIN customers k ON k.id = i.customer_id AND k.business_id = i.business_id AND "
                           "coalesce(k._sync_status, '') <> 'pending_delete' WHERE i.business_id = ? AND " + kTaxLiveBill + " AND " +
                           local_days::instantsWithin("i.created_at") + " ORDER BY i.created_at DESC, i.rowid DESC LIMIT ? OFFSET ?";
    QList<TaxInvoiceEntry> out;
    c.eachRow(sql, taxBinds(businessId, range) + QVariantList{count < 0 ? -1 : count, std::max<qint64>(offset, 0)}, [&](const SqliteCells& cells) {
        TaxInvoiceEntry e;
        e.invoiceId = cells.text(0).value_or(QString());
        e.invoiceNumber = cells.text(1).value_or(QString());
        e.date = taxDateOf(cells.text(2).value_or(QString()));
        e.total = Money::fromPaisas(cells.integer(3));
        e.tax = Money::fromPaisas(cells.integer(4));
        e.preTaxAmount = e.total - e.tax + Money::fromPaisas(cells.integer(5));
        if (cells.integer(6) != 0)
            e.customerName = cells.text(7).value_or(QString());
        out.append(std::move(e));
    });
    return out;
}

} // namespace tv::tax_report_rows
