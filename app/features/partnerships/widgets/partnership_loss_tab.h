#pragma once
// The "Loss Management" tab: the loss sharing method and how the latest loss falls to the partners.
// "Simulate Loss Allocation" works out the shares of the newest calculation that shows a loss
// and is not distributed yet, by the partnership's loss sharing method, and stores nothing.
#include "features/partnerships/widgets/partnership_tab.h"

#include <QCoro/QCoroTask>

class QLabel;
class QVBoxLayout;

namespace tv {

class KitButton;

class LossManagementTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit LossManagementTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);

    QCoro::Task<> simulate();

protected:
    void partnershipChanged() override;

private:
    void clearSimulation();

    QLabel* m_method = nullptr;
    KitButton* m_simulate = nullptr;
    QWidget* m_result = nullptr;
    QVBoxLayout* m_resultRows = nullptr;
};

} // namespace tv
