/*
 * Paints a mock ledger whose moving parts share one value: the pulse clock, eased once per paint
 * into t. From t come the running total, the colour of the dot in the synced pill and the vertical
 * shift of three sample rows. The figures are fixed text for show and nothing is read from real
 * accounts. Drawing goes through the shared helpers of showcase_paint, in coordinates that start
 * at the top left of the content area.
 */
#include "ledger_live_card.h"

#include "features/onboarding/models/showcase_figures.h"
#include "features/onboarding/state/onboarding_clocks.h"
#include "l10n/translate.h"
#include "showcase_paint.h"

#include <QtGui/QPainter>

namespace tv {

using namespace showcase;

namespace {
struct LedgerRow {
    const char* name;
    const char* amount;
    const char* detail;
    QColor colour;
};

// One faint strip: the name's first character in a tinted square, name over detail, the amount.
void ledgerRow(QPainter& p, const QRectF& box, const LedgerRow& row)
{
    fillRounded(p, box, 12, withAlpha(Qt::white, 0.05), withAlpha(Qt::white, 0.06));
    const QRectF mark(box.left() + 8, box.center().y() - 14, 28, 28);
    fillRounded(p, mark, 8, withAlpha(row.colour, 0.16));
    const QString name = QString::fromUtf8(row.name);
    drawLine(p, mark, name.left(1), cardFont(13, QFont::Bold), row.colour, Qt::AlignCenter);
    const QFont amountFont = cardFont(13, QFont::ExtraBold);
    const QString amount = QString::fromUtf8(row.amount);
    const double amountWidth = textWidth(amount, amountFont);
    drawLine(p, QRectF(box.right() - 10 - amountWidth, box.top(), amountWidth, box.height()), amount, amountFont, row.colour);
    // The text column starts 46 from the left edge of the strip and ends 18 short of the amount,
    // so a wide amount shortens name and detail, which drawLine then elides.
    const QRectF texts(mark.right() + 10, box.top() + 5, box.width() - 64 - amountWidth - 10, box.height() - 10);
    drawLine(p, QRectF(texts.left(), texts.top(), texts.width(), texts.height() / 2), name, cardFont(12.5, QFont::Bold), Qt::white);
    drawLine(p, QRectF(texts.left(), texts.center().y(), texts.width(), texts.height() / 2), translate(QString::fromUtf8(row.detail)),
             cardFont(10.5), colour::grey);
}
} // namespace

LedgerLiveCard::LedgerLiveCard(const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent)
    : StageCardShell(slide, clocks, parent)
{
    setObjectName("ledgerLiveCard");
    followPulse();
}

double LedgerLiveCard::contentHeight() const
{
    // The last row starts at 58 + 2 * 44 = 146 and is 38 high, so it ends at 184 and leaves 12 for
    // its downward shift.
    return 196;
}

void LedgerLiveCard::paintContent(QPainter& p, QSizeF size)
{
    const double t = easeInOut(clocks().pulse());
    const double w = size.width();
    drawLine(p, QRectF(0, 0, w - 90, 14), translate(QStringLiteral("LIVE RECEIVABLE LEDGER")), cardFont(10, QFont::DemiBold, 1.2), colour::grey);
    drawLine(p, QRectF(0, 16, w - 90, 32), ledgerTotal(t), cardFont(25, QFont::Bold), colour::green);
    // Blends channel by channel: t = 0 gives green, t = 1 gives paleGreen.
    const QColor dot = QColor::fromRgbF(colour::green.redF() + (colour::paleGreen.redF() - colour::green.redF()) * float(t),
                                        colour::green.greenF() + (colour::paleGreen.greenF() - colour::green.greenF()) * float(t),
                                        colour::green.blueF() + (colour::paleGreen.blueF() - colour::green.blueF()) * float(t));
    pill(p, QPointF(w, 4), true, translate(QStringLiteral("Synced")), cardFont(11, QFont::Bold), colour::green, withAlpha(colour::green, 0.16), dot);

    // Only the detail texts are translated, inside ledgerRow; names and amounts are shown as
    // written.
    static const LedgerRow rows[] = {
        {"Sitara Traders", "+ Rs. 24,500", "Got Payment • Invoice #402", colour::green},
        {"Dariya Wholesalers", "- Rs. 12,000", "Supplier Paid • Cash Book", colour::red},
        {"Zenra Business Account", "+ Rs. 45,000", "Direct Bank Entry • Verified", colour::indigo},
    };
    // The loop below reads offsets 0 to 2, so this list must hold at least one entry per row.
    const QList<double> offsets = ledgerRowOffsets(t);
    for (int i = 0; i < 3; ++i)
        ledgerRow(p, QRectF(0, 58 + i * 44 + offsets[i], w, 38), rows[i]);
}

} // namespace tv

#include "moc_ledger_live_card.cpp"
