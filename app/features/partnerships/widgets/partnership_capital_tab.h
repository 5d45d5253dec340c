#pragma once
// The "Capital Ledger" tab: every capital movement of the partnership, newest first, with the
// partner's balance after it.
#include "features/partnerships/widgets/partnership_tab.h"

#include "features/partnerships/widgets/partnership_record_list.h"
#include "features/partnerships/models/capital_transaction_model.h"

#include <QtCore/QList>

namespace tv {

class ProviderScope;
class CapitalTxTile;
class KitButton;
class PartnershipTabStates;

class CapitalTxList : public PartnershipRecordList<CapitalTransactionModel> {
    Q_OBJECT
public:
    explicit CapitalTxList(QWidget* parent = nullptr);
    void setMovements(QList<CapitalTransactionModel> movements, QString currency) { setRecords(std::move(movements), std::move(currency)); }
    int movementCount() const { return recordCount(); }
    // The tiles in sight, top first.
    QList<CapitalTxTile*> shownTiles() const { return cardsInSight<CapitalTxTile>(); }

protected:
    QWidget* makeCard(QWidget* parent) override;
    void bindRecord(QWidget* card, const CapitalTransactionModel& movement) override;
};

class CapitalLedgerTab : public PartnershipTab {
    Q_OBJECT
public:
    // Rows from the end of those read at which the next page is asked for.
    static constexpr int kReadAheadRows = 40;

    explicit CapitalLedgerTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
    CapitalTxList* list() const { return m_list; }

protected:
    void partnershipChanged() override;
    void onScreenChanged() override;

private:
    void follow();
    void refresh();

    // The app's scope, held so that nothing here calls into a page that is going away.
    ProviderScope* m_scope;
    bool m_following = false;
    KitButton* m_record;
    PartnershipTabStates* m_pages;
    QWidget* m_listPage;
    CapitalTxList* m_list;
};

} // namespace tv
