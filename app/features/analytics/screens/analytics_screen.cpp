/*
 * Builds one scrolling page of business figures and keeps it in step with the providers behind
 * them. The constructor makes the fixed widgets once; after that the followed providers' changed
 * signals lead to refresh, which reads all the states anew instead of only the changed one, so the
 * order in which reads arrive does not matter. m_period chooses the providers of the period-bound
 * figures: selectPeriod sets it, followPeriod moves the connections, refresh shows the result.
 * Cards are found again by their label, so the labels in the constructor and in refresh must stay
 * the same.
 */
#include "analytics_screen.h"

#include "l10n/translate.h"

#include "core/app_context.h"
#include "core/utils/amount_text.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/elided_label.h"
#include "features/analytics/state/business_net_balance_provider.h"
#include "features/analytics/widgets/analytics_expense_categories.h"
#include "features/analytics/widgets/analytics_palette.h"
#include "features/analytics/widgets/analytics_payment_methods.h"
#include "features/analytics/widgets/analytics_top_customers.h"
#include "features/analytics/widgets/analytics_top_products.h"
#include "features/business/state/business_notifier.h"
#include "features/reports/state/analytics_providers.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"

#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

using namespace analytics_palette;

namespace {

// Stands in the title when no business is active or when its name is empty or only spaces.
const QString kAnalyticsUnnamedBusiness = QStringLiteral("My Business");
// What a figure whose read failed shows; the failure itself is said under the period chips.
const QString kAnalyticsFailedText = QStringLiteral("—");
// In pixels; wider windows leave the rest of the width empty on both sides of the column.
constexpr int kAnalyticsMaxWidth = 980;

// Pairs a period with the English caption of its chip; the caption is read as UTF-8.
struct AnalyticsPeriodChip {
    ReportPeriod period;
    const char* label;
};
// The order is more than looks: periodChip takes int(period) as an index into the buttons made
// from this table, so the entries must follow the values of ReportPeriod. A period added to the
// enum needs its entry at the matching place.
const AnalyticsPeriodChip kAnalyticsChips[] = {
    {ReportPeriod::daily, "Daily"}, {ReportPeriod::weekly, "Weekly"}, {ReportPeriod::monthly, "Monthly"}, {ReportPeriod::yearly, "Yearly"}};

// One sheet for the whole page, matched by object name, including names set inside the child
// widgets, such as analyticsCategoryName. Renaming an object there silently drops its look here.
// The placeholders follow the arguments by position: 1 page, 2 card, 3 card border, 4 text, 5
// muted, 6 red, 7 green, 8 violet, 9 violet at 0.35.
QString analyticsStyleSheet()
{
    return QStringLiteral("#analyticsScreen, #analyticsBody, #analyticsScroll, #analyticsScroll > QWidget > QWidget { background: %1; }"
                          "#analyticsBar { background: %1; border-bottom: 1px solid %3; }"
                          "#analyticsBusinessName { color: %4; font-size: 17px; font-weight: bold; background: transparent; }"
                          "#analyticsSubtitle { color: %5; font-size: 12px; background: transparent; }"
                          "#analyticsHeading { color: %4; font-size: 15px; font-weight: bold; background: transparent; }"
                          "#analyticsFailures { color: %6; background: transparent; }"
                          "#analyticsTopProducts, #analyticsPaymentMethods, #analyticsExpenseCategories, #analyticsCustomerCard,"
                          " #analyticsReceivables { background: %2; border: 1px solid %3; border-radius: 14px; }"
                          "#analyticsReceivables QLabel, #analyticsTopProducts QLabel, #analyticsPaymentMethods QLabel,"
                          " #analyticsExpenseCategories QLabel, #analyticsCustomerCard QLabel { background: transparent; }"
                          "#analyticsSplit { background: %3; }"
                          "#analyticsGetCaption, #analyticsGiveCaption, #analyticsCustomerBills, #analyticsCategoryShare"
                          " { color: %5; font-size: 11px; }"
                          "#analyticsToGet { color: %7; font-size: 20px; font-weight: bold; }"
                          "#analyticsToGive { color: %6; font-size: 20px; font-weight: bold; }"
                          "#analyticsProductName, #analyticsCustomerName, #analyticsCategoryName, #analyticsPaymentLabel { color: %4; }"
                          "#analyticsProductRevenue { color: %8; font-weight: bold; }"
                          "#analyticsCustomerAmount { color: %7; font-weight: bold; }"
                          "#analyticsCategoryAmount { color: %6; }"
                          "QLabel#analyticsCustomerBadge { background: %9; color: %4; border-radius: 20px; font-weight: bold; font-size: 16px; }"
                          "QPushButton#analyticsPeriodChip { background: %2; color: %5; border: 1px solid %3; border-radius: 16px;"
                          " padding: 7px 0; }"
                          "QPushButton#analyticsPeriodChip:checked { background: %8; color: %4; border-color: %8; font-weight: bold; }"
                          "QToolButton#analyticsBack { background: transparent; border: none; }"
                          "#analyticsScroll QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
                          "#analyticsScroll QScrollBar::handle:vertical { background: %3; border-radius: 4px; min-height: 32px; }"
                          "#analyticsScroll QScrollBar::add-line:vertical, #analyticsScroll QScrollBar::sub-line:vertical { height: 0; }"
                          "#analyticsScroll QScrollBar::add-page:vertical, #analyticsScroll QScrollBar::sub-page:vertical { background: none; }")
        .arg(cssColour(kPage), cssColour(kCard), cssColour(kCardBorder), cssColour(kText), cssColour(kMuted), cssColour(kRed),
             cssColour(kGreen), cssColour(kViolet), cssColour(kViolet, 0.35));
}

QLabel* analyticsHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    heading->setObjectName(QStringLiteral("analyticsHeading"));
    return heading;
}

