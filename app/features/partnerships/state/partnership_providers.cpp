/*
 * Holds the state behind the partnership screens. The chosen id and the partnership list together
 * give the selected partnership; the ledger and the other per-partnership lists are built on that
 * selection and read through the repository. The live cash summary stands apart: it watches the
 * stores that write cash, and compares the database's write stamp to tell a real change from a
 * mere reload. The provider functions at the end fetch each notifier from the scope and hand it
 * the ones it depends on.
 */
#include "partnership_providers.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/providers/scope_store_follower.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/vouchers/state/voucher_providers.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>

namespace tv {

// The query reads nothing: it answers with the business id it was asked for, which gives the
// active business the same loading and data states as the real queries.
ActiveBusinessIdNotifier::ActiveBusinessIdNotifier(AppContext& context, QObject* parent)
    : QueryNotifier(
          context, QStringLiteral("partnership_active_business"), {},
          [](QString businessId) -> QCoro::Task<QueryOutcome<QString>> { co_return QueryOutcome<QString>{businessId, {}}; }, parent)
{
}

namespace {

// The file's write stamp: another connection's commit moves the first, this one's the second.
std::pair<qint64, qint64> writeStamp(AppContext& context)
{
    // Good only for comparing with an earlier stamp from this same connection, as both numbers are
    // counted per connection. Both are needed, because data_version does not move for this
    // connection's own commits.
    SqliteConnection& c = context.service<OfflineDatabase>().connection();
    return {c.scalar("PRAGMA data_version").toLongLong(), sqlite3_total_changes64(c.raw())};
}

// The stores whose writes move the live figures.
bool movesLiveCash(QObject* store)
{
    return qobject_cast<CashEntryNotifier*>(store) || qobject_cast<ExpenseEntryNotifier*>(store) || qobject_cast<VouchersListNotifier*>(store);
}

} // namespace

// The shared record is made here, ahead of the base class, because the read function given to the
// base captures it before the member m_asked exists.
LiveCashSummaryNotifier::LiveCashSummaryNotifier(ProviderScope& scope, QObject* parent)
    : LiveCashSummaryNotifier(scope, std::make_shared<Asked>(), parent)
{
}

// The read function holds the shared record and the context but not `this`, so it does not depend
// on the notifier's members, which are not yet built when it is handed over.
LiveCashSummaryNotifier::LiveCashSummaryNotifier(ProviderScope& scope, std::shared_ptr<Asked> asked, QObject* parent)
    : QueryNotifier(
          scope.context(), QStringLiteral("partnership_live_cash"),
          {QStringLiteral("cash_entries"), QStringLiteral("vouchers"), QStringLiteral("expenses"), QStringLiteral("expense_entries")},
          [&context = scope.context(), asked](QString businessId) {
              // Runs ahead of the stamp, so whatever the hook itself writes counts as covered by
              // this read.
              if (asked->beforeRead)
                  asked->beforeRead();
              // A read started now covers every change before it.
              asked->stale = false;
              try {
                  // Stamped before the read begins: a write that lands while the read is under way
                  // then leaves the file's stamp different from this one and brings another read.
                  // Stamped afterwards, that write would go unnoticed.
                  asked->seen = writeStamp(context);
              } catch (const std::exception&) {
                  // No real stamp is negative, so after a failure the next comparison finds the
                  // file moved and reads again.
                  asked->seen = {-1, -1};
              }
              // On the window's connection: a few aggregates over the month's index range, and the
              // database worker may be busy for a while with the book's document after its first
              // load, which the dashboard must not wait for.
              return context.service<PartnershipRepository>().getLiveCashMovementSummary(std::move(businessId));
          },
          parent),
      m_asked(std::move(asked))
{
    // A single shot of 0 ms fires on the next turn of the event loop, so several stores publishing
    // in one turn lead to one read.
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, [this] { invalidate(); });
    new ScopeStoreFollower(scope, [this](QObject* store) { watchStore(store); }, this);
}

