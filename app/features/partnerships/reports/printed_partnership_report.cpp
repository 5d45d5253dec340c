/*
 * Lays out two A4 partnership statements and paints them to PDF bytes in the background. Each
 * generate function first gathers the kit, locale and date on the calling side, then hands a
 * self-contained job to a shared coroutine that runs it and turns a failure into an error text.
 * The layout functions build blocks from the top down: a page head, a boxed summary, one or more
 * tables and a closing with signatures, fed to a pager in reading order. A small helper class
 * supplies the translated texts, currency code and common blocks, so both statements look alike.
 */
#include "printed_partnership_report.h"

#include "core/app_context.h"
#include "core/documents/number_to_words.h"
#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "core/utils/clock.h"
#include "l10n/currency_info.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <algorithm>
#include <exception>
#include <numeric>

namespace tv::printed_partnership_report {

namespace {

// One palette for both statements: the accent marks titles, section headings and result figures,
// the dark tone body text, and the grey captions and small labels.
const QColor kAccent{0x0F, 0x76, 0x6E};
const QColor kGrey{0x64, 0x74, 0x8B};
const QColor kDark{0x0F, 0x17, 0x2A};
const QColor kPanel{0xF8, 0xFA, 0xFC};
const QColor kPanelBorder{0xE2, 0xE8, 0xF0};
const QColor kHeadFill{0xF1, 0xF5, 0xF9};
const QColor kRuleGrey{0x94, 0xA3, 0xB8};

// Used for the body inset, the body width and the page head alike. They have to share one value,
// or the head would no longer line up with the tables under it.
constexpr qreal kMargin = 24;

// An empty block with a height only: it draws nothing and just pushes the next block down.
ReportBlock gap(qreal height)
{
    return ReportBlock{QSizeF(0, height), {}};
}

// Widths of a table's columns from their shares of the body's width.
QList<qreal> widthsOf(const QList<qreal>& shares, qreal width)
{
    // Shares are relative and need no particular sum, as long as it is not zero. The distribution
    // table's shares add up to 13.6, so on a width of 544 each unit is 40 and the 2.6 column gets
    // 104.
    const qreal total = std::accumulate(shares.begin(), shares.end(), qreal(0));
    QList<qreal> widths;
    for (qreal s : shares)
        widths.append(width * s / total);
    return widths;
}

// A row inside a rounded box, padded; the box fills the width.
ReportBlock panel(const ReportBlock& inner, qreal width, qreal pad)
{
    // The content is not resized, so the caller must lay it out at width - 2 * pad beforehand;
    // both statements use a pad of 12 and an inner width of width - 24. The rectangle goes in
    // first so that the content lies over its fill.
    ReportBlock box;
    const qreal height = inner.size.height() + 2 * pad;
    box.add(ReportRect{QRectF(0, 0, width, height), kPanel, kPanelBorder, 0.6, 6});
    box.place(inner, QPointF(pad, pad));
    box.size = QSizeF(width, height);
    return box;
}

// Shared context of one statement: it holds what both layouts need for wording and amounts, and
// builds the blocks they have in common. It is created as a local of a layout function and lives
// no longer than that call.
class Statement {
public:
    // The currency is resolved to its code once, here, so amounts and column heads cannot show
    // different codes.
    Statement(const ReportKit& kit, const AppLocale& locale, const QDate& today, const QString& partnershipCurrency)
        : kit(kit), locale(locale), today(today), currency(currencyCode(partnershipCurrency))
    {
    }

    QString words(const QString& text) const { return translate(locale, text); }

