/*
 * Builds four figure cards from one static table and places them by hand instead of through a
 * layout. A table row, m_cards and m_amounts share one index, so a row's place decides the card's
 * position, figure and colour. setFigures writes the texts and placeCards sets the geometry after
 * a resize or a change of direction. Both end in fitAmount, because the font size depends on the
 * text as well as on the card's width. The height reported to a parent layout and the real
 * placement both come from placeFor, so they agree.
 */
#include "report_hub_overview_grid.h"

#include "core/widgets/fitted_text.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/reports/screens/hub/report_hub_colours.h"
#include "features/reports/screens/hub/report_hub_figure_text.h"

#include <QtCore/QEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <array>

namespace tv {

namespace {

// The members are plain function pointers, so the lambdas in the table must capture nothing. The
// name becomes the card's object name and its style sheet selector, so it has to be unique and
// valid as an id.
struct OverviewCard {
    const char* title;
    const char* name;
    Money (*amount)(const PeriodFigures&);
    QColor (*colour)();
};

const std::array<OverviewCard, 4> kOverviewCards{{
    {"Total Collection", "reportHubCollection", [](const PeriodFigures& f) { return f.totalCollection; }, &reportHubGotColour},
    {"Total Credit Sales", "reportHubCreditSales", [](const PeriodFigures& f) { return f.totalCreditSales; }, &reportHubGaveColour},
    {"Total Payments Given", "reportHubPaymentsGiven", [](const PeriodFigures& f) { return f.totalPaymentsGiven; }, &reportHubOrangeColour},
    {"Total Debit Paid", "reportHubDebitPaid", [](const PeriodFigures& f) { return f.totalDebit; }, &reportHubBlueColour},
}};

constexpr int kOverviewAmountLargest = 22;
constexpr int kOverviewAmountLeast = 10;
constexpr int kOverviewPadding = 12;

} // namespace

ReportHubOverviewGrid::ReportHubOverviewGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName("reportHubOverview");
    for (const OverviewCard& c : kOverviewCards) {
        auto* card = new QFrame(this);
        card->setObjectName(QLatin1String(c.name));
        card->setAttribute(Qt::WA_StyledBackground);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(kOverviewPadding, kOverviewPadding, kOverviewPadding, kOverviewPadding);
        column->setSpacing(4);
        column->addStretch(1);
        QLabel* title = textLabel(QString::fromUtf8(c.title), "bodyMedium", card);
        title->setObjectName("reportHubOverviewTitle");
        column->addWidget(title);
        auto* amount = new QLabel(kReportHubFigureComing, card);
        amount->setObjectName("reportHubOverviewAmount");
        // An amount reads left to right in Urdu too.
        amount->setLayoutDirection(Qt::LeftToRight);
        // In a row of its own, so it stands under the title on the reading side.
        auto* amountRow = new QHBoxLayout;
        amountRow->addWidget(amount);
        amountRow->addStretch(1);
        column->addLayout(amountRow);
        column->addStretch(1);
        m_cards.append(card);
        m_amounts.append(amount);
    }
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
}

void ReportHubOverviewGrid::setFigures(const QueryState<PeriodFigures>& figures, const QString& symbol)
{
    for (int i = 0; i < int(kOverviewCards.size()); ++i) {
        // The table's accessor is the pick, so it runs only when the query holds a value and has
        // not failed.
        m_amounts[i]->setText(reportHubFigureText(figures, symbol, kOverviewCards[i].amount));
        // Without an error this sets an empty tooltip, which clears the message of an earlier
        // failed read.
        m_amounts[i]->setToolTip(figures.error.value_or(QString()));
        fitAmount(i);
    }
}

ReportHubOverviewGrid::Place ReportHubOverviewGrid::placeFor(int width)
{
    const int columns = width >= kOneRowFrom ? 4 : 2;
    // At 700 px this gives (700 - 36) / 4 = 166, and a height of 92. At 400 px it gives (400 - 12)
    // / 2 = 194, and a height of 97. The lower bound of 0 covers a widget narrower than its gaps.
    const int cardWidth = std::max(0, (width - (columns - 1) * kGap) / columns);
    // 1.8 times as wide as high in one row, twice as wide in two columns.
    const int cardHeight = columns == 4 ? int(cardWidth / 1.8) : cardWidth / 2;
    return {columns, cardWidth, cardHeight};
}

int ReportHubOverviewGrid::heightForWidth(int width) const
{
    const Place p = placeFor(width);
    // Exact only because four cards divide evenly by 4 and by 2; a count that did not would lose
    // its last, partly filled row here.
    const int rows = int(kOverviewCards.size()) / p.columns;
    return rows * p.cardHeight + (rows - 1) * kGap;
}

QSize ReportHubOverviewGrid::sizeHint() const
{
    return {kOneRowFrom, heightForWidth(kOneRowFrom)};
}

QSize ReportHubOverviewGrid::minimumSizeHint() const
{
    return {200, 0};
}

void ReportHubOverviewGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCards();
}

void ReportHubOverviewGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A change of direction need not resize the widget, so the cards are mirrored here as well as
    // in resizeEvent.
    if (event->type() == QEvent::LayoutDirectionChange)
        placeCards();
}

void ReportHubOverviewGrid::placeCards()
{
    const Place p = placeFor(width());
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < m_cards.size(); ++i) {
        const int column = i % p.columns;
        const int row = i / p.columns;
        int x = column * (p.cardWidth + kGap);
        // Counts the same offset from the right edge. At 400 px the first card moves from x = 0 to
        // 400 - 0 - 194 = 206, and the second from 206 to 0.
        if (mirrored)
            x = width() - x - p.cardWidth;
        m_cards[i]->setGeometry(x, row * (p.cardHeight + kGap), p.cardWidth, p.cardHeight);
        // The card's width may have changed, so the amount is fitted again, after setGeometry
        // because fitAmount reads that width.
        fitAmount(i);
    }
}

void ReportHubOverviewGrid::fitAmount(int card)
{
    QLabel* amount = m_amounts[card];
    QFont f = amount->font();
    // Set before measuring, as the text is measured with this font and bold digits can be wider
    // than regular ones.
    f.setBold(true);
    // The padding is taken off both sides, so a card of 166 px leaves 142 px for the amount. A
    // card not yet placed may leave nothing, hence the minimum of 1 below.
    const int room = m_cards[card]->width() - 2 * kOverviewPadding;
    f.setPixelSize(fittingPixelSize(f, amount->text(), std::max(1, room), kOverviewAmountLargest, kOverviewAmountLeast));
    amount->setFont(f);
}

void ReportHubOverviewGrid::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    for (int i = 0; i < m_cards.size(); ++i) {
        const QColor colour = kOverviewCards[i].colour();
        QColor tint = colour;
        tint.setAlpha(c.dark ? 40 : 22);
        // The id selector keeps the background and border off the labels inside the card. The tint
        // is written as HexArgb because the plain name() drops the alpha.
        m_cards[i]->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
                                      .arg(m_cards[i]->objectName(), tint.name(QColor::HexArgb), colour.name()));
        m_amounts[i]->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    }
}

} // namespace tv

#include "moc_report_hub_overview_grid.cpp"
