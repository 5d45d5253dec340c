#include "voucher_reports_list.h"

#include "core/utils/bidi_text.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scaled_font.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace tv {

void ReportListModel::setRows(QList<ReportListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ReportListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ReportListRow& row = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return row.title;
    if (role == kRowRole)
        return QVariant::fromValue(row);
    return {};
}

namespace {

constexpr int kPadX = 14;
constexpr int kPadY = 9;
constexpr int kGap = 3;


QFont sized(QFont font, qreal scale, int weight)
{
    font = scaledFont(font, scale);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The x of a span laid out from the leading edge: mirrored in a right-to-left row.
int placed(const QRect& box, bool rtl, int x, int width)
{
    return rtl ? box.right() + 1 - (x - box.left()) - width : x;
}

} // namespace

QSize ReportListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ReportListRow row = index.data(ReportListModel::kRowRole).value<ReportListRow>();
    const QFontMetrics title(sized(option.font, 1.0, QFont::DemiBold));
    const QFontMetrics small(sized(option.font, 0.85, QFont::Normal));
    const QFontMetrics amount(sized(option.font, 0.95, QFont::Bold));
    const int left = title.height() + (row.subtitle.isEmpty() ? 0 : kGap + small.height());
    const int stacked = m_columns ? amount.height() : int(row.amounts.size()) * amount.height() + std::max<int>(0, int(row.amounts.size()) - 1) * kGap;
    return QSize(option.rect.width(), 2 * kPadY + std::max(left, stacked));
}

void ReportListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ReportListRow row = index.data(ReportListModel::kRowRole).value<ReportListRow>();
    const ThemeColors& c = KitTheme::colors();
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRect box = option.rect.adjusted(kPadX, kPadY, -kPadX, -kPadY);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::TextAntialiasing);

    const QFont titleFont = sized(option.font, 1.0, QFont::DemiBold);
    const QFont smallFont = sized(option.font, 0.85, QFont::Normal);
    const QFont amountFont = sized(option.font, 0.95, QFont::Bold);
    const QFontMetrics titleMetrics(titleFont), smallMetrics(smallFont), amountMetrics(amountFont);

    // The amounts take what they need at the trailing end (columns: about a third each, at most
    // 160 px); the texts get the rest and are elided.
    int amountsWidth = 0;
    int column = 0;
    if (m_columns) {
        column = std::min(160, box.width() * 3 / 11);
        amountsWidth = column * int(row.amounts.size());
    } else {
        for (const ReportListAmount& a : row.amounts)
            amountsWidth = std::max(amountsWidth, amountMetrics.horizontalAdvance(a.text));
    }
    const int textWidth = std::max(40, box.width() - amountsWidth - (amountsWidth ? 12 : 0));

    int y = box.top();
    int markWidth = 0;
    if (!row.mark.isEmpty()) {
        const QFont markFont = sized(option.font, 0.75, QFont::Bold);
        const QFontMetrics markMetrics(markFont);
        markWidth = markMetrics.horizontalAdvance(row.mark) + 12;
        const QRect band(placed(box, rtl, box.left(), markWidth), y + 1, markWidth, titleMetrics.height() - 2);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0xFE, 0xF3, 0xC7));
        p->drawRoundedRect(band, 4, 4);
        p->setPen(QColor(0x92, 0x40, 0x0E));
        p->setFont(markFont);
        p->drawText(band, Qt::AlignCenter, row.mark);
        markWidth += 6;
    }
    p->setFont(titleFont);
    p->setPen(c.bodyLarge.isValid() ? c.bodyLarge : option.palette.text().color());
    const int titleWidth = std::max(20, textWidth - markWidth);
    const QString title = titleMetrics.elidedText(row.title, Qt::ElideRight, titleWidth);
    p->drawText(QRect(placed(box, rtl, box.left() + markWidth, titleWidth), y, titleWidth, titleMetrics.height()),
                Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), title);
    y += titleMetrics.height();
    if (!row.subtitle.isEmpty()) {
        y += kGap;
        p->setFont(smallFont);
        p->setPen(c.bodyMedium.isValid() ? c.bodyMedium : option.palette.placeholderText().color());
        const QString subtitle = smallMetrics.elidedText(row.subtitle, Qt::ElideRight, textWidth);
        p->drawText(QRect(placed(box, rtl, box.left(), textWidth), y, textWidth, smallMetrics.height()),
                    Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), subtitle);
    }

    // Amounts read left to right in either language; they sit at the trailing end.
    p->setFont(amountFont);
    if (m_columns) {
        const int top = box.top() + (box.height() - amountMetrics.height()) / 2;
        for (int i = 0; i < row.amounts.size(); ++i) {
            const int x = box.right() + 1 - amountsWidth + i * column;
            p->setPen(row.amounts[i].colour);
            p->drawText(QRect(placed(box, rtl, x, column), top, column, amountMetrics.height()),
                        Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight), bidi_text::leftToRight(row.amounts[i].text));
        }
    } else {
        const int total = int(row.amounts.size()) * amountMetrics.height() + std::max<int>(0, int(row.amounts.size()) - 1) * kGap;
        int top = box.top() + (box.height() - total) / 2;
        for (const ReportListAmount& a : row.amounts) {
            p->setPen(a.colour);
            p->drawText(QRect(placed(box, rtl, box.right() + 1 - amountsWidth, amountsWidth), top, amountsWidth, amountMetrics.height()),
                        Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight), bidi_text::leftToRight(a.text));
            top += amountMetrics.height() + kGap;
        }
    }
    p->setPen(QPen(c.fieldBorder.isValid() ? c.fieldBorder : QColor(0xE2, 0xE8, 0xF0), 1));
    p->drawLine(option.rect.left() + kPadX, option.rect.bottom(), option.rect.right() - kPadX, option.rect.bottom());
    p->restore();
}

} // namespace tv

#include "moc_voucher_reports_list.cpp"