    // The letterhead of every page: the business, the statement and its subject at the left; the
    // reference in a small box and today's date at the right. In page points, margin included.
    ReportBlock pageHead(const QString& businessName, const QString& title, const QString& subtitle, const QString& reference) const
    {
        const qreal width = bodyWidth();
        const qreal leftWidth = width * 0.62;
        // The 12 is the space between the two columns. A body width of 500 gives 310 at the left
        // and 178 at the right.
        const qreal rightWidth = width - leftWidth - 12;
        ReportColumn left(leftWidth);
        left.add(kit.text(ReportKit::displayName(businessName), ReportFontRole::bold, 16, kDark, leftWidth));
        left.add(kit.text(title, ReportFontRole::bold, 12, kAccent, leftWidth), 3);
        left.add(kit.text(subtitle, ReportFontRole::regular, 10, kGrey, leftWidth), 2);

        // Wrapped at 12 less than the column, which leaves room for the 6 of padding on each side;
        // a long reference breaks into lines and the box still fits.
        const ReportBlock ref = kit.text(words(QStringLiteral("REF: ")) + reference, ReportFontRole::bold, 9, kDark, rightWidth - 12);
        ReportBlock refBox;
        const QSizeF boxSize(ref.size.width() + 12, ref.size.height() + 6);
        refBox.add(ReportRect{QRectF(QPointF(0, 0), boxSize), kPanel, kPanelBorder, 0.6, 4});
        refBox.place(ref, QPointF(6, 3));
        ReportBlock right;
        // The box hugs its text, so it is pushed to the right edge by hand: a box 80 wide in a
        // column of 178 starts at 98.
        right.place(refBox, QPointF(rightWidth - boxSize.width(), 0));
        const ReportBlock date = kit.alignedText(words(QStringLiteral("Date: ")) + dateText(today), ReportFontRole::regular, 9, kDark,
                                                 rightWidth, Qt::AlignRight);
        right.place(date, QPointF(0, boxSize.height() + 4));
        // The size is set explicitly because the head's height below depends on it.
        right.size = QSizeF(rightWidth, boxSize.height() + 4 + date.size.height());

        const ReportBlock l = left.done();
        ReportBlock head;
        head.place(l, QPointF(kMargin, kMargin));
        head.place(right, QPointF(kMargin + width - rightWidth, kMargin));
        // The rule goes under whichever side is taller, so a long business name or a long
        // reference moves it down without overlapping.
        const qreal bottom = kMargin + std::max(l.size.height(), right.size.height()) + 8;
        head.add(ReportLine{QPointF(kMargin, bottom), QPointF(kMargin + width, bottom), kPanelBorder, 1});
        // The height includes 14 of clear space below the rule, so the body does not start right
        // against it.
        head.size = QSizeF(kMargin * 2 + width, bottom + 14);
        return head;
    }

    ReportPageSetup setup() const
    {
        ReportPageSetup s;
        s.bodyInset = kMargin;
        s.footerLabel = words(kPoweredByLabel);
        return s;
    }
    // Taken from the default page size. setup() leaves that size alone, so the two agree; a
    // statement with another page size would need this changed as well.
    static qreal bodyWidth() { return ReportPageSetup{}.pageSize.width() - 2 * kMargin; }

    ReportBlock heading(const QString& text) const { return kit.text(words(text), ReportFontRole::bold, 13, kAccent, bodyWidth()); }

    ReportBlock headRow(const QStringList& titles, const QList<qreal>& widths, int firstRightAligned) const
    {
        QList<ReportCell> cells;
        for (int i = 0; i < titles.size(); ++i) {
            // An amount column's head names the currency its figures are in: "Capital (USD)".
            QString title = words(titles[i]);
            // The title is translated with its placeholder still in it, so one translation serves
            // every currency. Titles without %1, such as "Share %", skip arg(), which would warn
            // about a missing placeholder.
            if (title.contains(QLatin1String("%1")))
                title = title.arg(currency);
            // Columns from this index on are right-aligned. The index must match the cells of the
            // body rows, which set their own alignment.
            cells.append({title, ReportFontRole::bold, i >= firstRightAligned ? Qt::AlignRight : Qt::AlignLeft});
        }
        ReportGridStyle style;
        style.fill = kHeadFill;
        return kit.gridRow(cells, widths, style);
    }

