#pragma once
// The "Profit Distribution" tab: every distribution row of the partnership, newest first.
#include "features/partnerships/models/profit_distribution_model.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_tab.h"

#include "core/widgets/pooled_card_list.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

namespace tv {

class PartnershipTabStates;

// The rows as a list where only the cards in sight exist: a book of years of distributions
// binds a screenful of cards.
class DistributionCardList : public PooledCardList {
    Q_OBJECT
public:
    explicit DistributionCardList(QWidget* parent = nullptr);
    void setRows(QList<ProfitDistributionModel> rows, QString currency);
    int rowTotal() const { return int(m_rows.size()); }
    // The cards in sight, top first.
    QList<QWidget*> shownCards() const;

protected:
    int rowCount() const override { return rowTotal(); }
    QString keyAt(int row) const override;
    QWidget* makeCard(QWidget* parent) override;
    void bindCard(QWidget* card, int row) override;

private:
    QList<ProfitDistributionModel> m_rows;
    QString m_currency;
};

class ProfitDistributionTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit ProfitDistributionTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
    DistributionCardList* list() const { return m_list; }
    PartnershipTabStates* pages() const { return m_pages; }

protected:
    void partnershipChanged() override;
    void onScreenChanged() override;

private:
    void follow();
    void refresh();

    PartnershipTabStates* m_pages;
    DistributionCardList* m_list;
    // The list followed, from the first time the tab is on screen.
    QPointer<DistributionsListNotifier> m_source;
};

} // namespace tv
