/*
 * Shows the partners as cards under an add button that is always there. The provider is not
 * touched until the tab is first on screen: onScreenChanged() leads to follow(), which connects
 * once and draws. From then on each change of the list or of the partnership goes through
 * refresh(), which picks one of the error, loading, empty and content pages. Cards are rebuilt
 * from scratch each time, since every equity share depends on the total of all balances.
 */
#include "partnership_partners_tab.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partner_dialog.h"
#include "features/partnerships/widgets/partnership_partner_card.h"
#include "features/partnerships/widgets/partnership_tab_states.h"
#include "l10n/translate.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

PartnersTab::PartnersTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent), m_scope(&workspace.scope())
{
    setObjectName("partnersTab");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The add button stays in every state of the list, at the top where it covers no card.
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 16, 4);
    bar->addStretch(1);
    m_add = new KitButton(translate(QStringLiteral("Add Partner")), ButtonKind::filled, IconKind::personAdd, this);
    m_add->setObjectName("partnersAddButton");
    connect(m_add, &QPushButton::clicked, this, &PartnersTab::openDialog);
    bar->addWidget(m_add);
    column->addLayout(bar);

    m_pages = new PartnershipTabStates(QStringLiteral("partners"), this);
    column->addWidget(m_pages, 1);

    m_empty = new QWidget(m_pages);
    m_empty->setObjectName("partnersEmpty");
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    emptyColumn->addStretch(1);
    auto* icon = new QLabel(m_empty);
    icon->setPixmap(makeIcon(IconKind::people, KitTheme::colors().bodyMedium, 72).pixmap(72, 72));
    emptyColumn->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel* emptyText = textLabel(translate(QStringLiteral("No partners registered yet.")), "bodyLarge", m_empty, Qt::AlignCenter);
    emptyText->setObjectName("partnersEmptyText");
    QFont bold = emptyText->font();
    bold.setBold(true);
    emptyText->setFont(bold);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    auto* first = new KitButton(translate(QStringLiteral("Add First Partner")), ButtonKind::outlined, IconKind::personAdd, m_empty);
    first->setObjectName("partnersAddFirstButton");
    connect(first, &QPushButton::clicked, this, &PartnersTab::openDialog);
    emptyColumn->addWidget(first, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    // The empty page has a button of its own, and both buttons open the same dialog.
    m_pages->setEmptyPage(m_empty);

    auto* list = new QWidget;
    list->setObjectName("partnersList");
    m_cards = new QVBoxLayout(list);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(10);
    m_listArea = scrollColumn(list, ScrollColumnParams{.maxWidth = 960, .margins = QMargins(16, 8, 16, 16)});
    m_pages->setContent(m_listArea);
}

// Example: 250000 paisas of a total of 1000000 gives 25.0. The early return avoids a division by
// zero and shares with a turned sign under a negative total. A negative balance in a positive
// total gives a negative share. The conversion to double comes first, as whole-number division
// would drop the fraction.
double PartnersTab::equityShare(Money balance, Money total)
{
    if (total.paisas() <= 0)
        return 0.0;
    return double(balance.paisas()) / double(total.paisas()) * 100.0;
}

// Before the first showing there is nothing to redraw, and follow() will read the partnership as
// it is then.
void PartnersTab::partnershipChanged()
{
    if (m_following)
        refresh();
}

void PartnersTab::onScreenChanged()
{
    if (isOnScreen())
        follow();
}

// Runs its body once in the tab's life. The flag stops a second connection, which would make every
// change redraw the cards twice.
void PartnersTab::follow()
{
    if (m_following)
        return;
    m_following = true;
    connect(&partnersListProvider(*m_scope), &Notifier::changed, this, &PartnersTab::refresh);
    // The signal reports later changes only, so the state already held is drawn here.
    refresh();
}

// The order of the checks matters. An error wins even if an older value is still held, and loading
// shows only while there is no value, so a reload that keeps its value leaves the cards in place.
void PartnersTab::refresh()
{
    const PartnersListNotifier::State& state = partnersListProvider(*m_scope).state();
    if (state.status == PartnersListNotifier::State::Status::error) {
        m_pages->showError(state.error.value_or(QString()));
        return;
    }
    if (!state.value) {
        m_pages->showLoading();
        return;
    }
    const QList<PartnerModel>& partners = *state.value;
    if (partners.isEmpty()) {
        m_pages->showEmpty();
        return;
    }
    // Taking an item from a layout hands it to the caller and leaves its widget alive, so both are
    // deleted. The trailing stretch has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The total needs a full pass before the first card is made. Balances of 300 and 100 give 400,
    // hence shares of 75 and 25 percent.
    Money total;
    for (const PartnerModel& p : partners)
        total += p.currentCapitalBalance;
    QWidget* list = m_cards->parentWidget();
    for (const PartnerModel& p : partners)
        m_cards->addWidget(new PartnerCard(p, equityShare(p.currentCapitalBalance, total), partnership().currency, list));
    // Keeps a short list at the top instead of spread over the height. The clearing loop above
    // removes it with the cards, so stretches do not pile up.
    m_cards->addStretch(1);
    m_pages->showContent();
}

// Started without waiting for the result. The list is not refreshed here: it redraws when the
// provider announces a change.
void PartnersTab::openDialog()
{
    startDetached(openAddPartnerDialog(workspace(), partnership()));
}

} // namespace tv

#include "moc_partnership_partners_tab.cpp"
