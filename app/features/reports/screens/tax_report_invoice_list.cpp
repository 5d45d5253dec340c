/*
 * Ties the paged list to the tax report's bills. setReport() hands the base class a row count and
 * a read bound to one range; the base comes back through keyAt, makeCard and bindCard to name,
 * create and fill cards.
 */
#include "tax_report_invoice_list.h"

#include "features/reports/screens/tax_report_invoice_card.h"

#include <algorithm>

namespace tv {

TaxReportInvoiceList::TaxReportInvoiceList(Reader reader, QWidget* parent) : PagedCardList(kStretch, parent), m_reader(std::move(reader))
{
    setObjectName("taxReportInvoiceList");
    viewport()->setAutoFillBackground(false);
}

void TaxReportInvoiceList::setReport(const ReportDateRange& range, int count)
{
    const bool sameRange = range == m_range;
    m_range = range;
    PageRead read;
    // The read keeps its own copies of reader and range, so one begun for an earlier range still
    // asks for that range after m_range has moved on.
    if (m_reader)
        read = [reader = m_reader, range](qint64 offset, int n) { return reader(range, offset, n); };
    setRows(count, std::move(read), sameRange);
}

void TaxReportInvoiceList::setSymbol(const QString& symbol)
{
    // The screen passes the symbol on each refresh; an unchanged one must not refill the cards.
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    refill();
}

QList<TaxReportInvoiceCard*> TaxReportInvoiceList::shownCards() const
{
    QList<TaxReportInvoiceCard*> out;
    for (TaxReportInvoiceCard* card : viewport()->findChildren<TaxReportInvoiceCard*>(QString(), Qt::FindDirectChildrenOnly))
        if (!card->isHidden())
            out.append(card);
    // Children come in no order of place, so the cards are sorted by their height in the viewport.
    std::sort(out.begin(), out.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    return out;
}

QString TaxReportInvoiceList::keyAt(int row) const
{
    const TaxInvoiceEntry* e = entryAt(row);
    if (!e)
        return {};
    // A bill without an id is known by its row, so row 4 becomes "#4".
    return e->invoiceId.isEmpty() ? QStringLiteral("#%1").arg(row) : e->invoiceId;
}

QWidget* TaxReportInvoiceList::makeCard(QWidget* parent)
{
    return new TaxReportInvoiceCard(parent);
}

void TaxReportInvoiceList::bindCard(QWidget* card, int row)
{
    if (const TaxInvoiceEntry* e = entryAt(row))
        static_cast<TaxReportInvoiceCard*>(card)->bind(*e, m_symbol);
}

} // namespace tv

#include "moc_tax_report_invoice_list.cpp"
