/*
 * Keeps the audit rows of the active business in memory for display and writes new rows to the
 * same local table. Construction registers the notifier for business resets and starts a first
 * load. A reset raises the generation and empties the list, and a reload publishes only while the
 * generation it began with still holds. Writing a row does not refresh the list, so a caller that
 * wants to show it must reload afterwards.
 */
#include "fbr_audit_logs_notifier.h"

#include "features/tax_authority/state/fbr_settings_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QPointer>
#include <QtCore/QUuid>

#include <algorithm>

namespace tv {

namespace {

const QString kFbrAuditTable = QStringLiteral("fbr_audit_logs");
const QString kFbrAuditLoadFailed = QStringLiteral("Error loading FBR audit logs: ");

QCoro::Task<> fbrAuditReloadIfAlive(QPointer<FbrAuditLogsNotifier> self)
{
    if (self)
        co_await self->reload();
}

// A token this short could match ordinary text; real ones are far longer.
constexpr int kFbrShortestMaskedToken = 6;

// Replaces each exact, case-sensitive occurrence in place; a text that is not set stays unset.
void fbrWithholdToken(std::optional<QString>& text, const QString& token)
{
    if (text)
        text->replace(token, QStringLiteral("[token withheld]"));
}

} // namespace

FbrAuditLogsNotifier::FbrAuditLogsNotifier(QObject* parent) : Notifier(parent)
{
    // The callbacks hold a guarded pointer, so one that runs after the notifier is gone does
    // nothing.
    QPointer self(this);
    AppResetService::instance().registerStore({QStringLiteral("fbrAuditLogs"),
                                               [self] { if (self) self->resetForBusinessSwitch(); },
                                               [self] { return fbrAuditReloadIfAlive(self); },
                                               AppResetService::Scope::business,
                                               {kFbrAuditTable}},
                                              this);
    startDetached(reload());
}

void FbrAuditLogsNotifier::resetForBusinessSwitch()
{
    // Raised before the fields are cleared, so a reload still waiting cannot put the previous
    // business's rows back. The loading flag stays set until a later reload publishes.
    ++m_generation;
    m_loading = true;
    m_loadError.clear();
    m_logs.clear();
    emit changed();
}

QCoro::Task<> FbrAuditLogsNotifier::reload()
{
    QPointer self(this);
    // Taken before the first wait. If a reload starts at generation 4 and a switch makes it 5, the
    // checks after each wait see 4 against 5 and leave, touching nothing the newer load owns.
    const quint64 generation = m_generation;
    m_loading = true;
    emit changed();
    QString businessId;
    QString lookupError;
    try {
        businessId = co_await BusinessService::instance().getActiveBusinessId();
        // An empty id becomes an error text, so it ends in the same branch as a lookup that threw.
        if (businessId.isEmpty())
            lookupError = QStringLiteral("no business is open on this PC");
    } catch (...) {
        lookupError = error_hooks::currentExceptionText();
    }
    if (!self || generation != m_generation)
        co_return;
    if (!lookupError.isEmpty()) {
        m_logs.clear();
        m_loadError = lookupError;
        m_loading = false;
        emit changed();
        co_return;
    }

    QList<FbrAuditLogModel> logs;
    try {
        auto reading = OfflineRepository::instance().getAll(kFbrAuditTable, businessId, QStringLiteral("created_at"), false);
        const auto rows = co_await std::move(reading);
        int unreadable = 0;
        QString firstError;
        for (const LocalRow& row : rows) {
            // Only the first error text is kept: with three bad rows the notice says 3 and quotes
            // the first.
            QString error;
            if (auto log = FbrAuditLogModel::fromJson(QJsonObject::fromVariantMap(row.toMap()), &error))
                logs.append(std::move(*log));
            else if (unreadable++ == 0)
                firstError = error;
        }
        // One damaged row is left out and counted; the others still show.
        if (unreadable > 0)
            notice(kFbrAuditLoadFailed, QStringLiteral("%1 unreadable row(s) left out, the first: %2").arg(unreadable).arg(firstError));
        // Sorts on the parsed times, newest first; rows with equal times keep the order the
        // repository gave them.
        std::stable_sort(logs.begin(), logs.end(), [](const FbrAuditLogModel& a, const FbrAuditLogModel& b) { return a.createdAt > b.createdAt; });
    } catch (...) {
        notice(kFbrAuditLoadFailed, error_hooks::currentExceptionText());
        logs.clear();
    }
    // Checked again because the table read also waits, and a switch may have come meanwhile.
    if (!self || generation != m_generation)
        co_return;
    m_logs = std::move(logs);
    m_loadError.clear();
    m_loading = false;
    emit changed();
}

FbrAuditLogsNotifier& fbrAuditLogsProvider()
{
    return AppContext::current().scope().get<FbrAuditLogsNotifier>([] { return new FbrAuditLogsNotifier; }, KeepAlive::yes);
}

QCoro::Task<> logFbrAudit(FbrAuditLogModel entry)
{
    try {
        // Callers may leave the id and the time unset; values already given are kept.
        if (entry.id.isEmpty())
            entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (!entry.createdAt.isValid())
            entry.createdAt = Clock::instance().now();
        AppContext& context = AppContext::current();
        // Looks for an existing settings notifier first, because asking the provider would create
        // one and start its load just to write a log row.
        if (context.scope().contains<FbrSettingsNotifier>()) {
            const auto& profile = fbrSettingsProvider().current();
            // The token is masked only in rows of its own business. The length limit also keeps
            // out an empty token, whose replacement would put the marker between all characters.
            if (profile && profile->businessId == entry.businessId && profile->authToken.size() >= kFbrShortestMaskedToken) {
                fbrWithholdToken(entry.endpoint, profile->authToken);
                fbrWithholdToken(entry.requestPayload, profile->authToken);
                fbrWithholdToken(entry.responsePayload, profile->authToken);
            }
        }
        auto writing = OfflineRepository::instance().insertLocal(kFbrAuditTable, entry.id, entry.toJson().toVariantMap());
        if (!co_await std::move(writing))
            notice(QStringLiteral("Error writing FBR audit log locally: "), QStringLiteral("not stored on this PC"));
    } catch (...) {
        notice(QStringLiteral("Error writing FBR audit log locally: "), error_hooks::currentExceptionText());
    }
}

} // namespace tv

#include "moc_fbr_audit_logs_notifier.cpp"
