#include "local_voice_ledger.h"

#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QUuid>

namespace tv {

namespace {
// Dates of ledger and cash-book rows are ISO texts of the local time.
QString localIso(const QDateTime& at)
{
    return at.toLocalTime().toString(Qt::ISODateWithMs);
}

QString subTypeOf(const QString& type)
{
    if (type == QLatin1String("debit"))
        return QStringLiteral("debit_entry");
    if (type == QLatin1String("income"))
        return QStringLiteral("payment_received");
    if (type == QLatin1String("expense"))
        return QStringLiteral("payment_given");
    return QStringLiteral("credit_entry");
}
} // namespace

QCoro::Task<std::optional<QList<VoiceCustomer>>> LocalVoiceLedger::customers()
{
    const ContextAlive alive = ContextAlive::of(m_context);
    try {
        const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
        alive.check();
        const QList<LocalRow> rows =
            co_await m_context.service<OfflineRepository>().getAll(QStringLiteral("customers"), businessId, QStringLiteral("name"), true);
        alive.check();
        QList<VoiceCustomer> out;
        for (const LocalRow& row : rows) {
            const QString id = row.value(QStringLiteral("id")).toString();
            if (!id.isEmpty())
                out << VoiceCustomer{id, row.value(QStringLiteral("name")).toString()};
        }
        co_return out;
    } catch (...) {
        notice(QStringLiteral("Voice entry customers notice: "), error_hooks::currentExceptionText());
        co_return std::nullopt;
    }
}

QCoro::Task<bool> LocalVoiceLedger::addTransaction(LedgerEntryRequest entry)
{
    if (!(entry.amount > 0))
        co_return false;
    if (!m_context.service<DeviceSessionService>().canAdd()) {
        m_lastError = kAddRefused;
        co_return false;
    }
    m_lastError.clear();
    const ContextAlive alive = ContextAlive::of(m_context);
    try {
        auto& businesses = m_context.service<BusinessService>();
        const QString businessId = co_await businesses.getActiveBusinessId();
        alive.check();
        if (m_context.service<ConnectivityService>().isOnline()) {
            co_await businesses.ensureBusinessExists(businessId);
            alive.check();
        }
        const QString author = co_await businesses.getEffectiveUserId();
        alive.check();

        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QDateTime now = Clock::instance().now();
        const QString customerId = entry.customerId.trimmed();
        const QString subType = subTypeOf(entry.type);
        QVariantMap row{{"business_id", businessId},
                        {"customer_id", customerId.isEmpty() ? QVariant() : QVariant(customerId)},
                        {"supplier_id", QVariant()},
                        {"amount", entry.amount},
                        {"type", entry.type},
                        {"sub_type", subType},
                        {"payment_method", QStringLiteral("cash")},
                        {"notes", entry.notes.isEmpty() ? QVariant() : QVariant(entry.notes)},
                        {"description", QVariant()},
                        {"attachment_url", QVariant()},
                        {"transaction_date", localIso(now)},
                        {"created_at", localIso(now)}};
        if (BusinessService::isValidUuid(author) && author != BusinessService::kNilUserId)
            row.insert("created_by", author);
        auto& repository = m_context.service<OfflineRepository>();
        const bool stored = co_await repository.insertLocal(QStringLiteral("transactions"), id, row);
        if (!stored)
            throw std::runtime_error("the entry could not be stored on this device");
        alive.check();

        // Settled in cash, the entry is mirrored into the cash book under the same id.
        const bool cashIn = subType == QLatin1String("payment_received");
        const QVariantMap cash{{"business_id", businessId},
                               {"direction", cashIn ? QStringLiteral("cash_in") : QStringLiteral("cash_out")},
                               {"amount", entry.amount},
                               {"category", cashIn ? QStringLiteral("Payment Received") : QStringLiteral("Sales")},
                               {"party_type", customerId.isEmpty() ? QVariant() : QVariant(QStringLiteral("customer"))},
                               {"party_id", customerId.isEmpty() ? QVariant() : QVariant(customerId)},
                               {"description", entry.notes},
                               {"attachment_url", QVariant()},
                               {"entry_date", localIso(now).left(10)},
                               {"created_at", localIso(now)}};
        const bool mirrored = co_await repository.insertLocal(QStringLiteral("cash_entries"), id, cash);
        if (!mirrored)
            notice(QStringLiteral("Voice entry cash mirror notice: "), QStringLiteral("not stored"));
        co_return true;
    } catch (...) {
        const QString why = error_hooks::currentExceptionText();
        notice(QStringLiteral("Error adding transaction: "), why);
        if (!alive.gone())
            m_lastError = why;
        co_return false;
    }
}

} // namespace tv
