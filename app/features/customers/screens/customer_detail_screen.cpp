/*
 * Supplies the customer side of the shared ledger page: who the party is, how its reminders read,
 * and what the report and new entries carry. The base class calls in through the overridden
 * methods, and they look the customer up afresh in the customers store by the page's id instead of
 * keeping a copy. The customer may therefore be absent at any call, before the list has loaded or
 * after a removal, and the methods have a fallback for that. Reminders go out only while the
 * balance is shown.
 */
#include "customer_detail_screen.h"
#include "l10n/translate.h"

#include "core/services/device_session_service.h"
#include "core/services/entity_media_service.h"
#include "core/widgets/snack_bar.h"
#include "features/customers/state/customer_notifier.h"
#include "features/customers/widgets/customer_edit_sheet.h"
#include "features/parties/services/party_reminder.h"
#include "features/parties/services/reminder_links.h"
#include "features/parties/widgets/ledger_book_handoff.h"
#include "features/parties/widgets/reminder_delivery.h"
#include "l10n/locale_notifier.h"

#include <QtCore/QPointer>

namespace tv {

namespace {

// Scans the loaded list and returns a copy of the first match, so a caller may keep it across
// later changes of the store. Rows without an id are passed over.
std::optional<CustomerModel> customerWithId(ProviderScope& scope, const QString& id)
{
    for (const CustomerModel& c : customersProvider(scope).state().listOrEmpty())
        if (c.id && *c.id == id)
            return c;
    return std::nullopt;
}

} // namespace

CustomerDetailScreen::CustomerDetailScreen(QString customerId, QWidget* parent)
    : PartyLedgerScreen(Setup{.kind = PartyKind::customer,
                              .partyId = std::move(customerId),
                              .fallbackTitle = QStringLiteral("Customer"),
                              .placeholderIcon = IconKind::person,
                              .thirdTileLabel = QStringLiteral("SMS"),
                              .thirdTileIcon = IconKind::message},
                        parent)
{
    setObjectName("customerDetailScreen");
    // The reminder's language is read from this provider. These calls stand here and not in the
    // base constructor, where a virtual call could not yet reach this class's partyView().
    watch(localeProvider(scope()));
    // The first picture already shows what the stores hold.
    refresh();
}

LedgerPartyView CustomerDetailScreen::partyView() const
{
    const auto& state = customersProvider(scope()).state();
    LedgerPartyView view;
    // A list at hand wins over the status: after a failed reload that kept the old list, the
    // customer is still shown. Only without a list does the status decide between error and
    // loading.
    if (!state.list) {
        view.status = state.status == decltype(state.status)::error ? LedgerPartyView::Status::error : LedgerPartyView::Status::loading;
        view.error = state.error.value_or(QString());
        return view;
    }
    const std::optional<CustomerModel> customer = customerWithId(scope(), customerId());
    if (!customer) {
        // Missing is reported only once a list exists; before that, an unknown id counts as
        // loading or error.
        view.status = LedgerPartyView::Status::missing;
        return view;
    }
    view.status = LedgerPartyView::Status::found;
    view.name = customer->name;
    view.phone = customer->phoneNumber;
    view.photoUrl = customer->photoUrl;
    // The media key is built from the page's id, the same way as in generateReport(), so both name
    // the same picture.
    view.mediaKey = EntityMediaService::entityKey(MediaKind::customer, customerId());
    view.cnic = customer->cnic;
    return view;
}

QString CustomerDetailScreen::reminderText(bool forWhatsApp) const
{
    const std::optional<CustomerModel> customer = customerWithId(scope(), customerId());
    // A customer not found gives an empty name, while the business name, currency and balance come
    // from the base page.
    const ReminderFacts facts{.partyName = customer ? customer->name : QString(),
                              .businessName = businessName(),
                              .currencySymbol = currencySymbol(),
                              .balance = balance()};
    return PartyReminder::forCustomer(facts, forWhatsApp ? ReminderForm::whatsApp : ReminderForm::sms,
                                      PartyReminder::languageOf(localeProvider(scope()).state()));
}

QCoro::Task<> CustomerDetailScreen::openWhatsApp()
{
    QPointer<CustomerDetailScreen> self(this);
    const std::optional<CustomerModel> customer = customerWithId(scope(), customerId());
    const QString digits = ReminderLinks::whatsAppDigits(customer ? customer->phoneNumber : QString());
    // The number is tested before the balance, so the user hears of a missing number even while no
    // balance is shown.
    if (digits.isEmpty()) {
        SnackBar::show(this, translate(QStringLiteral("Customer phone number is missing or empty.")), SnackKind::error);
        co_return;
    }
    // The reminder states the balance, so without one on show nothing is sent and no message
    // appears.
    if (!balanceShown())
        co_return;
    // The text is complete before delivery starts, and the page is passed as a QPointer because it
    // may be closed while delivery is waiting.
    co_await deliverWhatsAppReminder(self, digits, reminderText(true));
}

QCoro::Task<> CustomerDetailScreen::openSms()
{
    QPointer<CustomerDetailScreen> self(this);
    const std::optional<CustomerModel> customer = customerWithId(scope(), customerId());
    // An empty number is not stopped here, unlike for WhatsApp; it goes on to
    // deliverSmsReminder().
    const QString phone = customer ? customer->phoneNumber : QString();
    if (!balanceShown())
        co_return;
    co_await deliverSmsReminder(self, phone, reminderText(false));
}

QCoro::Task<> CustomerDetailScreen::generateReport(QList<LedgerRow> rows)
{
    const std::optional<CustomerModel> customer = customerWithId(scope(), customerId());
    // The request is built from the given rows before the await, so the report holds the entries
    // as listed at the time of the call.
    LedgerReportRequest request = reportRequest(rows);
    const std::optional<QString> photoUrl = customer ? customer->photoUrl : std::nullopt;
    const QString key = EntityMediaService::entityKey(MediaKind::customer, customerId());
    co_await handOverLedgerBook(this, std::move(request), photoUrl, key);
}

bool CustomerDetailScreen::offersSettings() const
{
    return DeviceSessionService::instance().canEdit();
}

QCoro::Task<> CustomerDetailScreen::openSettings()
{
    // The edit right is tested again here, so a call that did not come from an offered button
    // opens nothing. The sheet gets the customer as stored at this moment.
    if (const std::optional<CustomerModel> customer = customerWithId(scope(), customerId()); customer && offersSettings())
        CustomerEditSheet::showEditDialog(this, *customer);
    // Without a co_return the function would not be a coroutine and would have no Task to return.
    co_return;
}

QVariantMap CustomerDetailScreen::entryExtra(TransactionSubType subType) const
{
    const std::optional<CustomerModel> customer = customerWithId(scope(), customerId());
    // The customerName key is there even when the customer is not found, then with an invalid
    // QVariant, so a reader can tell an unknown name from an empty one.
    return {{"initialSubType", toStoredText(subType)},
            {"customerId", customerId()},
            {"customerName", customer ? QVariant(customer->name) : QVariant()}};
}

} // namespace tv

#include "moc_customer_detail_screen.cpp"
