#include "transaction_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "deleted_entry_ids.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "core/offline/background_push.h"
#include "features/ledger/data/ledger_rows.h"
#include "features/ledger/data/ledger_tables.h"
#include "features/cashbook/services/cash_mirror.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QUuid>

#include <algorithm>

namespace tv {

namespace {

const QString kDateColumn = QStringLiteral("transaction_date");
const QString kWhat = QStringLiteral("ledger entry");

QString isoText(const QDateTime& t)
{
    return t.toString(Qt::ISODateWithMs);
}

void sortNewestFirst(QList<TransactionModel>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const TransactionModel& a, const TransactionModel& b) { return a.transactionDate > b.transactionDate; });
}

bool isPendingChange(const QVariantMap& row)
{
    const QString status = row.value(QStringLiteral("_sync_status")).toString();
    return status == QLatin1String("pending_update") || status == QLatin1String("pending_create");
}

// The backend's rows as this device reads them: notes and description apart again, the payment
// method and a picture the backend lacks taken from the local rows.
QList<QVariantMap> prepared(AppContext& context, const QString& business, const QList<QVariantMap>& remote,
                            const QHash<QString, QVariantMap>& local)
{
    QJsonArray rows;
    for (const QVariantMap& r : remote)
        rows.append(QJsonObject::fromVariantMap(r));
    const auto adjust = ledger_tables::remoteRowAdjuster(context, business, rows);
    QList<QVariantMap> out;
    out.reserve(remote.size());
    for (const QVariantMap& r : remote) {
        QJsonObject row = QJsonObject::fromVariantMap(r);
        adjust(row);
        QVariantMap map = row.toVariantMap();
        const auto mine = local.constFind(map.value(QStringLiteral("id")).toString());
        if (mine != local.constEnd()) {
            for (const char* k : {"payment_method", "attachment_url"})
                if (!map.contains(QLatin1String(k)))
                    map.insert(QLatin1String(k), mine->value(QLatin1String(k)));
        }
        out.append(map);
    }
    return out;
}

} // namespace

TransactionNotifier::TransactionNotifier(QObject* parent) : StateNotifier(TransactionState{}, parent), m_context(AppContext::current())
{
    startDetached(loadTransactions());
}

bool TransactionNotifier::isPendingDelete(const QString& id)
{
    return AppContext::hasCurrent() && AppContext::current().service<DeletedEntryIds>().contains(id);
}

std::optional<TransactionModel> TransactionNotifier::entry(const QString& id) const
{
    for (const TransactionModel& t : state().entries)
        if (t.id == id)
            return t;
    return std::nullopt;
}

void TransactionNotifier::publish(QList<TransactionModel> entries)
{
    setState({.entries = std::move(entries), .isLoading = false});
}

void TransactionNotifier::dropEntry(const QString& id)
{
    QList<TransactionModel> list = state().entries;
    list.removeIf([&](const TransactionModel& t) { return t.id == id; });
    publish(std::move(list));
}

