/*
 * Paints ledger entries as list rows and picks out clicks on the linked party's chip. layoutOf
 * works out the rectangles of a row from the option's rectangle, the reading direction and the
 * model's data, and sizeHint, paint and editorEvent all go through it, so height, drawing and hit
 * testing agree. Nothing is cached here: row data is read by row number from the model given at
 * construction, not through the index's data roles. A left click on the chip leaves as
 * badgeClicked, and other events go on to the base class.
 */
#include "party_ledger_row_delegate.h"
#include "l10n/translate.h"

#include "core/ledger/party_link_helper.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/row_text_painter.h"
#include "features/parties/widgets/linked_party_badge.h"
#include "features/parties/widgets/party_ledger_rows_model.h"

#include <QtCore/QLocale>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace tv {

namespace {

// These paddings and heights add up to the row height. With no optional line a row is 8 + 16 + 4 +
// 20 + 8 = 56 pixels; a note or a chips line adds 18 + 4 = 22 each.
constexpr int kRowPadX = 12;
constexpr int kRowPadY = 8;
constexpr int kRowGap = 4;
constexpr int kRowDateHeight = 16;
constexpr int kRowLineHeight = 18;
constexpr int kRowChipHeight = 20;
constexpr double kRowBadgeFont = 11;

const QColor kRowGave{0xEF, 0x44, 0x44};
const QColor kRowGot{0x16, 0xA3, 0x4A};
const QColor kRowCategory{0x25, 0x63, 0xEB};

// The font comes in by value, so the caller's option font stays as it was.
QFont rowSized(QFont f, int pixels, QFont::Weight weight = QFont::Normal)
{
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

QColor rowAlpha(QColor c, double a)
{
    c.setAlphaF(a);
    return c;
}

// Drops the sign and rounds halves away from zero: -1499.5 gives "1500" and 1499.4 gives "1499".
// The direction of the money has to be shown some other way, by the chip's minus or by the column.
QString rowWholeText(double amount)
{
    return QString::number(qint64(std::llround(std::fabs(amount))));
}

// The description is used when notes are absent. Notes that are set but empty still win, since the
// test is for presence, not for text.
QString rowNoteOf(const TransactionModel& t)
{
    return PartyLinkHelper::cleanUserNotes(t.notes ? t.notes : t.description);
}

// Unlike rowNoteOf, this also falls back to the description when notes are there but carry no
// category.
std::optional<QString> rowCategoryOf(const TransactionModel& t)
{
    if (auto c = CategoryHelper::parseCategory(t.notes))
        return c;
    return CategoryHelper::parseCategory(t.description);
}

// Leaves its pen and font set on the painter, so whatever is drawn next must set its own. The text
// is not shortened here; the caller cuts it to fit the box first.
void rowChip(QPainter& p, const QRectF& box, const QColor& colour, const QString& text, const QFont& font, bool dark,
             Qt::LayoutDirection direction)
{
    QPainterPath path;
    path.addRoundedRect(box, 6, 6);
    p.fillPath(path, rowAlpha(colour, dark ? 0.22 : 0.12));
    p.setPen(colour);
    p.setFont(font);
    row_text::paintWords(p, box, Qt::AlignCenter, text, direction);
}

} // namespace

// Rectangles share the coordinates of the option's rectangle. badge, chips and note stay null
// unless their flag is set, so check the flag before using one. height includes the padding above
// and below.
struct PartyLedgerRowDelegate::Layout {
    QRect left, gave, got;
    QRect date, badge, chips, note, balance;
    bool hasBadge = false, hasChips = false, hasNote = false;
    int height = 0;
};

// The model is held by reference and must outlive the delegate.
PartyLedgerRowDelegate::PartyLedgerRowDelegate(const PartyLedgerRowsModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

// The time is turned to local time before formatting, and AP makes the hours run to twelve: 14:05
// local shows as 02:05 with the afternoon mark. Day and month names follow the default locale.
QString PartyLedgerRowDelegate::dateText(const QDateTime& date)
{
    return QLocale().toString(date.toLocalTime(), QStringLiteral("ddd, dd MMM yy • hh:mm AP"));
}

// The sign comes from owedToShop alone, because rowWholeText drops the balance's own: -1500 gives
// "Rs.1500" with the flag true and "-Rs.1500" with it false.
QString PartyLedgerRowDelegate::balanceChipText(const QString& symbol, double runningBalance, bool owedToShop)
{
    // The minus says what the red of the chip says, for a reader who cannot tell the colours apart.
    return translate(QStringLiteral("Bal. ")) + bidi_text::leftToRight((owedToShop ? QString() : QStringLiteral("-")) + symbol + rowWholeText(runningBalance));
}

// Stacks the left column downwards, moving y past each piece that is shown, so a missing badge,
// chips line or note takes no room. The money columns come last because they need the finished
// height.
PartyLedgerRowDelegate::Layout PartyLedgerRowDelegate::layoutOf(const QStyleOptionViewItem& option, int row) const
{
    Layout l;
    const TransactionModel& t = m_model.row(row).transaction;
    l.hasBadge = m_model.linkedParty(row).has_value();
    l.hasChips = rowCategoryOf(t).has_value() || !t.attachmentUrl.value_or(QString()).isEmpty();
    const QString note = rowNoteOf(t);
    // A note that is a lone "-" counts as no note.
    l.hasNote = !note.isEmpty() && note != QLatin1String("-");

    const QRect r = option.rect;
    const bool rtl = option.direction == Qt::RightToLeft;
    const int inner = r.width() - 2 * kRowPadX;
    // Half of the inner width goes to the left column and a quarter to each amount: a 344 pixel
    // row has 320 inside, split 160, 80 and 80.
    const int leftWidth = inner / 2;
    const int side = (inner - leftWidth) / 2;
    int y = r.top() + kRowPadY;
    // QRect::right() is the last pixel inside, hence the + 1. Right to left with a row from 0 to
    // 343, the column starts at 343 - 12 - 160 + 1 = 172 and ends at 331, leaving the same 12
    // pixels of padding.
    const int leftX = rtl ? r.right() - kRowPadX - leftWidth + 1 : r.left() + kRowPadX;
    l.date = QRect(leftX, y, leftWidth, kRowDateHeight);
    y += kRowDateHeight + kRowGap;
    if (l.hasBadge) {
        const QFont badgeFont = rowSized(option.font, int(kRowBadgeFont), QFont::DemiBold);
        const QSizeF size = LinkedPartyBadge::measure(*m_model.linkedParty(row), badgeFont, kRowBadgeFont);
        const int w = std::min(int(size.width()), leftWidth);
        l.badge = QRect(rtl ? leftX + leftWidth - w : leftX, y, w, int(size.height() + 0.5));
        y += l.badge.height() + kRowGap;
    }
    if (l.hasChips) {
        l.chips = QRect(leftX, y, leftWidth, kRowLineHeight);
        y += kRowLineHeight + kRowGap;
    }
    if (l.hasNote) {
        l.note = QRect(leftX, y, leftWidth, kRowLineHeight);
        y += kRowLineHeight + kRowGap;
    }
    l.balance = QRect(leftX, y, leftWidth, kRowChipHeight);
    y += kRowChipHeight + kRowPadY;
    l.height = y - r.top();
    l.left = QRect(leftX, r.top(), leftWidth, l.height);
    // Right to left the amounts run leftwards from the left column: with that column at 172 and
    // sides of 80, gave starts at 92 and got at 12.
    const int gaveX = rtl ? leftX - side : leftX + leftWidth;
    const int gotX = rtl ? gaveX - side : gaveX + side;
    l.gave = QRect(gaveX + 2, r.top() + 4, side - 4, l.height - 8);
    l.got = QRect(gotX + 2, r.top() + 4, side - 4, l.height - 8);
    return l;
}

// The width is raised to at least 320 so that a narrow or unset option rectangle still gives
// usable columns. The height depends on which lines the entry has, not on the width.
QSize PartyLedgerRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    opt.rect = QRect(0, 0, std::max(option.rect.width(), 320), 0);
    return QSize(opt.rect.width(), layoutOf(opt, index.row()).height);
}

void PartyLedgerRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int i = index.row();
    const LedgerRow& row = m_model.row(i);
    const TransactionModel& t = row.transaction;
    const Layout l = layoutOf(option, i);
    const bool dark = KitTheme::isDark();
    const ThemeColors& c = KitTheme::colors();
    const bool rtl = option.direction == Qt::RightToLeft;
    const Qt::Alignment lead = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    QPainter& p = *painter;
    p.save();
    // Columns are placed for the reading direction above; alignments below are meant as drawn.
    p.setLayoutDirection(Qt::LeftToRight);
    p.setRenderHint(QPainter::Antialiasing);
    // Selection or keyboard focus wins over hover, so a row under the mouse keeps the stronger
    // tint.
    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus))
        p.fillRect(option.rect, rowAlpha(c.primary, dark ? 0.20 : 0.08));
    else if (option.state & QStyle::State_MouseOver)
        p.fillRect(option.rect, rowAlpha(c.primary, 0.04));
    p.setPen(rowAlpha(c.bodyMedium, 0.18));
    p.drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    p.setFont(rowSized(option.font, 11));
    p.setPen(c.bodyMedium);
    row_text::paintLeftToRight(p, QRectF(l.date), lead, dateText(t.transactionDate));

    if (l.hasBadge)
        LinkedPartyBadge::paintChip(p, QRectF(l.badge), *m_model.linkedParty(i), dark, option.font, kRowBadgeFont, rtl);

    if (l.hasChips) {
        // x is the edge where the next piece starts: its left side left to right, its right side
        // right to left.
        int x = rtl ? l.chips.right() : l.chips.left();
        if (const auto category = rowCategoryOf(t)) {
            const QFont f = rowSized(option.font, 10, QFont::DemiBold);
            // The chip is its text plus 12 pixels, stopped 20 short of the line because the
            // attachment icon follows it. A text 50 wide gets a box of 62 and may use 54, so it is
            // not cut; a longer one ends in an ellipsis.
            const int w = std::min(int(QFontMetrics(f).horizontalAdvance(*category)) + 12, l.chips.width() - 20);
            const QRect box(rtl ? x - w : x, l.chips.top(), w, l.chips.height());
            rowChip(p, QRectF(box), kRowCategory, QFontMetrics(f).elidedText(*category, Qt::ElideRight, w - 8), f, dark,
                    option.direction);
            x = rtl ? box.left() - 6 : box.right() + 6;
        }
        if (!t.attachmentUrl.value_or(QString()).isEmpty())
            paintIcon(p, IconKind::image, QRectF(rtl ? x - 16 : x, l.chips.top() + 1, 16, 16), c.bodyMedium);
    }

    if (l.hasNote) {
        const QFont f = rowSized(option.font, 13);
        p.setFont(f);
        p.setPen(c.bodyLarge);
        row_text::paintWords(p, QRectF(l.note), lead, rowNoteOf(t), option.direction);
    }

    const double running = row.runningBalance.toDouble();
    // Zero is not negative, so a settled balance is drawn green and without a minus.
    const bool owedToShop = !owedToBusiness(m_model.kind(), row.runningBalance).isNegative();
    const QFont chipFont = rowSized(option.font, 11, QFont::DemiBold);
    const QString chipText = balanceChipText(m_symbol, running, owedToShop);
    const int chipWidth = std::min(QFontMetrics(chipFont).horizontalAdvance(chipText) + 14, l.balance.width());
    rowChip(p, QRectF(rtl ? l.balance.right() - chipWidth + 1 : l.balance.left(), l.balance.top(), chipWidth, l.balance.height()),
         owedToShop ? kRowGot : kRowGave, chipText, chipFont, dark, option.direction);

    // One cell is filled for each entry; the other column stays blank.
    const bool gave = m_model.gaveSide(i);
    const QRect cell = gave ? l.gave : l.got;
    const QColor colour = gave ? kRowGave : kRowGot;
    QPainterPath path;
    path.addRoundedRect(QRectF(cell), 6, 6);
    p.fillPath(path, rowAlpha(colour, dark ? 0.22 : 0.08));
    p.setFont(rowSized(option.font, 15, QFont::DemiBold));
    p.setPen(colour);
    // The amount under gave is centred and the one under got stands at the row's outer edge, in
    // line with the column heads of the ledger screen.
    row_text::paintLeftToRight(p, QRectF(cell.adjusted(6, 0, -6, 0)),
                               Qt::AlignVCenter | (gave ? Qt::AlignHCenter : (rtl ? Qt::AlignLeft : Qt::AlignRight)),
                               rowWholeText(t.amount.toDouble()));
    p.restore();
}

bool PartyLedgerRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                         const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease && index.isValid()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The layout is worked out again from the option, so the hit area is the chip as painted
        // for the same rectangle, also right to left.
        const Layout l = layoutOf(option, index.row());
        if (l.hasBadge && mouse->button() == Qt::LeftButton && l.badge.contains(mouse->position().toPoint())) {
            emit badgeClicked(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace tv

#include "moc_party_ledger_row_delegate.cpp"
