/*
 * Paints one row of the all-entries list straight from the ledger behind AllTransactionsModel,
 * going past data(). paint() lays every box out as for a left-to-right row: date on top, then
 * name, badge, note and balance chip in the wide first column, and the amount in one of two
 * narrower ones. Each box passes through placed() only when it is drawn, so right-to-left needs no
 * second layout. A row not held yet gets its bottom line and nothing else.
 */
#include "all_transactions_row_delegate.h"

#include "all_transactions_model.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/row_text_painter.h"
#include "features/parties/widgets/linked_party_badge.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tv {

namespace {

constexpr double kPadX = 16;
constexpr double kBadgeFont = 10;

QFont sized(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

// Right-to-left rows are the left-to-right row seen in a mirror.
QRectF placed(const QRectF& r, const QRectF& row, bool rtl)
{
    // The distance from the right edge becomes the distance from the left: in a row from 0 to 400,
    // a box from 16 to 116 moves to 284 to 384.
    return rtl ? QRectF(row.left() + row.right() - r.right(), r.top(), r.width(), r.height()) : r;
}

} // namespace

QSize AllTransactionsRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), kRowHeight};
}

QString AllTransactionsRowDelegate::dateLine(const QDateTime& moment)
{
    // Day and month names follow the application's default locale, unlike the amounts, which are
    // formatted in English.
    return QLocale().toString(moment, QStringLiteral("ddd, dd MMM yy \u2022 hh:mm AP"));
}

QString AllTransactionsRowDelegate::balanceChip(const QString& symbol, qint64 paisas)
{
    // The minus says what the red of the chip says, for a reader who cannot tell the colours apart.
    const QString sign = paisas < 0 ? QStringLiteral("-") : QString();
    // wholeAmount() drops the sign, so it is put back here ahead of the symbol, as in "-Rs.1,500";
    // the left-to-right wrapping keeps that order inside right-to-left text.
    return translate(QStringLiteral("Bal.")) + u' ' + bidi_text::leftToRight(sign + symbol + AllTransactionsModel::wholeAmount(Money::fromPaisas(paisas)));
}

void AllTransactionsRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const AllTransactionsModel*>(index.model());
    if (!model || index.row() >= model->ledger().rowCount())
        return;
    const AllEntriesRows& ledger = model->ledger();
    const int i = index.row();
    const ThemeColors& colors = KitTheme::colors();
    // A row whose page is still being read shows its place only.
    if (!ledger.heldAt(i)) {
        p->save();
        p->setPen(QPen(colors.fieldBorder, 1));
        p->drawLine(QPointF(option.rect.left(), option.rect.bottom() - 0.5), QPointF(option.rect.right(), option.rect.bottom() - 0.5));
        p->restore();
        return;
    }
    // Read only past the check above, since a row that is not held has no entry to show.
    const TransactionModel& entry = ledger.transactionAt(i);
    const ThemeColors& c = colors;
    const bool rtl = option.direction == Qt::RightToLeft;
    const QString& symbol = model->currencySymbol();
    const QRectF row(option.rect);

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
        p->fillRect(row, c.fieldFill);
    // Absolute sides: the boxes are mirrored already, the painter must not mirror the alignment again.
    const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    const Qt::Alignment trail = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;

    const QFont small = sized(option.font, 11);
    p->setFont(small);
    p->setPen(c.bodyMedium);
    const QRectF dateBox(row.left() + kPadX, row.top() + 8, row.width() - 2 * kPadX, 16);
    row_text::paintLeftToRight(*p, placed(dateBox, row, rtl), lead, dateLine(entry.transactionDate));

    const double inner = row.width() - 2 * kPadX;
    // The first column takes five elevenths and the two amount columns three each: a row 472 wide
    // leaves 440 inside the padding, split into 200, 120 and 120.
    const double first = inner * 5 / 11;
    const double other = inner * 3 / 11;
    const double top = dateBox.bottom() + 4;

    // Party name and, when it adds something, the badge right after it.
    const QFont nameFont = sized(option.font, 14, QFont::Bold);
    const QFontMetricsF nameMetrics(nameFont);
    const std::optional<LinkedPartyInfo>& badge = ledger.badgeAt(i);
    const QSizeF badgeSize = badge ? LinkedPartyBadge::measure(*badge, option.font, kBadgeFont) : QSizeF();
    // The badge may take at most 55% of the column, plus a gap of 6, so a long one cannot push the
    // name out: of 200 it gets up to 110, which leaves 84 for the name.
    const double badgeRoom = badge ? std::min(badgeSize.width(), first * 0.55) + 6 : 0;
    const QString name = nameMetrics.elidedText(ledger.partyNameAt(i), Qt::ElideRight, first - badgeRoom);
    // Measured on the shortened text, so the badge follows a short name closely; the extra pixel
    // gives the text some slack.
    const double nameWidth = std::min(nameMetrics.horizontalAdvance(name) + 1, first - badgeRoom);
    const QRectF nameBox(row.left() + kPadX, top, nameWidth, 20);
    p->setFont(nameFont);
    p->setPen(c.bodyLarge);
    p->drawText(placed(nameBox, row, rtl), lead, name);
    if (badge) {
        const QRectF chip(nameBox.right() + 6, nameBox.center().y() - badgeSize.height() / 2, badgeRoom - 6, badgeSize.height());
        LinkedPartyBadge::paintChip(*p, placed(chip, row, rtl), *badge, c.dark, option.font, kBadgeFont, rtl);
    }

    // The next free height in the first column; without a note it stays put and the chip moves up
    // into the note's place.
    double y = nameBox.bottom() + 2;
    const QString& note = ledger.noteLineAt(i);
    if (!note.isEmpty()) {
        const QFont noteFont = sized(option.font, 12);
        p->setFont(noteFont);
        p->setPen(c.bodyMedium);
        const QRectF noteBox(row.left() + kPadX, y, first, 16);
        row_text::paintWords(*p, placed(noteBox, row, rtl), lead, note, option.direction);
        y = noteBox.bottom() + 2;
    }

    // A stretch's running balance counts the older entries once the book's figures are read; none
    // shows before.
    if (ledger.figuresKnown()) {
        const Money balance = ledger.runningBalanceAt(i);
        // A balance of zero counts as not negative and takes the green.
        const QColor balanceColour = balance.isNegative() ? AllTransactionsModel::kGave : AllTransactionsModel::kGot;
        const QFont chipFont = sized(option.font, 10, QFont::DemiBold);
        const QString chipText = balanceChip(symbol, balance.paisas());
        // Sized to its text with 6 to spare on each side, as the text is centred.
        const QRectF chipBox(row.left() + kPadX, y + 1, QFontMetricsF(chipFont).horizontalAdvance(chipText) + 12, 16);
        QColor wash = balanceColour;
        wash.setAlphaF(c.dark ? 0.2 : 0.1);
        QPainterPath chipPath;
        chipPath.addRoundedRect(placed(chipBox, row, rtl), 4, 4);
        p->fillPath(chipPath, wash);
        p->setFont(chipFont);
        p->setPen(balanceColour);
        row_text::paintWords(*p, placed(chipBox, row, rtl), Qt::AlignCenter, chipText, option.direction);
    }

    // The amount under its side.
    const bool got = ledger.isYouGotAt(i);
    // Money got goes in the outer column, money given in the one next to the name: at a width of
    // 472 they start at 336 and 216. Column and colour carry the direction, because the figure has
    // no sign.
    const QRectF amountBox(row.left() + kPadX + first + (got ? other : 0), top, other, 20);
    p->setFont(sized(option.font, 14, QFont::Bold));
    p->setPen(got ? AllTransactionsModel::kGot : AllTransactionsModel::kGave);
    row_text::paintLeftToRight(*p, placed(amountBox, row, rtl), trail, AllTransactionsModel::wholeAmount(entry.amount));

    p->setPen(QPen(c.fieldBorder, 1));
    p->drawLine(QPointF(row.left(), row.bottom() - 0.5), QPointF(row.right(), row.bottom() - 0.5));
    // The view paints its other rows with the same painter, so the font, pen and antialiasing set
    // here must not outlast this row.
    p->restore();
}

} // namespace tv

#include "moc_all_transactions_row_delegate.cpp"