// Asks for a read on the next turn, or, while no screen wants the figures, only marks them stale;
// follow() makes up for it later.
void LiveCashSummaryNotifier::readSoon()
{
    if (!readWanted()) {
        m_asked->stale = true;
        return;
    }
    if (!m_soon.isActive())
        m_soon.start();
}

bool LiveCashSummaryNotifier::readWanted() const
{
    // Made for a screen about to show it, it reads ahead until that screen follows; once one has,
    // only while one does.
    return m_followers > 0 || !m_everFollowed;
}

void LiveCashSummaryNotifier::readPassedOver()
{
    m_asked->stale = true;
}

// Each call needs a matching unfollow(). The count goes up before readSoon() is called, since that
// asks readWanted() and would otherwise just mark the figures stale again. The stamp is compared
// only when nothing was marked stale and no read is already due.
void LiveCashSummaryNotifier::follow()
{
    ++m_followers;
    m_everFollowed = true;
    // What moved while no screen followed: a store's write passed over, or one no followed store
    // told of (a voucher saved while the register was hidden).
    if (std::exchange(m_asked->stale, false) || (!m_soon.isActive() && fileMoved()))
        readSoon();
}

void LiveCashSummaryNotifier::unfollow()
{
    // Held at 0, so that an unfollow() too many cannot cancel out a later follow().
    m_followers = std::max(0, m_followers - 1);
}

void LiveCashSummaryNotifier::watchStore(QObject* store)
{
    if (!movesLiveCash(store))
        return;
    // The unique connection keeps a store that is reported twice from triggering the slot twice.
    // The cast relies on the check above, which lets through only three notifier types.
    connect(static_cast<Notifier*>(store), &Notifier::changed, this, &LiveCashSummaryNotifier::storePublished, Qt::UniqueConnection);
}

void LiveCashSummaryNotifier::storePublished()
{
    // A store publishes as it reads too: only a write since the last read is a change.
    if (fileMoved())
        readSoon();
}

bool LiveCashSummaryNotifier::fileMoved() const
{
    try {
        return writeStamp(context()) != m_asked->seen;
    } catch (const std::exception&) {
        // A stamp that cannot be read counts as a change: the price is one more read, while the
        // other answer could leave old figures standing.
        return true;
    }
}

PartnershipsListNotifier::PartnershipsListNotifier(AppContext& context, PartnershipRepository& repository, QObject* parent)
    : QueryNotifier(
          context, QStringLiteral("partnerships_list"), {},
          [&repository](QString businessId) { return repository.getPartnerships(std::move(businessId)); }, parent)
{
}

// The two sources are handled differently: a list change is taken over at once, while a changed
// choice first goes through choiceChanged(), which may drop or delay it. The direct call at the
// end sets the first state, as the signals only tell of later changes.
SelectedPartnershipNotifier::SelectedPartnershipNotifier(PartnershipsListNotifier& list, SelectedPartnershipIdNotifier& chosen, QObject* parent)
    : StateNotifier({}, parent), m_list(&list), m_chosen(&chosen)
{
    connect(&list, &Notifier::changed, this, [this] { recompute(); });
    connect(&chosen, &Notifier::changed, this, [this] { choiceChanged(); });
    recompute();
}

// `waited` is true only on the call this method posts to itself, so an unlisted id is put off once
// and not for ever.
void SelectedPartnershipNotifier::choiceChanged(bool waited)
{
    // A choice that leaves the same partnership worked on (the one already shown picked again, or
    // an id set just before the list that holds it is read) changes nothing the lists read.
    if (m_list && state().loaded() && m_list->state().loaded()) {
        const QList<PartnershipModel> list = m_list->state().value.value_or(QList<PartnershipModel>{});
        const std::optional<QString> chosen = m_chosen ? m_chosen->state() : std::nullopt;
        const std::optional<PartnershipModel> next = choose(list, chosen);
        // The outer value is there because the state is loaded; the inner optional is empty when
        // the business has no partnership.
        const std::optional<PartnershipModel>& now = *state().value;
        if (next.has_value() == now.has_value() && (!next || next->id == now->id))
            return;
        // An id the list does not hold yet is mostly one just created, whose list the screen reads
        // next: the fallback waits a turn of the event loop, so the lists do not read it first.
        const bool listed = chosen && std::any_of(list.begin(), list.end(), [&](const PartnershipModel& p) { return p.id == *chosen; });
        if (chosen && !listed && !waited) {
            // Say "B" was just created while the list still holds only "A". If the list is being
            // read again by the next turn, the posted call reaches recompute(), which shows
            // loading and not "A"; if the list is unchanged, the choice falls back to "A".
            QTimer::singleShot(0, this, [this] { choiceChanged(true); });
            return;
        }
    }
    recompute();
}

