#include "voucher_detail_cancel.h"

#include "core/app_context.h"
#include "core/services/device_session_service.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/state/voucher_providers.h"
#include "features/vouchers/state/voucher_report_providers.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>

#include <memory>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

const QString kDeleteRefused = QStringLiteral("Permission denied: This device does not have Delete permission.");

// The reason typed, or none when the user went back.
QCoro::Task<std::optional<QString>> askReason(QWidget* screen)
{
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Cancel / Reverse Voucher")), screen->window());
    dialog->setObjectName("voucherCancelDialog");
    auto* text = new QLabel(translate(QStringLiteral("Are you sure you want to reverse this voucher? A reversing accounting transaction "
                                                     "will be posted and cannot be undone.")),
                            dialog->panel());
    text->setObjectName("voucherCancelText");
    text->setWordWrap(true);
    dialog->contentLayout()->addWidget(text);
    auto* reason = new LabeledField({.label = translate(QStringLiteral("Mandatory Reversal Reason")),
                                     .hint = translate(QStringLiteral("e.g. Incorrect amount / Client cancelled")),
                                     .maxLines = 2},
                                    dialog->panel());
    reason->setObjectName("voucherCancelReason");
    dialog->contentLayout()->addWidget(reason);
    KitButton* back = dialog->addAction(translate(QStringLiteral("Back")));
    back->setObjectName("voucherCancelBack");
    KitButton* confirm = dialog->addAction(translate(QStringLiteral("Confirm Reversal")), ButtonKind::danger);
    confirm->setObjectName("voucherCancelConfirm");
    QObject::connect(back, &QPushButton::clicked, dialog, &QDialog::reject);
    auto typed = std::make_shared<QString>();
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, reason, typed] {
        *typed = reason->text().trimmed();
        // The dialog stays open until there is a reason.
        if (typed->isEmpty()) {
            SnackBar::show(dialog, translate(QStringLiteral("Please provide a reversal reason.")), SnackKind::error);
            return;
        }
        dialog->accept();
    });
    QCoro::Task<bool> asking = openAndAwaitAccepted(dialog);
    const bool accepted = co_await asking;
    if (!accepted || typed->isEmpty())
        co_return std::nullopt;
    co_return *typed;
}

} // namespace

QCoro::Task<bool> askAndCancelVoucher(QWidget* screen, VoucherModel voucher)
{
    QPointer<QWidget> guard(screen);
    QCoro::Task<std::optional<QString>> asking = askReason(screen);
    const std::optional<QString> reason = co_await asking;
    if (!reason || !guard)
        co_return false;
    AppContext& context = AppContext::current();
    // A cancel takes the voucher's effects out of every book: the Delete right, as for any record.
    if (!context.service<DeviceSessionService>().canDelete()) {
        SnackBar::show(guard, translate(kDeleteRefused), SnackKind::refused);
        co_return false;
    }
    ProviderScope& scope = context.scope();
    QCoro::Task<VoucherCancelOutcome> cancelling = voucherRepositoryProvider(scope).cancelOrReverseVoucher(voucher.id, voucher.businessId, *reason);
    const VoucherCancelOutcome outcome = co_await cancelling;
    if (!outcome.ok()) {
        if (guard && guard->isVisible())
            SnackBar::show(guard, translate(outcome.error), SnackKind::error);
        co_return false;
    }
    vouchersListProvider(scope).invalidate();
    voucherReportBooksChanged(scope);
    singleVoucherProvider(scope, voucher.id).invalidate();
    if (guard && guard->isVisible())
        SnackBar::show(guard, translate(QStringLiteral("Voucher cancelled and reversed successfully.")), SnackKind::success);
    co_return true;
}

} // namespace tv
