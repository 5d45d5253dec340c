#pragma once
// The staff book's "Monthly Attendance" tab: the legend of the marks and the month's grid, which
// scrolls sideways with its scroll bar always shown.
#include "features/staff/widgets/staff_book_grid.h"

class QLabel;
class QScrollArea;

namespace tv {

class StaffBookGridTab : public QWidget {
    Q_OBJECT
public:
    explicit StaffBookGridTab(QWidget* parent = nullptr);

    // No rows: "No staff members yet." in the grid's place.
    void showGrid(StaffBookGridView view);

    StaffBookGrid* grid() const { return m_grid; }
    QScrollArea* gridScroll() const { return m_scroll; }
    QLabel* emptyLabel() const { return m_empty; }

private:
    StaffBookGrid* m_grid;
    QScrollArea* m_scroll;
    QLabel* m_empty;
};

} // namespace tv