QCoro::Task<> TransactionNotifier::loadTransactions()
{
    QPointer self(this);
    AppContext& context = m_context;
    const auto alive = context.aliveToken();
    const auto gone = [&] { return !self || alive.expired(); };
    bool published = false;
    try {
        const QString business = co_await context.service<BusinessService>().getActiveBusinessId();
        if (gone())
            co_return;
        const auto& deleted = context.service<DeletedEntryIds>();
        co_await markOldOpeningBalances(business);
        if (gone())
            co_return;
        try {
            const auto local = co_await ledger_rows::local(context, kTable, business, kDateColumn);
            if (gone())
                co_return;
            publish(ledger_rows::records<TransactionModel>(local, deleted, kWhat));
            published = true;
        } catch (...) {
            notice(QStringLiteral("Local ledger read notice: "), error_hooks::currentExceptionText());
        }
        if (context.service<ConnectivityService>().isOnline() && context.service<BackendClient>().isConfigured()) {
            try {
                const auto remote = co_await ledger_rows::remote(context, kTable, business, kDateColumn,
                                                                 QStringLiteral("Transaction remote sync error (using local data): "));
                if (gone())
                    co_return;
                if (remote) {
                    QHash<QString, QVariantMap> before;
                    for (const QVariantMap& r : co_await ledger_rows::local(context, kTable, business, kDateColumn))
                        before.insert(r.value(QStringLiteral("id")).toString(), r);
                    if (gone())
                        co_return;
                    const QList<TransactionModel> backend =
                        ledger_rows::records<TransactionModel>(prepared(context, business, *remote, before), deleted, kWhat);
                    publish(backend);
                    published = true;
                    co_await context.service<OfflineRepository>().bulkUpsertFromRemote(kTable, *remote, business, true);
                    const auto after = co_await ledger_rows::local(context, kTable, business, kDateColumn);
                    if (gone())
                        co_return;
                    // Keyed by id: the backend's entries, replaced by local changes not pushed yet,
                    // joined by local entries the backend does not have.
                    QList<TransactionModel> merged;
                    QHash<QString, int> at;
                    for (const TransactionModel& t : backend) {
                        if (t.id.isEmpty() || at.contains(t.id))
                            continue;
                        at.insert(t.id, int(merged.size()));
                        merged.append(t);
                    }
                    for (const QVariantMap& row : after) {
                        const QString id = row.value(QStringLiteral("id")).toString();
                        if (id.isEmpty() || deleted.contains(id))
                            continue;
                        const auto local = TransactionModel::fromRow(row);
                        if (!local)
                            continue;
                        const auto it = at.constFind(id);
                        if (it == at.constEnd()) {
                            at.insert(id, int(merged.size()));
                            merged.append(*local);
                        } else if (isPendingChange(row)) {
                            merged[*it] = *local;
                        }
                    }
                    sortNewestFirst(merged);
                    if (!merged.isEmpty())
                        publish(std::move(merged));
                }
            } catch (...) {
                notice(QStringLiteral("Transaction remote sync error (using local data): "), error_hooks::currentExceptionText());
            }
        }
    } catch (...) {
        notice(QStringLiteral("Error loading transactions: "), error_hooks::currentExceptionText());
        if (self && !published)
            setState({.entries = {}, .isLoading = true, .error = error_hooks::currentExceptionText()});
    }
    if (self && !alive.expired() && state().isLoading)
        publish({});
}

QCoro::Task<> TransactionNotifier::markOldOpeningBalances(QString business)
{
    if (m_openingsMarked.contains(business))
        co_return;
    m_openingsMarked.insert(business);
    AppContext& context = m_context;
    try {
        QVariantMap marker;
        marker.insert(QStringLiteral("is_opening_balance"), true);
        // Queued like any edit, so the other counters learn it too.
        for (const QString& id : ledger_tables::unmarkedOpeningBalances(context, business)) {
            const bool stored = co_await context.service<OfflineRepository>().updateLocal(kTable, id, marker);
            if (!stored)
                notice(QStringLiteral("Opening balance marker notice: "), id);
        }
    } catch (const std::exception& e) {
        notice(QStringLiteral("Opening balance marker notice: "), QString::fromUtf8(e.what()));
    }
}

