#pragma once
// The "Profit Distribution" tab: every distribution row of the partnership, newest first.
#include "features/partnerships/models/profit_distribution_model.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_tab.h"

#include "features/partnerships/widgets/partnership_record_list.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

namespace tv {

class PartnershipTabStates;

class DistributionCardList : public PartnershipRecordList<ProfitDistributionModel> {
    Q_OBJECT
public:
    explicit DistributionCardList(QWidget* parent = nullptr);
    void setRows(QList<ProfitDistributionModel> rows, QString currency) { setRecords(std::move(rows), std::move(currency)); }
    int rowTotal() const { return recordCount(); }
    // The cards in sight, top first.
    QList<QWidget*> shownCards() const { return cardsInSight(QStringLiteral("distributionCard")); }

protected:
    QWidget* makeCard(QWidget* parent) override;
    void bindRecord(QWidget* card, const ProfitDistributionModel& r) override;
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
