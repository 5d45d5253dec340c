#pragma once
// The plans the ledger's tab and search let through, as a list where only the cards in sight
// exist: a search over thousands of plans rebinds a screenful of cards, it builds none.
#include "features/installments/widgets/installment_card.h"

#include "core/widgets/pooled_card_list.h"

#include <QtCore/QList>

namespace tv {

class InstallmentCardList : public PooledCardList {
    Q_OBJECT
public:
    explicit InstallmentCardList(QWidget* parent = nullptr);

    // The plans shown: `rows` are places in `plans`, in the order they show.
    void setPlans(QList<InstallmentModel> plans, QList<int> rows, QString symbol);
    int planCount() const { return int(m_rows.size()); }
    const InstallmentModel* planAt(int row) const;
    // The cards in sight, top first.
    QList<InstallmentCard*> shownCards() const;

signals:
    void payRequested(const InstallmentModel& plan);
    void scheduleRequested(const InstallmentModel& plan);
    void reminderRequested(const InstallmentModel& plan);
    void chatRequested(const InstallmentModel& plan);
    void statementRequested(const InstallmentModel& plan);
    void completeRequested(const InstallmentModel& plan);
    void deleteRequested(const InstallmentModel& plan);

protected:
    int rowCount() const override { return planCount(); }
    QString keyAt(int row) const override;
    QWidget* makeCard(QWidget* parent) override;
    void bindCard(QWidget* card, int row) override;

private:
    QList<InstallmentModel> m_plans;
    QList<int> m_rows;
    QString m_symbol;
};

} // namespace tv
