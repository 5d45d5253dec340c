/*
 * Opens the three installment sheets, filling their parameters from the application's current
 * state and linking them to one another. The schedule sheet receives callbacks that open the
 * payment sheet or share the plan, and the payment sheet receives one that shares a receipt. The
 * currency symbol travels with them by value, so a chain of sheets keeps the symbol it started
 * with.
 */
#include "installment_sheets.h"

#include "core/utils/clock.h"
#include "features/customers/state/customer_notifier.h"
#include "features/installments/widgets/installment_message_sending.h"
#include "features/installments/widgets/installment_payment_sheet.h"
#include "features/installments/widgets/installment_schedule_sheet.h"
#include "features/installments/widgets/installment_sheet_parts.h"
#include "features/installments/widgets/new_installment_sheet.h"
#include "l10n/currency_notifier.h"

namespace tv {

void showNewInstallmentSheet(QWidget* screen)
{
    // The customers and the symbol as they are now; the sheet does not follow later changes.
    QList<NewInstallmentSheet::CustomerChoice> customers;
    // A customer without an id is left out, since the choice is there to link a plan by that id.
    for (const CustomerModel& c : customersProvider().state().listOrEmpty())
        if (c.id)
            customers << NewInstallmentSheet::CustomerChoice{*c.id, c.name, c.phoneNumber};
    NewInstallmentSheet::open({.customers = std::move(customers),
                               .symbol = currencyProvider().state().symbol(),
                               .openedAt = Clock::instance().now(),
                               .store = installment_sheet::Store::live()},
                              screen);
}

void showInstallmentScheduleSheet(QWidget* screen, const InstallmentModel& plan, const QString& symbol)
{
    // The callbacks run after this function has returned, so they capture the symbol by value; a
    // reference would dangle. The plan comes in as an argument, so they act on the one the sheet
    // hands over.
    InstallmentScheduleSheet::open({.plan = plan,
                                    .symbol = symbol,
                                    .pay = [symbol](QWidget* on, const InstallmentModel& p) { showInstallmentPaymentSheet(on, p, symbol); },
                                    .share = [symbol](QWidget* on, const InstallmentModel& p) { shareInstallmentPlan(on, p, symbol); }},
                                   screen);
}

void showInstallmentPaymentSheet(QWidget* screen, const InstallmentModel& plan, const QString& symbol)
{
    InstallmentPaymentSheet::open({.plan = plan,
                                   .symbol = symbol,
                                   .openedAt = Clock::instance().now(),
                                   .store = installment_sheet::Store::live(),
                                   .shareReceipt =
                                       [symbol](QWidget* on, const InstallmentModel& p, const QString& method, Money amount) {
                                           // The argument order differs: the callback gets the
                                           // method and then the amount, while the sharing call
                                           // takes the symbol between them.
                                           shareInstallmentReceipt(on, p, method, symbol, amount);
                                       }},
                                  screen);
}

} // namespace tv
