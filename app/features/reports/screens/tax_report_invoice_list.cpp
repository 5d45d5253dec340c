#include "tax_report_invoice_list.h"

#include "core/utils/async.h"
#include "features/reports/screens/tax_report_invoice_card.h"

#include <algorithm>

namespace tv {

TaxReportInvoiceList::TaxReportInvoiceList(Reader reader, QWidget* parent) : PooledCardList(parent), m_reader(std::move(reader))
{
    setObjectName("taxReportInvoiceList");
    viewport()->setAutoFillBackground(false);
    connect(this, &PooledCardList::rowsShown, this, &TaxReportInvoiceList::showRows);
}

void TaxReportInvoiceList::setReport(const ReportDateRange& range, int count)
{
    if (range != m_range) {
        m_rows.clear();
        m_offset = 0;
        m_rowsReachEnd = false;
    }
    m_range = range;
    m_count = std::max(0, count);
    ++m_generation;
    refill();
}

void TaxReportInvoiceList::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    refill();
}

const TaxInvoiceEntry* TaxReportInvoiceList::entryAt(int row) const
{
    const int i = row - m_offset;
    return row < m_count && i >= 0 && i < m_rows.size() ? &m_rows[i] : nullptr;
}

QList<TaxReportInvoiceCard*> TaxReportInvoiceList::shownCards() const
{
    QList<TaxReportInvoiceCard*> out;
    for (TaxReportInvoiceCard* card : viewport()->findChildren<TaxReportInvoiceCard*>(QString(), Qt::FindDirectChildrenOnly))
        if (!card->isHidden())
            out.append(card);
    std::sort(out.begin(), out.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    return out;
}

QString TaxReportInvoiceList::keyAt(int row) const
{
    const TaxInvoiceEntry* e = entryAt(row);
    if (!e)
        return {};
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

void TaxReportInvoiceList::showRows(int first, int last)
{
    m_wantFirst = first;
    m_wantLast = last;
    if (m_reading || m_count == 0 || m_failedGeneration == m_generation)
        return;
    // A stretch that came back short reaches the end of the bills: the rows after it are none.
    const int heldEnd = m_rowsReachEnd ? m_count : m_offset + int(m_rows.size());
    const bool held = first >= m_offset && std::min(last, m_count - 1) < heldEnd;
    if (held && m_readGeneration == m_generation)
        return;
    // A third of the stretch above what shows, the rest below: lists are read downwards.
    const int offset = held ? m_offset : std::max(0, first - kStretch / 3);
    startDetached(read(QPointer<TaxReportInvoiceList>(this), m_generation, offset));
}

QCoro::Task<> TaxReportInvoiceList::read(QPointer<TaxReportInvoiceList> self, int generation, int offset)
{
    self->m_reading = true;
    QCoro::Task<QueryOutcome<QList<TaxInvoiceEntry>>> reading = self->m_reader(self->m_range, offset, kStretch);
    QueryOutcome<QList<TaxInvoiceEntry>> answer = co_await std::move(reading);
    if (!self)
        co_return;
    self->m_reading = false;
    if (generation == self->m_generation) {
        if (!answer.ok()) {
            // Said once per answer of the report, not again on every scroll.
            self->m_failedGeneration = generation;
            emit self->readFailed(answer.error);
            co_return;
        }
        self->m_offset = offset;
        self->m_rows = std::move(*answer.value);
        self->m_rowsReachEnd = self->m_rows.size() < kStretch;
        self->m_readGeneration = generation;
        self->refill();
        co_return;
    }
    // The report changed while this was read: read what shows for the new one.
    self->showRows(self->m_wantFirst, self->m_wantLast);
}

} // namespace tv

#include "moc_tax_report_invoice_list.cpp"