// The selection has no query of its own, so the list is read again and its change signal brings
// the new selection.
void SelectedPartnershipNotifier::invalidate()
{
    if (m_list)
        m_list->invalidate();
}

// An id that is not in the list is no error and falls back to the first entry, so the result is
// empty only for an empty list. Taking the first as the newest relies on the order the repository
// returns.
std::optional<PartnershipModel> SelectedPartnershipNotifier::choose(const QList<PartnershipModel>& partnerships,
                                                                    const std::optional<QString>& chosenId)
{
    if (partnerships.isEmpty())
        return std::nullopt;
    if (chosenId)
        for (const PartnershipModel& p : partnerships)
            if (p.id == *chosenId)
                return p;
    // No choice yet, or one of another business: the newest.
    return partnerships.first();
}

void SelectedPartnershipNotifier::recompute()
{
    if (!m_list)
        return;
    const auto& list = m_list->state();
    // Starts from a copy so that loading and error keep the last partnership as the value, and
    // screens can go on showing it while the list is read again.
    State next = state();
    if (list.status == QueryState<QList<PartnershipModel>>::Status::loading) {
        next.status = State::Status::loading;
        next.error = std::nullopt;
    } else if (list.status == QueryState<QList<PartnershipModel>>::Status::error) {
        next.status = State::Status::error;
        next.error = list.error;
    } else {
        next = State::data(choose(list.value.value_or(QList<PartnershipModel>{}), m_chosen ? m_chosen->state() : std::nullopt));
    }
    setState(std::move(next));
}

// The status is tested before the value, because a loading or failed selection may still carry the
// former partnership; its dependents then wait or fail and do not read for an id about to change.
FollowedPartnership FollowedPartnership::of(const SelectedPartnershipNotifier::State& selected)
{
    using Chosen = SelectedPartnershipNotifier::State;
    if (selected.status == Chosen::Status::error)
        return {Step::failed, selected.error, {}};
    if (selected.status == Chosen::Status::loading)
        return {Step::waiting, std::nullopt, {}};
    if (!selected.value || !selected.value->has_value())
        return {Step::none, std::nullopt, {}};
    return {Step::read, std::nullopt, (*selected.value)->id};
}

CapitalLedgerNotifier::CapitalLedgerNotifier(SelectedPartnershipNotifier& selected, Read read, QObject* parent)
    : StateNotifier({}, parent), m_selected(&selected), m_read(std::move(read))
{
    connect(&selected, &Notifier::changed, this, [this] { follow(kPage); });
    follow(kPage);
}

// Reads again as many rows as are shown, and at least one page, so rows added by readMore() do not
// vanish after a write.
void CapitalLedgerNotifier::invalidate()
{
    const qsizetype shown = state().value ? state().value->size() : 0;
    follow(int(std::max<qsizetype>(kPage, shown)));
}

void CapitalLedgerNotifier::follow(int rows)
{
    // The new number outdates the reads still under way, and it is raised before the early returns
    // so that a failed or empty selection drops them too. The flag is cleared here because an
    // outdated readNext() leaves without touching it.
    const int generation = ++m_generation;
    m_readingMore = false;
    if (!m_selected)
        return;
    const FollowedPartnership followed = FollowedPartnership::of(m_selected->state());
    switch (followed.step) {
    case FollowedPartnership::Step::failed:
        publish(State::Status::error, followed.error);
        return;
    case FollowedPartnership::Step::waiting:
        publish(State::Status::loading, std::nullopt);
        return;
    case FollowedPartnership::Step::none:
        // With the cursor gone, readMore() has nothing to continue from.
        m_partnershipId.clear();
        m_next.reset();
        setState(State::data({}));
        return;
    case FollowedPartnership::Step::read:
        break;
    }
    // Another partnership's ledger starts at its newest page.
    if (followed.partnershipId != m_partnershipId)
        rows = kPage;
    publish(State::Status::loading, std::nullopt);
    startDetached(readFirst(QPointer<CapitalLedgerNotifier>(this), generation, followed.partnershipId, rows));
}

