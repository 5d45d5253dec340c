/*
 * Builds the whole page once in the constructor, then refills it from four data providers that are
 * left untouched until the tab first comes on screen. From then on each provider's change signal
 * leads to one show method, which reads the provider's current state and either fills widgets or
 * switches a section to its loading, error or empty view. A change of the partnership refills the
 * header at once, and the rest only when the providers are already followed. The live cash summary
 * is also followed and released as the tab appears and leaves, and the settle dialog starts from
 * the figures on the live card.
 */
#include "partnership_dashboard_tab.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fitted_text.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/spinner.h"
#include "core/widgets/stacking_row.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/capital_entry_dialog.h"
#include "features/partnerships/widgets/capital_tx_tile.h"
#include "features/partnerships/widgets/partner_dialog.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_dashboard_colours.h"
#include "features/partnerships/widgets/partnership_tab_states.h"
#include "features/partnerships/widgets/partnership_live_card.h"
#include "features/partnerships/widgets/partnership_settle_dialog.h"
#include "features/partnerships/widgets/payout_dialog.h"
#include "features/partnerships/widgets/profit_calculation_dialog.h"
#include "l10n/translate.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace amounts = partnership_amounts;

namespace {

constexpr int kRecentShown = 5;

// A figure on one line that takes a smaller size rather than losing digits.
class FittedFigure : public QLabel {
public:
    explicit FittedFigure(QWidget* parent) : QLabel(parent)
    {
        QFont bold = font();
        bold.setBold(true);
        bold.setPixelSize(kLargest);
        setFont(bold);
        // Ignored drops the text's width from the layout's sums, so a long amount cannot widen its
        // card; the label takes the width it is given and the font adapts to that.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Height is reserved for the largest size, so a figure that shrinks to fit does not make
        // its card lower than the others.
        setMinimumHeight(QFontMetrics(bold).height());
    }
    void setFigure(const QString& text)
    {
        setText(text);
        fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    static constexpr int kLargest = 17;
    void fit()
    {
        // Each fit starts again from kLargest, not from the size in use, so a figure that shrank
        // in a narrow window grows back when the window widens. The width passed is at least 1,
        // even before the first layout or when the label is squeezed to nothing.
        QFont f = font();
        const int size = fittingPixelSize(f, text(), std::max(width() - 2, 1), kLargest, 8);
        // Setting a font can cause another layout pass and with it another resize; stopping when
        // the size is unchanged keeps fit() and resizeEvent() from driving each other.
        if (f.pixelSize() == size)
            return;
        f.setPixelSize(size);
        setFont(f);
    }
};

QLabel* sectionTitle(const QString& text, const char* name, QWidget* parent)
{
    QLabel* title = textLabel(text, "bodyLarge", parent);
    title->setObjectName(QLatin1String(name));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    return title;
}

// Known statuses match whatever their case and outer spaces, so " Closed " gives the translated
// CLOSED. Any other value is shown as stored, in capitals and untranslated: "on hold" becomes "ON
// HOLD", and an empty status stays empty.
QString statusText(const QString& status)
{
    const QString s = status.trimmed().toLower();
    if (s == QLatin1String("inactive"))
        return translate(QStringLiteral("INACTIVE"));
    if (s == QLatin1String("closed"))
        return translate(QStringLiteral("CLOSED"));
    if (s == QLatin1String("active"))
        return translate(QStringLiteral("ACTIVE"));
    return status.toUpper();
}

// Works like statusText, except that an empty or blank method counts as proportional, so the
// policy card is not left without text. An unlisted method such as "custom" appears as "CUSTOM".
QString methodText(const QString& method)
{
    const QString m = method.trimmed().toLower();
    if (m == QLatin1String("agreement"))
        return translate(QStringLiteral("AGREEMENT"));
    if (m.isEmpty() || m == QLatin1String("proportional"))
        return translate(QStringLiteral("PROPORTIONAL"));
    return method.toUpper();
}

} // namespace

PartnershipDashboardTab::PartnershipDashboardTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("partnershipDashboardTab");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    column->setObjectName("dashboardColumn");
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(14);

