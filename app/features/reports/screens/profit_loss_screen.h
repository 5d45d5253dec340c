#pragma once
// The profit and loss of a picked range ("/reports/profit_loss"): net profit or loss, the income statement, the ring chart and the expense categories, printable as PDF.
#include <QtWidgets/QWidget>

namespace tv {

class ProfitLossScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProfitLossScreen(QWidget* parent = nullptr);
};

} // namespace tv
