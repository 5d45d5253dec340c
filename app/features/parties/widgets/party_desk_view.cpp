/*
 * Joins a party list and a ledger feed into one two-pane widget. A choice in the list goes through
 * select(), which points the feed at the party and redraws both panes, while changes in the
 * stores, the feed, the currency or the theme come in through scheduleRefresh(). refreshLedger()
 * decides which of the four stacked pages shows on the right. The pane's buttons start coroutines
 * detached, so nobody waits for them; those that go on using the view after a wait hold a QPointer
 * to it and stop once it is gone. Actions look the selected party up again by id when they start.
 */
#include "party_desk_view.h"
#include "l10n/translate.h"

#include "core/app_context.h"
#include "core/providers/notifier.h"
#include "core/utils/async.h"
#include "core/routing/router_provider.h"
#include "core/services/entity_media_service.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/parties/services/ledger_view_query.h"
#include "features/business/state/business_notifier.h"
#include "features/parties/services/party_reminder.h"
#include "features/parties/services/reminder_links.h"
#include "features/parties/state/party_feed_notifier.h"
#include "features/parties/widgets/reminder_delivery.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "party_desk_report.h"
#include "party_desk_entry_model.h"
#include "party_desk_ledger_pane.h"
#include "party_desk_list_pane.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The texts are translated once, when the box is built. The icon's colour is part of its pixmap,
// so the theme callback has to draw it again along with the style sheet.
QWidget* deskEmptyState(PartyKind kind, QWidget* parent)
{
    const PartyDeskTexts texts = PartyDeskTexts::of(kind);
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("deskEmptyState"));
    auto* column = new QVBoxLayout(box);
    column->addStretch();
    auto* icon = new QLabel(box);
    icon->setAlignment(Qt::AlignCenter);
    auto* prompt = new QLabel(translate(texts.pickPrompt), box);
    prompt->setObjectName(QStringLiteral("deskPickPrompt"));
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setWordWrap(true);
    auto* hint = new QLabel(translate(texts.pickHint), box);
    hint->setObjectName(QStringLiteral("deskPickHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(icon);
    column->addSpacing(8);
    column->addWidget(prompt);
    column->addWidget(hint);
    column->addStretch();
    KitTheme::follow(box, [box, icon, kind] {
        const ThemeColors& c = KitTheme::colors();
        icon->setPixmap(makeIcon(kind == PartyKind::customer ? IconKind::idCard : IconKind::store, c.bodyMedium, 84).pixmap(84, 84));
        box->setStyleSheet(QStringLiteral("#deskEmptyState { background: %1; }"
                                          "#deskPickPrompt { color: %2; font-size: 18px; font-weight: 700; }"
                                          "#deskPickHint { color: %3; font-size: 13px; }")
                               .arg(c.background.name(), c.bodyLarge.name(), c.bodyMedium.name()));
    });
    return box;
}

// The type is tested before the value because QVariant converts freely. An invalid answer, as from
// a page closed without a result, matches neither this nor answeredTrue().
bool answeredEdit(const QVariant& answer)
{
    return answer.typeId() == QMetaType::QString && answer.toString() == QLatin1String("edit");
}

// Without the type test a string would count as well: QVariant("edit").toBool() is true in Qt, so
// an "edit" answer would pass for a change already made.
bool answeredTrue(const QVariant& answer)
{
    return answer.typeId() == QMetaType::Bool && answer.toBool();
}

} // namespace

