/*
 * Shows the profit and loss statement of a date range as a coloured headline, a card of statement
 * lines, a ring with its legend and a card per expense category, and offers it as a PDF. The
 * constructor builds the fixed widgets once, and m_report holds the range and the query and is
 * handed refresh() as its callback. refresh() reads that state and goes on to showLoading() while
 * there is no statement, or to showStatement(), which ends in showCategories(). The fixed widgets
 * are refilled by each answer, while the category cards are deleted and built anew. The two
 * toolbar actions are coroutines started detached from their buttons.
 */
#include "profit_loss_screen.h"

#include "core/app_context.h"
#include "core/utils/amount_text.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/file_names.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/ring_chart.h"
#include "core/widgets/scroll_column.h"
#include "features/reports/services/profit_loss_document.h"
#include "l10n/currency_notifier.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace tv {

namespace {

// Expenses are red in the statement but amber in the ring and its legend, where red already stands
// for the cost of goods. Amber is also the colour of the gross profit line.
const QColor kPnlGreen(0x10, 0xB9, 0x81);
const QColor kPnlRed(0xEF, 0x44, 0x44);
const QColor kPnlAmber(0xF5, 0x9E, 0x0B);
// The headline's background while there is no statement, so that waiting looks like neither profit
// nor loss.
const QColor kPnlPending(0x64, 0x74, 0x8B);
// From this width of its card the ring and its legend stand side by side.
constexpr int kPnlSideBySideFrom = 480;

// A thin red bar filled to a category's share of the expenses.
class PnlShareBar : public QWidget {
public:
    // The share is kept within the track: a negative category of -0.2 gives an empty bar and 1.3 a
    // full one.
    explicit PnlShareBar(double share, QWidget* parent) : QWidget(parent), m_share(std::clamp(share, 0.0, 1.0))
    {
        // The corner radius of 3 used in painting is half of this height, which makes the ends
        // round; change them together.
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor track = kPnlRed;
        track.setAlphaF(0.15);
        const QRectF whole = QRectF(rect());
        p.setBrush(track);
        p.drawRoundedRect(whole, 3, 3);
        // With a share of 0.25 a bar 300 pixels wide gets 75 filled: the first 75 from the left,
        // or the last 75 when the layout runs right to left.
        QRectF filled = whole;
        filled.setWidth(whole.width() * m_share);
        // The share grows from the reading edge.
        if (layoutDirection() == Qt::RightToLeft)
            filled.moveRight(whole.right());
        p.setBrush(kPnlRed);
        p.drawRoundedRect(filled, 3, 3);
    }

private:
    double m_share;
};

// The height also picks the colour: 1 sets the property to "thin", anything above to "thick", and
// the sheet in restyle() selects by that property.
QFrame* pnlRule(int height, QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setProperty("pnlRule", height > 1 ? "thick" : "thin");
    rule->setFixedHeight(height);
    return rule;
}

// An amount reads left to right in every layout.
QLabel* pnlAmount(int pixelSize, int weight, const QColor& colour, QWidget* parent, const char* name)
{
    // Starts with the pending text, so an amount never shows as zero or blank before its first
    // answer.
    QLabel* label = reportText(kReportPendingText, pixelSize, weight, parent, name);
    label->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute makes right mean right, since Qt otherwise swaps left and right in a mirrored
    // layout; the amounts of a card so line up at one edge.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    setReportTextColour(label, colour, pixelSize, weight);
    return label;
}

// A category's part of the expenses, 0 when there are none to share.
double pnlShare(Money amount, Money expenses)
{
    // 25,000 out of 100,000 gives 0.25. The test keeps the division away from zero and from a
    // negative total. A negative amount still gives a negative share: the bar clamps it, the
    // percentage text does not.
    return expenses.isPositive() ? double(amount.paisas()) / double(expenses.paisas()) : 0.0;
}

// From the 1st of this month at 00:00 up to the end of today: the statement counts whole days
// anyway, and every opening of one day asks for the same statement instead of one more.
ReportDateRange pnlOpeningRange()
{
    // The day is taken in local time; in another zone the hours near midnight could fall on the
    // neighbouring day, or even in the neighbouring month. On 17 March the range is the 1st to the
    // 17th, and on the 1st it is that single day.
    const QDate today = Clock::instance().now().toLocalTime().date();
    return wholeDaysRange(QDate(today.year(), today.month(), 1), today);
}

QPixmap pnlIcon(IconKind kind, const QColor& colour, int size)
{
    return makeIcon(kind, colour, size).pixmap(size, size);
}

} // namespace

