#include "book_report_grid.h"

namespace tv {

// Stand-in until the section lands.
BookReportGrid::BookReportGrid(QWidget* parent) : QWidget(parent) {}

void BookReportGrid::setInputs(const ReportHubInputs& inputs)
{
    m_inputs = inputs;
}

} // namespace tv

#include "moc_book_report_grid.cpp"