// A heading over its card, shown or hidden as one.
QWidget* analyticsSection(const char* name, const QString& heading, QWidget* content, QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    column->addWidget(analyticsHeading(heading, section));
    // The content must be a direct child of the section: sectionOf finds the section as the
    // content's parent, and refresh hides heading and card together through it.
    content->setParent(section);
    column->addWidget(content);
    return section;
}

// Gives the text of one figure from its query state. A value wins even when an error stands beside
// it; without a value an error gives the dash, and neither gives the loading text. The text
// function runs only when there is a value, so it may read its argument freely.
template <typename T, typename Text>
QString analyticsFigureOr(const QueryState<T>& state, Text text)
{
    if (state.value)
        return text(*state.value);
    return state.error ? kAnalyticsFailedText : AnalyticsScreen::kLoadingText;
}

// Trims the name before testing it, so a name of only spaces counts as missing and the fallback is
// shown.
QString analyticsBusinessName(ProviderScope& scope)
{
    const std::optional<Business> business = businessProvider(scope).state().activeBusiness();
    const QString name = business ? business->name.trimmed() : QString();
    return name.isEmpty() ? kAnalyticsUnnamedBusiness : name;
}

} // namespace

// The order of the steps matters. buildBar sets m_back and m_title, and addCard fills m_cards; the
// frame follower and refresh use these without a null check, so the widgets have to exist before
// the connections and the first refresh at the end.
AnalyticsScreen::AnalyticsScreen(QWidget* parent) : QWidget(parent), m_scope(AppContext::current().scope())
{
    setObjectName(QStringLiteral("analyticsScreen"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("analyticsContent"));
    // Set on the content and not on the screen, so the sheet reaches the page's own widgets and
    // leaves the frame around them to the app's look.
    content->setStyleSheet(analyticsStyleSheet());
    content->setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildBar(content));

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("analyticsBody"));
    body->setMaximumWidth(kAnalyticsMaxWidth);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(12);
    column->addWidget(buildChips(body));
    m_failures = new QLabel(body);
    m_failures->setObjectName(QStringLiteral("analyticsFailures"));
    m_failures->setWordWrap(true);
    // A hidden widget takes no room in the layout, so the page has no gap under the chips while
    // nothing has failed.
    m_failures->hide();
    column->addWidget(m_failures);

    // Each inner list is one row and must hold two looks, as the loop below reads indexes 0 and 1.
    // The labels double as the keys that refresh looks the cards up by.
    const QList<QList<AnalyticsKpiCard::Look>> headline{
        {{QStringLiteral("Revenue"), IconKind::trendingUp, kGreen}, {QStringLiteral("Expenses"), IconKind::trendingUp, kRed, true}},
        {{QStringLiteral("Net Profit"), IconKind::bank, kGreen}, {QStringLiteral("Tax Collected"), IconKind::receipt, kAmber}},
        {{QStringLiteral("Avg Order"), IconKind::basket, kBlue}, {QStringLiteral("Invoices"), IconKind::receiptLong, kViolet}}};
    for (const QList<AnalyticsKpiCard::Look>& looks : headline) {
        QWidget* row = cardRow({addCard(looks[0], body), addCard(looks[1], body)}, body);
        column->addWidget(row);
        // The order of appending sets how long each widget fades in: the chips are already first,
        // and the rows follow from top to bottom.
        m_fading.append(row);
    }

    QWidget* receivables = buildReceivables(body);
    column->addWidget(analyticsSection("analyticsReceivablesSection", QStringLiteral("Receivables & Payables"), receivables, body));
    // Only the card joins the fade; its heading is there from the start.
    m_fading.append(receivables);

    m_products = new AnalyticsTopProducts;
    column->addWidget(analyticsSection("analyticsProductsSection", QStringLiteral("Top Products by Revenue"), m_products, body));
    m_customers = new AnalyticsTopCustomers;
    column->addWidget(analyticsSection("analyticsCustomersSection", QStringLiteral("Top Customers"), m_customers, body));
    m_payments = new AnalyticsPaymentMethods;
    column->addWidget(analyticsSection("analyticsPaymentsSection", QStringLiteral("Payment Methods"), m_payments, body));
    m_categories = new AnalyticsExpenseCategories;
    column->addWidget(analyticsSection("analyticsCategoriesSection", QStringLiteral("Expenses by Category"), m_categories, body));
    // Hidden until refresh finds something to list in them. The four pointers have different
    // types, so the casts are what lets the braces form one list to loop over.
    for (QWidget* w : {static_cast<QWidget*>(m_products), static_cast<QWidget*>(m_customers), static_cast<QWidget*>(m_payments),
                       static_cast<QWidget*>(m_categories)})
        sectionOf(w)->hide();

    // Unlike the four sections above, the stock section is not hidden while empty: its cards show
    // the loading text, or the dash after a failure.
    auto* stock = new QWidget;
    auto* stockColumn = new QVBoxLayout(stock);
    stockColumn->setContentsMargins(0, 0, 0, 0);
    stockColumn->setSpacing(12);
    stockColumn->addWidget(cardRow({addCard({QStringLiteral("Stock Value"), IconKind::inventory, kBlue}, stock),
                                    addCard({QStringLiteral("Potential Profit"), IconKind::payments, kGreen}, stock)},
                                   stock));
    stockColumn->addWidget(cardRow({addCard({QStringLiteral("Products"), IconKind::category, kViolet}, stock),
                                    addCard({QStringLiteral("Low Stock"), IconKind::warning, kAmber}, stock)},
                                   stock));
    column->addWidget(analyticsSection("analyticsStockSection", QStringLiteral("Stock Overview"), stock, body));
    // Takes up the spare height, so a page with few sections stays packed at the top instead of
    // spreading out.
    column->addStretch(1);

    // The page's column keeps a readable width on wide windows, in the middle.
    auto* centre = new QWidget;
    auto* centred = new QHBoxLayout(centre);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->setSpacing(0);
    // The body has the only stretch factor, so it takes the full width until it reaches its
    // maximum; what remains goes to the two side stretches. In a view 1200 pixels wide the body
    // gets 980 and the sides share the other 220.
    centred->addStretch(0);
    centred->addWidget(body, 1);
    centred->addStretch(0);
    auto* scroll = new QScrollArea(content);
    scroll->setObjectName(QStringLiteral("analyticsScroll"));
    scroll->setWidget(centre);
    // Lets the inner widget follow the width of the view. Without it the widget would keep its own
    // size, and the centring and the maximum width would have nothing to work on.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // The analytics are fixed English in every language, as their figures' reports; the frame
    // around them is the app's and speaks the user's language.
    content->setProperty("tvData", true);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/analytics"), translate(QStringLiteral("Analytics")), this);
    root->addWidget(m_frame);
    // The bar's own back button is shown only while the frame reports itself as not framed. The
    // signal covers later changes, so the state the frame has now is applied by hand once.
    auto followFrame = [this](bool framed) { m_back->setVisible(!framed); };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, followFrame);
    followFrame(m_frame->isFramed());

    // These four do not depend on the period and are connected once for the life of the screen.
    // The period's own providers are connected in followPeriod, which replaces them at each
    // change.
    connect(&currencyProvider(m_scope), &Notifier::changed, this, &AnalyticsScreen::refresh);
    connect(&businessProvider(m_scope), &Notifier::changed, this, &AnalyticsScreen::refresh);
    connect(&stockOverviewProvider(m_scope), &Notifier::changed, this, &AnalyticsScreen::refresh);
    connect(&businessNetBalanceProvider(m_scope), &Notifier::changed, this, &AnalyticsScreen::refresh);
    // Last, because it ends in refresh, which writes to the labels, cards and sections built
    // above.
    followPeriod();
}

