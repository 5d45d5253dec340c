#include "reports_graphs_section.h"

namespace tv {

// Stand-in until the section lands.
ReportsGraphsSection::ReportsGraphsSection(QWidget* parent) : QWidget(parent) {}

void ReportsGraphsSection::setInputs(const ReportHubInputs& inputs)
{
    m_inputs = inputs;
}

} // namespace tv

#include "moc_reports_graphs_section.cpp"
