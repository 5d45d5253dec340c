/*
 * Draws a month of staff marks as one painted table and turns left clicks on it back into member
 * and day signals. showGrid() stores the view and fixes the widget's size from it. Painting and
 * hit testing both read that stored view and place their cells through span(), so what is drawn
 * and what is tapped agree in either reading direction. A click only emits a signal and leaves the
 * stored marks as they are, so a changed mark appears with the next showGrid().
 */
#include "staff_book_grid.h"

#include "core/widgets/kit_theme.h"
#include "features/staff/widgets/staff_status_meta.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tv {

StaffBookGrid::StaffBookGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName("staffBookGrid");
    setMouseTracking(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StaffBookGrid::showGrid(StaffBookGridView view)
{
    // The view must be stored first, because sizeHint() computes from m_view. The fixed size
    // applies at once, which StaffBookGridTab relies on when it reads height() right after this
    // call.
    m_view = std::move(view);
    setFixedSize(sizeHint());
    updateGeometry();
    update();
}

int StaffBookGrid::totalWidth() const
{
    // A 31-day month is 150 + 31 * 34 + 120 = 1324 px wide, a 28-day one 1222.
    return kNameWidth + m_view.daysInMonth * kDayWidth + kTotalsWidth;
}

QSize StaffBookGrid::sizeHint() const
{
    // The extra 1 is the line under the header, so row 0 starts at y 41 and three rows need 41 + 3
    // * 44 = 173 px. The cell rects, the painting and the hit test repeat this offset and must
    // change with it.
    return QSize(totalWidth(), kHeaderHeight + 1 + int(m_view.rows.size()) * kRowHeight);
}

QRect StaffBookGrid::span(int leadingX, int w, int y, int h) const
{
    // Day 1 of a 31-day month lies 150 px from the leading edge; mirrored, its left side is 1324 -
    // 150 - 34 = 1140.
    if (layoutDirection() == Qt::RightToLeft)
        return QRect(totalWidth() - leadingX - w, y, w, h);
    return QRect(leadingX, y, w, h);
}

QRect StaffBookGrid::nameCellRect(int row) const
{
    return span(0, kNameWidth, kHeaderHeight + 1 + row * kRowHeight, kRowHeight);
}

QRect StaffBookGrid::dayCellRect(int row, int day) const
{
    return span(kNameWidth + (day - 1) * kDayWidth, kDayWidth, kHeaderHeight + 1 + row * kRowHeight, kRowHeight);
}

QString StaffBookGrid::letterAt(int row, int day) const
{
    // The day is checked against the row's own list, which may be shorter than the month; anything
    // out of range gives an empty string.
    if (row < 0 || row >= m_view.rows.size() || day < 1 || day > m_view.rows[row].days.size())
        return {};
    return StaffStatusMeta::fromStatus(m_view.rows[row].days[day - 1], false).letter;
}

void StaffBookGrid::paintEvent(QPaintEvent* event)
{
    const ThemeColors& c = KitTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect dirty = event->rect();
    const Qt::Alignment leading = Qt::AlignLeading | Qt::AlignVCenter;
    QFont base = font();
    QFont small = base;
    small.setPointSizeF(base.pointSizeF() * 0.8);
    QFont bold = base;
    bold.setBold(true);
    QFont smallBold = small;
    smallBold.setBold(true);

    // Header.
    p.setFont(smallBold);
    p.setPen(c.bodyMedium);
    p.drawText(span(8, kNameWidth - 8, 0, kHeaderHeight), leading, m_view.nameTitle);
    for (int d = 1; d <= m_view.daysInMonth; ++d) {
        const QRect cell = span(kNameWidth + (d - 1) * kDayWidth, kDayWidth, 0, kHeaderHeight);
        // A scroll step usually exposes a narrow strip, so cells outside it are skipped here and
        // in the rows below.
        if (!cell.intersects(dirty))
            continue;
        // Days count from 1, so a today of 0 matches no column.
        const bool today = d == m_view.today;
        if (today) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.primary);
            p.drawRoundedRect(cell.adjusted(2, 3, -2, -3), 6, 6);
        }
        p.setPen(today ? QColor(Qt::white) : c.bodyLarge);
        p.setFont(smallBold);
        p.drawText(cell.adjusted(0, 4, 0, -kHeaderHeight / 2), Qt::AlignCenter, QString::number(d));
        p.setPen(today ? QColor(Qt::white) : c.bodyMedium);
        p.setFont(small);
        // value() gives an empty string when the list of letters is shorter than the month.
        p.drawText(cell.adjusted(0, kHeaderHeight / 2, 0, -4), Qt::AlignCenter, m_view.weekdayLetters.value(d - 1));
    }
    p.setFont(smallBold);
    p.setPen(c.bodyMedium);
    // The span starts at the totals column and is 8 px short of it, which leaves a margin at the
    // trailing edge.
    p.drawText(span(kNameWidth + m_view.daysInMonth * kDayWidth, kTotalsWidth - 8, 0, kHeaderHeight), Qt::AlignTrailing | Qt::AlignVCenter,
               m_view.totalsTitle);
    p.setPen(QPen(c.fieldBorder, 1));
    p.drawLine(0, kHeaderHeight, totalWidth(), kHeaderHeight);

    // Rows.
    for (int r = 0; r < m_view.rows.size(); ++r) {
        const int y = kHeaderHeight + 1 + r * kRowHeight;
        const QRect rowRect(0, y, totalWidth(), kRowHeight);
        if (!rowRect.intersects(dirty))
            continue;
        const StaffBookGridRow& row = m_view.rows[r];
        // Every second row gets a faint tint of the primary colour, at alpha 10 of 255.
        if (r % 2 == 1)
            p.fillRect(rowRect, QColor(c.primary.red(), c.primary.green(), c.primary.blue(), 10));
        const QRect name = nameCellRect(r).adjusted(8, 4, -6, -4);
        p.setFont(bold);
        p.setPen(c.bodyLarge);
        p.drawText(name.adjusted(0, 0, 0, -name.height() / 2), leading,
                   p.fontMetrics().elidedText(row.name, Qt::ElideRight, name.width()));
        p.setFont(small);
        p.setPen(c.bodyMedium);
        p.drawText(name.adjusted(0, name.height() / 2, 0, 0), leading, row.earnedText);
        // Stops at the shorter of the month and the row's list; days without an entry get no box
        // at all, unlike unmarked days, which get a neutral one.
        for (int d = 1; d <= m_view.daysInMonth && d <= row.days.size(); ++d) {
            const QRect cell = dayCellRect(r, d);
            if (!cell.intersects(dirty))
                continue;
            const StaffStatusMeta meta = StaffStatusMeta::fromStatus(row.days[d - 1], c.dark);
            // QRect::center() rounds down: in a 34 by 44 cell it is 16 right and 21 down, so the
            // box starts at 2 and 8 and has equal margins on both sides.
            const QRect box(cell.center().x() - 15 + 1, cell.center().y() - 14 + 1, 30, 28);
            if (meta.status) {
                p.setPen(QPen(meta.color, 1));
                p.setBrush(QColor(meta.color.red(), meta.color.green(), meta.color.blue(), 36));
            } else {
                p.setPen(QPen(c.fieldBorder, 1));
                p.setBrush(c.dark ? c.card.lighter(120) : QColor(0xF8, 0xFA, 0xFC));
            }
            p.drawRoundedRect(box, 5, 5);
            p.setFont(smallBold);
            p.setPen(meta.status ? meta.color : c.bodyMedium);
            p.drawText(box, Qt::AlignCenter, meta.letter);
        }
        p.setFont(smallBold);
        p.setPen(c.bodyLarge);
        p.drawText(span(kNameWidth + m_view.daysInMonth * kDayWidth, kTotalsWidth - 8, y, kRowHeight), Qt::AlignTrailing | Qt::AlignVCenter,
                   row.totalsText);
    }
}

void StaffBookGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    for (int r = 0; r < m_view.rows.size(); ++r) {
        // The name cell is tested before the row band, so a tap on it never reaches the day
        // search.
        if (nameCellRect(r).contains(at)) {
            emit nameTapped(m_view.rows[r].staffId);
            return;
        }
        // Skips rows whose band misses the tap. At y 100 row 0 (41 to 84) is passed over and row 1
        // (85 to 128) is searched.
        if (at.y() < kHeaderHeight + 1 + r * kRowHeight || at.y() >= kHeaderHeight + 1 + (r + 1) * kRowHeight)
            continue;
        for (int d = 1; d <= m_view.daysInMonth; ++d)
            if (dayCellRect(r, d).contains(at)) {
                emit dayTapped(m_view.rows[r].staffId, d);
                return;
            }
        // The tap was in this row but on no day, as in the totals column, so no later row can
        // match.
        return;
    }
}

bool StaffBookGrid::event(QEvent* event)
{
    // The cells are mirrored in span() while painting, not by a layout, so a new direction needs a
    // repaint.
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
    return QWidget::event(event);
}

} // namespace tv

#include "moc_staff_book_grid.cpp"
