/*
 * Shows one card per partner with the profit credited, withdrawn and still payable. Two providers
 * feed it: the partners decide which cards exist and in what order, and the accounts only fill in
 * the amounts by partner id. follow() connects to both when the tab is first on screen, and a
 * change in either leads to refresh(), which rebuilds all cards. Loading and error pages depend on
 * the partners alone.
 */
#include "partnership_profit_accounts_tab.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_payout_views.h"
#include "features/partnerships/widgets/partnership_tab_states.h"
#include "l10n/translate.h"

#include <QtCore/QHash>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace amounts = partnership_amounts;

namespace {

// One figure of a card: its caption over the amount, in the figure's colour.
void addFigure(QGridLayout* grid, int column, const QString& caption, const char* name, Money amount, const QString& currency,
               const QColor& colour, QWidget* card)
{
    // The caption's object name is the figure's name with "Caption" added, for example
    // "profitAccountCreditedCaption", so the pair can be found from one name.
    auto* title = new QLabel(caption, card);
    title->setObjectName(QLatin1String(name) + QStringLiteral("Caption"));
    title->setProperty("look", "bodySmall");
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    paintPayoutLabel(title, payout_colours::grey());
    grid->addWidget(title, 0, column);
    QLabel* figure = payoutCardLabel(name, "bodyLarge", card, Qt::AlignHCenter | Qt::AlignVCenter);
    figure->setText(amounts::wholeMoney(currency, amount));
    // Undoes the single line that payoutCardLabel() sets: an amount has only a third of the card,
    // and may break there instead of widening it.
    figure->setWordWrap(true);
    paintPayoutLabel(figure, colour, true);
    grid->addWidget(figure, 1, column);
}

// Builds a finished card with its colours written in. Nothing on it is updated later; refresh()
// replaces it.
QWidget* accountCard(const PartnerModel& partner, const PartnerProfitAccount& account, const QString& currency, QWidget* parent)
{
    auto* card = new PayoutCardFrame("profitAccountCard", parent);
    // Ties the card to its partner, as nothing else on it holds the id.
    card->setProperty("partnerId", partner.id);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(4);

    auto* name = new ElidedLabel(partner.fullName, "titleSmall", 1, card);
    name->setObjectName("profitAccountName");
    name->setProperty("tvData", true);
    name->setStyleSheet(QStringLiteral("font-weight: bold; background: transparent; border: none;"));
    column->addWidget(name);
    // A partner without a phone keeps the bullet with nothing after it.
    auto* code = new ElidedLabel(partner.code + QStringLiteral(" • ") + partner.phone.value_or(QString()), "bodySmall", 1, card);
    code->setObjectName("profitAccountCode");
    code->setProperty("tvData", true);
    column->addWidget(code);

    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(KitTheme::colors().fieldBorder.name()));
    column->addSpacing(6);
    column->addWidget(divider);
    column->addSpacing(6);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    addFigure(grid, 0, translate(QStringLiteral("Total Profit Credited")), "profitAccountCredited", account.totalProfitCredited, currency,
              payout_colours::green(), card);
    addFigure(grid, 1, translate(QStringLiteral("Payouts Withdrawn")), "profitAccountWithdrawn", account.totalPayoutWithdrawn, currency,
              payout_colours::red(), card);
    addFigure(grid, 2, translate(QStringLiteral("Net Payable Balance")), "profitAccountPayable", account.netProfitPayable, currency,
              payout_colours::teal(), card);
    // Equal stretch keeps the three figures in columns of like width, so they line up from card to
    // card whatever the amounts.
    for (int i = 0; i < 3; ++i)
        grid->setColumnStretch(i, 1);
    column->addLayout(grid);
    return card;
}

} // namespace

ProfitAccountsTab::ProfitAccountsTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("profitAccountsTab");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget;
    m_column->setObjectName("profitAccountsColumn");
    m_cards = new QVBoxLayout(m_column);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(12);
    QScrollArea* scroll = scrollColumn(m_column, ScrollColumnParams{.maxWidth = 960, .margins = QMargins(16, 16, 16, 16)});
    scroll->setObjectName("profitAccountsScroll");
    m_pages = new PartnershipTabStates(QStringLiteral("profitAccounts"), this);
    m_pages->setContent(scroll);
    layout->addWidget(m_pages);
    // The figures, captions and divider get their colours when a card is built, so a change of
    // theme rebuilds the cards. Before the first showing this does nothing, because refresh()
    // returns while there are no partners to read.
    KitTheme::follow(this, [this] { refresh(); });
}

// Reads the layout from top to bottom, so the result has the order of the partners. Cards already
// taken out by refresh() are not included, even if they have not been destroyed yet.
QList<QWidget*> ProfitAccountsTab::cards() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_cards->count(); ++i)
        if (QWidget* w = m_cards->itemAt(i)->widget())
            out.append(w);
    return out;
}

// Redraws because the currency is written into each card. The check covers a tab that has not been
// shown and so follows nothing yet.
void ProfitAccountsTab::partnershipChanged()
{
    follow();
    if (m_partners)
        refresh();
}

void ProfitAccountsTab::onScreenChanged()
{
    follow();
}

void ProfitAccountsTab::follow()
{
    // Read the first time the tab is shown: the partners and every partner's account in one
    // read, not one per card; both again only when they change.
    if (!isOnScreen() || (m_partners && m_accounts))
        return;
    ProviderScope& scope = workspace().scope();
    // Each source is tested on its own, so one that is already held is not connected a second time
    // when only the other is lacking.
    if (!m_partners) {
        m_partners = &partnersListProvider(scope);
        connect(m_partners, &Notifier::changed, this, &ProfitAccountsTab::refresh);
    }
    if (!m_accounts) {
        m_accounts = &profitAccountsProvider(scope);
        connect(m_accounts, &Notifier::changed, this, &ProfitAccountsTab::refresh);
    }
    // Needed for data that was loaded before the connections were made, since no signal will come
    // for it.
    refresh();
}

// Redraws everything from the two states as they are now. It is called by either provider, by a
// new partnership and by a change of theme, so it must not rely on which of them called.
void ProfitAccountsTab::refresh()
{
    if (!m_partners)
        return;
    const PartnersListNotifier::State& partners = m_partners->state();
    // A reload of the partners shows the spinner again, whereas accounts still being read do not
    // hold back the cards.
    if (partners.isLoading()) {
        m_pages->showLoading();
        return;
    }
    if (partners.status == PartnersListNotifier::State::Status::error) {
        m_pages->showError(partners.error.value_or(QString()));
        return;
    }
    // Until the accounts have arrived, and when their read failed, every card shows zeros.
    QHash<QString, PartnerProfitAccount> accounts;
    if (m_accounts && m_accounts->state().loaded() && m_accounts->state().value)
        for (const PartnerProfitAccountRow& row : *m_accounts->state().value)
            accounts.insert(row.partnerId, row.account);

    // The layout item is deleted at once, but its widget only when control returns to the event
    // loop. Until then the card is out of the layout yet still a child of m_column.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // A missing value counts as an empty list, which leaves the content page without cards.
    // value() gives a default account for an id not in the hash: with partners A and B and a row
    // for A only, B still gets a card.
    for (const PartnerModel& partner : partners.value.value_or(QList<PartnerModel>{}))
        m_cards->addWidget(accountCard(partner, accounts.value(partner.id), partnership().currency, m_column));
    m_pages->showContent();
}

} // namespace tv

#include "moc_partnership_profit_accounts_tab.cpp"
