#pragma once
// The "Capital Ledger" tab: every capital movement of the partnership, newest first, with the
// partner's balance after it.
#include "features/partnerships/widgets/partnership_tab.h"

#include "core/widgets/pooled_card_list.h"
#include "features/partnerships/models/capital_transaction_model.h"

#include <QtCore/QList>

namespace tv {

class ProviderScope;
class CapitalTxTile;
class KitButton;
class PartnershipTabStates;

// The movements as tiles, only those in sight built: a three-year book holds tens of thousands.
class CapitalTxList : public PooledCardList {
    Q_OBJECT
public:
    explicit CapitalTxList(QWidget* parent = nullptr);
    void setMovements(QList<CapitalTransactionModel> movements, QString currency);
    int movementCount() const { return int(m_movements.size()); }
    // The tiles in sight, top first.
    QList<CapitalTxTile*> shownTiles() const;

protected:
    int rowCount() const override { return movementCount(); }
    QString keyAt(int row) const override;
    QWidget* makeCard(QWidget* parent) override;
    void bindCard(QWidget* card, int row) override;

private:
    QList<CapitalTransactionModel> m_movements;
    QString m_currency;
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