    // Header.
    auto* header = new QFrame(column);
    header->setObjectName("dashboardHeader");
    header->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the gradient to this frame, while the second rule turns every label
    // inside it white. The colours are fixed because the teal background is the same in both
    // themes, so restyle() has nothing to do here.
    header->setStyleSheet(QStringLiteral("#dashboardHeader { border-radius: 14px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                         "stop:0 %1, stop:1 %2); } #dashboardHeader QLabel { color: white; }")
                              .arg(partnership_colours::teal.name(), partnership_colours::tealDeep.name()));
    auto* headLines = new QVBoxLayout(header);
    headLines->setContentsMargins(16, 14, 16, 14);
    headLines->setSpacing(6);
    auto* nameRow = new QHBoxLayout;
    auto* name = new ElidedLabel(QString(), "bodyLarge", 1, header);
    name->setObjectName("dashboardName");
    name->setProperty("tvData", true);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPixelSize(18);
    name->setFont(bold);
    m_name = name;
    nameRow->addWidget(name, 1);
    m_status = new QLabel(header);
    m_status->setObjectName("dashboardStatus");
    m_status->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.22); border-radius: 8px; padding: 3px 10px; font-weight: bold;"));
    nameRow->addWidget(m_status, 0, Qt::AlignVCenter);
    headLines->addLayout(nameRow);
    m_facts = textLabel(QString(), "bodySmall", header);
    m_facts->setObjectName("dashboardFacts");
    m_facts->setProperty("tvData", true);
    headLines->addWidget(m_facts);
    m_notes = textLabel(QString(), "bodySmall", header);
    m_notes->setObjectName("dashboardNotes");
    m_notes->setProperty("tvData", true);
    m_notes->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.8);"));
    headLines->addWidget(m_notes);
    lines->addWidget(header);

    // Live card.
    m_live = new PartnershipLiveCard(column);
    connect(m_live, &PartnershipLiveCard::settleRequested, this, [this] { settle(); });
    lines->addWidget(m_live);

    // Summary cards: loading, failed, or the four cards.
    m_summary = new PartnershipTabStates(QStringLiteral("dashboardSummary"), column);
    m_summary->setObjectName("dashboardSummary");
    auto* cards = new QWidget(m_summary);
    auto* grid = new QGridLayout(cards);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    const QString captions[4] = {translate(QStringLiteral("Total Active Partners")), translate(QStringLiteral("Total Partnership Capital")),
                                 translate(QStringLiteral("Profit Sharing Policy")), translate(QStringLiteral("Total Payouts Disbursed"))};
    const IconKind icons[4] = {IconKind::people, IconKind::wallet, IconKind::chart, IconKind::payments};
    const QColor colours[4] = {partnership_colours::blue, partnership_colours::teal, partnership_colours::purple, partnership_colours::amber};
    // The index ties everything together: caption, icon, accent, object name and the slot in
    // m_cards and m_cardValues. Slots 0 to 2 are filled by showPartners() and slot 3 by
    // showPayouts(), so a new order here must be carried over there and to the colours in
    // restyle(). Cards fill a two by two grid: index 2 goes to row 1, column 0.
    for (int i = 0; i < 4; ++i) {
        auto* card = new QFrame(cards);
        card->setObjectName(QStringLiteral("dashboardCard%1").arg(i));
        card->setAttribute(Qt::WA_StyledBackground);
        m_cards[i] = card;
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(8);
        auto* icon = new QLabel(card);
        icon->setFixedSize(34, 34);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(makeIcon(icons[i], colours[i], 18).pixmap(18, 18));
        icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 17px;").arg(KitTheme::rgba(colours[i], 0.15)));
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto* words = new QVBoxLayout;
        words->setSpacing(2);
        auto* caption = new ElidedLabel(captions[i], "bodySmall", 2, card);
        words->addWidget(caption);
        auto* value = new FittedFigure(card);
        value->setObjectName(QStringLiteral("dashboardCardValue%1").arg(i));
        // Kept as a plain QLabel because FittedFigure is local to this source file. The show
        // methods cast back with static_cast, which is valid only while every slot is created as a
        // FittedFigure here.
        m_cardValues[i] = value;
        words->addWidget(value);
        row->addLayout(words, 1);
        grid->addWidget(card, i / 2, i % 2);
    }
    // Equal stretch shares the width evenly between both columns, which the figures allow since
    // they ask for no width of their own.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    m_summary->setContent(cards);
    lines->addWidget(m_summary);

    // Quick operations.
    lines->addWidget(sectionTitle(translate(QStringLiteral("Quick Operations")), "dashboardQuickTitle", column));
    auto* quick = new QWidget(column);
    auto* chips = new FlowLayout(quick, 8, 8);
    chips->setContentsMargins(0, 0, 0, 0);
    struct Chip {
        const char* text;
        const char* name;
        IconKind icon;
        QCoro::Task<> (*open)(PartnershipWorkspace&, PartnershipModel);
    };
    // Each entry pairs a button with the coroutine that opens its dialog. The texts are translated
    // in the loop, so the table itself holds only the untranslated keys.
    const Chip quickChips[] = {
        {"Add Partner", "dashboardAddPartnerButton", IconKind::personAdd, &openAddPartnerDialog},
        {"Record Capital", "dashboardRecordCapitalButton", IconKind::savings, &openRecordCapitalDialog},
        {"Calculate Profit", "dashboardCalculateProfitButton", IconKind::calculator, &openCalculateProfitDialog},
        {"Disburse Payout", "dashboardDisbursePayoutButton", IconKind::payments, &openRecordPayoutDialog},
    };
    for (const Chip& chip : quickChips) {
        auto* button = new KitButton(translate(QString::fromLatin1(chip.text)), ButtonKind::outlined, quick);
        button->setObjectName(QLatin1String(chip.name));
        button->setLeadingIcon(chip.icon);
        // Copied out of the table because quickChips is gone once the constructor returns, while
        // the click handler lives on.
        const auto open = chip.open;
        // The partnership is read at the press, not when the button is made, so the dialog opens
        // with its current data. It is passed by value, so the coroutine keeps its own copy if the
        // partnership changes while the dialog is open.
        connect(button, &QPushButton::clicked, this, [this, open] { startDetached(open(this->workspace(), partnership())); });
        chips->addWidget(button);
    }
    lines->addWidget(quick);

    // Recent capital movements: loading, failed, none, or the newest few.
    m_recentTitle = sectionTitle(translate(QStringLiteral("Recent Capital Movements")), "dashboardRecentTitle", column);
    lines->addWidget(m_recentTitle);
    m_recent = new PartnershipTabStates(QStringLiteral("dashboardRecent"), column);
    m_recent->setObjectName("dashboardRecent");
    m_recent->setEmptyText(translate(QStringLiteral("No capital transactions recorded yet.")));
    auto* tiles = new QWidget(m_recent);
    m_tiles = new QVBoxLayout(tiles);
    m_tiles->setContentsMargins(0, 0, 0, 0);
    m_tiles->setSpacing(6);
    m_recent->setContent(tiles);
    lines->addWidget(m_recent);
    lines->addStretch(1);

    QScrollArea* scroll = scrollColumn(column, ScrollColumnParams{.maxWidth = 1100, .margins = QMargins(16, 16, 16, 16)});
    scroll->setObjectName("dashboardScroll");
    outer->addWidget(scroll);
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
    // m_following is still false here, so this puts a default summary on the live card without
    // touching the provider.
    showLive();
}

