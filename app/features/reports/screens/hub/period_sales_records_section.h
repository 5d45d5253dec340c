#pragma once
// The hub's sales bills of the period, newest first, with their summary line, the bill book PDF and the cashier report; a bill opens in the bill preview.
#include "features/reports/screens/hub/report_hub_inputs.h"

#include <QtWidgets/QWidget>

namespace tv {

class PeriodSalesRecordsSection : public QWidget {
    Q_OBJECT
public:
    explicit PeriodSalesRecordsSection(QWidget* parent = nullptr);

    // The hub's period, business and currency changed (also once after it is made).
    void setInputs(const ReportHubInputs& inputs);

private:
    ReportHubInputs m_inputs;
};

} // namespace tv