// m_report receives its callback before the widgets exist, and refresh() writes to nearly all of
// them, so nothing may trigger it until the body has built them. For the same reason the callbacks
// for frameReportScreen() are handed over at the very end.
ProfitLossScreen::ProfitLossScreen(QWidget* parent)
    : QWidget(parent), m_scope(AppContext::current().scope()),
      m_report(this, m_scope, &profitLossProvider, pnlOpeningRange(), [this] { refresh(); })
{
    setObjectName("profitLossScreen");

    auto* content = new QWidget;
    content->setObjectName("profitLossContent");
    content->setProperty("tvRole", "page");
    content->setAttribute(Qt::WA_StyledBackground);
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    QHBoxLayout* actions = nullptr;
    QWidget* bar = reportScreenBar(QStringLiteral("Profit & Loss"), QStringLiteral("Income Statement"), "profitLossBar", content, &actions);
    QToolButton* calendar = appBarTool(IconKind::calendar, QStringLiteral("Select Date Range"), "profitLossPickRange", bar);
    // A slot cannot await a coroutine, so the task is started detached.
    connect(calendar, &QToolButton::clicked, this, [this] { startDetached(pickDateRange()); });
    actions->addWidget(calendar);
    // Kept as a member because refresh() enables the button only while there is a statement to
    // print.
    m_pdf = appBarTool(IconKind::pdf, QStringLiteral("Print/Share PDF"), "profitLossPdf", bar);
    connect(m_pdf, &QToolButton::clicked, this, [this] { startDetached(printPnl()); });
    actions->addWidget(m_pdf);
    page->addWidget(bar);

    auto* body = new QWidget;
    body->setObjectName("profitLossBody");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_chip = reportText(QString(), 13, 600, body, "profitLossRangeChip");
    m_chip->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(m_chip, 0, Qt::AlignHCenter);
    m_error = reportText(QString(), 14, 500, body, "profitLossError");
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    setReportTextColour(m_error, kPnlRed, 14, 500);
    m_error->hide();
    column->addWidget(m_error);

    // The headline: what is left after every cost, in the colour of profit or loss.
    m_headline = new QFrame(body);
    m_headline->setObjectName("profitLossHeadline");
    m_headline->setAttribute(Qt::WA_StyledBackground);
    auto* headline = new QVBoxLayout(m_headline);
    headline->setContentsMargins(20, 18, 20, 20);
    headline->setSpacing(10);
    auto* top = new QHBoxLayout;
    m_headlineLabel = reportText(QString(), 13, 700, m_headline, "profitLossHeadlineLabel");
    // The texts on the headline are white, and its badge a white wash, because the background
    // behind them changes between grey, green and red.
    setReportTextColour(m_headlineLabel, QColor(255, 255, 255, 225), 13, 700);
    top->addWidget(m_headlineLabel);
    top->addStretch(1);
    m_badge = new QFrame(m_headline);
    m_badge->setObjectName("profitLossBadge");
    m_badge->setAttribute(Qt::WA_StyledBackground);
    m_badge->setStyleSheet(QStringLiteral("#profitLossBadge { background: rgba(255, 255, 255, 0.22); border-radius: 12px; }"));
    auto* badge = new QHBoxLayout(m_badge);
    badge->setContentsMargins(10, 4, 12, 4);
    badge->setSpacing(4);
    m_badgeIcon = new QLabel(m_badge);
    m_badgeIcon->setFixedSize(16, 16);
    badge->addWidget(m_badgeIcon);
    m_badgeText = reportText(QString(), 12, 700, m_badge, "profitLossBadgeText");
    setReportTextColour(m_badgeText, Qt::white, 12, 700);
    badge->addWidget(m_badgeText);
    top->addWidget(m_badge);
    headline->addLayout(top);
    m_net = pnlAmount(34, 800, Qt::white, m_headline, "profitLossNet");
    headline->addWidget(m_net);
    column->addWidget(m_headline);

    m_statement = new QWidget(body);
    auto* statementColumn = new QVBoxLayout(m_statement);
    statementColumn->setContentsMargins(0, 0, 0, 0);
    statementColumn->setSpacing(8);
    QFrame* card = addCard(statementColumn, "Income Statement", "profitLossStatementHeading", "profitLossStatementCard", m_statement);
    // The cast is unchecked and relies on addCard() giving each card a QVBoxLayout; another kind
    // of layout there would break this and the ring card below.
    auto* lines = static_cast<QVBoxLayout*>(card->layout());
    m_revenue = addStatementLine(lines, QStringLiteral("Revenue (Paid Invoices & Sales)"), "profitLossRevenue", true, false);
    lines->addWidget(pnlRule(1, card));
    m_cogs = addStatementLine(lines, QStringLiteral("Cost of Goods Sold (COGS)"), "profitLossCogs", false, false);
    lines->addWidget(pnlRule(1, card));
    m_gross = addStatementLine(lines, QStringLiteral("GROSS PROFIT"), "profitLossGross", true, true);
    lines->addWidget(pnlRule(2, card));
    m_expenses = addStatementLine(lines, QStringLiteral("Operating Expenses"), "profitLossExpenses", false, false);
    lines->addWidget(pnlRule(1, card));
    m_netIncome = addStatementLine(lines, QStringLiteral("NET INCOME"), "profitLossNetIncome", true, true);
    // addStatementLine() makes each amount green, so the colours are set here. Size and weight are
    // passed again and must match what it chose: 16 and 600 for a header, 14 and 500 for a plain
    // line, 16 and 800 for a bold header. Net income is left out, as its colour depends on the
    // result and is set by showLoading() and showStatement().
    setReportTextColour(m_revenue, kPnlGreen, 16, 600);
    setReportTextColour(m_cogs, kPnlRed, 14, 500);
    setReportTextColour(m_gross, kPnlAmber, 16, 800);
    setReportTextColour(m_expenses, kPnlRed, 14, 500);
    column->addWidget(m_statement);

    m_breakdown = new QWidget(body);
    auto* breakdownColumn = new QVBoxLayout(m_breakdown);
    breakdownColumn->setContentsMargins(0, 0, 0, 0);
    breakdownColumn->setSpacing(8);
    QFrame* ringCard = addCard(breakdownColumn, "Visual Breakdown", "profitLossBreakdownHeading", "profitLossBreakdownCard", m_breakdown);
    auto* ringColumn = static_cast<QVBoxLayout*>(ringCard->layout());
    // A plain QBoxLayout, because eventFilter() turns its direction when the card gets narrow.
    m_breakdownRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_breakdownRow->setSpacing(24);
    m_ring = new RingChart(ringCard);
    m_ring->setObjectName("profitLossRing");
    m_ring->setGeometry(22, 48, 2);
    m_ring->setFixedSize(m_ring->sizeHint());
    m_breakdownRow->addWidget(m_ring, 0, Qt::AlignCenter);
    auto* legend = new QVBoxLayout;
    legend->setSpacing(10);
    m_legendCogs = addLegendItem(legend, "COGS", "profitLossLegendCogs");
    m_legendExpenses = addLegendItem(legend, "Expenses", "profitLossLegendExpenses");
    // The only legend label that is handed back: showStatement() changes it between "Net Profit"
    // and "Net Loss".
    m_legendNet = addLegendItem(legend, "Net Profit", "profitLossLegendNet", &m_legendNetLabel);
    m_breakdownRow->addLayout(legend, 1);
    ringColumn->addLayout(m_breakdownRow);
    // It is the card's width that decides how ring and legend stand, so the card is watched and
    // not the screen. eventFilter() finds the card through m_ring, which therefore has to exist
    // first and stay a direct child of it.
    ringCard->installEventFilter(this);
    column->addWidget(m_breakdown);

    m_categories = new QWidget(body);
    auto* categoryColumn = new QVBoxLayout(m_categories);
    categoryColumn->setContentsMargins(0, 0, 0, 0);
    categoryColumn->setSpacing(8);
    QLabel* categoriesHeading = reportText(QStringLiteral("Expense Categories"), 17, 700, m_categories, "profitLossCategoriesHeading");
    categoryColumn->addWidget(categoriesHeading);
    // The cards have a layout of their own, so that showCategories() can empty it without touching
    // the heading above.
    m_categoryCards = new QVBoxLayout;
    m_categoryCards->setSpacing(8);
    categoryColumn->addLayout(m_categoryCards);
    column->addWidget(m_categories);
    column->addStretch(1);

    page->addWidget(scrollColumn(body, {.maxWidth = 800, .margins = QMargins(16, 16, 16, 24)}), 1);

    frameReportScreen(this, content, m_scope,
                      {.restyle = [this] { restyle(); }, .refresh = [this] { refresh(); }, .follow = [this] { m_report.follow(); }});
}

