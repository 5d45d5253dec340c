#pragma once
// The hub's twelve book-report tiles: each gathers one feature's records, mostly for a picked range, and hands a document to the print-or-download sheet.
#include "features/reports/screens/hub/report_hub_inputs.h"

#include <QtWidgets/QWidget>

namespace tv {

class BookReportGrid : public QWidget {
    Q_OBJECT
public:
    explicit BookReportGrid(QWidget* parent = nullptr);

    // The hub's period, business and currency changed (also once after it is made).
    void setInputs(const ReportHubInputs& inputs);

private:
    ReportHubInputs m_inputs;
};

} // namespace tv
