/*
 * Tries to hand a reminder to another application and falls back to a dialog when that fails. Both
 * functions return whether the application opened, not whether the dialog was shown.
 */
#include "reminder_delivery.h"
#include "l10n/translate.h"

#include "features/parties/services/reminder_launcher.h"
#include "features/parties/widgets/reminder_fallback_dialog.h"

namespace tv {

QCoro::Task<bool> deliverWhatsAppReminder(QWidget* host, QString digits, QString text, QString failureMessage)
{
    // The page may be destroyed while the launcher is awaited. QPointer then turns null and the
    // dialog is skipped, where the raw host pointer would dangle.
    const QPointer<QWidget> page(host);
    const bool opened = co_await ReminderLauncher::openWhatsApp(digits, text);
    if (!opened && page)
        ReminderFallbackDialog::open(
            page, {.message = failureMessage.isEmpty() ? translate(QStringLiteral("Could not open WhatsApp. Please check if WhatsApp is installed."))
                                                       : failureMessage,
                   .text = text,
                   .webLink = ReminderLauncher::whatsAppWebLink(digits, text)});
    co_return opened;
}

QCoro::Task<bool> deliverSmsReminder(QWidget* host, QString storedPhone, QString text, QString failureMessage)
{
    const QPointer<QWidget> page(host);
    const bool opened = co_await ReminderLauncher::openSms(storedPhone, text);
    // No webLink is passed here, so the dialog leaves out its link box and its copy link button.
    if (!opened && page)
        ReminderFallbackDialog::open(
            page, {.message = failureMessage.isEmpty() ? translate(QStringLiteral("Could not open SMS application.")) : failureMessage, .text = text});
    co_return opened;
}

} // namespace tv
