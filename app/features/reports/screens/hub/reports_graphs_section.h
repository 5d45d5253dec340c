#pragma once
// The hub's "Financial Analytics" card: sales, recovery, expenses and profit as a headline total and a line chart of the period, with the trend of collections.
#include "features/reports/screens/hub/report_hub_inputs.h"

#include <QtWidgets/QWidget>

namespace tv {

class ReportsGraphsSection : public QWidget {
    Q_OBJECT
public:
    explicit ReportsGraphsSection(QWidget* parent = nullptr);

    // The hub's period, business and currency changed (also once after it is made).
    void setInputs(const ReportHubInputs& inputs);

private:
    ReportHubInputs m_inputs;
};

} // namespace tv