// Applies the parts of the cards that depend on the theme: the surface colour, with a border in
// the card's accent at 0.3 opacity. Selecting by object name keeps the border off the labels
// inside. It needs m_cards filled, so the constructor calls it after building them.
void PartnershipDashboardTab::restyle()
{
    const QColor colours[4] = {partnership_colours::blue, partnership_colours::teal, partnership_colours::purple, partnership_colours::amber};
    for (int i = 0; i < 4; ++i)
        m_cards[i]->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                                      .arg(m_cards[i]->objectName(), KitTheme::colors().card.name(), KitTheme::rgba(colours[i], 0.3)));
}

void PartnershipDashboardTab::partnershipChanged()
{
    showHeader();
    // Before the first showing, the other methods would reach the providers too early; follow()
    // fills those sections later. Afterwards all of them run again, since each formats amounts
    // with the partnership's currency, and the policy card shows its sharing method.
    if (m_following) {
        showLive();
        showPartners();
        showPayouts();
        showLedger();
    }
}

PartnershipDashboardTab::~PartnershipDashboardTab()
{
    // Releases the live summary if the tab is destroyed while still on screen; if it was already
    // released, this does nothing.
    followLive(false);
}

void PartnershipDashboardTab::onScreenChanged()
{
    // The two differ in lifetime: follow() takes effect once and its connections stay while the
    // tab is hidden, whereas followLive() is switched on and off with each change of visibility.
    if (isOnScreen())
        follow();
    followLive(isOnScreen());
}

