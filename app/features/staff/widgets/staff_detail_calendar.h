#pragma once
// The member's month as a calendar: weeks from Monday, one cell per day with its mark's letter in
// the mark's colour; a tap on a day asks for its mark.
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QGridLayout;

namespace tv {

class StaffDetailCalendar : public QWidget {
    Q_OBJECT
public:
    explicit StaffDetailCalendar(QWidget* parent = nullptr);

    // marks: day key ("yyyy-MM-dd") → stored code.
    void show(int year, int month, const QHash<QString, QString>& marks, bool dark);

    // Rows of seven cells the month takes, weeks starting on Monday.
    static int rowsOf(int year, int month);
    // The day in the cell of that row and column (from 0), or 0 for a placeholder.
    static int dayAt(int year, int month, int row, int column);

signals:
    void dayClicked(const QDate& date);

private:
    QGridLayout* m_grid;
};

} // namespace tv
