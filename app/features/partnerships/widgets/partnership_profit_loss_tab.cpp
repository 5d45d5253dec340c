/*
 * Shows the partnership's profit calculations as a column of statement cards over a bar that holds
 * the button for a new calculation. The first time the tab is on screen, follow() connects it to
 * the calculations provider. From then on a change of the calculations, the theme, the language or
 * the partnership ends in rebuild(), which drops the whole body and makes a spinner, an error, an
 * empty view or the cards from the provider's present state. The cards keep no state of their own,
 * and the buttons only start dialogs without waiting for a result.
 */
#include "partnership_profit_loss_tab.h"

#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_pnl_row.h"
#include "features/partnerships/widgets/profit_calculation_dialog.h"
#include "features/partnerships/widgets/profit_distribution_dialog.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace amounts = partnership_amounts;

namespace {

// Compared without regard to case in two places, the pill's tone and the card's distribute button,
// so both must go on using this one value to agree.
const QString kDistributed = QStringLiteral("distributed");

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName("pnlDivider");
    line->setFixedHeight(1);
    return line;
}

QLabel* iconLabel(IconKind kind, const QColor& colour, int size, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(makeIcon(kind, colour, size).pixmap(size, size));
    icon->setFixedSize(size, size);
    return icon;
}

// The status in capitals on a pill: green once distributed, orange before.
QLabel* statusPill(const QString& status, QWidget* parent)
{
    // Any other status, an empty one included, counts as not yet distributed: "Distributed" gives
    // the profit tone, "draft" the pending one.
    const bool distributed = status.compare(kDistributed, Qt::CaseInsensitive) == 0;
    // The capital form is what gets looked up, so a translation has to be keyed "DISTRIBUTED", not
    // "distributed".
    QLabel* pill = textLabel(translate(status.toUpper()), "bodyMedium", parent, Qt::AlignCenter);
    pill->setObjectName("pnlCardStatus");
    pill->setWordWrap(false);
    // No colour is set here; the pill only carries its tone's name as a property.
    pill->setProperty("tone", pnlToneName(distributed ? PnlTone::profit : PnlTone::pending));
    return pill;
}

} // namespace

// Builds only the lasting part, the bar with its button. The body stays null until the tab is
// first followed, and rebuild() then puts it in front of the bar.
ProfitLossTab::ProfitLossTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("profitLossTab");
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    // In every state, under the list, so it never covers a card's button.
    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 8, 16, 12);
    barLayout->addStretch(1);
    m_newCalculation = new KitButton(translate(QStringLiteral("New Profit Calculation")), ButtonKind::filled, IconKind::calculator, bar);
    m_newCalculation->setObjectName("pnlNewCalculationButton");
    connect(m_newCalculation, &QPushButton::clicked, this, &ProfitLossTab::openCalculation);
    barLayout->addWidget(m_newCalculation);
    m_layout->addWidget(bar);

    // May fire before the tab was ever on screen; rebuild() does nothing then.
    KitTheme::follow(this, [this] { rebuild(); });
    // The bar outlives every rebuild, so its button needs its new text set here, while the texts
    // of the body are translated again by being made again.
    connect(&localeProvider(), &Notifier::changed, this, [this] {
        m_newCalculation->setText(translate(QStringLiteral("New Profit Calculation")));
        rebuild();
    });
}

void ProfitLossTab::partnershipChanged()
{
    // The currency may have changed with a fresher copy of the partnership.
    if (m_following)
        rebuild();
}

// Coming back on screen runs this again; follow() lets only the first time through.
void ProfitLossTab::onScreenChanged()
{
    if (isOnScreen())
        follow();
}

void ProfitLossTab::follow()
{
    if (m_following)
        return;
    // Set before the rebuild() below, which returns at once while this is false. It also keeps the
    // connection single: a second one would rebuild the whole list twice for each change.
    m_following = true;
    connect(&profitCalculationsProvider(workspace().scope()), &Notifier::changed, this, &ProfitLossTab::rebuild);
    rebuild();
}