// The date range is not part of the name, so statements of two ranges for one business get the
// same file name.
QString ProfitLossScreen::pdfFileName(const QString& businessName)
{
    return safeFileNamePart(businessName) + QStringLiteral("_PnL.pdf");
}

// Puts a heading and an empty card into the column, both as children of the given parent; hiding
// that parent hides the two together. Callers fill the card through its layout, which they cast to
// QVBoxLayout.
QFrame* ProfitLossScreen::addCard(QVBoxLayout* column, const char* heading, const char* headingName, const char* cardName, QWidget* parent)
{
    column->addWidget(reportText(QLatin1String(heading), 17, 700, parent, headingName));
    auto* card = new QFrame(parent);
    card->setObjectName(QLatin1String(cardName));
    card->setProperty("pnlCard", true);
    card->setAttribute(Qt::WA_StyledBackground);
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(16, 14, 16, 14);
    inside->setSpacing(10);
    column->addWidget(card);
    return card;
}

QLabel* ProfitLossScreen::addStatementLine(QVBoxLayout* card, const QString& label, const char* amountName, bool header, bool bold)
{
    // The header flag sets the size, while for the weight bold goes before header: header and bold
    // give 16 and 800, header alone 16 and 600, neither 14 and 500.
    const int size = header ? 16 : 14;
    const int weight = bold ? 800 : header ? 600 : 500;
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // This works only for a layout already installed on its card, as addCard() does it; a loose
    // layout has no parent widget.
    QWidget* parent = card->parentWidget();
    QLabel* name = reportText(label, size, weight, parent);
    name->setWordWrap(true);
    row->addWidget(name, 1);
    QLabel* amount = pnlAmount(size, weight, kPnlGreen, parent, amountName);
    row->addWidget(amount);
    card->addLayout(row);
    return amount;
}