// The members are set up in a fixed order: the selection before the feed that starts with it, both
// panes before the signals are connected, and refresh() last, when every page it may show exists.
PartyDeskView::PartyDeskView(PartyKind kind, std::optional<QString> initialPartyId, PartyDeskHooks hooks, QWidget* parent)
    : QWidget(parent), m_source(kind, AppContext::current().scope()), m_hooks(std::move(hooks))
{
    // An empty id counts as no selection. Kept as it is, it would make refreshLedger() look for a
    // party with an empty id instead of showing the prompt, and would block the automatic first
    // choice.
    if (initialPartyId && !initialPartyId->isEmpty())
        m_selected = initialPartyId;
    m_feed = new PartyFeedNotifier(AppContext::current().scope(), kind, m_selected.value_or(QString()), this);
    setObjectName(kind == PartyKind::customer ? QStringLiteral("desktopCustomerMasterDetailView")
                                              : QStringLiteral("desktopSupplierMasterDetailView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_listPane = new PartyDeskListPane(kind, this);
    row->addWidget(m_listPane);
    // The four pages share one stack. Which of them shows is settled by refreshLedger() alone, so
    // no other method should switch the page.
    m_right = new QStackedWidget(this);
    m_emptyState = deskEmptyState(kind, m_right);
    m_loading = new QWidget(m_right);
    auto* loading = new QVBoxLayout(m_loading);
    loading->addStretch();
    loading->addWidget(new Spinner(32, m_loading), 0, Qt::AlignCenter);
    loading->addStretch();
    m_ledgerError = new QWidget(m_right);
    m_ledgerError->setObjectName(QStringLiteral("deskLedgerError"));
    auto* failed = new QVBoxLayout(m_ledgerError);
    failed->addStretch();
    m_ledgerErrorText = new QLabel(m_ledgerError);
    m_ledgerErrorText->setObjectName(QStringLiteral("deskLedgerErrorText"));
    m_ledgerErrorText->setAlignment(Qt::AlignCenter);
    m_ledgerErrorText->setWordWrap(true);
    failed->addWidget(m_ledgerErrorText);
    auto* retry = new KitButton(translate(QStringLiteral("Retry")), ButtonKind::filled, IconKind::refresh, m_ledgerError);
    retry->setObjectName(QStringLiteral("deskLedgerRetry"));
    // Retry reads just the ledger again; the party list and its totals stay as they are. The
    // result comes back through the feed's changed signal.
    connect(retry, &QPushButton::clicked, this, [this] { m_feed->invalidate(); });
    failed->addWidget(retry, 0, Qt::AlignCenter);
    failed->addStretch();
    m_ledgerPane = new PartyDeskLedgerPane(kind, m_right);
    m_right->addWidget(m_emptyState);
    m_right->addWidget(m_loading);
    m_right->addWidget(m_ledgerError);
    m_right->addWidget(m_ledgerPane);
    row->addWidget(m_right, 1);

    // The list search narrows rows already held in memory, so the list is redrawn at once and the
    // ledger is left alone.
    connect(m_listPane, &PartyDeskListPane::searchChanged, this, [this](const QString& q) {
        m_listQuery = q;
        refreshList();
    });
    // The pane reports the choice but is told explicitly to mark it, which keeps m_filter the one
    // place that holds the filter.
    connect(m_listPane, &PartyDeskListPane::filterChosen, this, [this](PartyBookFilter f) {
        m_filter = f;
        m_listPane->setFilter(f);
        refreshList();
    });
    connect(m_listPane, &PartyDeskListPane::partyChosen, this, &PartyDeskView::select);
    connect(m_listPane, &PartyDeskListPane::addRequested, this, [this] { startDetached(addParty()); });
    // The ledger search is answered by the feed, not by filtering the pane. Nothing is redrawn
    // here; the feed's changed signal brings the new rows.
    connect(m_ledgerPane, &PartyDeskLedgerPane::ledgerSearchChanged, this, [this](const QString& q) {
        m_ledgerQuery = q;
        m_feed->setSearch(q);
    });
    connect(m_ledgerPane, &PartyDeskLedgerPane::entryChosen, this, [this](int r) { startDetached(openEntry(r)); });
    connect(m_ledgerPane, &PartyDeskLedgerPane::addRequested, this, [this](TransactionSubType t) { startDetached(openAddEntry(t)); });
    connect(m_ledgerPane, &PartyDeskLedgerPane::photoRequested, this, [this] { startDetached(pickPhoto()); });
    connect(m_ledgerPane, &PartyDeskLedgerPane::whatsAppRequested, this, [this] { startDetached(sendWhatsApp()); });
    connect(m_ledgerPane, &PartyDeskLedgerPane::smsRequested, this, [this] { startDetached(sendSms()); });
    connect(m_ledgerPane, &PartyDeskLedgerPane::reportRequested, this, [this](bool forPrint) { startDetached(report(forPrint)); });

    // These signals ask for a refresh rather than running one, unlike select() and the search,
    // which redraw directly because they come from one user action.
    for (Notifier* n : m_source.watched())
        connect(n, &Notifier::changed, this, &PartyDeskView::scheduleRefresh);
    connect(m_feed, &Notifier::changed, this, &PartyDeskView::scheduleRefresh);
    connect(&currencyProvider(), &Notifier::changed, this, &PartyDeskView::scheduleRefresh);
    KitTheme::follow(this, [this] { scheduleRefresh(); });
    refresh();
}

PartyDeskView::~PartyDeskView() = default;

QWidget* PartyDeskView::rightPane() const
{
    return m_right->currentWidget();
}

// The id is stored before the feed is moved, so that whatever the feed publishes is drawn for the
// new party. An empty id leaves the present selection in place.
void PartyDeskView::select(const QString& id)
{
    if (id.isEmpty())
        return;
    m_selected = id;
    m_feed->setParty(id);
    refresh();
}

void PartyDeskView::scheduleRefresh()
{
    m_refreshCall.request();
}

// The list goes first and the ledger second, both from what the stores hold at this moment;
// neither call waits for a read.
void PartyDeskView::refresh()
{
    refreshList();
    refreshLedger();
}

// Rebuilds the left pane from the source, the search and the filter. It gives the pane both the
// whole state, which tells loading from empty, and the rows that pass. With nothing selected and
// at least one row showing, it also asks for a first choice.
void PartyDeskView::refreshList()
{
    const QString symbol = currencyProvider().state().symbol();
    ListState<PartyBookRow> state = m_source.parties();
    // A filter by balance waits for the balances: its list is loading until then, not empty.
    if (state.list && party_book::filtersByBalance(m_filter) && !m_source.totals())
        state = ListState<PartyBookRow>{};
    const QList<PartyBookRow> all = state.listOrEmpty();
    QList<PartyBookRow> shown;
    // shownParties() answers indexes into the full list, in the order to show them. For [2, 0] the
    // pane gets all[2] and then all[0], and the first choice would be the party at index 2.
    for (const int i : party_desk::shownParties(kind(), all, m_listQuery, m_filter))
        shown.append(all[i]);
    m_listPane->setTotals(m_source.totals(), symbol);
    // Taken before the rows are moved into the pane, since shown must not be read afterwards.
    const QString firstId = shown.isEmpty() ? QString() : shown.first().id;
    m_listPane->setParties(state, std::move(shown), m_selected.value_or(QString()), symbol);
    if (!m_selected && !firstId.isEmpty())
        chooseFirstLater(firstId);
}

// The id is not carried along: by the time the call runs the list may have changed, so
// chooseFirst() works out the first party again.
void PartyDeskView::chooseFirstLater(const QString& firstId)
{
    Q_UNUSED(firstId)
    m_firstChoiceCall.request();
}

// Runs in a later turn than the request. A party picked in the meantime ends it here; otherwise
// select() fills m_selected, so the refresh it triggers does not ask for a first choice again.
void PartyDeskView::chooseFirst()
{
    if (m_selected)
        return;
    const QList<PartyBookRow> all = m_source.parties().listOrEmpty();
    const QList<int> shown = party_desk::shownParties(kind(), all, m_listQuery, m_filter);
    if (!shown.isEmpty())
        select(all[shown.first()].id);
}

// Picks the right-hand page by a fixed order of tests: no selection gives the prompt, a party the
// source does not hold gives the spinner, a feed without a page gives the error or the spinner,
// and the rest gives the ledger.
void PartyDeskView::refreshLedger()
{
    if (!m_selected) {
        m_right->setCurrentWidget(m_emptyState);
        return;
    }
    const std::optional<PartyBookRow> party = m_source.party(*m_selected);
    if (!party) {
        m_right->setCurrentWidget(m_loading);
        return;
    }
    // The page is tested before the error. If the feed holds both, the rows stay on screen and the
    // error page is not used.
    const auto& page = m_feed->state().value;
    if (!page) {
        const std::optional<QString>& error = m_feed->state().error;
        if (error)
            m_ledgerErrorText->setText(*error);
        m_right->setCurrentWidget(error ? m_ledgerError : m_loading);
        return;
    }
    const QString symbol = currencyProvider().state().symbol();
    // The balance and the rows come from the same feed page, so the two belong together; the party
    // row supplies the rest.
    m_ledgerPane->showParty(*party, page->balance, page->rows, symbol);
    // Set again on each redraw because whether more rows remain can change with every page. The
    // callback asks the feed, whose changed signal then brings the longer list.
    m_ledgerPane->model()->setMore(m_feed->hasMore(), [this] { m_feed->showMore(); });
    m_right->setCurrentWidget(m_ledgerPane);
}

// The stores are set reloading before refresh() draws, so the redraw already sees any state they
// changed on the way. Actions call this after a form or page closes.
void PartyDeskView::refreshSelectedLedger()
{
    // Reading the books again is what brings in other devices' changes.
    m_source.reload();
    m_feed->invalidate();
    refresh();
}

// The party is copied before the wait, so a reload meanwhile cannot change it. The page's answer
// is ignored: closing it without saving also causes a reload, which costs a read but misses
// nothing.
QCoro::Task<> PartyDeskView::openAddEntry(TransactionSubType subType)
{
    QPointer<PartyDeskView> self(this);
    const std::optional<PartyBookRow> party = m_selected ? m_source.party(*m_selected) : std::nullopt;
    if (!party)
        co_return;
    const QVariantMap extra = party_desk::addEntryExtra(kind(), party->id, party->name, subType);
    auto task = routerProvider().push(QStringLiteral("/add-transaction"), extra);
    co_await std::move(task);
    if (self)
        self->refreshSelectedLedger();
}

// Shows one entry and acts on the answer in two steps: "edit" opens the entry form and reloads
// after it closes, true reloads at once, and anything else leaves the view as it was.
QCoro::Task<> PartyDeskView::openEntry(int row)
{
    QPointer<PartyDeskView> self(this);
    const std::optional<PartyBookRow> party = m_selected ? m_source.party(*m_selected) : std::nullopt;
    // The row number comes from a signal and the coroutine may also be called directly, so it is
    // checked against the model first. With 3 rows, 0 to 2 pass and 3 or -1 end the call.
    if (!party || row < 0 || row >= m_ledgerPane->model()->rowCount())
        co_return;
    // A copy, because the model may be filled anew while the entry is open and the same row number
    // could then mean another entry.
    const LedgerRow chosen = m_ledgerPane->model()->row(row);
    const PartyNameMaps names = m_source.names();
    // Just one of the two ids is set, matching the kind of this view, so the resolver knows from
    // whose side the entry is being looked at.
    LedgerViewer viewer;
    if (kind() == PartyKind::customer)
        viewer.currentCustomerId = party->id;
    else
        viewer.currentSupplierId = party->id;
    const std::optional<LinkedPartyInfo> linked =
        LinkedPartyResolver::forTransaction(chosen.transaction, names.banks, names.customers, names.suppliers, viewer);

    QVariant answer;
    if (m_hooks.openEntry) {
        auto task = m_hooks.openEntry(this, linked, party->name, chosen.transaction, chosen.runningBalance);
        answer = co_await std::move(task);
    } else {
        // The route takes plain values: the running balance goes as a double and the linked party
        // as a map, where the hook above receives both in their own types. Without a linked party
        // the key is still present, holding an invalid QVariant.
        QVariantMap extra{{"transaction", QVariant::fromValue(chosen.transaction)},
                          {"partyName", party->name},
                          {"runningBalance", chosen.runningBalance.toDouble()},
                          {"linkedParty", linked ? QVariant(linked->toMap()) : QVariant()}};
        auto task = routerProvider().push(QStringLiteral("/transaction-detail"), extra);
        answer = co_await std::move(task);
    }
    // From here on members are reached through self, since the view may have been closed while the
    // entry was open.
    if (!self)
        co_return;
    if (answeredEdit(answer)) {
        // The entry may have gone while the dialog was open (a sync, another counter).
        bool stillListed = false;
        // Compared by transaction id rather than by position, because new rows may have shifted
        // the entry. If it is no longer listed, the edit form is not opened.
        for (const LedgerRow& r : self->m_ledgerPane->model()->rows())
            stillListed = stillListed || r.transaction.id == chosen.transaction.id;
        if (!stillListed)
            co_return;
        // The cash mirror is looked up now and not before the dialog, so the form gets the one
        // held at the moment of editing.
        const QVariantMap extra = party_desk::editEntryExtra(self->kind(), party->id, party->name, chosen.transaction, linked,
                                                             self->m_source.cashMirror(chosen.transaction.id));
        auto task = routerProvider().push(QStringLiteral("/add-transaction"), extra);
        co_await std::move(task);
        if (self)
            self->refreshSelectedLedger();
    } else if (answeredTrue(answer)) {
        self->refreshSelectedLedger();
    }
}

// A hook takes precedence for either kind. Suppliers without a hook leave early, so there is no
// reload when nothing was opened.
QCoro::Task<> PartyDeskView::addParty()
{
    QPointer<PartyDeskView> self(this);
    if (m_hooks.addParty) {
        auto task = m_hooks.addParty(this);
        co_await std::move(task);
    } else if (kind() == PartyKind::customer) {
        auto task = routerProvider().push(QStringLiteral("/customers/add"));
        co_await std::move(task);
    } else {
        co_return;
    }
    if (self)
        self->refreshSelectedLedger();
}

// Two waits, the picking and the saving, and the view is checked after each. No bytes or an empty
// picture ends the call without a message; a failed save is reported.
QCoro::Task<> PartyDeskView::pickPhoto()
{
    QPointer<PartyDeskView> self(this);
    const std::optional<PartyBookRow> party = m_selected ? m_source.party(*m_selected) : std::nullopt;
    if (!party || party->id.isEmpty())
        co_return;
    auto pick = EntityMediaService::instance().pickImageBytesFromDevice();
    const std::optional<QByteArray> bytes = co_await std::move(pick);
    if (!self || !bytes || bytes->isEmpty())
        co_return;
    auto save = self->m_source.savePhoto(*party, *bytes);
    const bool saved = co_await std::move(save);
    if (!self)
        co_return;
    if (saved)
        SnackBar::show(self, translate(PartyDeskTexts::of(self->kind()).photoSaved), SnackKind::success);
    else
        SnackBar::show(self, translate(QStringLiteral("Could not update photo.")), SnackKind::error);
}

bool PartyDeskView::balanceShown(const PartyBookRow& party)
{
    // A reminder names the balance: never one not read yet.
    if (party.balanceRead)
        return true;
    SnackBar::show(this, translate(QStringLiteral("The balance is still loading.")), SnackKind::info);
    return false;
}

// Returns an empty text when no known party is selected. A balance that is missing falls back to a
// default Money, so callers run balanceShown() first. For suppliers neither the flag nor the
// language is used.
QString PartyDeskView::reminderText(bool forWhatsApp) const
{
    const std::optional<PartyBookRow> party = m_selected ? m_source.party(*m_selected) : std::nullopt;
    if (!party)
        return {};
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    const ReminderFacts facts{.partyName = party->name,
                              .businessName = PartyReminder::businessName(business ? std::optional<QString>(business->name) : std::nullopt),
                              .currencySymbol = currencyProvider().state().symbol(),
                              .balance = m_source.balance(party->id).value_or(Money())};
    if (kind() == PartyKind::supplier)
        return PartyReminder::forSupplier(facts);
    return PartyReminder::forCustomer(facts, forWhatsApp ? ReminderForm::whatsApp : ReminderForm::sms,
                                      PartyReminder::languageOf(localeProvider().state()));
}

// The balance is checked before the phone number, so a party lacking both gets the loading note
// first. No QPointer is needed here because nothing touches the view after the wait.
QCoro::Task<> PartyDeskView::sendWhatsApp()
{
    const std::optional<PartyBookRow> party = m_selected ? m_source.party(*m_selected) : std::nullopt;
    if (!party)
        co_return;
    if (!balanceShown(*party))
        co_return;
    const QString digits = ReminderLinks::whatsAppDigits(party->phone);
    if (digits.isEmpty()) {
        SnackBar::show(this, kind() == PartyKind::supplier ? translate(QStringLiteral("Supplier phone number is missing or empty."))
                                                           : translate(QStringLiteral("Customer phone number is missing or empty.")),
                       SnackKind::error);
        co_return;
    }
    // Suppliers get their own failure text; for customers an empty one is passed to the delivery.
    const QString failure = kind() == PartyKind::supplier ? translate(QStringLiteral("Could not open WhatsApp. Please ensure WhatsApp is installed."))
                                                          : QString();
    auto task = deliverWhatsAppReminder(this, digits, reminderText(true), failure);
    co_await std::move(task);
}

// Suppliers are turned away before the balance check, so they see no message.
QCoro::Task<> PartyDeskView::sendSms()
{
    const std::optional<PartyBookRow> party = m_selected ? m_source.party(*m_selected) : std::nullopt;
    if (!party || kind() != PartyKind::customer || !balanceShown(*party))
        co_return;
    auto task = deliverSmsReminder(this, party->phone, reminderText(false));
    co_await std::move(task);
}

// The rows are asked of the feed and not taken from the pane, which is filled a page at a time and
// may hold fewer. The reading can fail; its error is then shown and no report is made.
QCoro::Task<> PartyDeskView::report(bool forPrint)
{
    const std::optional<PartyBookRow> party = m_selected ? m_source.party(*m_selected) : std::nullopt;
    // The statement prints the balance: never one not read yet.
    if (!party || !balanceShown(*party))
        co_return;
    QPointer<PartyDeskView> self(this);
    QCoro::Task<QueryOutcome<QList<LedgerRow>>> reading = m_feed->listedRows();
    QueryOutcome<QList<LedgerRow>> listed = co_await std::move(reading);
    if (!self)
        co_return;
    if (!listed.ok()) {
        SnackBar::show(self, listed.error, SnackKind::error);
        co_return;
    }
    // The rows are moved out of the outcome, so listed must not be read after this. Its value is
    // used just here, after ok() has been tested.
    auto task = deliverDeskReport(self, self->kind(), *party, std::move(*listed.value), forPrint);
    co_await std::move(task);
}

} // namespace tv

#include "moc_party_desk_view.cpp"
