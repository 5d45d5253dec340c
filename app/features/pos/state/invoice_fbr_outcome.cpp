// The invoice store's record of the tax authority's later answer to a stored bill.
#include "invoice_notifier.h"

#include "core/app_context.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QPointer>

namespace tv {

namespace {
const QString kFbrOutcomeError = QStringLiteral("Error recording the FBR answer of a bill: ");
} // namespace

QCoro::Task<bool> InvoiceNotifier::recordFbrOutcome(QString invoiceId, QString status, std::optional<QString> irn,
                                                    std::optional<QString> qrCode)
{
    const QPointer<InvoiceNotifier> self(this);
    const bool accepted = status == kFbrStatusAccepted;
    // A sandbox test keeps the sandbox's number for the audit trail, never a QR to verify.
    const bool numbered = accepted || status == kFbrStatusSandboxAccepted;
    LocalUnitOfWork unit;
    try {
        QCoro::Task<std::optional<InvoiceModel>> finding = liveBillForChange(invoiceId, kFbrOutcomeError);
        const std::optional<InvoiceModel> bill = co_await finding;
        if (!self || !bill)
            co_return false;
        // The authority's number is never taken back or replaced: a late or second answer
        // (another counter's re-post) finds the bill already accepted.
        if (bill->fbrStatus == QStringLiteral("accepted") && bill->fbrInvoiceNumber && !bill->fbrInvoiceNumber->isEmpty()) {
            setOutcome(StoreOutcome::done());
            co_return true;
        }
        if (accepted && (!irn || irn->trimmed().isEmpty())) {
            notice(kFbrOutcomeError, QStringLiteral("an accepted answer without the authority's number for ") + invoiceId);
            setOutcome(StoreOutcome::refused(kNotSaved));
            co_return false;
        }
        const auto textOrNull = [](bool kept, const std::optional<QString>& v) { return kept && v ? QVariant(*v) : QVariant(); };
        // This counter posted the bill and holds the answer: the bill book names it.
        InvoiceModel answered = *bill;
        answered.fbrStatus = status;
        const DeviceSessionService& device = context().service<DeviceSessionService>();
        answered.nameFbrReporter(device.activeDeviceDisplayName(), device.currentSessionId());
        const auto optionalText = [](const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); };
        unit.update(kTable, invoiceId,
                    QVariantMap{{"invoice_mode", QStringLiteral("fbr")},
                                {"fbr_status", status},
                                {"fbr_invoice_number", textOrNull(numbered, irn)},
                                {"fbr_qr_code", textOrNull(accepted, qrCode)},
                                {"fbr_reported_by", optionalText(answered.fbrReportedBy)},
                                {"fbr_reported_by_device", optionalText(answered.fbrReportedByDevice)}});
    } catch (...) {
        notice(kFbrOutcomeError, error_hooks::currentExceptionText());
        setOutcome(StoreOutcome::notSaved(kNotSaved));
        co_return false;
    }
    QCoro::Task<bool> storing = storeBillUnit(std::move(unit), kFbrOutcomeError, QStringLiteral("the FBR answer was not stored on this PC"));
    const bool stored = co_await storing;
    if (!self || !stored)
        co_return stored;
    showEditedBill(invoiceId);
    co_return true;
}

} // namespace tv
