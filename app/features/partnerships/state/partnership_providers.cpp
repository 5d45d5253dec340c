#include "partnership_providers.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "core/providers/scope_store_follower.h"
#include "core/utils/clock.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/partnerships/data/partnership_refusals.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/vouchers/state/voucher_providers.h"
#include "l10n/translate.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>

namespace tv {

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
    SqliteConnection& c = context.service<OfflineDatabase>().connection();
    return {c.scalar("PRAGMA data_version").toLongLong(), sqlite3_total_changes64(c.raw())};
}

// The stores whose writes move the live figures.
bool movesLiveCash(QObject* store)
{
    return qobject_cast<CashEntryNotifier*>(store) || qobject_cast<ExpenseEntryNotifier*>(store) || qobject_cast<VouchersListNotifier*>(store);
}

QCoro::Task<QueryOutcome<LiveCashSummary>> liveCashOnWorker(AppContext& context, QString businessId, QDate today, std::function<void()> before)
{
    std::function<LiveCashSummary(SqliteConnection&)> job = [businessId, today, before](SqliteConnection& c) {
        if (before)
            before();
        return PartnershipRepository::liveCashSummaryWithin(c, businessId, today);
    };
    QCoro::Task<QueryOutcome<LiveCashSummary>> reading = worker_read::onWorker<LiveCashSummary>(context, QStringLiteral("Partnership live cash"), QString(), std::move(job));
    QueryOutcome<LiveCashSummary> answer = co_await std::move(reading);
    // The worker's failure reads ": <why>"; the book says it in its own words.
    if (!answer.ok())
        answer.error = translate(partnership_refusals::kNotRead).arg(answer.error.mid(2));
    co_return answer;
}

} // namespace

LiveCashSummaryNotifier::LiveCashSummaryNotifier(ProviderScope& scope, QObject* parent)
    : LiveCashSummaryNotifier(scope, std::make_shared<Asked>(), parent)
{
}

LiveCashSummaryNotifier::LiveCashSummaryNotifier(ProviderScope& scope, std::shared_ptr<Asked> asked, QObject* parent)
    : QueryNotifier(
          scope.context(), QStringLiteral("partnership_live_cash"),
          {QStringLiteral("cash_entries"), QStringLiteral("vouchers"), QStringLiteral("expenses"), QStringLiteral("expense_entries")},
          [&context = scope.context(), asked](QString businessId) {
              // A read started now covers every change before it.
              asked->stale = false;
              try {
                  asked->seen = writeStamp(context);
              } catch (const std::exception&) {
                  asked->seen = {-1, -1};
              }
              return liveCashOnWorker(context, std::move(businessId), Clock::instance().now().date(), asked->beforeRead);
          },
          parent),
      m_asked(std::move(asked))
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, [this] { invalidate(); });
    new ScopeStoreFollower(scope, [this](QObject* store) { watchStore(store); }, this);
}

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
    m_followers = std::max(0, m_followers - 1);
}

void LiveCashSummaryNotifier::watchStore(QObject* store)
{
    if (!movesLiveCash(store))
        return;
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
        return true;
    }
}

PartnershipsListNotifier::PartnershipsListNotifier(AppContext& context, PartnershipRepository& repository, QObject* parent)
    : QueryNotifier(
          context, QStringLiteral("partnerships_list"), {},
          [&repository](QString businessId) { return repository.getPartnerships(std::move(businessId)); }, parent)
{
}

SelectedPartnershipNotifier::SelectedPartnershipNotifier(PartnershipsListNotifier& list, SelectedPartnershipIdNotifier& chosen, QObject* parent)
    : StateNotifier({}, parent), m_list(&list), m_chosen(&chosen)
{
    connect(&list, &Notifier::changed, this, [this] { recompute(); });
    connect(&chosen, &Notifier::changed, this, [this] { recompute(); });
    recompute();
}

void SelectedPartnershipNotifier::invalidate()
{
    if (m_list)
        m_list->invalidate();
}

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

PartnershipRepository& partnershipRepositoryProvider(ProviderScope& scope)
{
    return scope.context().service<PartnershipRepository>();
}

ActiveBusinessIdNotifier& activeBusinessIdProvider(ProviderScope& scope)
{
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

template <typename N, typename T>
N& listProvider(ProviderScope& scope, QCoro::Task<QueryOutcome<QList<T>>> (PartnershipRepository::*read)(QString))
{
    return scope.get<N>([&scope, read] {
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
    return listProvider<CapitalLedgerNotifier>(scope, &PartnershipRepository::getCapitalLedger);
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
