#include "expense_entry_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "features/recycle_bin/models/recycle_bin_label.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>

#include <algorithm>

namespace tv {

namespace {

const QString kOrderColumn = QStringLiteral("expense_date");
const QString kRemoteNotice = QStringLiteral("Expense entries remote sync notice (using local data): ");

QCoro::Task<QList<QJsonObject>> localRows(QString business)
{
    QList<QJsonObject> out;
    for (const LocalRow& row : co_await OfflineRepository::instance().getAll(ExpenseEntryNotifier::kTable, business, kOrderColumn, false))
        out.append(QJsonObject::fromVariantMap(row.toMap()));
    co_return out;
}

} // namespace

ExpenseEntryNotifier::ExpenseEntryNotifier(ProviderScope& scope, QObject* parent) : StateNotifier(ListState<ExpenseEntryModel>{}, parent), m_scope(scope)
{
    startDetached(loadEntries());
}

std::optional<QList<ExpenseEntryModel>> ExpenseEntryNotifier::readAll(const QList<QJsonObject>& rows, const QString& source) const
{
    QList<ExpenseEntryModel> out;
    out.reserve(rows.size());
    for (const QJsonObject& row : rows) {
        QString error;
        auto entry = ExpenseEntryModel::fromJson(row, &error);
        if (!entry) {
            notice(QStringLiteral("Unreadable expense entry in the ") + source + QStringLiteral(" rows: "), error);
            return std::nullopt;
        }
        out.append(std::move(*entry));
    }
    return out;
}

void ExpenseEntryNotifier::publish(QList<ExpenseEntryModel> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const ExpenseEntryModel& a, const ExpenseEntryModel& b) { return a.expenseDate > b.expenseDate; });
    setState(ListState<ExpenseEntryModel>::data(std::move(entries)));
}

QCoro::Task<> ExpenseEntryNotifier::loadEntries()
{
    QPointer self(this);
    try {
        const QString business = co_await BusinessService::instance().getActiveBusinessId();
        if (!self)
            co_return;
        if (business.isEmpty()) {
            publish({});
            co_return;
        }
        const auto local = readAll(co_await localRows(business), QStringLiteral("local"));
        if (!self)
            co_return;
        if (local && !local->isEmpty())
            publish(*local);
        if (ConnectivityService::instance().isOnline() && BackendClient::instance().isConfigured()) {
            try {
                auto query = BackendClient::instance().from(kTable);
                query.select().eq(QStringLiteral("business_id"), business).order(kOrderColumn, false);
                const auto answer = co_await query.execute();
                if (!answer.ok())
                    throw std::runtime_error(answer.errorText().toStdString());
                QList<QJsonObject> rows;
                QList<QVariantMap> maps;
                for (const QJsonValue& v : answer.value.value_or(QJsonArray())) {
                    rows.append(v.toObject());
                    maps.append(v.toObject().toVariantMap());
                }
                // Stored first and read back, so entries with local changes or deletes still
                // waiting show as this device has them.
                if (readAll(rows, QStringLiteral("backend")) && !rows.isEmpty()) {
                    co_await OfflineRepository::instance().bulkUpsertFromRemote(kTable, maps, business);
                    const auto merged = readAll(co_await localRows(business), QStringLiteral("local"));
                    if (self && merged)
                        publish(*merged);
                }
            } catch (...) {
                notice(kRemoteNotice, error_hooks::currentExceptionText());
            }
        }
    } catch (...) {
        notice(QStringLiteral("Expense entries load error: "), error_hooks::currentExceptionText());
    }
    if (self && !state().dataList())
        publish(state().listOrEmpty());
}

QCoro::Task<bool> ExpenseEntryNotifier::deleteEntry(QString id)
{
    if (!DeviceSessionService::instance().canDelete())
        co_return false;
    QPointer self(this);
    try {
        const QList<ExpenseEntryModel> list = state().listOrEmpty();
        const auto found = std::find_if(list.cbegin(), list.cend(), [&](const ExpenseEntryModel& e) { return e.id == id; });
        // The queued deletes carry both rows to the backend; a delete this PC could not store
        // would not survive, so the entry stays.
        if (!co_await OfflineRepository::instance().deleteLocal(kTable, id))
            co_return false;
        co_await OfflineRepository::instance().deleteLocal(kCopyTable, id);
        if (!self)
            co_return true;
        if (found != list.cend()) {
            const ExpenseEntryModel& entry = *found;
            const QString category = entry.category.value_or(QString());
            startDetached(recycleBinProvider(m_scope).addItem(
                {.entityType = QStringLiteral("expense"),
                 .moduleCategory = QStringLiteral("cash_expense"),
                 .title = QStringLiteral("Expense: ") + recycleBinLabel(entry.description, category.isEmpty() ? QStringLiteral("Expense") : category),
                 .amountOrDetails = recycleBinAmount(entry.amount),
                 .originalData = entry.toJson()}));
        }
        QList<ExpenseEntryModel> kept = state().listOrEmpty();
        kept.removeIf([&](const ExpenseEntryModel& e) { return e.id == id; });
        setState(ListState<ExpenseEntryModel>::data(std::move(kept)));
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Error deleting expense entry: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

ExpenseEntryNotifier& expenseEntriesProvider(ProviderScope& scope)
{
    return scope.get<ExpenseEntryNotifier>([&scope] {
        auto* store = new ExpenseEntryNotifier(scope);
        AppResetService::instance().registerStore(
            {.name = QStringLiteral("expense entries"), .resetState = [store] { store->resetState(); }, .load = [store] { return store->loadEntries(); },
             .tables = {QStringLiteral("expense_entries")}},
            store);
        return store;
    }, KeepAlive::yes);
}

ExpenseEntryNotifier& expenseEntriesProvider()
{
    return expenseEntriesProvider(AppContext::current().scope());
}

QList<ExpenseEntryModel> expensesProvider(ProviderScope& scope)
{
    return expenseEntriesProvider(scope).state().listOrEmpty();
}

} // namespace tv