    // Takes the same widths as the table's head row; other widths would put the figures out of
    // line with their titles.
    ReportBlock bodyRow(const QList<ReportCell>& cells, const QList<qreal>& widths) const { return kit.gridRow(cells, widths); }

    // Three signature lines across the page, and the end stamp under them.
    ReportBlock closing() const
    {
        const qreal width = bodyWidth();
        const QStringList captions{words(QStringLiteral("Prepared By")), words(QStringLiteral("Managing Partner")),
                                   words(QStringLiteral("Auditor / Accountant"))};
        constexpr qreal rule = 140;
        ReportBlock signatures;
        qreal tallest = 0;
        for (int i = 0; i < captions.size(); ++i) {
            // Spreads the lines from edge to edge: with a width of 500 and a rule of 140 they
            // start at 0, 180 and 360. The divisor is the number of gaps, so this needs at least
            // two captions.
            const qreal x = (width - rule) * i / (captions.size() - 1);
            signatures.add(ReportLine{QPointF(x, 0.5), QPointF(x + rule, 0.5), kRuleGrey, 0.8});
            const ReportBlock caption = kit.alignedText(captions[i], ReportFontRole::regular, 8.5, kGrey, rule, Qt::AlignHCenter);
            signatures.place(caption, QPointF(x, 4.5));
            // Captions can wrap to different heights in another language, so the row takes the
            // tallest one, counted from the top of the rule.
            tallest = std::max(tallest, 4.5 + caption.size.height());
        }
        signatures.size = QSizeF(width, tallest);
        ReportColumn column(width);
        // Room above the lines to sign in.
        column.add(gap(36));
        column.add(signatures);
        ReportEndStampOptions stamp;
        stamp.label = words(kPoweredByLabel);
        column.add(kit.endStamp(width, stamp));
        return column.done();
    }