AnalyticsScreen::~AnalyticsScreen() = default;

// Makes the top bar and, on the way, sets m_back and m_title, which the constructor and refresh
// rely on.
QWidget* AnalyticsScreen::buildBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("analyticsBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setMinimumHeight(60);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 16, 6);
    row->setSpacing(8);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("analyticsBack"));
    back->setIcon(makeIcon(IconKind::back, kText, 22));
    back->setIconSize(QSize(22, 22));
    back->setMinimumSize(40, 40);
    back->setAutoRaise(true);
    back->setToolTip(QStringLiteral("Back"));
    back->setAccessibleName(QStringLiteral("Back"));
    connect(back, &QToolButton::clicked, this, [] { goBackOrDashboard(); });
    row->addWidget(back);
    m_back = back;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    // The fallback name is only a first text: the refresh at the end of the constructor puts in
    // the active business's name. The label elides, so a long name does not widen the page.
    m_title = new ElidedLabel(kAnalyticsUnnamedBusiness, "title", 1, bar);
    m_title->setObjectName(QStringLiteral("analyticsBusinessName"));
    titles->addWidget(m_title);
    auto* subtitle = new QLabel(QStringLiteral("Business Analytics"), bar);
    subtitle->setObjectName(QStringLiteral("analyticsSubtitle"));
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    return bar;
}

