#include "local_voice_ledger.h"

#include "core/app_context.h"
#include "core/services/device_session_service.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/money.h"
#include "core/utils/notice_log.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"

namespace tv {

namespace {
// The voice screen names the kind of entry in words; the ledger keeps it as a sub type.
TransactionSubType subTypeOf(const QString& type)
{
    if (type == QLatin1String("debit"))
        return TransactionSubType::debitEntry;
    if (type == QLatin1String("income"))
        return TransactionSubType::paymentReceived;
    if (type == QLatin1String("expense"))
        return TransactionSubType::paymentGiven;
    return TransactionSubType::creditEntry;
}

const QString kNotStored = QStringLiteral("The entry could not be stored on this device.");
} // namespace

QCoro::Task<std::optional<QList<VoiceCustomer>>> LocalVoiceLedger::customers()
{
    const ContextAlive alive = ContextAlive::of(m_context);
    try {
        auto& store = customersProvider(m_context.scope());
        co_await store.loadCustomers();
        alive.check();
        const auto list = store.state().dataList();
        if (!list)
            co_return std::nullopt;
        QList<VoiceCustomer> out;
        for (const CustomerModel& customer : *list)
            if (customer.id && !customer.id->isEmpty())
                out << VoiceCustomer{*customer.id, customer.name};
        co_return out;
    } catch (...) {
        notice(QStringLiteral("Voice entry customers notice: "), error_hooks::currentExceptionText());
        co_return std::nullopt;
    }
}

QCoro::Task<bool> LocalVoiceLedger::addTransaction(LedgerEntryRequest entry)
{
    if (!entry.amount.isPositive())
        co_return false;
    if (!m_context.service<DeviceSessionService>().canAdd()) {
        m_lastError = kAddRefused;
        co_return false;
    }
    m_lastError.clear();
    const ContextAlive alive = ContextAlive::of(m_context);
    try {
        TransactionNotifier::NewEntry booking;
        booking.amount = entry.amount;
        booking.subType = subTypeOf(entry.type);
        if (!entry.customerId.trimmed().isEmpty())
            booking.customerId = entry.customerId.trimmed();
        if (!entry.notes.isEmpty())
            booking.notes = entry.notes;
        auto& ledger = transactionsProvider(m_context.scope());
        const bool booked = co_await ledger.addTransaction(std::move(booking));
        alive.check();
        if (!booked)
            m_lastError = ledger.lastError().value_or(kNotStored);
        co_return booked;
    } catch (...) {
        const QString why = error_hooks::currentExceptionText();
        notice(QStringLiteral("Error adding transaction: "), why);
        if (!alive.gone())
            m_lastError = why;
        co_return false;
    }
}

} // namespace tv