QLabel* ProfitLossScreen::addLegendItem(QVBoxLayout* legend, const char* label, const char* amountName, QLabel** labelOut)
{
    // The legend's layout is not yet part of any widget when the items are added, so the card is
    // reached through the ring, which must have been made before.
    QWidget* parent = m_ring->parentWidget();
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* square = new QLabel(parent);
    // showStatement() looks the square up by this name to colour it, for instance
    // "profitLossLegendCogsMark", so the ending must be the same in both places.
    square->setObjectName(QLatin1String(amountName) + QStringLiteral("Mark"));
    square->setFixedSize(12, 12);
    row->addWidget(square);
    QLabel* name = reportText(QLatin1String(label), 14, 500, parent, nullptr);
    name->setObjectName(QLatin1String(amountName) + QStringLiteral("Label"));
    // The label keeps to its mark in either reading direction; the room lies before the amount.
    row->addWidget(name);
    row->addStretch(1);
    QLabel* amount = pnlAmount(14, 700, kPnlGreen, parent, amountName);
    row->addWidget(amount);
    legend->addLayout(row);
    if (labelOut)
        *labelOut = name;
    return amount;
}

// The rules select by property, and a sheet set on the screen also reaches children made later, so
// category cards get their look without a call to this method. The border colour serves the thin
// rules too, and the chip has a stronger tint and a lighter text on a dark theme.
void ProfitLossScreen::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("QFrame[pnlCard=\"true\"] { background: %1; border: 1px solid %2; border-radius: 16px; }"
                                 "QFrame[pnlRule=\"thin\"] { background: %2; border: none; }"
                                 "QFrame[pnlRule=\"thick\"] { background: %3; border: none; }"
                                 "QLabel#profitLossRangeChip { background: %4; color: %5; border-radius: 14px; padding: 6px 14px; }")
                      .arg(c.card.name(), c.fieldBorder.name(), KitTheme::rgba(c.bodyMedium, 0.45), KitTheme::rgba(c.primary, c.dark ? 0.28 : 0.12),
                           (c.dark ? c.primary.lighter(150) : c.primary).name()));
}

bool ProfitLossScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_ring->parentWidget()) {
        // A card 480 pixels wide has ring and legend side by side, one of 479 has the legend below
        // the ring.
        const auto direction = static_cast<QWidget*>(watched)->width() >= kPnlSideBySideFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_breakdownRow->direction() != direction)
            m_breakdownRow->setDirection(direction);
    }
    // The event is only observed: the card must still get its own resize, so the base class's
    // answer is passed on.
    return QWidget::eventFilter(watched, event);
}

