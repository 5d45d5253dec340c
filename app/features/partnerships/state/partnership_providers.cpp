#include "partnership_providers.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"

namespace tv {

ActiveBusinessIdNotifier::ActiveBusinessIdNotifier(AppContext& context, QObject* parent)
    : QueryNotifier(
          context, QStringLiteral("partnership_active_business"), {},
          [](QString businessId) -> QCoro::Task<QueryOutcome<QString>> { co_return QueryOutcome<QString>{businessId, {}}; }, parent)
{
}

LiveCashSummaryNotifier::LiveCashSummaryNotifier(AppContext& context, PartnershipRepository& repository, QObject* parent)
    : QueryNotifier(
          context, QStringLiteral("partnership_live_cash"), {QStringLiteral("cash_entries"), QStringLiteral("vouchers"), QStringLiteral("expenses")},
          [&repository](QString businessId) { return repository.getLiveCashMovementSummary(std::move(businessId)); }, parent)
{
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
        [&scope] { return new LiveCashSummaryNotifier(scope.context(), partnershipRepositoryProvider(scope)); });
}

} // namespace tv
