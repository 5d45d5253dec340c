#include "installment_message_sending.h"

#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "features/business/state/business_notifier.h"
#include "features/installments/services/installment_messages.h"
#include "features/parties/services/reminder_links.h"
#include "features/parties/widgets/reminder_delivery.h"
#include "features/parties/widgets/reminder_fallback_dialog.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>

namespace tv {

namespace {

// The shop's name at the moment of sending; the texts still name someone without a business.
QString sendingBusinessName()
{
    const std::optional<Business> active = businessProvider().state().activeBusiness();
    return active ? active->name : QStringLiteral("TALVORO");
}

// The share sheet takes the text; where there is none, or it refuses, the text is offered to copy
// rather than lost.
QCoro::Task<> shareOrOffer(QPointer<QWidget> from, QString text)
{
    auto* share = PluginRegistry::instance().get<SharePlugin>(QLatin1String(plugin_names::share));
    QString error = kNotAvailable;
    if (share) {
        QCoro::Task<PlatformStatus> sharing = share->shareText(text);
        const PlatformStatus shared = co_await std::move(sharing);
        if (shared.ok())
            co_return;
        error = shared.error;
    }
    if (from)
        ReminderFallbackDialog::open(from, {.message = translate(QStringLiteral("The text could not be shared: %1")).arg(error), .text = text});
}

// The customer's chat with the number in international form ("0300…" opens "92300…"); a phone
// without a digit, and no phone at all, hand the text to the share sheet instead.
void chatOrShare(QWidget* from, const std::optional<QString>& phone, const QString& text)
{
    const QString digits = phone ? ReminderLinks::whatsAppDigits(*phone) : QString();
    if (digits.isEmpty()) {
        startDetached(shareOrOffer(from, text));
        return;
    }
    startDetached(deliverWhatsAppReminder(from, digits, text));
}

} // namespace

QString installmentChatDigits(const QString& phone)
{
    return ReminderLinks::whatsAppDigits(phone);
}

void sendInstallmentReminder(QWidget* from, const InstallmentModel& plan, const QString& symbol)
{
    chatOrShare(from, plan.customerPhone, installment_messages::reminderText(plan, sendingBusinessName(), symbol));
}

void openInstallmentChat(QWidget* from, const QString& phone, const InstallmentModel& plan)
{
    chatOrShare(from, phone, installment_messages::chatReminderText(plan, currencyProvider().state().symbol()));
}

void shareInstallmentReceipt(QWidget* from, const InstallmentModel& plan, const QString& method, const QString& symbol, Money amount)
{
    const QDateTime now = Clock::instance().now().toLocalTime();
    startDetached(shareOrOffer(from, installment_messages::receiptText(plan, sendingBusinessName(), method, symbol, amount, now)));
}

void shareInstallmentPlan(QWidget* from, const InstallmentModel& plan, const QString& symbol)
{
    startDetached(shareOrOffer(from, installment_messages::statementText(plan, sendingBusinessName(), symbol)));
}

void shareInstallmentPortfolio(QWidget* from, const QList<InstallmentModel>& plans, const QString& symbol)
{
    const QDate today = Clock::instance().now().toLocalTime().date();
    startDetached(shareOrOffer(from, installment_messages::portfolioSummaryText(plans, symbol, today)));
}

} // namespace tv
