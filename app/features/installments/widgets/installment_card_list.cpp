/*
 * Supplies a pooled list with installment cards and their plans. setPlans() stores the plans, the
 * rows to show and the currency symbol, then refills; the overrides look plans up through planAt()
 * and bind them to cards. Card signals are passed on as the list's own.
 */
#include "installment_card_list.h"

#include <algorithm>

namespace tv {

InstallmentCardList::InstallmentCardList(QWidget* parent) : PooledCardList(parent)
{
    setObjectName("installmentsCardList");
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("#installmentsCardList, #installmentsCardList > QWidget { background: transparent; }"));
}

void InstallmentCardList::setPlans(QList<InstallmentModel> plans, QList<int> rows, QString symbol)
{
    m_plans = std::move(plans);
    m_rows = std::move(rows);
    m_symbol = std::move(symbol);
    // Comes last, since the overrides read all three members.
    refill();
}

// With rows {4, 0}, row 1 is the plan at place 0. Null when either the row or its place is out of
// range. The pointer holds only until the next setPlans().
const InstallmentModel* InstallmentCardList::planAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    const int at = m_rows[row];
    return at >= 0 && at < m_plans.size() ? &m_plans[at] : nullptr;
}

QList<InstallmentCard*> InstallmentCardList::shownCards() const
{
    QList<InstallmentCard*> out;
    for (InstallmentCard* card : viewport()->findChildren<InstallmentCard*>(QString(), Qt::FindDirectChildrenOnly))
        if (!card->isHidden())
            out.append(card);
    // Child order need not follow screen order, so the cards are sorted by height on screen.
    std::sort(out.begin(), out.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    return out;
}

QString InstallmentCardList::keyAt(int row) const
{
    const InstallmentModel* plan = planAt(row);
    return plan ? plan->id : QString();
}

QWidget* InstallmentCardList::makeCard(QWidget* parent)
{
    auto* card = new InstallmentCard(parent);
    // Connected once per card; rebinding needs no new connections.
    connect(card, &InstallmentCard::payRequested, this, &InstallmentCardList::payRequested);
    connect(card, &InstallmentCard::scheduleRequested, this, &InstallmentCardList::scheduleRequested);
    connect(card, &InstallmentCard::reminderRequested, this, &InstallmentCardList::reminderRequested);
    connect(card, &InstallmentCard::chatRequested, this, &InstallmentCardList::chatRequested);
    connect(card, &InstallmentCard::statementRequested, this, &InstallmentCardList::statementRequested);
    connect(card, &InstallmentCard::completeRequested, this, &InstallmentCardList::completeRequested);
    connect(card, &InstallmentCard::deleteRequested, this, &InstallmentCardList::deleteRequested);
    return card;
}

void InstallmentCardList::bindCard(QWidget* card, int row)
{
    // A row without a plan leaves the card as it was.
    if (const InstallmentModel* plan = planAt(row))
        static_cast<InstallmentCard*>(card)->bind(*plan, m_symbol);
}

} // namespace tv

#include "moc_installment_card_list.cpp"
