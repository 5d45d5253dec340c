/*
 * Lays out one tab of the party hub: a summary card, a list with an empty state, and an add button
 * over the list. The tab index selects the texts, the list and the route from party_hub::tabs(),
 * and also which balances are read. Two methods keep it current: refreshFigures() handles the
 * amounts, restyle() the texts, icons and colours. The constructor connects them to their
 * providers and then runs both once, so the first display is complete.
 */
#include "party_hub_tab_page.h"
#include "features/shell/widgets/device_right_gate.h"

#include "core/providers/provider_scope.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/banks/state/bank_balance_providers.h"
#include "features/parties/state/party_balances_notifier.h"
#include "features/parties/state/party_list_notifiers.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"
#include "party_list_view.h"
#include "party_summary_card.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QVBoxLayout>

namespace tv {

// The index is clamped before it is stored, because tabs()[m_index] is read here and in later
// calls without another check.
PartyHubTabPage::PartyHubTabPage(ProviderScope& scope, int tabIndex, QWidget* parent)
    : QWidget(parent), m_scope(scope), m_index(party_hub::clampTab(tabIndex))
{
    const PartyHubTab& tab = party_hub::tabs()[m_index];
    setObjectName(QStringLiteral("partyHubTab") + QString::number(m_index));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(this);
    column->setMaximumWidth(kMaxWidth);
    outer->addWidget(column, 1);

    auto* grid = new QGridLayout(column);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(8);
    m_summary = new PartySummaryCard(column);
    grid->addWidget(m_summary, 0, 0);

    m_list = new PartyListView(filteredPartiesProvider(scope, tab.listName), column);
    m_empty = new QWidget(column);
    m_empty->setObjectName("partyHubEmpty");
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setAlignment(Qt::AlignCenter);
    emptyColumn->setSpacing(8);
    m_emptyIcon = new QLabel(m_empty);
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyIcon);
    // One label is made for each hint but left without text; restyle() fills them in by the same
    // index, so m_hints must keep the order of tab.hints.
    for (const QString& line : tab.hints) {
        Q_UNUSED(line);
        auto* hint = new QLabel(m_empty);
        hint->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(hint);
        m_hints.append(hint);
    }
    m_list->setEmptyState(m_empty);
    grid->addWidget(m_list, 1, 0);
    grid->setRowStretch(1, 1);

    // The add button floats over the list's bottom corner, an arrow pointing at it.
    auto* addRow = new QWidget(column);
    auto* addLayout = new QHBoxLayout(addRow);
    addLayout->setContentsMargins(0, 0, 8, 8);
    m_arrow = new QLabel(addRow);
    m_add = new KitButton(translate(tab.addLabel), ButtonKind::filled, IconKind::personAdd, addRow);
    m_add->setObjectName("partyHubAdd");
    gateOnDeviceRight(m_add, DeviceRight::add);
    addLayout->addWidget(m_arrow);
    addLayout->addWidget(m_add);
    // Placed in the same grid cell as the list, so it overlaps the list instead of taking height
    // from it. It is created after the list, which puts it on top.
    grid->addWidget(addRow, 1, 0, Qt::AlignBottom | Qt::AlignRight);

    connect(m_list, &PartyListView::partyChosen, this, &PartyHubTabPage::partyChosen);
    // The page opens nothing itself: it emits the route of its tab and leaves the navigation to
    // whoever is connected.
    connect(m_add, &QPushButton::clicked, this, [this] { emit addRequested(party_hub::tabs()[m_index].addRoute); });
    connect(m_summary, &PartySummaryCard::opened, this, &PartyHubTabPage::allEntriesRequested);
    connect(&partyBalancesProvider(scope), &Notifier::changed, this, &PartyHubTabPage::refreshFigures);
    // Only the banks' tab reads the banks' figures.
    if (m_index == 2)
        connect(&bankNetBalanceProvider(scope), &Notifier::changed, this, &PartyHubTabPage::refreshFigures);
    connect(&currencyProvider(), &Notifier::changed, this, &PartyHubTabPage::refreshFigures);
    connect(&localeProvider(), &Notifier::changed, this, &PartyHubTabPage::restyle);
    KitTheme::follow(this, [this] { restyle(); });
    // Needed before the page shows, as the empty-state icon, the hints and the arrow have had no
    // content until now.
    restyle();
    refreshFigures();
}

// Works out the card's amounts for this tab and passes them on with the currency symbol. Balances
// not loaded yet still give figures, built from default values, and the read flag tells the card
// that those are not real amounts.
void PartyHubTabPage::refreshFigures()
{
    const QString currency = currencyProvider().state().symbol();
    PartyHubFigures figures;
    switch (m_index) {
    case 0:
    case 1: {
        const PartyKind kind = m_index == 0 ? PartyKind::customer : PartyKind::supplier;
        const PartyLedger* balances = partyBalancesProvider(m_scope).balances();
        const NetLedgerBalance net = balances ? balances->netBalance(kind) : NetLedgerBalance();
        figures = kind == PartyKind::customer ? party_hub::customerFigures(net.toGet, net.toGive) : party_hub::supplierFigures(net.toGet, net.toGive);
        // Set after the figures are assigned, since the assignment above replaces the whole struct
        // and would overwrite the flag. Without balances it is false, so a default zero can be
        // told from a settled one.
        figures.read = balances != nullptr;
        break;
    }
    default:
    {
        // The banks' tab has its own provider, whose value is empty until there is a net balance.
        // The flag follows has_value(), as it follows the null pointer for parties.
        const std::optional<BankNetBalance> net = bankNetBalanceProvider(m_scope).state();
        figures = party_hub::bankFigures(net.value_or(BankNetBalance()));
        figures.read = net.has_value();
        break;
    }
    }
    m_summary->setFigures(figures, currency);
}

// Runs on a theme change and on a language change alike. Pixmaps carry their colour and labels
// their translated text, so both are made again rather than updated.
void PartyHubTabPage::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const PartyHubTab& tab = party_hub::tabs()[m_index];
    // Index 1 gets the basket, 2 the bank and 0 the person, in step with the cases of
    // refreshFigures().
    m_emptyIcon->setPixmap(makeIcon(m_index == 1 ? IconKind::basket : m_index == 2 ? IconKind::bank : IconKind::person, c.primary, 72).pixmap(72, 72));
    for (int i = 0; i < m_hints.size(); ++i) {
        m_hints[i]->setText(translate(tab.hints[i]));
        m_hints[i]->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyMedium.name()));
    }
    m_add->setText(translate(tab.addLabel));
    // The arrow stands before the button in the row, so in a right-to-left language the chevron is
    // drawn for that direction to keep pointing at it.
    const bool rtl = localeProvider().state().isRightToLeft();
    m_arrow->setPixmap(makeIcon(IconKind::chevron, c.primary, 22, rtl ? Qt::RightToLeft : Qt::LeftToRight).pixmap(22, 22));
}

} // namespace tv

#include "moc_party_hub_tab_page.cpp"
