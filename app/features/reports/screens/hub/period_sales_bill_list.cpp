#include "period_sales_bill_list.h"

#include "core/utils/async.h"
#include "features/reports/screens/hub/period_sales_bill_card.h"

#include <QtCore/QPointer>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace tv {

PeriodSalesBillList::PeriodSalesBillList(QWidget* parent) : PooledCardList(parent)
{
    setObjectName(QStringLiteral("periodSalesBillList"));
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("#periodSalesBillList, #periodSalesBillList > QWidget { background: transparent; }"));
    connect(this, &PooledCardList::rowsShown, this, &PeriodSalesBillList::show);
}

void PeriodSalesBillList::setBills(int count, PageRead read, bool sameList)
{
    ++m_generation;
    m_reading.reset();
    m_count = std::max(0, count);
    m_read = std::move(read);
    if (sameList) {
        m_stale = true;
    } else {
        m_rows.clear();
        m_held = false;
        m_offset = 0;
        m_stale = false;
        verticalScrollBar()->setValue(0);
    }
    refill();
}

void PeriodSalesBillList::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    refill();
}

void PeriodSalesBillList::setCustomerName(CustomerName name)
{
    m_customerName = std::move(name);
}

const InvoiceModel* PeriodSalesBillList::billAt(int row) const
{
    if (row < m_offset || row >= m_count || row - m_offset >= m_rows.size())
        return nullptr;
    return &m_rows[row - m_offset];
}

QList<PeriodSalesBillCard*> PeriodSalesBillList::shownCards() const
{
    QList<PeriodSalesBillCard*> out;
    for (PeriodSalesBillCard* card : viewport()->findChildren<PeriodSalesBillCard*>(QString(), Qt::FindDirectChildrenOnly))
        if (!card->isHidden())
            out.append(card);
    std::sort(out.begin(), out.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    return out;
}

int PeriodSalesBillList::heightShowing(int cards) const
{
    if (cards <= 0)
        return 0;
    const int card = cardHeight() > 0 ? cardHeight() : PeriodSalesBillCard().sizeHint().height();
    return kGap + cards * (card + kGap);
}

QString PeriodSalesBillList::keyAt(int row) const
{
    const InvoiceModel* bill = billAt(row);
    return bill ? bill->id : QString();
}

QWidget* PeriodSalesBillList::makeCard(QWidget* parent)
{
    auto* card = new PeriodSalesBillCard(parent);
    connect(card, &PeriodSalesBillCard::tapped, this, [this, card] { emit billTapped(card->bill()); });
    return card;
}

void PeriodSalesBillList::bindCard(QWidget* card, int row)
{
    const InvoiceModel* bill = billAt(row);
    if (!bill)
        return;
    std::optional<QString> customer;
    if (bill->customerId && m_customerName)
        customer = m_customerName(*bill->customerId);
    static_cast<PeriodSalesBillCard*>(card)->bind(*bill, customer, m_symbol);
}

void PeriodSalesBillList::show(int first, int last)
{
    if (!m_read || m_count == 0)
        return;
    last = std::min(last, m_count - 1);
    // A stretch that answered fewer bills than asked (the list ended sooner) holds its whole
    // range: the missing rows stay blank until the books change, rather than being asked again.
    const bool held = m_held && !m_stale && first >= m_offset && last < m_offset + kStretch;
    if (held)
        return;
    // A third of the stretch above what shows, the rest below: lists are read downwards.
    const qint64 offset = std::max(0, first - kStretch / 3);
    if (m_reading && *m_reading <= first && last < *m_reading + kStretch)
        return;
    m_reading = offset;
    startDetached(readStretch(QPointer<PeriodSalesBillList>(this), ++m_generation, offset));
}

QCoro::Task<> PeriodSalesBillList::readStretch(QPointer<PeriodSalesBillList> self, int generation, qint64 offset)
{
    QCoro::Task<QueryOutcome<QList<InvoiceModel>>> reading = self->m_read(offset, kStretch);
    QueryOutcome<QList<InvoiceModel>> answer = co_await std::move(reading);
    // A newer read (another period, a later change of the books) has the list now.
    if (!self || self->m_generation != generation)
        co_return;
    self->m_reading.reset();
    if (!answer.ok()) {
        emit self->readFailed(answer.error);
        co_return;
    }
    self->m_offset = offset;
    self->m_rows = std::move(*answer.value);
    self->m_stale = false;
    self->m_held = true;
    self->refill();
}

} // namespace tv

#include "moc_period_sales_bill_list.cpp"
