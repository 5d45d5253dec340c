#pragma once
// "Settle & Distribute Live Profit": the month's cash profit recorded as an approved calculation
// and shared out to the active partners in one step. The dialog shows the figures the dashboard
// had; confirming reads them again and settles what they say then, so a second press or a cash
// entry made while it was open never settles the same money twice or leaves new money out.
#include "features/partnerships/data/partnership_repository.h"
#include "features/partnerships/widgets/partnership_dialog.h"

#include <QCoro/QCoroTask>

class QFrame;
class QLabel;

namespace tv {

class LabeledField;
class PartnershipWorkspace;

class PartnershipSettleDialog : public PartnershipDialog {
    Q_OBJECT
public:
    PartnershipSettleDialog(PartnershipWorkspace& workspace, PartnershipModel partnership, const LiveCashSummary& shown,
                            QWidget* parent = nullptr);

    // What the last settlement of this opening shared out, and among how many partners.
    Money distributed() const { return m_distributed; }
    int partnersPaid() const { return m_partnersPaid; }
    LabeledField* reserveField() const { return m_reserve; }

private:
    void showFigures(const LiveCashSummary& figures);
    void showSplit();
    // Confirm is offered only while there is something to settle.
    void offerConfirm();
    QCoro::Task<QString> settle();
    // After a write: what the providers that are there read again.
    void refreshAfter(bool distributed);

    PartnershipWorkspace& m_workspace;
    PartnershipModel m_partnership;
    LiveCashSummary m_figures;
    QLabel* m_in = nullptr;
    QLabel* m_out = nullptr;
    QWidget* m_settledRow = nullptr;
    QLabel* m_settled = nullptr;
    QLabel* m_net = nullptr;
    QWidget* m_settleBox = nullptr;
    LabeledField* m_reserve = nullptr;
    QLabel* m_reserved = nullptr;
    QLabel* m_toDivide = nullptr;
    QFrame* m_notice = nullptr;
    // A calculation saved but not distributed by an earlier press of this opening: a retry
    // saves over it rather than leaving a second one behind.
    QString m_savedId;
    Money m_distributed{};
    int m_partnersPaid = 0;
};

// Opens the dialog over the workspace with the figures the live card shows; done when it closed,
// with the success message on the workspace after a settlement.
QCoro::Task<> openSettleLiveProfitDialog(PartnershipWorkspace& workspace, PartnershipModel partnership, LiveCashSummary shown);

} // namespace tv