void PartnershipDashboardTab::followLive(bool on)
{
    // A non-null pointer means the summary is being followed, so a repeated call with the same
    // value returns here and each follow() is matched by at most one unfollow(). If the notifier
    // has been destroyed meanwhile, the QPointer reads null and switching off also ends here.
    if (on == !m_liveFollowed.isNull())
        return;
    if (on) {
        m_liveFollowed = &liveCashSummaryProvider(workspace().scope());
        m_liveFollowed->follow();
    } else {
        // Held by pointer: the page may be gone when the tab is destroyed with it.
        m_liveFollowed->unfollow();
        m_liveFollowed.clear();
    }
}

void PartnershipDashboardTab::follow()
{
    if (m_following)
        return;
    // Set before the calls below because showLive() checks it and would otherwise show an empty
    // summary.
    m_following = true;
    ProviderScope& scope = workspace().scope();
    // The connections come before the first reads, so a change announced while those reads start
    // loading is not missed. They are made only once, thanks to the guard above; a second set
    // would run each refresh twice.
    connect(&partnersListProvider(scope), &Notifier::changed, this, [this] { showPartners(); });
    connect(&payoutsListProvider(scope), &Notifier::changed, this, [this] { showPayouts(); });
    connect(&capitalLedgerProvider(scope), &Notifier::changed, this, [this] { showLedger(); });
    connect(&liveCashSummaryProvider(scope), &Notifier::changed, this, [this] { showLive(); });
    showLive();
    showPartners();
    showPayouts();
    showLedger();
}

void PartnershipDashboardTab::showHeader()
{
    const PartnershipModel& p = partnership();
    m_name->setFullText(p.name);
    m_status->setText(statusText(p.status));
    // Each value keeps its own left-to-right order inside an Urdu line ("2026-2027", not "2027-2026").
    const auto isolated = [](const QString& value) { return QChar(0x2066) + value + QChar(0x2069); };
    // All three values go into one arg() call, which fills the places in a single pass, so a code
    // that itself contains "%3" is not taken for a placeholder.
    m_facts->setText(translate(QStringLiteral("Financial Year: %1 • Code: %2 • Currency: %3"))
                         .arg(isolated(p.financialYear), isolated(p.code), isolated(amounts::currencyCode(p.currency))));
    // Missing notes and notes of spaces alone both end up empty, and the line is then hidden so it
    // leaves no gap in the header.
    const QString notes = p.notes.value_or(QString()).trimmed();
    m_notes->setText(notes);
    m_notes->setVisible(!notes.isEmpty());
}

