/*
 * Shows the partnership's capital movements as a list of tiles under a button that records a new
 * one. The first time the tab is on screen, follow connects it to the ledger provider, and refresh
 * turns the provider's state into an error, loading, empty or list view. Scrolling feeds back into
 * the provider: as the shown rows near the end of those read, it is asked for more, and its change
 * signal leads to refresh again. The partnership's currency travels with the rows to the tiles.
 */
#include "partnership_capital_tab.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/capital_entry_dialog.h"
#include "features/partnerships/widgets/capital_tx_tile.h"
#include "features/partnerships/widgets/partnership_tab_states.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv {

CapitalTxList::CapitalTxList(QWidget* parent) : PartnershipRecordList(QStringLiteral("capitalLedgerList"), parent) {}

QWidget* CapitalTxList::makeCard(QWidget* parent)
{
    return new CapitalTxTile(parent);
}

void CapitalTxList::bindRecord(QWidget* card, const CapitalTransactionModel& movement)
{
    static_cast<CapitalTxTile*>(card)->setMovement(movement, currency());
}

CapitalLedgerTab::CapitalLedgerTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent), m_scope(&workspace.scope())
{
    setObjectName("capitalLedgerTab");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // In every state of the list, at the top where it covers no tile.
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 16, 4);
    bar->addStretch(1);
    m_record = new KitButton(translate(QStringLiteral("Record Capital Movement")), ButtonKind::filled, IconKind::add, this);
    m_record->setObjectName("capitalRecordButton");
    // The "this->" reaches the method, as the constructor's parameter has the same name. Workspace
    // and partnership are asked for at the click, so the dialog gets the partnership held then.
    connect(m_record, &QPushButton::clicked, this, [this] { startDetached(openRecordCapitalDialog(this->workspace(), partnership())); });
    bar->addWidget(m_record);
    column->addLayout(bar);

    m_pages = new PartnershipTabStates(QStringLiteral("capitalLedger"), this);
    column->addWidget(m_pages, 1);
    m_listPage = new QWidget(m_pages);
    auto* listColumn = new QVBoxLayout(m_listPage);
    listColumn->setContentsMargins(16, 8, 16, 16);
    m_list = new CapitalTxList(m_listPage);
    listColumn->addWidget(m_list);
    // The ledger comes a page at a time: the next page is read as the user nears the end.
    connect(m_list, &PooledCardList::rowsShown, this, [this](int, int last) {
        // With 100 movements read, asking starts once last reaches 60 (100 - 40). The readingMore
        // test keeps further scrolling from asking again while a page is on its way.
        CapitalLedgerNotifier& ledger = capitalLedgerProvider(*m_scope);
        if (last >= m_list->movementCount() - kReadAheadRows && ledger.hasMore() && !ledger.readingMore())
            ledger.readMore();
    });
    m_pages->setContent(m_listPage);
}

void CapitalLedgerTab::partnershipChanged()
{
    // The tiles are set with the partnership's currency, so they are set again here; before the
    // first showing there is nothing to redraw.
    if (m_following)
        refresh();
}

void CapitalLedgerTab::onScreenChanged()
{
    if (isOnScreen())
        follow();
}

void CapitalLedgerTab::follow()
{
    if (m_following)
        return;
    m_following = true;
    connect(&capitalLedgerProvider(*m_scope), &Notifier::changed, this, &CapitalLedgerTab::refresh);
    refresh();
}

void CapitalLedgerTab::refresh()
{
    const CapitalLedgerNotifier::State& state = capitalLedgerProvider(*m_scope).state();
    if (state.status == CapitalLedgerNotifier::State::Status::error) {
        m_pages->showError(state.error.value_or(QString()));
        return;
    }
    if (!state.value) {
        m_pages->showLoading();
        return;
    }
    if (state.value->isEmpty()) {
        // Clears the tiles of an earlier state, so none stay behind the empty view.
        m_list->setMovements({}, partnership().currency);
        m_pages->showEmpty(translate(QStringLiteral("No capital transactions in ledger.")));
        return;
    }
    m_list->setMovements(*state.value, partnership().currency);
    m_pages->showContent();
}

} // namespace tv

#include "moc_partnership_capital_tab.cpp"
