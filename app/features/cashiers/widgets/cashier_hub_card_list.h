#pragma once
// The hub's cashier cards as a list where only the cards in sight exist, so a roster of many
// cashiers costs a screenful of widgets.
#include "features/cashiers/widgets/cashier_hub_card.h"

#include "core/widgets/pooled_card_list.h"

#include <QtCore/QList>

namespace tv {

class CashierHubCardList : public PooledCardList {
    Q_OBJECT
public:
    explicit CashierHubCardList(QWidget* parent = nullptr);

    void setCards(QList<CashierHubCardView> cards);
    const QList<CashierHubCardView>& cards() const { return m_cards; }
    // As wide as a card likes beside the detail panel; it asks for no width of its own, so the
    // window can narrow to the phone layout.
    QSize sizeHint() const override;

    // The card in sight that shows the name, or null.
    CashierHubCard* cardOf(const QString& name) const;

signals:
    void tapped(const QString& name);
    void newPinRequested(const CashierAllocationModel& entry);
    void accessToggleRequested(const CashierAllocationModel& entry);
    void removeRequested(const CashierAllocationModel& entry);
    void removeHistoricalRequested(const QString& name);

protected:
    int rowCount() const override { return int(m_cards.size()); }
    QString keyAt(int row) const override;
    QWidget* makeCard(QWidget* parent) override;
    void bindCard(QWidget* card, int row) override;

private:
    QList<CashierHubCardView> m_cards;
};

} // namespace tv
