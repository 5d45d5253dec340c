#include "cashier_hub_detail_sheet.h"

#include "features/cashiers/widgets/cashier_hub_detail_panel.h"

#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv {

CashierHubDetailSheet::CashierHubDetailSheet(QWidget* parent) : BottomSheet(parent), m_panel(new CashierHubDetailPanel)
{
    setObjectName("cashierHubDetailSheet");
    contentLayout()->addWidget(m_panel, 1);
}

QRect CashierHubDetailSheet::panelGeometry(const QSize& overlay) const
{
    // The lists inside scroll, so the sheet takes its full height whatever they hold.
    const int w = std::min(overlay.width(), kMaxWidth);
    const int h = int(overlay.height() * 0.9);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

} // namespace tv

#include "moc_cashier_hub_detail_sheet.cpp"
