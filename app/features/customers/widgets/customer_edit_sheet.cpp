/*
 * Describes the customer's fields to the shared party settings sheet and turns what was typed back
 * into a store edit. paramsFor fills the fields and installs a save callback; on saving, that
 * callback runs saveCustomerEdit, which awaits the store and answers with nothing or with the text
 * to show. Field positions are the only link between the two directions.
 */
#include "customer_edit_sheet.h"

#include "core/services/device_session_service.h"
#include "core/services/entity_media_service.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/widgets/party_store_answer.h"

#include <QtCore/QPointer>

namespace tv {

namespace {

// The sheet's fields in their order: name, phone, CNIC, address, notes. None when the store kept
// the change, else what the sheet says.
QCoro::Task<std::optional<QString>> saveCustomerEdit(QString id, PartySettingsSheet::Values typed)
{
    // The guarded pointer becomes null if the store is destroyed while the edit is awaited.
    QPointer<CustomerNotifier> store(&customersProvider());
    CustomerNotifier::Edit edit;
    edit.id = id;
    // These positions must change together with p.fields in paramsFor and the field getters: CNIC
    // is 2 and address 3 in all three.
    edit.name = typed.texts.value(0);
    edit.phone = typed.texts.value(1);
    edit.cnic = typed.texts.value(2);
    edit.address = typed.texts.value(3);
    edit.notes = typed.texts.value(4);
    edit.photoBytes = typed.pickedPhoto;
    edit.clearPhoto = typed.clearPhoto;
    QCoro::Task<bool> editing = store->editCustomer(std::move(edit));
    QCoro::Task<std::optional<QString>> answering = PartyStoreAnswer::afterSave(store, std::move(editing));
    co_return co_await answering;
}

} // namespace

// Static, because the constructor calls it before the base class exists.
PartySettingsSheet::Params CustomerEditSheet::paramsFor(const CustomerModel& customer)
{
    Params p;
    p.title = QStringLiteral("Edit Customer");
    p.photoUrl = customer.photoUrl;
    p.mediaKey = EntityMediaService::entityKey(MediaKind::customer, customer.id.value_or(QString()));
    p.placeholderIcon = IconKind::person;
    p.fields = {
        {QStringLiteral("Name"), IconKind::person, "editName", customer.name, QStringLiteral("Name is required")},
        {QStringLiteral("Phone Number"), IconKind::phone, "editPhone", customer.phoneNumber},
        {QStringLiteral("CNIC (Optional)"), IconKind::idCard, "editCnic", customer.cnic.value_or(QString())},
        {QStringLiteral("Address"), IconKind::location, "editAddress", customer.address.value_or(QString())},
        {QStringLiteral("Notes"), IconKind::message, "editNotes", customer.notes.value_or(QString())},
    };
    // Only the id is captured, so saving does not depend on the customer model still being alive.
    p.save = [id = customer.id.value_or(QString())](PartySettingsSheet::Values typed) { return saveCustomerEdit(id, std::move(typed)); };
    return p;
}

CustomerEditSheet::CustomerEditSheet(CustomerModel customer, QWidget* parent) : PartySettingsSheet(paramsFor(customer), parent)
{
    setObjectName("customerEditSheet");
}

CustomerEditSheet* CustomerEditSheet::showEditDialog(QWidget* host, const CustomerModel& customer)
{
    if (!DeviceSessionService::instance().canEdit())
        return nullptr;
    auto* sheet = new CustomerEditSheet(customer, host);
    // The sheet deletes itself on closing, so a caller must not keep the returned pointer beyond
    // that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

} // namespace tv

#include "moc_customer_edit_sheet.cpp"
