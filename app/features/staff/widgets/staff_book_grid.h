#pragma once
// The month as a grid of members and days, drawn in one widget: a header of day numbers and
// weekday letters, one row per member with its letters and counts. 60 members of a 31-day month
// are a single paint, never 2,000 widgets.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

namespace tv {

struct StaffBookGridRow {
    QString staffId;
    QString name;
    QString earnedText;
    // One per day of the month: the stored code, as stored (none when unmarked).
    QList<std::optional<QString>> days;
    QString totalsText;
};

struct StaffBookGridView {
    // "STAFF MEMBER" and "P / H / L / A", in the screen's language.
    QString nameTitle;
    QString totalsTitle;
    int daysInMonth = 0;
    // The first letter of each day's weekday name.
    QStringList weekdayLetters;
    // Today's day of the month while the shown month is today's; else 0.
    int today = 0;
    QList<StaffBookGridRow> rows;
};

class StaffBookGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNameWidth = 150;
    static constexpr int kDayWidth = 34;
    static constexpr int kTotalsWidth = 120;
    static constexpr int kHeaderHeight = 40;
    static constexpr int kRowHeight = 44;

    explicit StaffBookGrid(QWidget* parent = nullptr);

    void showGrid(StaffBookGridView view);
    const StaffBookGridView& view() const { return m_view; }

    // Where a row's name cell and day cell stand (row from 0, day from 1), in this widget.
    QRect nameCellRect(int row) const;
    QRect dayCellRect(int row, int day) const;
    // The letter a day cell shows: "P", "H", "L", "A" or "-".
    QString letterAt(int row, int day) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void dayTapped(const QString& staffId, int day);
    void nameTapped(const QString& staffId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int totalWidth() const;
    // The column's span measured from the leading edge, mirrored right to left.
    QRect span(int leadingX, int width, int y, int height) const;

    StaffBookGridView m_view;
};

} // namespace tv