// Brings the whole screen in line with m_report and may be called at any time after construction.
// The visibility set in one state has to be set again in the others, because the same widgets
// serve them all.
void ProfitLossScreen::refresh()
{
    m_chip->setText(reportRangeText(m_report.range()));
    // The headline's amount reads left to right but stands at the page's reading edge.
    m_net->setAlignment((isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    const QueryState<ProfitLossStatement> state = m_report.state();
    // An error and a value can be there together, when a later read fails after an earlier one
    // succeeded. The message then stands above the last statement, which stays visible and can
    // still be printed.
    const bool failed = state.status == QueryState<ProfitLossStatement>::Status::error;
    m_error->setVisible(failed);
    m_error->setText(state.error.value_or(QString()));
    m_pdf->setEnabled(state.value.has_value());
    if (!state.value) {
        // Nothing read yet: a pending figure, never a zero; a failed first read shows only why.
        m_headline->setVisible(!failed);
        m_statement->setVisible(!failed);
        m_breakdown->hide();
        m_categories->hide();
        // Also called after a failure, when the parts are hidden, so that no figures of an earlier
        // statement remain in them.
        showLoading();
        return;
    }
    // A first read that failed may have hidden these two. The breakdown and the categories are not
    // shown here, since showStatement() decides on them by the figures.
    m_headline->show();
    m_statement->show();
    showStatement(*state.value, currencyProvider(m_scope).state().symbol());
}

// Resets the headline and the statement lines only; refresh() has already hidden the ring and the
// categories.
void ProfitLossScreen::showLoading()
{
    m_headline->setStyleSheet(QStringLiteral("#profitLossHeadline { background: %1; border-radius: 20px; }").arg(kPnlPending.name()));
    m_headlineLabel->clear();
    m_badge->hide();
    m_net->setText(kReportPendingText);
    for (QLabel* amount : {m_revenue, m_cogs, m_gross, m_expenses, m_netIncome})
        amount->setText(kReportPendingText);
    // Without this the pending text would keep the green or red of the last result.
    setReportTextColour(m_netIncome, KitTheme::colors().bodyMedium, 16, 800);
}

void ProfitLossScreen::showStatement(const ProfitLossStatement& s, const QString& symbol)
{
    const bool profitable = s.profitable();
    // One colour for the result wherever it appears: the headline, the net income line and the net
    // entry of the legend.
    const QColor outcome = profitable ? kPnlGreen : kPnlRed;
    m_headline->setStyleSheet(QStringLiteral("#profitLossHeadline { background: %1; border-radius: 20px; }").arg(outcome.name()));
    m_headlineLabel->setText(profitable ? QStringLiteral("NET PROFIT") : QStringLiteral("NET LOSS"));
    m_badge->show();
    m_badgeIcon->setPixmap(pnlIcon(profitable ? IconKind::arrowUp : IconKind::arrowDown, Qt::white, 16));
    m_badgeText->setText(profitable ? QStringLiteral("Profitable") : QStringLiteral("Loss"));
    m_net->setText(amountGroupedText(symbol, s.netProfit));

    m_revenue->setText(amountGroupedText(symbol, s.revenue));
    // Costs read as what they take away: "-Rs. 1,200".
    m_cogs->setText(amountGroupedText(symbol, -s.cogs));
    m_gross->setText(amountGroupedText(symbol, s.grossProfit));
    m_expenses->setText(amountGroupedText(symbol, -s.expenses));
    m_netIncome->setText(amountGroupedText(symbol, s.netProfit));
    setReportTextColour(m_netIncome, outcome, 16, 800);

    // With no positive figure among the three there is nothing to draw, so the whole breakdown is
    // hidden instead of showing an empty ring.
    const bool anyFigure = s.revenue.isPositive() || s.expenses.isPositive() || s.cogs.isPositive();
    m_breakdown->setVisible(anyFigure);
    if (anyFigure) {
        // Only positive amounts become a slice. Costs of 600, expenses of 300 and a net of 100
        // give three slices; with a net of -200 the ring shows just the two costs, while the
        // legend still names the loss and its amount.
        QList<RingChart::Section> sections;
        for (const auto& [value, colour] : {std::pair{s.cogs, kPnlRed}, std::pair{s.expenses, kPnlAmber}, std::pair{s.netProfit, kPnlGreen}})
            if (value.isPositive())
                sections.append({value.toDouble(), colour});
        m_ring->setSections(sections);
        const QString mark = QStringLiteral("background: %1; border-radius: 3px;");
        m_legendCogs->setText(amountGroupedText(symbol, s.cogs));
        m_legendExpenses->setText(amountGroupedText(symbol, s.expenses));
        m_legendNet->setText(amountGroupedText(symbol, s.netProfit));
        m_legendNetLabel->setText(profitable ? QStringLiteral("Net Profit") : QStringLiteral("Net Loss"));
        // The first two colours must match the slices above. The net entry takes the colour of the
        // result, so a loss is red here although it has no slice.
        for (const auto& [amount, colour] : {std::pair{m_legendCogs, kPnlRed}, std::pair{m_legendExpenses, kPnlAmber}, std::pair{m_legendNet, outcome}}) {
            setReportTextColour(amount, colour, 14, 700);
            if (auto* square = m_ring->parentWidget()->findChild<QLabel*>(amount->objectName() + QStringLiteral("Mark")))
                square->setStyleSheet(mark.arg(colour.name()));
        }
    }
    // Outside the condition above, so that cards of an earlier statement are cleared even when the
    // ring is hidden.
    showCategories(s, symbol);
}

void ProfitLossScreen::showCategories(const ProfitLossStatement& s, const QString& symbol)
{
    // A layout item does not own its widget, so both have to be deleted, the widget first because
    // it is reached through the item. The card takes its labels and bar with it.
    while (QLayoutItem* item = m_categoryCards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Hides the heading along with the cards when there are no categories.
    m_categories->setVisible(!s.expenseByCategory.isEmpty());
    // The statement is const, so a copy is sorted. The stable sort keeps equal amounts in the
    // order they came: Rent 500, Fuel 300, Wages 500 becomes Rent, Wages, Fuel, and equal cards do
    // not change places from one refresh to the next when the input order is the same.
    QList<CategoryAmount> largestFirst = s.expenseByCategory;
    std::stable_sort(largestFirst.begin(), largestFirst.end(), [](const CategoryAmount& a, const CategoryAmount& b) { return a.amount > b.amount; });
    for (const CategoryAmount& category : largestFirst) {
        auto* card = new QFrame(m_categories);
        card->setObjectName("profitLossCategoryCard");
        card->setProperty("pnlCard", true);
        card->setAttribute(Qt::WA_StyledBackground);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(8);
        auto* top = new QHBoxLayout;
        QLabel* name = reportText(category.category, 15, 600, card, "profitLossCategoryName");
        name->setWordWrap(true);
        top->addWidget(name, 1);
        // The amount carries its own minus after the symbol: "Rs. -1,200".
        QLabel* amount = pnlAmount(15, 700, KitTheme::colors().bodyLarge, card, "profitLossCategoryAmount");
        amount->setText(symbol + u' ' + amountGroupedText(QString(), category.amount));
        top->addWidget(amount);
        column->addLayout(top);
        const double share = pnlShare(category.amount, s.expenses);
        column->addWidget(new PnlShareBar(share, card));
        // One decimal is shown, so a third reads "33.3% of total expenses" and three of them add
        // up to 99.9; the bar uses the unrounded share.
        QLabel* shareText = reportText(QString::number(share * 100.0, 'f', 1) + QStringLiteral("% of total expenses"), 12, 500, card,
                                       "profitLossCategoryShare");
        setReportTextColour(shareText, KitTheme::colors().bodyMedium, 12, 500);
        column->addWidget(shareText);
        m_categoryCards->addWidget(card);
    }
}

QCoro::Task<> ProfitLossScreen::pickDateRange()
{
    return m_report.pick();
}

QCoro::Task<> ProfitLossScreen::printPnl()
{
    const QueryState<ProfitLossStatement> state = m_report.state();
    // Checked here as well as by the disabled button, because the value is dereferenced below.
    if (!state.value)
        co_return;
    // Copied, as is all that the build operation captures, so the document keeps the statement,
    // name and symbol from the moment of the tap even if the screen moves on to another range
    // while the sheet is open.
    const ProfitLossStatement statement = *state.value;
    const QString name = reportBusinessName(m_scope);
    const QString symbol = currencyProvider(m_scope).state().symbol();
    ReportBuildOperation build = [name, symbol, statement] { return buildProfitLossPdfDoc(name, symbol, statement); };
    QCoro::Task<> sheet = showReportActionOptionsSheet(this, std::move(build), pdfFileName(name), QStringLiteral("Profit & Loss Statement"));
    co_await std::move(sheet);
}

} // namespace tv

#include "moc_profit_loss_screen.cpp"