// Makes one button per entry of the chip table, in table order, and keeps them in m_chips in that
// same order for periodChip.
QWidget* AnalyticsScreen::buildChips(QWidget* parent)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("analyticsPeriods"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // A button group is exclusive by default: one chip is checked at a time, and a click on the
    // checked chip does not uncheck it.
    auto* group = new QButtonGroup(strip);
    for (const AnalyticsPeriodChip& chip : kAnalyticsChips) {
        auto* button = new QPushButton(QString::fromUtf8(chip.label), strip);
        button->setObjectName(QStringLiteral("analyticsPeriodChip"));
        button->setCheckable(true);
        button->setChecked(chip.period == m_period);
        button->setCursor(Qt::PointingHandCursor);
        group->addButton(button);
        row->addWidget(button, 1);
        m_chips.append(button);
        // Listens to clicked and not to toggled: selectPeriod calls setChecked on the chips, which
        // emits toggled but not clicked, so it cannot call itself again through them. The period
        // is copied into the lambda.
        connect(button, &QPushButton::clicked, this, [this, period = chip.period] { selectPeriod(period); });
    }
    m_fading.append(strip);
    return strip;
}

// Makes the card with the two ledger totals side by side and stores their value labels in m_toGet
// and m_toGive, which refresh fills.
QWidget* AnalyticsScreen::buildReceivables(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("analyticsReceivables"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(16);
    // Builds a caption over a value and hands the value label back through the pointer, so the
    // caller's member is set before the column is added to the row. The labels belong to the card,
    // as a layout is not a widget and cannot be their parent.
    const auto half = [card](const QString& caption, const char* captionName, const char* valueName, QLabel** value) {
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* label = new QLabel(caption, card);
        label->setObjectName(QLatin1String(captionName));
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        *value = new QLabel(AnalyticsScreen::kLoadingText, card);
        (*value)->setObjectName(QLatin1String(valueName));
        (*value)->setAlignment(Qt::AlignCenter);
        column->addWidget(*value);
        return column;
    };
    row->addLayout(half(QStringLiteral("YOU WILL GET"), "analyticsGetCaption", "analyticsToGet", &m_toGet), 1);
    auto* split = new QFrame(card);
    split->setObjectName(QStringLiteral("analyticsSplit"));
    split->setFixedWidth(1);
    row->addWidget(split);
    row->addLayout(half(QStringLiteral("YOU WILL GIVE"), "analyticsGiveCaption", "analyticsToGive", &m_toGive), 1);
    return card;
}

// Makes a card and records it in m_cards under its label. A label must be used once only, since
// the lookup stops at the first match.
AnalyticsKpiCard* AnalyticsScreen::addCard(const AnalyticsKpiCard::Look& look, QWidget* parent)
{
    auto* card = new AnalyticsKpiCard(look, parent);
    card->setProperty("figure", look.label);
    card->setValueText(kLoadingText);
    m_cards.append(card);
    return card;
}

QWidget* AnalyticsScreen::cardRow(const QList<AnalyticsKpiCard*>& cards, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    for (AnalyticsKpiCard* card : cards) {
        // The cards come with the body or the stock widget as parent; they move under the row, so
        // that hiding or fading the row takes them along. The equal stretch gives them the same
        // share of the width.
        card->setParent(row);
        line->addWidget(card, 1);
    }
    return row;
}

// Searches the cards by the property set in addCard. An unknown label gives null, and refresh uses
// the result unchecked, so a label renamed in the constructor must be renamed there too.
AnalyticsKpiCard* AnalyticsScreen::figureCard(const QString& label) const
{
    for (AnalyticsKpiCard* card : m_cards)
        if (card->property("figure").toString() == label)
            return card;
    return nullptr;
}

// The direct parent is the section, as analyticsSection put it there; wrapping a content widget in
// another container would make this return the wrapper. Null in gives null out.
QWidget* AnalyticsScreen::sectionOf(QWidget* content)
{
    return content ? content->parentWidget() : nullptr;
}

void AnalyticsScreen::selectPeriod(ReportPeriod period)
{
    // Runs before the early return, so the chips match the period also when it does not change. In
    // the exclusive group the checked chip refuses to be unchecked by hand; it goes off when the
    // wanted chip is checked. From Daily to Monthly, the first call leaves Daily on, and the one
    // on Monthly turns it off.
    for (QPushButton* chip : m_chips)
        chip->setChecked(chip == periodChip(period));
    if (period == m_period)
        return;
    // Set before followPeriod, which reads m_period to choose the providers to connect to, as does
    // the refresh it ends with.
    m_period = period;
    followPeriod();
}

// Moves the period-bound connections to the providers of m_period. On the first call, from the
// constructor, the list is empty and nothing is disconnected. If the old links stayed, coming back
// to a period would connect it a second time and each change would refresh twice.
void AnalyticsScreen::followPeriod()
{
    // Only the period shown is followed: the ones left read nothing on later writes.
    for (const QMetaObject::Connection& link : m_periodLinks)
        disconnect(link);
    m_periodLinks = {
        connect(&financialOverviewProvider(m_scope, m_period), &Notifier::changed, this, &AnalyticsScreen::refresh),
        connect(&topProductsProvider(m_scope, m_period), &Notifier::changed, this, &AnalyticsScreen::refresh),
        connect(&topCustomersProvider(m_scope, m_period), &Notifier::changed, this, &AnalyticsScreen::refresh),
        connect(&paymentMethodStatsProvider(m_scope, m_period), &Notifier::changed, this, &AnalyticsScreen::refresh),
        connect(&expenseByCategoryProvider(m_scope, m_period), &Notifier::changed, this, &AnalyticsScreen::refresh),
    };
    // Called directly because the new period's providers may already hold their values, in which
    // case no changed signal need follow. It also replaces the former period's figures at once, by
    // the loading text where nothing is read yet.
    refresh();
}

// Writes the whole page from the providers' present states. It keeps nothing between calls apart
// from what the widgets hold, so it can run at any time after the constructor has built them, and
// as often as signals arrive.
void AnalyticsScreen::refresh()
{
    // Read once per pass, so all the amounts on the page carry the same symbol; a change of
    // currency comes back here through its own signal.
    const QString symbol = currencyProvider(m_scope).state().symbol();
    m_title->setFullText(analyticsBusinessName(m_scope));
    QStringList failures;
    // A generic lambda, since each query state has its own value type. It looks at the error
    // alone, so a failure is listed even when a value is still shown beside it.
    const auto noteFailure = [&failures](const auto& state) {
        if (state.error)
            failures.append(*state.error);
    };
    const auto amount = [&symbol](Money m) { return amountGroupedText(symbol, m); };

    const QueryState<FinancialOverview>& overview = financialOverviewProvider(m_scope, m_period).state();
    noteFailure(overview);
    figureCard(QStringLiteral("Revenue"))->setValueText(analyticsFigureOr(overview, [&](const FinancialOverview& o) { return amount(o.revenue); }));
    figureCard(QStringLiteral("Expenses"))->setValueText(analyticsFigureOr(overview, [&](const FinancialOverview& o) { return amount(o.expenses); }));
    figureCard(QStringLiteral("Net Profit"))->setValueText(analyticsFigureOr(overview, [&](const FinancialOverview& o) { return amount(o.netProfit); }));
    // Red only for a value below zero. A profit of exactly zero, a read still under way and a
    // failed read all give green, which also resets the colour after a losing period.
    figureCard(QStringLiteral("Net Profit"))->setColour(overview.value && overview.value->netProfit.isNegative() ? kRed : kGreen);
    figureCard(QStringLiteral("Tax Collected"))->setValueText(analyticsFigureOr(overview, [&](const FinancialOverview& o) { return amount(o.taxCollected); }));
    figureCard(QStringLiteral("Avg Order"))->setValueText(analyticsFigureOr(overview, [&](const FinancialOverview& o) { return amount(o.averageOrderValue); }));
    figureCard(QStringLiteral("Invoices"))->setValueText(analyticsFigureOr(overview, [](const FinancialOverview& o) { return QString::number(o.invoiceCount); }));

    const QueryState<NetLedgerBalance>& balance = businessNetBalanceProvider(m_scope).state();
    noteFailure(balance);
    m_toGet->setText(analyticsFigureOr(balance, [&](const NetLedgerBalance& b) { return amount(b.toGet); }));
    m_toGive->setText(analyticsFigureOr(balance, [&](const NetLedgerBalance& b) { return amount(b.toGive); }));

    // A list not read yet, or read empty, shows no section: there is nothing to rank.
    const QueryState<QList<TopProduct>>& products = topProductsProvider(m_scope, m_period).state();
    noteFailure(products);
    // Tells three cases apart from a filled list: not read, failed, and read empty. All three hide
    // the section; only the failure leaves a trace, in the failure label.
    const bool anyProduct = products.value && !products.value->isEmpty();
    // The list is handed over only when it has rows. Otherwise the widget keeps its former rows,
    // unseen, as the next line hides the whole section.
    if (anyProduct)
        m_products->setProducts(*products.value, symbol);
    sectionOf(m_products)->setVisible(anyProduct);

    const QueryState<QList<TopCustomer>>& customers = topCustomersProvider(m_scope, m_period).state();
    noteFailure(customers);
    const bool anyCustomer = customers.value && !customers.value->isEmpty();
    if (anyCustomer)
        m_customers->setCustomers(*customers.value, symbol);
    sectionOf(m_customers)->setVisible(anyCustomer);

    const QueryState<PaymentMethodStats>& payments = paymentMethodStatsProvider(m_scope, m_period).state();
    noteFailure(payments);
    // Here the value is a set of statistics and not a list, so the widget itself decides whether
    // there is anything to show.
    const bool anyPayment = payments.value && AnalyticsPaymentMethods::shows(*payments.value);
    if (anyPayment)
        m_payments->setStats(*payments.value, symbol);
    sectionOf(m_payments)->setVisible(anyPayment);

    const QueryState<QList<CategoryAmount>>& categories = expenseByCategoryProvider(m_scope, m_period).state();
    noteFailure(categories);
    const bool anyCategory = categories.value && !categories.value->isEmpty();
    if (anyCategory)
        m_categories->setCategories(*categories.value, symbol);
    sectionOf(m_categories)->setVisible(anyCategory);

    // The stock has no period: its provider takes only the scope, so these four cards stay the
    // same when another chip is chosen.
    const QueryState<StockOverview>& stock = stockOverviewProvider(m_scope).state();
    noteFailure(stock);
    figureCard(QStringLiteral("Stock Value"))->setValueText(analyticsFigureOr(stock, [&](const StockOverview& s) { return amount(s.stockValue); }));
    figureCard(QStringLiteral("Potential Profit"))->setValueText(analyticsFigureOr(stock, [&](const StockOverview& s) { return amount(s.potentialProfit); }));
    figureCard(QStringLiteral("Products"))->setValueText(analyticsFigureOr(stock, [](const StockOverview& s) { return QString::number(s.totalProducts); }));
    figureCard(QStringLiteral("Low Stock"))->setValueText(analyticsFigureOr(stock, [](const StockOverview& s) { return QString::number(s.lowStockCount); }));

    // Reads that fail with the same text give one line instead of several; the remaining lines
    // keep the order in which the states were read above.
    failures.removeDuplicates();
    m_failures->setText(failures.join(u'\n'));
    m_failures->setVisible(!failures.isEmpty());
}

// A widget can be shown many times, for instance after being hidden or when its window is
// restored. The flag lets only the first show fade, so the figures do not vanish and return each
// time.
void AnalyticsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_faded) {
        m_faded = true;
        fadeIn();
    }
}

void AnalyticsScreen::fadeIn()
{
    // The period chips, the three rows of figures and the receivables come in one after another.
    int duration = 300;
    // All the fades start together and differ in length: the chips take 300 ms, the three rows
    // 400, 500 and 600, and the receivables 700, so they finish from top to bottom.
    for (QWidget* w : m_fading) {
        auto* effect = new QGraphicsOpacityEffect(w);
        effect->setOpacity(0);
        // The widget takes ownership of the effect, and setting another effect or null deletes it,
        // so the effect must not be deleted by hand.
        w->setGraphicsEffect(effect);
        // The animation is a child of the faded widget and goes with it if the screen closes in
        // the middle of a fade.
        auto* fade = new QPropertyAnimation(effect, "opacity", w);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setDuration(duration);
        // Once shown the effect goes: an opacity effect paints its widget off-screen every frame.
        connect(fade, &QAbstractAnimation::finished, w, [w] { w->setGraphicsEffect(nullptr); });
        // The animation deletes itself once it stops, so no pointer to it is kept.
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        duration += 100;
    }
}

} // namespace tv

#include "moc_analytics_screen.cpp"