void PartnershipDashboardTab::showLive()
{
    LiveCashSummary shown;
    if (m_following) {
        const auto& state = liveCashSummaryProvider(workspace().scope()).state();
        // A failed read offers nothing to settle rather than figures it could not confirm.
        if (state.status != QueryState<LiveCashSummary>::Status::error && state.value)
            shown = *state.value;
    }
    // What is put on the card here is also what settle() reads back from it, so the dialog starts
    // from the figures on display.
    m_live->showSummary(shown, partnership().currency);
}

void PartnershipDashboardTab::showPartners()
{
    const auto& state = partnersListProvider(workspace().scope()).state();
    // The error is tested before the value, so a failed read replaces the cards even if older
    // partners are still held. A state without an error that has a value keeps the cards up, so
    // loading shows only when there is nothing to display.
    if (state.status == PartnersListNotifier::State::Status::error) {
        m_summary->showError(state.error.value_or(QString()));
        return;
    }
    if (!state.value) {
        m_summary->showLoading();
        return;
    }
    int active = 0;
    Money capital;
    // The count takes active partners only, but the capital adds up every partner's balance. With
    // balances of 500 and 300 for active partners and 200 for an inactive one, the cards show 2
    // partners and a capital of 1000.
    for (const PartnerModel& partner : *state.value) {
        if (partner.isActive())
            ++active;
        capital += partner.currentCapitalBalance;
    }
    const QString& currency = partnership().currency;
    static_cast<FittedFigure*>(m_cardValues[0])->setFigure(QString::number(active));
    static_cast<FittedFigure*>(m_cardValues[1])->setFigure(amounts::wholeMoney(currency, capital));
    static_cast<FittedFigure*>(m_cardValues[2])->setFigure(methodText(partnership().profitSharingMethod));
    m_summary->showContent();
    showPayouts();
}

// Writes only the fourth figure and leaves the section's view alone: whether the cards, the
// loading or the error view is visible is decided by showPartners().
void PartnershipDashboardTab::showPayouts()
{
    const auto& state = payoutsListProvider(workspace().scope()).state();
    Money paid;
    if (state.value)
        for (const PayoutModel& payout : *state.value)
            paid += payout.amount;
    static_cast<FittedFigure*>(m_cardValues[3])->setFigure(amounts::wholeMoney(partnership().currency, paid));
}

void PartnershipDashboardTab::showLedger()
{
    const auto& state = capitalLedgerProvider(workspace().scope()).state();
    if (state.status == CapitalLedgerNotifier::State::Status::error) {
        m_recent->showError(state.error.value_or(QString()));
        return;
    }
    if (!state.value) {
        m_recent->showLoading();
        return;
    }
    // An empty list is a finished read with no movements, unlike the missing value above, which
    // means the read has yet to deliver.
    if (state.value->isEmpty()) {
        m_recent->showEmpty();
        return;
    }
    // The tiles are rebuilt from scratch on each change. takeAt() hands the layout item over to
    // the caller and does not delete its widget, so both are deleted here, the widget first
    // because it is reached through the item.
    while (QLayoutItem* item = m_tiles->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Takes from the front of the list without sorting, so the provider's order decides which
    // movements count as recent. Three movements give three tiles, twelve give five.
    const qsizetype shown = std::min<qsizetype>(state.value->size(), kRecentShown);
    for (qsizetype i = 0; i < shown; ++i) {
        auto* tile = new CapitalTxTile(m_tiles->parentWidget());
        tile->setObjectName(QStringLiteral("dashboardRecentTile%1").arg(i));
        tile->setMovement(state.value->at(i), partnership().currency);
        m_tiles->addWidget(tile);
    }
    m_recent->showContent();
}

void PartnershipDashboardTab::settle()
{
    startDetached(openSettleLiveProfitDialog(workspace(), partnership(), m_live->summary()));
}

} // namespace tv

#include "moc_partnership_dashboard_tab.cpp"
