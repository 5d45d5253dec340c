/*
 * Supplies the bill side of a paged card list: the base class handles rows, and the code here
 * names, makes and binds the card for one. A row without a bill yet yields null, so keyAt() gives
 * an empty key and bindCard() leaves the card alone. The symbol and the name lookup are read at
 * each bind.
 */
#include "period_sales_bill_list.h"

#include "features/reports/screens/hub/period_sales_bill_card.h"

#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace tv {

PeriodSalesBillList::PeriodSalesBillList(QWidget* parent) : PagedCardList(kStretch, parent)
{
    setObjectName(QStringLiteral("periodSalesBillList"));
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("#periodSalesBillList, #periodSalesBillList > QWidget { background: transparent; }"));
}

void PeriodSalesBillList::setBills(int count, PageRead read, bool sameList)
{
    if (!sameList) {
        // Emptied first, so going back to the top reads nothing of the old list.
        clearRows();
        verticalScrollBar()->setValue(0);
    }
    setRows(count, std::move(read), sameList);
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
    // Only stored: cards already bound keep their names until rebind().
    m_customerName = std::move(name);
}

QList<PeriodSalesBillCard*> PeriodSalesBillList::shownCards() const
{
    QList<PeriodSalesBillCard*> out;
    for (PeriodSalesBillCard* card : viewport()->findChildren<PeriodSalesBillCard*>(QString(), Qt::FindDirectChildrenOnly))
        if (!card->isHidden())
            out.append(card);
    // Children come in creation order, which says nothing about position once cards are reused.
    std::sort(out.begin(), out.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    return out;
}

int PeriodSalesBillList::heightShowing(int cards) const
{
    if (cards <= 0)
        return 0;
    // Before any card is measured, a temporary one gives the height. With a card of 92 and a gap
    // of 8, three cards need 8 + 3 * 100 = 308.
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
    // The bill is looked up at the tap, since the card may have been bound to another since.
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

} // namespace tv

#include "moc_period_sales_bill_list.cpp"
