#pragma once
// On a phone-wide window the detail panel of a tapped cashier rises as a sheet, 90 % of the
// window high, with the values of that moment.
#include "core/widgets/bottom_sheet.h"

namespace tv {

class CashierHubDetailPanel;

class CashierHubDetailSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit CashierHubDetailSheet(QWidget* parent = nullptr);

    CashierHubDetailPanel* panelView() const { return m_panel; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;

private:
    CashierHubDetailPanel* m_panel;
};

} // namespace tv