    // Held by reference: the kit and the locale must outlive this object.
    const ReportKit& kit;
    const AppLocale& locale;
    QDate today;
    // The code every amount and amount column head is written with.
    QString currency;
};

// One line of the profit and loss box: the label at the left, the amount at the right.
ReportBlock pnlRow(const ReportKit& kit, const QString& label, const QString& amount, qreal width, ReportFontRole labelRole, qreal points,
                   const QColor& color)
{
    // The label gets 62 percent of the width and the amount the rest, so amounts in successive
    // rows end at the same right edge.
    const qreal labelWidth = width * 0.62;
    const ReportBlock l = kit.text(label, labelRole, points, color, labelWidth);
    const ReportBlock a = kit.alignedText(amount, ReportFontRole::bold, points, color, width - labelWidth, Qt::AlignRight);
    ReportBlock row;
    const qreal h = std::max(l.size.height(), a.size.height());
    // The shorter text is centred against the taller one, with 2 above and 2 below the row. In a
    // row of height 20, a label 12 high starts at 2 + 4 = 6.
    row.place(l, QPointF(0, 2 + (h - l.size.height()) / 2));
    row.place(a, QPointF(labelWidth, 2 + (h - a.size.height()) / 2));
    row.size = QSizeF(width, h + 4);
    return row;
}

// One headline figure: its label above its value.
ReportBlock metric(const ReportKit& kit, const QString& label, const QString& value, qreal width, const QColor& valueColor)
{
    ReportColumn column(width);
    column.add(kit.text(label, ReportFontRole::regular, 8, kGrey, width));
    column.add(kit.text(value, ReportFontRole::bold, 10, valueColor, width), 2);
    return column.done();
}

// Given to the pager as it is, without translation, so it stays the same in every language.
QString profitDistributionTitle()
{
    return QStringLiteral("Profit_Distribution_Statement");
}

// A font that cannot be read or a page that cannot be laid out comes back as its reason.
template <typename Work>
QCoro::Task<QByteArray> painted(Work work, QString* error)
{
    // The error text is written only on failure and is left untouched on success. Since it is
    // written after the background work ends, the caller's string must stay alive until the task
    // completes.
    try {
        QByteArray pdf = co_await runInBackground(std::move(work));
        // An empty result without an exception counts as a failure too, so that empty bytes come
        // with a reason.
        if (pdf.isEmpty() && error)
            *error = translate(QStringLiteral("The statement could not be written as a PDF."));
        co_return pdf;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    co_return QByteArray();
}

// Falls back to the default locale when no application context exists. Called before the
// background work starts, so the provider is not read from there.
AppLocale currentLocale()
{
    return AppContext::hasCurrent() ? localeProvider().state() : AppLocale{};
}

} // namespace

QString plainAmount(Money amount)
{
    // The sign is taken off first and put back at the end. -50 paisas divided directly would give
    // 0 and lose the minus; this way it becomes "-0.50". The remainder is padded to two digits:
    // 123405 paisas give "1234.05", not "1234.5".
    const qint64 paisas = amount.abs().paisas();
    const QString digits = QString::number(paisas / 100) + u'.' + QStringLiteral("%1").arg(paisas % 100, 2, 10, QLatin1Char('0'));
    return amount.isNegative() ? u'-' + digits : digits;
}

QString currencyCode(const QString& partnershipCurrency)
{
    return CurrencyInfo::fromCode(partnershipCurrency.trimmed()).code();
}

QString currencyAmount(const QString& currencyCode, Money amount)
{
    // A minus sign stands after the code, as in "USD -45.00".
    return currencyCode + u' ' + plainAmount(amount);
}

QString percentText(double percent)
{
    // A value that is not finite prints as "0.0%", so "nan" or "inf" does not reach the page.
    return QString::number(std::isfinite(percent) ? percent : 0.0, 'f', 1) + u'%';
}

QString dateText(const QDate& date)
{
    if (!date.isValid())
        return QStringLiteral("-");
    // Day first, without leading zeros.
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

ReportDocument layOutProfitDistribution(const ReportKit& kit, const QString& businessName, const ProfitCalculationModel& c,
                                        const QList<ProfitDistributionModel>& rows, const QString& currency, const AppLocale& locale,
                                        const QDate& today)
{
    const Statement s(kit, locale, today, currency);
    const auto amount = [&s](Money m) { return currencyAmount(s.currency, m); };
    const QString title = s.words(QStringLiteral("PROFIT & LOSS DISTRIBUTION STATEMENT"));
    // The pager needs the head and setup before anything else; blocks then appear in the order
    // they are added.
    ReportPager pager(kit, s.pageHead(businessName, title, c.periodTitle, c.id), profitDistributionTitle(), s.setup());
    const qreal width = Statement::bodyWidth();

    // Both come from the calculation itself, not from the sum of the partner rows, so the box and
    // the table are independent figures.
    const Money distributable = c.distributableProfit();
    const Money retained = c.retainedProfitAmount();
    // 24 is twice the padding given to panel() below; change the two together.
    const qreal inner = width - 24;
    ReportColumn box(inner);
    // Looks up the label's translation and adds the row to the box at once, so the order of the
    // calls is the order on paper.
    const auto line = [&](const char* label, const QString& amount, ReportFontRole role = ReportFontRole::regular, qreal points = 9.5,
                          const QColor& color = kDark) { box.add(pnlRow(kit, s.words(QString::fromUtf8(label)), amount, inner, role, points, color)); };
    const QString less = QStringLiteral("- ");
    line("Gross Revenue / Sales", amount(c.revenue));
    line("Cost of Goods Sold (COGS)", less + amount(c.cogs));
    line("Gross Profit", amount(c.revenue - c.cogs), ReportFontRole::bold, 9.5, kAccent);
    line("Operating & Other Expenses", less + amount(c.operatingExpenses + c.otherExpenses));
    // The line is left out when there is no positive tax, but the net figure below still counts
    // taxes.
    if (c.taxes.isPositive())
        line("Taxes & Levies", less + amount(c.taxes));
    ReportBlock rule;
    // A thin rule halfway down a block 6 high, which gives it equal space above and below.
    rule.add(ReportLine{QPointF(0, 3), QPointF(inner, 3), kPanelBorder, 0.8});
    rule.size = QSizeF(inner, 6);
    box.add(rule);
    // Adjustments have no line of their own: they are inside the net figure.
    line("Net Business Profit / (Loss)", amount(c.netProfitLoss()), ReportFontRole::bold, 11);
    // Without a reserve both lines are dropped: for a profit the distributable amount equals the
    // net just printed, and for a loss it is zero.
    if (retained.isPositive()) {
        // The same limits the model applies, so the percent shown matches the amount beside it.
        // The 'g' format drops trailing zeros: 10 prints as "10" and 12.5 as "12.5".
        const QString percent = QString::number(std::clamp(c.retainedProfitPercent, 0.0, 100.0), 'g', 6);
        // Added directly because line() translates its whole label, while here the percent goes in
        // after translation. arg() replaces %1 and leaves the last percent sign, giving "Retained
        // Reserve (10%)".
        box.add(pnlRow(kit, s.words(QStringLiteral("Retained Reserve (%1%)")).arg(percent), less + amount(retained), inner,
                       ReportFontRole::regular, 9.5, kDark));
        line("Total Distributable Profit", amount(distributable), ReportFontRole::bold, 11, kAccent);
    }
    pager.add(panel(box.done(), width, 12));
    pager.add(gap(10));

    // The words spell the distributable amount, not the net, so for a loss they spell zero.
    pager.add(kit.text(s.words(QStringLiteral("Amount in words: ")) + NumberToWords::toEnglish(distributable.abs()), ReportFontRole::italic, 10,
                       kDark, width));
    // An addition to the English words, not a replacement, set at the right edge to suit the
    // script.
    if (locale.isUrdu())
        pager.add(kit.alignedText(NumberToWords::toUrdu(distributable.abs()), ReportFontRole::regular, 10, kDark, width, Qt::AlignRight));
    pager.add(gap(16));
    pager.add(s.heading(QStringLiteral("Partner Profit Allocations & Payout Schedule")));
    pager.add(gap(6));

    // Seven shares for seven columns; the head, these widths and the cells of each row must keep
    // the same count and order. Amounts start at index 2.
    const QList<qreal> widths = widthsOf({2.6, 1.9, 1.9, 1.1, 1.9, 1.8, 2.4}, width);
    const ReportBlock head = s.headRow({QStringLiteral("Partner Name"), QStringLiteral("Method"), QStringLiteral("Capital (%1)"),
                                        QStringLiteral("Share %"), QStringLiteral("Allocated (%1)"), QStringLiteral("Retained (%1)"),
                                        QStringLiteral("Net Payable (%1)")},
                                       widths, 2);
    QList<ReportBlock> tableRows;
    const Qt::Alignment right = Qt::AlignRight;
    // Rows keep the order given. Their amounts carry no currency code because the column heads
    // name it.
    for (const ProfitDistributionModel& d : rows)
        tableRows.append(s.bodyRow({{d.partnerName, ReportFontRole::bold},
                                    {s.words(d.distributionMethod.toUpper())},
                                    {plainAmount(d.partnerCapital), ReportFontRole::regular, right},
                                    {percentText(d.sharePercentage), ReportFontRole::regular, right},
                                    {plainAmount(d.allocatedAmount), ReportFontRole::regular, right},
                                    {plainAmount(d.retainedAmount), ReportFontRole::regular, right},
                                    {plainAmount(d.netDistributable), ReportFontRole::bold, right}},
                                   widths));
    pager.addRows(head, tableRows);
    // The closing goes in after the last table, and finish() comes last because it hands over the
    // finished document.
    pager.addAtBottom(s.closing());
    return pager.finish();
}

ReportDocument layOutPartnershipSummary(const ReportKit& kit, const QString& businessName, const QList<PartnerModel>& partners,
                                        const PartnershipModel& partnership, const QList<PayoutModel>& payouts,
                                        const QList<CapitalTransactionModel>& movements, const AppLocale& locale, const QDate& today)
{
    const Statement s(kit, locale, today, partnership.currency);
    const auto amount = [&s](Money m) { return currencyAmount(s.currency, m); };
    Money totalCapital;
    Money totalInitial;
    // Summed before anything is laid out, because the equity column needs the full capital total
    // from its first row on.
    for (const PartnerModel& p : partners) {
        totalCapital += p.currentCapitalBalance;
        totalInitial += p.initialInvestment;
    }
    Money totalPayouts;
    // Counts each payout given, whatever its type or status; a narrower total needs a filtered
    // list from the caller.
    for (const PayoutModel& p : payouts)
        totalPayouts += p.amount;

    const QString title = s.words(QStringLiteral("PARTNERSHIP CAPITAL & FINANCIAL STATEMENT"));
    ReportPager pager(kit, s.pageHead(businessName, title, partnership.name, partnership.code), partnership.code + QStringLiteral("_Summary_Statement"),
                      s.setup());
    const qreal width = Statement::bodyWidth();

    // The five headline figures side by side.
    const qreal inner = width - 24;
    // The divisor must match the number of figures below. A body width of 544 gives an inner width
    // of 520 and cells of 104; each text wraps at 96, which leaves 8 between neighbours.
    const qreal cell = inner / 5;
    const QList<ReportBlock> figures{
        metric(kit, s.words(QStringLiteral("Total Partners")), QString::number(partners.size()), cell - 8, kDark),
        metric(kit, s.words(QStringLiteral("Initial Capital")), amount(totalInitial), cell - 8, kDark),
        metric(kit, s.words(QStringLiteral("Current Total Capital")), amount(totalCapital), cell - 8, kAccent),
        metric(kit, s.words(QStringLiteral("Total Payouts")), amount(totalPayouts), cell - 8, kDark),
        metric(kit, s.words(QStringLiteral("Profit Sharing")), s.words(partnership.profitSharingMethod.toUpper()), cell - 8, kDark),
    };
    ReportBlock strip;
    qreal tallest = 0;
    for (int i = 0; i < figures.size(); ++i) {
        strip.place(figures[i], QPointF(cell * i, 0));
        // A long amount may wrap in one cell only, so the strip takes the height of the tallest
        // figure.
        tallest = std::max(tallest, figures[i].size.height());
    }
    strip.size = QSizeF(inner, tallest);
    pager.add(panel(strip, width, 12));
    pager.add(gap(16));

    pager.add(s.heading(QStringLiteral("Partner Capital Balances & Equity Breakdown")));
    pager.add(gap(6));
    const Qt::Alignment right = Qt::AlignRight;
    const QList<qreal> partnerWidths = widthsOf({1.1, 2.5, 1.5, 2, 2.5, 1.3, 2.1}, width);
    const ReportBlock partnerHead = s.headRow({QStringLiteral("Code"), QStringLiteral("Partner Name"), QStringLiteral("Joining Date"),
                                               QStringLiteral("Initial Inv (%1)"), QStringLiteral("Current Capital (%1)"), QStringLiteral("Equity %"),
                                               QStringLiteral("Agreed Profit %")},
                                              partnerWidths, 3);
    QList<ReportBlock> partnerRows;
    for (const PartnerModel& p : partners) {
        // A partner's part of the current capital, not of the initial investment: 45000 out of
        // 90000 gives 50.0%. A total of zero or less gives 0, which avoids dividing by zero. Each
        // percent is rounded on its own, so three equal partners show 33.3% each and add up to
        // 99.9%.
        const double equity = totalCapital.isPositive() ? p.currentCapitalBalance.toDouble() / totalCapital.toDouble() * 100 : 0;
        partnerRows.append(s.bodyRow({{p.code},
                                      {p.fullName, ReportFontRole::bold},
                                      {dateText(p.joiningDate.date())},
                                      {plainAmount(p.initialInvestment), ReportFontRole::regular, right},
                                      {plainAmount(p.currentCapitalBalance), ReportFontRole::bold, right},
                                      {percentText(equity), ReportFontRole::regular, right},
                                      {percentText(p.profitSharePercent), ReportFontRole::regular, right}},
                                     partnerWidths));
    }
    pager.addRows(partnerHead, partnerRows);
    pager.add(gap(16));

    pager.add(s.heading(QStringLiteral("Recent Capital Ledger Transactions")));
    pager.add(gap(6));
    const QList<qreal> movementWidths = widthsOf({1.6, 2.6, 2.4, 2, 2, 2}, width);
    // "Balance After" has no placeholder, so it prints without a currency code although its
    // figures are in the same currency.
    const ReportBlock movementHead = s.headRow({QStringLiteral("Date"), QStringLiteral("Partner"), QStringLiteral("Type"), QStringLiteral("Reference"),
                                                QStringLiteral("Amount (%1)"), QStringLiteral("Balance After")},
                                               movementWidths, 4);
    QList<ReportBlock> movementRows;
    // Nothing is sorted here: the first entries are taken as given, so the caller's order decides
    // which ones appear. A shorter list is used whole.
    for (const CapitalTransactionModel& m : movements.mid(0, kListedMovements)) {
        // A missing reference and one made only of spaces both print as a dash; any other is
        // printed as stored, untrimmed.
        const QString reference = m.referenceNo && !m.referenceNo->trimmed().isEmpty() ? *m.referenceNo : QStringLiteral("-");
        movementRows.append(s.bodyRow({{dateText(m.transactionDate.date())},
                                       {m.partnerName},
                                       {s.words(m.typeLabel())},
                                       {reference},
                                       {plainAmount(m.amount), ReportFontRole::regular, right},
                                       {plainAmount(m.balanceAfter), ReportFontRole::bold, right}},
                                      movementWidths));
    }
    pager.addRows(movementHead, movementRows);
    pager.addAtBottom(s.closing());
    return pager.finish();
}

QCoro::Task<QByteArray> generateProfitDistributionPdf(QString businessName, ProfitCalculationModel calculation, QList<ProfitDistributionModel> rows,
                                                      QString currency, QString* error)
{
    // The job owns all it uses: the texts and rows are moved in, and kit, locale and date are
    // taken now, before the switch to the background. The layout can then take references to them,
    // since they live as long as the job, and it does not depend on the caller's data or a later
    // change of language.
    auto work = [kit = ReportKit(reportTheme()), locale = currentLocale(), today = Clock::instance().now().date(),
                 businessName = std::move(businessName), calculation = std::move(calculation), rows = std::move(rows),
                 currency = std::move(currency)] {
        return ReportPainter::toPdf(layOutProfitDistribution(kit, businessName, calculation, rows, currency, locale, today));
    };
    QCoro::Task<QByteArray> making = painted(std::move(work), error);
    QByteArray pdf = co_await std::move(making);
    co_return pdf;
}

QCoro::Task<QByteArray> generatePartnershipSummaryPdf(QString businessName, QList<PartnerModel> partners, PartnershipModel partnership,
                                                      QList<PayoutModel> payouts, QList<CapitalTransactionModel> movements, QString* error)
{
    // Built like the job above. There is no separate currency here because the layout reads it
    // from the partnership.
    auto work = [kit = ReportKit(reportTheme()), locale = currentLocale(), today = Clock::instance().now().date(),
                 businessName = std::move(businessName), partners = std::move(partners), partnership = std::move(partnership),
                 payouts = std::move(payouts), movements = std::move(movements)] {
        return ReportPainter::toPdf(layOutPartnershipSummary(kit, businessName, partners, partnership, payouts, movements, locale, today));
    };
    QCoro::Task<QByteArray> making = painted(std::move(work), error);
    QByteArray pdf = co_await std::move(making);
    co_return pdf;
}

} // namespace tv::printed_partnership_report