// Replaces the body as a whole instead of updating cards in place. Each branch below must leave a
// new widget in m_body, as it is put into the layout at the end.
void ProfitLossTab::rebuild()
{
    if (!m_following)
        return;
    const ProfitCalculationsNotifier::State& state = profitCalculationsProvider(workspace().scope()).state();
    if (m_body) {
        // Taken out of the tab at once (the list is what the tab shows from now), deleted once
        // the event that led here is done with its widgets.
        m_layout->removeWidget(m_body);
        m_body->hide();
        // Without a parent the old body is no longer found among the tab's children, and the
        // deferred delete is all that still frees it.
        m_body->setParent(nullptr);
        m_body->deleteLater();
        m_body = nullptr;
    }
    // The spinner is for a first read only. When the list is read again while an earlier value is
    // still held, the cards stay in sight.
    if (state.status == ProfitCalculationsNotifier::State::Status::loading && !state.value) {
        m_body = new QWidget(this);
        auto* layout = new QVBoxLayout(m_body);
        auto* spinner = new Spinner(32, m_body);
        spinner->setObjectName("pnlSpinner");
        layout->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (state.status == ProfitCalculationsNotifier::State::Status::error) {
        // An error is shown even if an earlier value is still held. One without a text leaves just
        // the "Error: " prefix.
        m_body = new QWidget(this);
        auto* layout = new QVBoxLayout(m_body);
        QLabel* error = textLabel(translate(QStringLiteral("Error: ")) + state.error.value_or(QString()), "bodyMedium", m_body, Qt::AlignCenter);
        error->setObjectName("pnlError");
        layout->addWidget(error, 0, Qt::AlignCenter);
    } else if (!state.value || state.value->isEmpty()) {
        m_body = emptyView(this);
    } else {
        auto* column = new QWidget;
        // The sheet sits on the column and reaches the cards and rows below it. It is asked for
        // again at every rebuild, which is how a theme change gets to them.
        column->setStyleSheet(pnlStyleSheet());
        auto* cards = new QVBoxLayout(column);
        cards->setContentsMargins(0, 0, 0, 0);
        cards->setSpacing(12);
        // The column takes its place in the tab before the cards go in: moving a column full of
        // cards into the scroll area and the tab styled every card again at each move.
        QScrollArea* area = scrollColumn(column, {.maxWidth = 960, .margins = {16, 16, 16, 8}});
        area->setParent(this);
        area->setObjectName("pnlCards");
        // The cards stand in the order of the provider's list; nothing is sorted here.
        for (const ProfitCalculationModel& calculation : *state.value)
            cards->addWidget(statementCard(calculation, column));
        // Takes up the spare height, so that a few cards stay at the top at their own height
        // instead of being stretched over the area.
        cards->addStretch(1);
        m_body = area;
    }
    // Index 0 keeps the body above the bar, and the stretch of 1 gives it all the height the bar
    // leaves.
    m_layout->insertWidget(0, m_body, 1);
}

// The stretches at both ends hold the icon, text and button in the middle of the height. The
// button does the same as the one in the bar.
QWidget* ProfitLossTab::emptyView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName("pnlEmpty");
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addStretch(1);
    layout->addWidget(iconLabel(IconKind::barChart, QColor(0x94, 0xA3, 0xB8), 64, view), 0, Qt::AlignHCenter);
    QLabel* text = textLabel(translate(QStringLiteral("No profit calculations performed yet.")), "bodyLarge", view, Qt::AlignCenter);
    text->setObjectName("pnlEmptyText");
    text->setStyleSheet(QStringLiteral("font-weight: 700;"));
    layout->addWidget(text);
    auto* calculate = new KitButton(translate(QStringLiteral("Calculate Profit (Auto / Manual)")), ButtonKind::filled, IconKind::calculator, view);
    calculate->setObjectName("pnlEmptyCalculateButton");
    connect(calculate, &QPushButton::clicked, this, &ProfitLossTab::openCalculation);
    layout->addWidget(calculate, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return view;
}

// Sets out one calculation from the title down to the distribute button. The amounts come ready
// from the model and are only formatted here, so a change in how profit is worked out belongs
// there.
QWidget* ProfitLossTab::statementCard(const ProfitCalculationModel& calculation, QWidget* parent)
{
    const QString& currency = partnership().currency;
    auto* card = new QFrame(parent);
    card->setObjectName("pnlCard");
    // Lets a card be matched to its calculation, as the widget holds no other reference to it.
    card->setProperty("calculationId", calculation.id);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(6);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    QLabel* title = textLabel(calculation.periodTitle, "bodyLarge", card);
    title->setObjectName("pnlCardTitle");
    // The title was written when the calculation was stored, and is shown as it was written.
    title->setProperty("tvData", true);
    head->addWidget(title, 1);
    head->addWidget(statusPill(calculation.status, card), 0, Qt::AlignTop);
    layout->addLayout(head);

    // The three values go in with a single arg() call, which fills the places in one pass, so a
    // percent sign inside a value is not taken for a place.
    const QString method = translate(QStringLiteral("Method: %1 • Dates: %2 to %3"))
                               .arg(translate(calculation.calculationType.toUpper()), amounts::date(calculation.startDate, QStringLiteral("dd/MM/yyyy")),
                                    amounts::date(calculation.endDate, QStringLiteral("dd/MM/yyyy")));
    QLabel* methodLine = textLabel(method, "bodyMedium", card);
    methodLine->setObjectName("pnlCardMethod");
    layout->addWidget(methodLine);
    layout->addWidget(divider(card));

    // The minus is only text in front of the formatted amount; the amount itself is not negated.
    const auto cost = [&](Money amount) { return QStringLiteral("- ") + amounts::money(currency, amount); };
    layout->addWidget(pnlRow("pnlRowRevenue", translate(QStringLiteral("Revenue / Sales")), amounts::money(currency, calculation.revenue), false,
                             PnlTone::plain, card));
    layout->addWidget(
        pnlRow("pnlRowCogs", translate(QStringLiteral("Cost of Goods Sold (COGS)")), cost(calculation.cogs), false, PnlTone::plain, card));
    layout->addWidget(pnlRow("pnlRowExpenses", translate(QStringLiteral("Operating Expenses")), cost(calculation.operatingExpenses), false,
                             PnlTone::plain, card));
    layout->addWidget(divider(card));
    const Money net = calculation.netProfitLoss();
    // The tone follows the model's isProfitable(), not a comparison made here.
    layout->addWidget(pnlRow("pnlRowNet", translate(QStringLiteral("Net Profit / (Loss)")), amounts::money(currency, net), true,
                             calculation.isProfitable() ? PnlTone::profit : PnlTone::loss, card));
    // With nothing retained, both the reserve and the distributable row are left out and the net
    // is the last figure. The percentage has one decimal: 10 shows as "10.0", 12.34 as "12.3".
    if (calculation.retainedProfitAmount().isPositive()) {
        const QString reserve =
            translate(QStringLiteral("Retained Reserve (%1%)")).arg(QString::number(calculation.heldRetainedPercent(), 'f', 1));
        layout->addWidget(pnlRow("pnlRowReserve", reserve, cost(calculation.retainedProfitAmount()), false, PnlTone::plain, card));
        layout->addWidget(pnlRow("pnlRowDistributable", translate(QStringLiteral("Distributable Profit")),
                                 amounts::money(currency, calculation.distributableProfit()), true, PnlTone::distributable, card));
    }

    // A distributed calculation gets no button, so it can't be distributed again from its card.
    if (calculation.status.compare(kDistributed, Qt::CaseInsensitive) != 0) {
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        auto* distribute = new KitButton(translate(QStringLiteral("Distribute to Partners")), ButtonKind::outlined, IconKind::share, card);
        distribute->setObjectName("pnlDistributeButton");
        // The calculation is captured by value: the reference points into the provider's list,
        // which may have been replaced by the time of the click.
        connect(distribute, &QPushButton::clicked, this, [this, calculation] { openDistribution(calculation); });
        actions->addWidget(distribute);
        layout->addLayout(actions);
    }
    return card;
}

// Nothing is refreshed after the dialog; a new calculation shows up here once the provider reports
// its change.
void ProfitLossTab::openCalculation()
{
    startDetached(openCalculateProfitDialog(workspace(), partnership()));
}

void ProfitLossTab::openDistribution(const ProfitCalculationModel& calculation)
{
    startDetached(openDistributeProfitDialog(workspace(), partnership(), calculation));
}

} // namespace tv

#include "moc_partnership_profit_loss_tab.cpp"
