/*
 * Draws a bill row straight from the list model's roles, with no widget behind it. paint() cuts
 * the row into a card, a badge, a text column and a trailing column for amount and status, and
 * works out the left edge of these by hand for both reading directions. The paid flag picks one
 * tone, which colours the bar, badge and pill. Sizes hang together: the fixed row height, the
 * margins and the halves of the card are what keep the lines from overlapping.
 */
#include "bill_book_card_delegate.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scaled_font.h"
#include "features/bill_book/widgets/bill_book_list_model.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tv {

QColor BillBookCardDelegate::statusColour(bool paid)
{
    return paid ? QColor(0x16, 0xA3, 0x4A) : QColor(0xDC, 0x26, 0x26);
}

QSize BillBookCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // As wide as the view, never wider.
    return {1, kCardHeight};
}

void BillBookCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ThemeColors& c = KitTheme::colors();
    const bool rtl = option.direction == Qt::RightToLeft;
    const bool paid = index.data(BillBookListModel::PaidRole).toBool();
    const QColor tone = statusColour(paid);
    // The view uses the same painter for the other rows, so pen, brush, font and hints must be put
    // back by the restore at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    // A row 78 high gives a card 70 high, and two neighbouring cards stand 8 apart.
    const QRectF card = QRectF(option.rect).adjusted(12, 4, -12, -4);
    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    // Mouse and keyboard focus share the highlighted fill; only focus also gets the primary
    // border, so the two can be told apart.
    const bool hot = option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus);
    p->fillPath(shape, hot ? c.fieldFill : c.card);
    p->setPen(QPen(option.state & QStyle::State_HasFocus ? c.primary : c.fieldBorder, 1));
    p->drawPath(shape);
    // The thin bar along the leading edge, inside the rounded corners.
    p->save();
    // The clip cuts the square bar to the card's round corners. It has its own save and restore,
    // or it would stay on for all that is drawn after it.
    p->setClipPath(shape);
    p->fillRect(rtl ? QRectF(card.right() - 5, card.top(), 5, card.height()) : QRectF(card.left(), card.top(), 5, card.height()), tone);
    p->restore();

    const double badge = 40;
    // Set 16 in from the leading edge and centred in height: a 40 badge in a 70 card leaves 15
    // above and below.
    const QRectF circle(rtl ? card.right() - 16 - badge : card.left() + 16, card.center().y() - badge / 2, badge, badge);
    // The same tone made mostly transparent, so the full-strength icon stands out on it.
    QColor wash = tone;
    wash.setAlphaF(0.14);
    p->setPen(Qt::NoPen);
    p->setBrush(wash);
    p->drawEllipse(circle);
    paintIcon(*p, IconKind::receipt, circle.adjusted(10, 10, -10, -10), tone, option.direction);

    // Where the text begins, counted from the leading edge: 16 + 40 + 12 = 68, just past the
    // badge.
    const double textStart = 16 + badge + 12;
    // The amount column takes 40% of the card but at most 150: a card 300 wide gives 120, one 500
    // wide gives 150 rather than 200.
    const double trailWidth = std::min(150.0, card.width() * 0.4);
    // What the badge and the trailing column leave. On a card 300 wide that is 300 - 120 - 12 - 68
    // = 100, from 68 to 168, and the trailing column starts at 168. Changing one of these offsets
    // means changing the others in both directions.
    const QRectF text = rtl ? QRectF(card.left() + trailWidth + 12, card.top(), card.width() - trailWidth - 12 - textStart, card.height())
                            : QRectF(card.left() + textStart, card.top(), card.width() - trailWidth - 12 - textStart, card.height());
    const QRectF trail = rtl ? QRectF(card.left() + 12, card.top(), trailWidth, card.height())
                             : QRectF(card.right() - 12 - trailWidth, card.top(), trailWidth, card.height());
    // The sides are placed by hand for both directions: the painter must not mirror them again.
    const Qt::Alignment lead = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment end = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);

    QFont bold = option.font;
    bold.setBold(true);
    const QFont small = scaledFont(option.font, 0.85);
    const QString reporter = index.data(BillBookListModel::FbrReporterRole).toString();
    // With two lines the number sits on the middle of the card and the time starts 4 below it;
    // both keep 12 from the card's edges.
    QRectF numberLine(text.left(), text.top() + 12, text.width(), text.height() / 2 - 12);
    QRectF timeLine(text.left(), text.center().y() + 4, text.width(), text.height() / 2 - 16);
    QRectF reporterLine;
    if (!reporter.isEmpty()) {
        // A third line under the time: the three stand together in the middle of the card.
        const double numberHeight = QFontMetricsF(bold).height();
        const double timeHeight = QFontMetricsF(small).height();
        // The 4 is the two gaps of 2 between three lines. With heights of 18 and 14 the block is
        // 18 + 28 + 4 = 50, so on a 70 card it starts 10 from the top.
        const double top = text.center().y() - (numberHeight + 2 * timeHeight + 4) / 2;
        numberLine = QRectF(text.left(), top, text.width(), numberHeight);
        timeLine = QRectF(text.left(), numberLine.bottom() + 2, text.width(), timeHeight);
        reporterLine = QRectF(text.left(), timeLine.bottom() + 2, text.width(), timeHeight);
    }
    p->setFont(bold);
    p->setPen(c.bodyLarge);
    // Bill numbers and times read left to right inside Urdu text too.
    const QString number = index.data(Qt::DisplayRole).toString();
    // The two characters around the number are Unicode's left-to-right isolate and its end: they
    // fix the order of the digits without touching the text beside them.
    p->drawText(numberLine, lead | Qt::AlignBottom,
                QFontMetrics(bold).elidedText(QChar(0x2066) + number + QChar(0x2069), Qt::ElideRight, int(numberLine.width())));
    p->setFont(small);
    p->setPen(c.bodyMedium);
    const QString when = QChar(0x2066) + index.data(BillBookListModel::TimeRole).toString() + QChar(0x2069);
    p->drawText(timeLine, lead | Qt::AlignTop, QFontMetrics(small).elidedText(when, Qt::ElideRight, int(timeLine.width())));
    if (!reporter.isEmpty()) {
        p->setPen(c.primary);
        // The counter's name keeps its own direction inside the sentence; a narrow card gives the
        // name the room rather than the words around it.
        const QString name = QChar(0x2068) + reporter + QChar(0x2069);
        const QFontMetrics fm(small);
        QString line = translate(QStringLiteral("Reported to FBR by %1")).arg(name);
        // Measured after translation, since the length differs by language; if even the short form
        // is too wide, it is elided below.
        if (fm.horizontalAdvance(line) > reporterLine.width())
            line = translate(QStringLiteral("FBR: %1")).arg(name);
        p->drawText(reporterLine, lead | Qt::AlignTop, fm.elidedText(line, Qt::ElideRight, int(reporterLine.width())));
    }

    p->setFont(bold);
    p->setPen(c.bodyLarge);
    // Same offsets as the number line of a two-line card, so number and amount share a baseline
    // there. A reporter line moves the number but not the amount.
    const QRectF amountLine(trail.left(), trail.top() + 12, trail.width(), trail.height() / 2 - 12);
    const QString amount = QChar(0x2066) + index.data(BillBookListModel::AmountRole).toString() + QChar(0x2069);
    p->drawText(amountLine, end | Qt::AlignBottom, QFontMetrics(bold).elidedText(amount, Qt::ElideLeft, int(amountLine.width())));

    QFont pillFont = scaledFont(option.font, 0.75);
    pillFont.setBold(true);
    p->setFont(pillFont);
    // Upper case comes before the translation, so the translation keys must be the upper-case
    // words.
    const QString status = translate(index.data(BillBookListModel::StatusRole).toString().toUpper());
    const QFontMetrics pm(pillFont);
    // 8 of room on either side of the word, but never wider than the column; a longer word is
    // elided when drawn.
    const double pillWidth = std::min(trail.width(), double(pm.horizontalAdvance(status) + 16));
    const double pillHeight = pm.height() + 4;
    const double pillTop = trail.center().y() + 5;
    // Held to the card's outer edge, under the amount, whatever the length of the word.
    const QRectF pill(rtl ? trail.left() : trail.right() - pillWidth, pillTop, pillWidth, pillHeight);
    QColor pillWash = tone;
    pillWash.setAlphaF(0.15);
    p->setPen(Qt::NoPen);
    p->setBrush(pillWash);
    // A radius of half the height makes the ends full half circles at any font size.
    p->drawRoundedRect(pill, pillHeight / 2, pillHeight / 2);
    p->setPen(tone);
    p->drawText(pill, Qt::AlignCenter, pm.elidedText(status, Qt::ElideRight, int(pill.width() - 8)));
    p->restore();
}

} // namespace tv

#include "moc_bill_book_card_delegate.cpp"
