/*
 * Turns a list of card views into pooled cards: setCards replaces the views and refills, then
 * keyAt names a row, makeCard builds a card and bindCard fills it. The cards' signals go out again
 * as the list's own.
 */
#include "cashier_hub_card_list.h"

namespace tv {

CashierHubCardList::CashierHubCardList(QWidget* parent) : PooledCardList(parent)
{
    setObjectName("cashierHubCardList");
}

void CashierHubCardList::setCards(QList<CashierHubCardView> cards)
{
    m_cards = std::move(cards);
    refill();
}

QSize CashierHubCardList::sizeHint() const
{
    return QSize(400, PooledCardList::sizeHint().height());
}

CashierHubCard* CashierHubCardList::cardOf(const QString& name) const
{
    return qobject_cast<CashierHubCard*>(shownCard(name));
}

QString CashierHubCardList::keyAt(int row) const
{
    // The names are the cards' keys: no two cards carry the same one.
    return m_cards.value(row).name;
}

QWidget* CashierHubCardList::makeCard(QWidget* parent)
{
    // Connected here and not in bindCard: a card bound a second time would otherwise send each
    // signal twice.
    auto* card = new CashierHubCard(parent);
    connect(card, &CashierHubCard::tapped, this, &CashierHubCardList::tapped);
    connect(card, &CashierHubCard::newPinRequested, this, &CashierHubCardList::newPinRequested);
    connect(card, &CashierHubCard::accessToggleRequested, this, &CashierHubCardList::accessToggleRequested);
    connect(card, &CashierHubCard::removeRequested, this, &CashierHubCardList::removeRequested);
    connect(card, &CashierHubCard::removeHistoricalRequested, this, &CashierHubCardList::removeHistoricalRequested);
    return card;
}

// The static cast holds because makeCard builds nothing but CashierHubCard; row must lie within
// m_cards.
void CashierHubCardList::bindCard(QWidget* card, int row)
{
    static_cast<CashierHubCard*>(card)->show(m_cards.at(row));
}

} // namespace tv

#include "moc_cashier_hub_card_list.cpp"
