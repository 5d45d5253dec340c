// The cashier roster's PINs, reached by business and roster entry id. The roster keeps no PIN
// digits (every device of the shop reads it), so the server finds a cashier's PINs by the entry id
// they were issued with, and the cashier's devices by the PINs that paired them.
#include "device_session_service.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/services/business_service.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>

namespace tv {

// The shared path of the cashier calls below: checks the caller, adds the two ids, runs the
// procedure and logs failures under the caller's label. No value means it failed; a value, even
// JSON null, means the server accepted the call.
QCoro::Task<std::optional<QJsonValue>> DeviceSessionService::cashierProcedure(QString procedure, QString cashierId, QJsonObject params,
                                                                              QString noteLabel)
{
    try {
        if (!mayAdminister())
            throw std::runtime_error("only the owner's device administers cashier PINs");
        cashierId = cashierId.trimmed();
        if (cashierId.isEmpty())
            throw std::runtime_error("no cashier named");
        const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
        if (businessId.isEmpty())
            throw std::runtime_error("no active business");
        // Inserted last, so the business and cashier ids replace anything the caller put under
        // these names.
        params.insert(QStringLiteral("p_business_id"), businessId);
        params.insert(QStringLiteral("p_cashier_id"), cashierId);
        const auto answer = co_await m_context.service<BackendClient>().rpc(procedure, params);
        if (!answer.ok())
            throw std::runtime_error(answer.errorText().toStdString());
        // A successful answer without a body becomes JSON null rather than an empty optional,
        // which callers would take for a failure.
        co_return answer.value.value_or(QJsonValue());
    } catch (...) {
        notice(noteLabel, error_hooks::currentExceptionText());
        co_return std::nullopt;
    }
}

// The name and slot go along as the PIN's label and slot, while the cashier id ties the PIN to the
// roster entry. No value covers both a failed call, already logged by cashierProcedure, and an
// answer without a usable PIN.
QCoro::Task<std::optional<QString>> DeviceSessionService::issueCashierPin(QString cashierId, QString cashierName, QString cashierSlot)
{
    QJsonObject params;
    params.insert(QStringLiteral("p_device_label"), cashierName.trimmed());
    params.insert(QStringLiteral("p_cashier_slot"), cashierSlot.trimmed());
    const QString procedure = QStringLiteral("issue_cashier_pairing_pin");
    const QString note = QStringLiteral("Error generating lifetime 4-digit PIN: ");
    const auto answer = co_await cashierProcedure(procedure, std::move(cashierId), std::move(params), note);
    if (!answer)
        co_return std::nullopt;
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    // The PIN must arrive as JSON text: toString gives an empty string for a number, which then
    // fails the check below. As text "0042" keeps its leading zeros.
    const QString pin = answer->toObject().value(QStringLiteral("pin")).toString();
    if (!fourDigits.match(pin).hasMatch()) {
        // Says only that no PIN came and leaves the answer itself out of the log.
        notice(note, QStringLiteral("the server answered no PIN"));
        co_return std::nullopt;
    }
    co_return pin;
}

// Needs no parameters beyond the two ids that cashierProcedure adds. True says the server accepted
// the call, not that there was a PIN to revoke.
QCoro::Task<bool> DeviceSessionService::revokeCashierPins(QString cashierId)
{
    const QString procedure = QStringLiteral("revoke_cashier_pairing_pins");
    const QString note = QStringLiteral("revokeCashierPins note: ");
    const auto answer = co_await cashierProcedure(procedure, std::move(cashierId), QJsonObject(), note);
    co_return answer.has_value();
}

// One server call covers the cashier's access, unlike setCashierAccessByAllocation, which collects
// the rows here and updates them in a request of its own. The session id may be empty and is sent
// as it is.
QCoro::Task<bool> DeviceSessionService::setCashierAccessById(bool enabled, QString cashierId, QString cashierName, QString sessionId)
{
    QJsonObject params;
    params.insert(QStringLiteral("p_enabled"), enabled);
    params.insert(QStringLiteral("p_cashier_name"), cashierName.trimmed());
    params.insert(QStringLiteral("p_session_id"), sessionId.trimmed());
    const QString procedure = QStringLiteral("set_cashier_access");
    const QString note = QStringLiteral("setCashierAccessById note: ");
    const auto answer = co_await cashierProcedure(procedure, std::move(cashierId), std::move(params), note);
    co_return answer.has_value();
}

// The server does the removal and answers the ids of the devices it concerns under "devices". If
// that list is absent the loop below simply does nothing and the result is still true.
QCoro::Task<bool> DeviceSessionService::removeCashierAccessById(QString cashierId, QString cashierName, QString sessionId)
{
    QJsonObject params;
    params.insert(QStringLiteral("p_cashier_name"), cashierName.trimmed());
    params.insert(QStringLiteral("p_session_id"), sessionId.trimmed());
    const QString procedure = QStringLiteral("remove_cashier_access");
    const QString note = QStringLiteral("removeCashierAccessById note: ");
    const auto answer = co_await cashierProcedure(procedure, std::move(cashierId), std::move(params), note);
    if (!answer)
        co_return false;
    // This run's device lists leave them out at once, as for any revoked device.
    for (const QJsonValue& id : answer->toObject().value(QStringLiteral("devices")).toArray())
        m_revokedIds.insert(id.toString());
    co_return true;
}

} // namespace tv
