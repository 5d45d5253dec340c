#pragma once
// The "Profit & Loss" tab: the profit calculations as statement cards, newest first, each not yet
// distributed with its way to the distribution dialog, and the way to a new calculation.
#include "features/partnerships/models/profit_calculation_model.h"
#include "features/partnerships/widgets/partnership_tab.h"

class QVBoxLayout;

namespace tv {

class KitButton;

class ProfitLossTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit ProfitLossTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);

    KitButton* newCalculationButton() const { return m_newCalculation; }

protected:
    void partnershipChanged() override;
    void onScreenChanged() override;

private:
    // Starts following the calculations the first time the tab is on screen.
    void follow();
    void rebuild();
    QWidget* emptyView(QWidget* parent);
    QWidget* statementCard(const ProfitCalculationModel& calculation, QWidget* parent);
    void openCalculation();
    void openDistribution(const ProfitCalculationModel& calculation);

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_body = nullptr;
    KitButton* m_newCalculation = nullptr;
    bool m_following = false;
};

} // namespace tv
