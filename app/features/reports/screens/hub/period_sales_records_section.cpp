#include "period_sales_records_section.h"

namespace tv {

// Stand-in until the section lands.
PeriodSalesRecordsSection::PeriodSalesRecordsSection(QWidget* parent) : QWidget(parent) {}

void PeriodSalesRecordsSection::setInputs(const ReportHubInputs& inputs)
{
    m_inputs = inputs;
}

} // namespace tv

#include "moc_period_sales_records_section.cpp"
