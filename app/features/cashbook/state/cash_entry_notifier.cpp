#include "cash_entry_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "features/ledger/data/ledger_rows.h"

#include <QtCore/QPointer>

#include <algorithm>

namespace tv {

namespace {

const QString kEntryDate = QStringLiteral("entry_date");
const QString kWhat = QStringLiteral("cash entry");

QCoro::Task<> loadCashIfAlive(QPointer<CashEntryNotifier> store)
{
    if (store)
        co_await store->loadEntries();
}

} // namespace

CashEntryNotifier::CashEntryNotifier(QObject* parent) : StateNotifier(CashEntryState{}, parent), m_context(AppContext::current())
{
    startDetached(loadEntries());
}

QCoro::Task<> CashEntryNotifier::loadEntries()
{
    QPointer self(this);
    AppContext& context = m_context;
    const auto alive = context.aliveToken();
    const auto publish = [&](QList<CashEntryModel> list) {
        std::stable_sort(list.begin(), list.end(), [](const CashEntryModel& a, const CashEntryModel& b) { return a.entryDate > b.entryDate; });
        setState({.entries = std::move(list), .isLoading = false});
    };
    try {
        const QString business = co_await context.service<BusinessService>().getActiveBusinessId();
        if (!self || alive.expired())
            co_return;
        const auto& deleted = context.service<DeletedEntryIds>();
        try {
            const auto local = co_await ledger_rows::local(context, kTable, business, kEntryDate);
            if (!self || alive.expired())
                co_return;
            publish(ledger_rows::records<CashEntryModel>(local, deleted, kWhat));
        } catch (...) {
            // The local step is skipped; the backend may still answer.
        }
        if (context.service<ConnectivityService>().isOnline() && context.service<BackendClient>().isConfigured()) {
            try {
                const auto remote = co_await ledger_rows::remote(context, kTable, business, kEntryDate,
                                                                 QStringLiteral("CashEntry remote sync error (using local data): "));
                if (!self || alive.expired())
                    co_return;
                if (remote) {
                    publish(ledger_rows::records<CashEntryModel>(*remote, deleted, kWhat));
                    co_await context.service<OfflineRepository>().bulkUpsertFromRemote(kTable, *remote, business);
                    // The local table now holds the backend's rows beside the changes not pushed yet.
                    const auto merged = co_await ledger_rows::local(context, kTable, business, kEntryDate);
                    if (!self || alive.expired())
                        co_return;
                    const auto list = ledger_rows::records<CashEntryModel>(merged, deleted, kWhat);
                    if (!list.isEmpty() || state().entries.isEmpty())
                        publish(list);
                }
            } catch (...) {
                notice(QStringLiteral("CashEntry remote sync error (using local data): "), error_hooks::currentExceptionText());
            }
        }
    } catch (...) {
        notice(QStringLiteral("CashEntry load error: "), error_hooks::currentExceptionText());
    }
    if (self && state().isLoading)
        setState({.entries = state().entries, .isLoading = false});
}

std::optional<CashEntryModel> CashEntryNotifier::entry(const QString& id) const
{
    for (const CashEntryModel& e : state().entries)
        if (e.id == id)
            return e;
    return std::nullopt;
}

void CashEntryNotifier::putEntry(const CashEntryModel& entry)
{
    QList<CashEntryModel> list = state().entries;
    const auto it = std::find_if(list.begin(), list.end(), [&](const CashEntryModel& e) { return e.id == entry.id; });
    if (it != list.end())
        *it = entry;
    else
        list.prepend(entry);
    setState({.entries = std::move(list), .isLoading = false});
}

void CashEntryNotifier::dropEntry(const QString& id)
{
    QList<CashEntryModel> list = state().entries;
    list.removeIf([&](const CashEntryModel& e) { return e.id == id; });
    setState({.entries = std::move(list), .isLoading = false});
}

CashEntryNotifier& cashEntryProvider(ProviderScope& scope)
{
    return scope.get<CashEntryNotifier>([] {
        auto* store = new CashEntryNotifier;
        QPointer self(store);
        AppResetService::instance().registerStore({.name = QStringLiteral("cash_entries"),
                                                   .resetState = [self] { if (self) self->resetState(); },
                                                   .load = [self] { return loadCashIfAlive(self); }},
                                                  store);
        return store;
    }, KeepAlive::yes);
}

CashEntryNotifier& cashEntryProvider()
{
    return cashEntryProvider(AppContext::current().scope());
}

} // namespace tv