QCoro::Task<bool> TransactionNotifier::addTransaction(NewEntry in)
{
    if (!in.amount.isPositive())
        co_return false;
    AppContext& context = m_context;
    if (!context.service<DeviceSessionService>().canAdd()) {
        m_lastError = kAddRefused;
        co_return false;
    }
    m_lastError.reset();
    QPointer self(this);
    const auto alive = context.aliveToken();
    try {
        auto& businesses = context.service<BusinessService>();
        const QString business = co_await businesses.getActiveBusinessId();
        if (!self || alive.expired())
            co_return false;
        const bool online = context.service<ConnectivityService>().isOnline();
        if (online) {
            co_await businesses.ensureBusinessExists(business);
            if (!self || alive.expired())
                co_return false;
        }
        TransactionModel t;
        t.id = in.customId && !in.customId->trimmed().isEmpty() ? in.customId->trimmed() : newUuid();
        t.businessId = business;
        t.customerId = trimmedOrNone(in.customerId);
        t.supplierId = trimmedOrNone(in.supplierId);
        t.amount = in.amount;
        if (in.subType) {
            t.subType = *in.subType;
            t.type = in.type.value_or(typeOf(*in.subType));
        } else {
            t.type = in.type.value_or(TransactionType::credit);
            t.subType = defaultSubType(t.type);
        }
        t.paymentMethod = in.paymentMethod;
        t.notes = in.notes;
        t.description = in.description;
        t.attachmentUrl = in.attachmentUrl;
        t.isOpeningBalance = in.isOpeningBalance;
        const QDateTime now = Clock::instance().now();
        t.transactionDate = in.date.value_or(now);
        t.createdAt = now;

        QVariantMap row = t.toRow();
        row.insert(QStringLiteral("notes"), t.notes && !t.notes->isEmpty() ? QVariant(*t.notes) : QVariant());
        if (const auto user = businesses.currentUser(); user && BusinessService::isValidUuid(user->id))
            row.insert(QStringLiteral("created_by"), user->id);
        else
            row.remove(QStringLiteral("created_by"));
        // Stored first: an entry this PC could not keep is not shown as if it were.
        if (!co_await context.service<OfflineRepository>().insertLocal(kTable, t.id, row)) {
            notice(QStringLiteral("Local SQLite transaction insert notice: "), t.id);
            if (self)
                m_lastError = kNotSaved;
            co_return false;
        }
        if (!self || alive.expired())
            co_return true;
        QList<TransactionModel> list = state().entries;
        const auto it = std::find_if(list.begin(), list.end(), [&](const TransactionModel& e) { return e.id == t.id; });
        if (it != list.end()) {
            *it = t;
        } else {
            emit entryAdded(t);
            list.prepend(t);
        }
        publish(std::move(list));
        if (online)
            pushInBackground(context, kTable, t.id, QStringLiteral("Direct transactions insert"));
        if (t.paymentMethod == LedgerPaymentMethod::cash && !in.skipCashMirror)
            co_await mirrorIntoCashBook(t);
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Error adding transaction: "), error_hooks::currentExceptionText());
        if (self)
            m_lastError = error_hooks::currentExceptionText();
    }
    co_return false;
}

QCoro::Task<> TransactionNotifier::mirrorIntoCashBook(TransactionModel t)
{
    AppContext& context = m_context;
    try {
        const CashEntryModel cash = cash_mirror::cashEntryOf(t, Clock::instance().now());
        if (!co_await context.service<OfflineRepository>().insertLocal(CashEntryNotifier::kTable, cash.id, cash.toRow()))
            co_return;
        if (context.service<ConnectivityService>().isOnline())
            pushInBackground(context, CashEntryNotifier::kTable, cash.id, QStringLiteral("Direct cash_entries mirror insert"));
        cashEntryProvider(context.scope()).putEntry(cash);
    } catch (...) {
        notice(QStringLiteral("Cash-book mirror notice: "), error_hooks::currentExceptionText());
    }
}

