#pragma once
// The reports hub ("/reports"): the profit cards, the graphs, the period overview, the book-report grid, the period's sales bills and its entries, for the period its tabs choose; shares the entries as CSV and prints a ledger book for a range.
#include <QtWidgets/QWidget>

namespace tv {

class ReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportsScreen(QWidget* parent = nullptr);
};

} // namespace tv