void CapitalLedgerNotifier::readMore()
{
    // One further page at a time, and none without a cursor, which means the end is reached, or
    // while the state is not loaded.
    if (m_readingMore || !m_next || !state().loaded())
        return;
    m_readingMore = true;
    // Passes the current generation without raising it: a further page never outdates a read from
    // the newest, but is outdated by one.
    startDetached(readNext(QPointer<CapitalLedgerNotifier>(this), m_generation, m_partnershipId, *m_next));
}

// Changes status and error but carries the rows over, so the ledger stays on screen through a
// reread or a failure.
void CapitalLedgerNotifier::publish(State::Status status, std::optional<QString> error)
{
    State next;
    next.status = status;
    next.value = state().value;
    next.error = std::move(error);
    setState(std::move(next));
}

QCoro::Task<> CapitalLedgerNotifier::readFirst(QPointer<CapitalLedgerNotifier> self, int generation, QString partnershipId, int rows)
{
    // Copied into the coroutine, so the callable lives on if the notifier is deleted during the
    // read. After the wait only the guarded pointer may be used, and only once it is checked.
    const Read read = self->m_read;
    QueryOutcome<CapitalLedgerPage> answer;
    try {
        QCoro::Task<QueryOutcome<CapitalLedgerPage>> reading = read(partnershipId, rows, std::nullopt);
        answer = co_await std::move(reading);
    } catch (...) {
        // A thrown error becomes an ordinary failed answer and ends up in the state, where a
        // screen can show it.
        answer.error = error_hooks::currentExceptionText();
    }
    if (!self || self->m_generation != generation)
        co_return;
    if (!answer.ok()) {
        self->publish(State::Status::error, answer.error);
        co_return;
    }
    // Id and cursor are set before the rows are published, so a listener that answers the change
    // with readMore() continues from the right place.
    self->m_partnershipId = partnershipId;
    self->m_next = std::move(answer.value->next);
    self->setState(State::data(std::move(answer.value->rows)));
}

QCoro::Task<> CapitalLedgerNotifier::readNext(QPointer<CapitalLedgerNotifier> self, int generation, QString partnershipId, CapitalLedgerCursor after)
{
    const Read read = self->m_read;
    QueryOutcome<CapitalLedgerPage> answer;
    try {
        QCoro::Task<QueryOutcome<CapitalLedgerPage>> reading = read(partnershipId, kPage, std::move(after));
        answer = co_await std::move(reading);
    } catch (...) {
        answer.error = error_hooks::currentExceptionText();
    }
    // A read from the newest begun meanwhile (a write, another partnership) has the say.
    if (!self || self->m_generation != generation)
        co_return;
    // Cleared only after the generation check: an outdated read must not reset a flag that may by
    // now belong to a newer readMore().
    self->m_readingMore = false;
    if (!answer.ok()) {
        self->publish(State::Status::error, answer.error);
        co_return;
    }
    // The state is taken out, extended and put back with no suspension in between, so no other
    // coroutine step on this thread meets it half done.
    State next = self->takeState();
    if (!next.value)
        next.value.emplace();
    next.value->append(std::move(answer.value->rows));
    next.status = State::Status::data;
    next.error = std::nullopt;
    // The cursor moves on only with a page that succeeded; after a failure it still points at the
    // page that was missed.
    self->m_next = std::move(answer.value->next);
    self->setState(std::move(next));
}

PartnershipRepository& partnershipRepositoryProvider(ProviderScope& scope)
{
    return scope.context().service<PartnershipRepository>();
}

