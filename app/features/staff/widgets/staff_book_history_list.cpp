/*
 * Paints a list of payments as fixed-height rows in a single widget and reports which member a
 * clicked row belongs to. showRows() replaces the rows and sets the height to match, so a row's
 * index follows from its y position by plain division in painting, hovering and clicking alike. A
 * row with an empty staffId is drawn without the open text, keeps the arrow cursor and emits
 * nothing.
 */
#include "staff_book_history_list.h"

#include "core/widgets/kit_theme.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tv {

StaffBookHistoryList::StaffBookHistoryList(QWidget* parent) : QWidget(parent)
{
    setObjectName("staffBookHistoryList");
    // Without tracking, move events would come only while a button is held, and the hand cursor
    // would not follow the hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StaffBookHistoryList::showRows(QList<StaffBookHistoryRow> rows, QString openText)
{
    m_rows = std::move(rows);
    m_openText = std::move(openText);
    // The height must stay row count times kRowHeight, because painting and clicks divide by the
    // same constant.
    setFixedHeight(int(m_rows.size()) * kRowHeight);
    updateGeometry();
    update();
}

QSize StaffBookHistoryList::sizeHint() const
{
    return QSize(320, int(m_rows.size()) * kRowHeight);
}

void StaffBookHistoryList::paintEvent(QPaintEvent* event)
{
    const ThemeColors& c = KitTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect dirty = event->rect();
    // Only rows touching the dirty rect are visited: a strip from y 130 to 299 gives rows 2 to 4.
    // With no rows last is -1 and the loop does not run.
    const int first = std::max(0, dirty.top() / kRowHeight);
    const int last = std::min(int(m_rows.size()) - 1, dirty.bottom() / kRowHeight);
    QFont base = font();
    QFont bold = base;
    bold.setBold(true);
    QFont small = base;
    small.setPointSizeF(base.pointSizeF() * 0.85);
    // Rects below are laid out left to right and flipped here. QRect::right() is the last pixel
    // inside, hence the - 1: in a 400 px widget the avatar at 8 to 47 moves to 352 to 391.
    const auto mirrored = [&](const QRect& r) { return rtl ? QRect(width() - r.right() - 1, r.top(), r.width(), r.height()) : r; };
    for (int i = first; i <= last; ++i) {
        const StaffBookHistoryRow& row = m_rows[i];
        const QRect band = rowRect(i);
        p.setPen(QPen(c.fieldBorder, 1));
        p.drawLine(band.left() + 8, band.bottom(), band.right() - 8, band.bottom());
        const QRect avatar = mirrored(QRect(8, band.top() + 10, 40, 40));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(row.colour.red(), row.colour.green(), row.colour.blue(), 38));
        p.drawEllipse(avatar);
        p.setPen(row.colour);
        p.setFont(bold);
        p.drawText(avatar, Qt::AlignCenter, row.letter);

        p.setFont(bold);
        // The column fits the wider of the amount and the open text, plus 8 px. The bold font must
        // be set before this, as p.fontMetrics() measures the current font.
        const int amountWidth = std::max(p.fontMetrics().horizontalAdvance(row.amountText),
                                         row.staffId.isEmpty() ? 0 : QFontMetrics(small).horizontalAdvance(m_openText)) + 8;
        const QRect amount = mirrored(QRect(band.right() - 8 - amountWidth, band.top() + 8, amountWidth, 24));
        // The pen is still the payment's colour, set for the avatar letter.
        p.drawText(amount, Qt::AlignTrailing | Qt::AlignVCenter, row.amountText);
        if (!row.staffId.isEmpty()) {
            p.setFont(small);
            p.setPen(c.primary);
            p.drawText(mirrored(QRect(band.right() - 8 - amountWidth, band.top() + 32, amountWidth, 20)), Qt::AlignTrailing | Qt::AlignVCenter,
                       m_openText);
        }
        const int textLeft = 58;
        // At a width of 400 and an amountWidth of 90 the text gets 400 - 58 - 90 - 16 = 236 px; it
        // never gets less than 40, however narrow the list.
        const int textWidth = std::max(40, band.width() - textLeft - amountWidth - 16);
        p.setFont(bold);
        p.setPen(c.bodyLarge);
        p.drawText(mirrored(QRect(textLeft, band.top() + 8, textWidth, 24)), Qt::AlignLeading | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(row.title, Qt::ElideRight, textWidth));
        p.setFont(small);
        p.setPen(c.bodyMedium);
        p.drawText(mirrored(QRect(textLeft, band.top() + 32, textWidth, 20)), Qt::AlignLeading | Qt::AlignVCenter,
                   QFontMetrics(small).elidedText(row.subtitle, Qt::ElideRight, textWidth));
    }
}

void StaffBookHistoryList::mouseMoveEvent(QMouseEvent* event)
{
    const int i = int(event->position().y()) / kRowHeight;
    // The same test as in mouseReleaseEvent(), so the hand shows on rows that open something; the
    // two should change together.
    const bool opens = i >= 0 && i < m_rows.size() && !m_rows[i].staffId.isEmpty();
    setCursor(opens ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void StaffBookHistoryList::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The row comes from the height alone, so a click anywhere across it counts, not just one on
    // the open text.
    const int i = int(event->position().y()) / kRowHeight;
    if (i >= 0 && i < m_rows.size() && !m_rows[i].staffId.isEmpty())
        emit openRequested(m_rows[i].staffId);
}

} // namespace tv

#include "moc_staff_book_history_list.cpp"
