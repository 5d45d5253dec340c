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
#include "deleted_entry_ids.h"

#include <QtCore/QPointer>
#include <QtCore/QUuid>

namespace tv {

namespace {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Cash the entry moved, seen from the cash book.
QString cashDirection(const TransactionModel& t)
{
    const bool in = t.supplierId && !t.customerId ? t.subType == TransactionSubType::creditEntry
                                                  : t.subType == TransactionSubType::paymentReceived;
    return in ? QStringLiteral("cash_in") : QStringLiteral("cash_out");
}

QList<TransactionModel> readRows(const QList<LocalRow>& rows)
{
    QList<TransactionModel> out;
    out.reserve(rows.size());
    for (const LocalRow& row : rows) {
        QString error;
        if (auto t = TransactionModel::fromRow(row.toMap(), &error))
            out.append(std::move(*t));
        else
            notice(QStringLiteral("Skipped unreadable ledger entry: "), error);
    }
    return out;
}

QCoro::Task<> loadIfAlive(QPointer<TransactionNotifier> store)
{
    if (store)
        co_await store->loadTransactions();
}

} // namespace

TransactionNotifier::TransactionNotifier(QObject* parent) : StateNotifier(TransactionState{}, parent)
{
    startDetached(loadTransactions());
}

QCoro::Task<> TransactionNotifier::loadTransactions()
{
    QPointer self(this);
    try {
        const QString business = co_await BusinessService::instance().getActiveBusinessId();
        auto& repo = OfflineRepository::instance();
        QList<TransactionModel> local = readRows(co_await repo.getAll(kTable, business, QStringLiteral("transaction_date"), false));
        if (!self)
            co_return;
        setState({.entries = local, .isLoading = false});
        if (ConnectivityService::instance().isOnline() && BackendClient::instance().isConfigured()) {
            auto query = BackendClient::instance().from(kTable);
            query.select().eq(QStringLiteral("business_id"), business).order(QStringLiteral("transaction_date"), false);
            const auto answer = co_await query.execute();
            if (!answer.ok()) {
                notice(QStringLiteral("Ledger remote sync error (using local data): "), answer.errorText());
                co_return;
            }
            QList<QVariantMap> rows;
            for (const QJsonValue& v : answer.value.value_or(QJsonArray()))
                rows.append(v.toObject().toVariantMap());
            co_await repo.bulkUpsertFromRemote(kTable, rows, business);
            local = readRows(co_await repo.getAll(kTable, business, QStringLiteral("transaction_date"), false));
            if (self)
                setState({.entries = local, .isLoading = false});
        }
    } catch (...) {
        notice(QStringLiteral("Error loading transactions: "), error_hooks::currentExceptionText());
        if (self)
            setState({.entries = state().entries, .isLoading = false, .error = error_hooks::currentExceptionText()});
    }
}

QCoro::Task<bool> TransactionNotifier::addTransaction(NewEntry entry)
{
    if (!entry.amount.isPositive())
        co_return false;
    if (!DeviceSessionService::instance().canAdd()) {
        m_lastError = kRefusal;
        co_return false;
    }
    QPointer self(this);
    try {
        TransactionModel t;
        t.id = entry.customId && !entry.customId->trimmed().isEmpty() ? *entry.customId : newId();
        t.businessId = co_await BusinessService::instance().getActiveBusinessId();
        const auto nonBlank = [](const std::optional<QString>& v) {
            return v && !v->trimmed().isEmpty() ? v : std::nullopt;
        };
        t.customerId = nonBlank(entry.customerId);
        t.supplierId = nonBlank(entry.supplierId);
        t.amount = entry.amount;
        t.subType = entry.subType.value_or(defaultSubType(entry.type.value_or(TransactionType::credit)));
        t.type = entry.type.value_or(typeOf(t.subType));
        t.paymentMethod = entry.paymentMethod;
        t.notes = entry.notes && !entry.notes->isEmpty() ? entry.notes : std::nullopt;
        t.description = entry.description;
        t.attachmentUrl = entry.attachmentUrl;
        t.isOpeningBalance = entry.isOpeningBalance;
        const QDateTime now = Clock::instance().now();
        t.transactionDate = entry.date.value_or(now);
        t.createdAt = now;
        t.createdBy = BusinessService::instance().currentUser() ? std::optional(BusinessService::instance().currentUser()->id) : std::nullopt;

        if (!co_await OfflineRepository::instance().insertLocal(kTable, t.id, t.toRow()))
            co_return false;
        if (!self)
            co_return true;
        emit entryAdded(t);
        QList<TransactionModel> entries = state().entries;
        entries.prepend(t);
        setState({.entries = entries, .isLoading = false});

        if (t.paymentMethod == LedgerPaymentMethod::cash && !entry.skipCashMirror) {
            const bool forCustomer = t.customerId.has_value() || !t.supplierId;
            const QString direction = cashDirection(t);
            const QVariantMap cash{{"id", t.id},
                                   {"business_id", t.businessId},
                                   {"direction", direction},
                                   {"amount", t.amount.toDouble()},
                                   {"category", direction == QLatin1String("cash_in") ? QStringLiteral("Payment Received") : QStringLiteral("Sales")},
                                   {"party_type", forCustomer ? QStringLiteral("customer") : QStringLiteral("supplier")},
                                   {"party_id", forCustomer ? t.customerId.value_or(QString()) : t.supplierId.value_or(QString())},
                                   {"description", t.notes ? QVariant(*t.notes) : QVariant()},
                                   {"entry_date", t.transactionDate.toString(Qt::ISODateWithMs)},
                                   {"created_at", now.toString(Qt::ISODateWithMs)}};
            co_await OfflineRepository::instance().insertLocal(kCashTable, t.id, cash);
        }
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Error adding transaction: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

bool TransactionNotifier::isPendingDelete(const QString& id)
{
    return AppContext::hasCurrent() && AppContext::current().service<DeletedEntryIds>().contains(id);
}

TransactionNotifier& transactionsProvider(ProviderScope& scope)
{
    return scope.get<TransactionNotifier>([] {
        auto* store = new TransactionNotifier;
        QPointer self(store);
        AppResetService::instance().registerStore({.name = QStringLiteral("transactions"),
                                                   .resetState = [self] { if (self) self->setState({}); },
                                                   .load = [self] { return loadIfAlive(self); }},
                                                  store);
        return store;
    }, KeepAlive::yes);
}

TransactionNotifier& transactionsProvider()
{
    return transactionsProvider(AppContext::current().scope());
}

} // namespace tv