QCoro::Task<bool> TransactionNotifier::updateTransaction(EntryEdit e)
{
    AppContext& context = m_context;
    if (!context.service<DeviceSessionService>().canEdit()) {
        m_lastError = kEditRefused;
        co_return false;
    }
    m_lastError.reset();
    QPointer self(this);
    const auto alive = context.aliveToken();
    try {
        const QString business = co_await context.service<BusinessService>().getActiveBusinessId();
        if (!self || alive.expired())
            co_return false;
        const auto customer = trimmedOrNone(e.customerId);
        const auto supplier = trimmedOrNone(e.supplierId);
        const LedgerPaymentMethod method = e.paymentMethod.value_or(LedgerPaymentMethod::cash);
        const auto listed = entry(e.id);
        // The stored row keeps its business; an entry this device never had is the active one's.
        const QString owner = listed ? listed->businessId : business;
        QVariantMap change{{"business_id", owner},
                           {"amount", e.amount.toDouble()},
                           {"type", toStoredText(typeOf(e.subType))},
                           {"sub_type", toStoredText(e.subType)},
                           {"notes", textOrNull(e.notes)},
                           {"description", textOrNull(e.description)},
                           {"payment_method", toStoredText(method)},
                           {"transaction_date", isoText(e.date)},
                           {"customer_id", textOrNull(customer)},
                           {"supplier_id", textOrNull(supplier)}};
        if (e.clearAttachment)
            change.insert(QStringLiteral("attachment_url"), QVariant());
        else if (e.attachmentUrl)
            change.insert(QStringLiteral("attachment_url"), *e.attachmentUrl);
        if (!co_await context.service<OfflineRepository>().upsertLocal(kTable, e.id, change)) {
            notice(QStringLiteral("Local SQLite update transaction notice: "), e.id);
            if (self)
                m_lastError = kNotSaved;
            co_return false;
        }
        if (!self || alive.expired())
            co_return true;

        QList<TransactionModel> list = state().entries;
        const auto it = std::find_if(list.begin(), list.end(), [&](const TransactionModel& t) { return t.id == e.id; });
        TransactionModel updated;
        if (it != list.end()) {
            updated = it->copyWith({.amount = e.amount,
                                    .subType = e.subType,
                                    .notes = e.notes,
                                    .description = e.description,
                                    .paymentMethod = method,
                                    .transactionDate = e.date,
                                    .customerId = customer,
                                    .supplierId = supplier,
                                    .attachmentUrl = e.attachmentUrl,
                                    .clearCustomerId = !customer,
                                    .clearSupplierId = !supplier,
                                    .clearAttachment = e.clearAttachment});
            // The stored row carries the type of its entry type; memory says the same.
            updated.type = typeOf(e.subType);
            *it = updated;
        } else {
            updated.id = e.id;
            updated.businessId = business;
            updated.customerId = customer;
            updated.supplierId = supplier;
            updated.amount = e.amount;
            updated.subType = e.subType;
            updated.type = typeOf(e.subType);
            updated.paymentMethod = method;
            updated.notes = e.notes;
            updated.description = e.description;
            updated.attachmentUrl = e.clearAttachment ? std::nullopt : e.attachmentUrl;
            updated.transactionDate = e.date;
            updated.createdAt = e.date;
            list.prepend(updated);
        }
        publish(std::move(list));
        if (context.service<ConnectivityService>().isOnline())
            pushInBackground(context, kTable, e.id, QStringLiteral("Direct transactions update"));

        // The cash book's copy follows, whatever the payment method now is; none is made or removed here.
        auto& cashBook = cashEntryProvider(context.scope());
        if (!e.skipCashMirror && cashBook.contains(e.id)) {
            const CashEntryModel shape = cash_mirror::cashEntryOf(updated, Clock::instance().now());
            const CashEntryNotifier::CashEdit cashEdit{.id = e.id,
                                               .amount = e.amount,
                                               .description = shape.description,
                                               .entryDate = e.date,
                                               .attachmentUrl = e.attachmentUrl,
                                               .clearAttachment = e.clearAttachment,
                                               .partyId = shape.partyId,
                                               .partyType = shape.partyType,
                                               .clearParty = !shape.partyId,
                                               .direction = shape.direction,
                                               .skipTxMirror = true};
            // Named first: g++ 12 mishandles a temporary inside the co_await expression.
            QCoro::Task<bool> mirrored = cashBook.updateCashEntry(cashEdit);
            co_await mirrored;
        }
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Update transaction error: "), error_hooks::currentExceptionText());
        if (self)
            m_lastError = error_hooks::currentExceptionText();
    }
    co_return false;
}

TransactionNotifier& transactionsProvider(ProviderScope& scope)
{
    return scope.get<TransactionNotifier>([] {
        auto* store = new TransactionNotifier;
        // The store takes part in the reset while it lives; its load checks itself after each step.
        AppResetService::instance().registerStore(
            {.name = QStringLiteral("transactions"), .resetState = [store] { store->resetState(); }, .load = [store] { return store->loadTransactions(); },
             .tables = {QStringLiteral("transactions")}}, store);
        return store;
    }, KeepAlive::yes);
}

TransactionNotifier& transactionsProvider()
{
    return transactionsProvider(AppContext::current().scope());
}

} // namespace tv
