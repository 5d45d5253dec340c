#pragma once
// The "Payouts & Withdrawals" tab: the money paid out to partners, newest first.
#include "features/partnerships/widgets/partnership_record_list.h"
#include "features/partnerships/models/payout_model.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_tab.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

namespace tv {

class KitButton;
class PartnershipTabStates;

// The payouts as a list where only the cards in sight exist: hundreds of payouts bind a
// screenful of cards. The cards have no action.
class PayoutCardList : public PartnershipRecordList<PayoutModel> {
    Q_OBJECT
public:
    explicit PayoutCardList(QWidget* parent = nullptr);
    void setPayouts(QList<PayoutModel> payouts, QString currency) { setRecords(std::move(payouts), std::move(currency)); }
    int payoutCount() const { return recordCount(); }
    // The cards in sight, top first.
    QList<QWidget*> shownCards() const { return cardsInSight(QStringLiteral("payoutCard")); }

    // "Profit Share Disbursement", "Capital Withdrawal", "Partner Advance", translated; any other
    // type as stored.
    static QString typeText(const PayoutModel& payout);
    // "Profit Share Disbursement • BANK_TRANSFER (TXN-1)", "Direct" without a reference.
    static QString detailText(const PayoutModel& payout);

protected:
    QWidget* makeCard(QWidget* parent) override;
    void bindRecord(QWidget* card, const PayoutModel& p) override;
};

class PayoutsTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit PayoutsTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
    PayoutCardList* list() const { return m_list; }
    PartnershipTabStates* pages() const { return m_pages; }
    KitButton* disburseButton() const { return m_disburse; }

protected:
    void partnershipChanged() override;
    void onScreenChanged() override;

private:
    void follow();
    void refresh();
    void disburse();

    PartnershipTabStates* m_pages;
    PayoutCardList* m_list;
    KitButton* m_disburse;
    QPointer<PayoutsListNotifier> m_source;
};

} // namespace tv