ActiveBusinessIdNotifier& activeBusinessIdProvider(ProviderScope& scope)
{
    // Kept alive, like the chosen id below, while the lists are fetched without that option.
    return scope.get<ActiveBusinessIdNotifier>([&scope] { return new ActiveBusinessIdNotifier(scope.context()); }, KeepAlive::yes);
}

PartnershipsListNotifier& partnershipsListProvider(ProviderScope& scope)
{
    return scope.get<PartnershipsListNotifier>(
        [&scope] { return new PartnershipsListNotifier(scope.context(), partnershipRepositoryProvider(scope)); });
}

SelectedPartnershipIdNotifier& selectedPartnershipIdProvider(ProviderScope& scope)
{
    return scope.get<SelectedPartnershipIdNotifier>([] { return new SelectedPartnershipIdNotifier(); }, KeepAlive::yes);
}

SelectedPartnershipNotifier& selectedPartnershipProvider(ProviderScope& scope)
{
    return scope.get<SelectedPartnershipNotifier>(
        [&scope] { return new SelectedPartnershipNotifier(partnershipsListProvider(scope), selectedPartnershipIdProvider(scope)); });
}

namespace {

// The caller names the notifier type, and the row type follows from the repository method passed
// in. The notifier must be constructible from the selected partnership and a function that takes a
// partnership id.
template <typename N, typename T>
N& listProvider(ProviderScope& scope, QCoro::Task<QueryOutcome<QList<T>>> (PartnershipRepository::*read)(QString))
{
    return scope.get<N>([&scope, read] {
        // The reader stored in the notifier captures this pointer and the method, not the scope,
        // which only the factory uses.
        PartnershipRepository* repository = &partnershipRepositoryProvider(scope);
        return new N(selectedPartnershipProvider(scope),
                     [repository, read](QString partnershipId) { return (repository->*read)(std::move(partnershipId)); });
    });
}

} // namespace

PartnersListNotifier& partnersListProvider(ProviderScope& scope)
{
    return listProvider<PartnersListNotifier>(scope, &PartnershipRepository::getPartners);
}

CapitalLedgerNotifier& capitalLedgerProvider(ProviderScope& scope)
{
    // Built by hand because its read also takes a row limit and a cursor, which listProvider's
    // one-argument methods have no place for.
    return scope.get<CapitalLedgerNotifier>([&scope] {
        PartnershipRepository* repository = &partnershipRepositoryProvider(scope);
        return new CapitalLedgerNotifier(selectedPartnershipProvider(scope),
                                         [repository](QString partnershipId, int limit, std::optional<CapitalLedgerCursor> after) {
                                             return repository->getCapitalLedgerPage(std::move(partnershipId), limit, std::move(after));
                                         });
    });
}

ProfitCalculationsNotifier& profitCalculationsProvider(ProviderScope& scope)
{
    return listProvider<ProfitCalculationsNotifier>(scope, &PartnershipRepository::getProfitCalculations);
}

PayoutsListNotifier& payoutsListProvider(ProviderScope& scope)
{
    return listProvider<PayoutsListNotifier>(scope, &PartnershipRepository::getPayouts);
}

AgreementsListNotifier& agreementsListProvider(ProviderScope& scope)
{
    return listProvider<AgreementsListNotifier>(scope, &PartnershipRepository::getAgreements);
}

AuditLogsNotifier& auditLogsProvider(ProviderScope& scope)
{
    return listProvider<AuditLogsNotifier>(scope, &PartnershipRepository::getAuditLogs);
}

DistributionsListNotifier& distributionsListProvider(ProviderScope& scope)
{
    return listProvider<DistributionsListNotifier>(scope, &PartnershipRepository::getAllDistributions);
}

ProfitAccountsNotifier& profitAccountsProvider(ProviderScope& scope)
{
    return listProvider<ProfitAccountsNotifier>(scope, &PartnershipRepository::getProfitAccounts);
}

LiveCashSummaryNotifier& liveCashSummaryProvider(ProviderScope& scope)
{
    return scope.get<LiveCashSummaryNotifier>(
        [&scope] { return new LiveCashSummaryNotifier(scope); });
}

} // namespace tv
