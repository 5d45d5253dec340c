/*
 * Settles which party and which cashier a previewed bill shows, by asking a fixed chain of sources
 * and taking the first that gives usable text. The party functions go from the routed text to the
 * party record, then to the customer list. The cashier is resolved from the input, the saved state
 * and a BillCashierSources snapshot, which keeps the resolution itself free of live stores. Stored
 * bills and new sales take different branches, so the present counter is not consulted for an old
 * bill.
 */
#include "bill_preview_people.h"

#include "features/pos/services/cashier_allocation.h"
#include "features/pos/state/pos_shifts_notifier.h"
#include "features/suppliers/models/supplier_model.h"

#include "core/app_context.h"
#include "core/services/device_session_service.h"

#include <QtCore/QMetaType>

namespace tv {

namespace {

bool peopleHasText(const std::optional<QString>& v)
{
    return v && !v->trimmed().isEmpty();
}

// The result points into the caller's list, so it is valid only while that list lives unchanged. A
// blank customer id matches nobody.
const CustomerModel* peopleCustomerOf(const BillPreviewInput& input, const QList<CustomerModel>& customers)
{
    if (!peopleHasText(input.customerId))
        return nullptr;
    for (const CustomerModel& c : customers)
        if (c.id == input.customerId)
            return &c;
    return nullptr;
}

// The party's own record or map, read for one field; none when the party names none.
std::optional<QString> peoplePartyField(const QVariant& party, bool phone)
{
    if (party.metaType() == QMetaType::fromType<CustomerModel>()) {
        const CustomerModel c = party.value<CustomerModel>();
        return phone ? c.phoneNumber : c.name;
    }
    if (party.metaType() == QMetaType::fromType<SupplierModel>()) {
        const SupplierModel s = party.value<SupplierModel>();
        return phone ? s.phoneNumber : s.name;
    }
    if (party.metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap m = party.toMap();
        // A map without "name" answers with the walk-in label, which is text, so
        // billPartyDisplayName stops there and does not reach the customer list. A name that is
        // present but blank lets it go on.
        if (!phone)
            return m.contains(QStringLiteral("name")) ? m.value(QStringLiteral("name")).toString() : kWalkInCustomer;
        // "phone" decides by being present: if it is there but blank, "phoneNumber" is not read.
        if (m.contains(QStringLiteral("phone")))
            return m.value(QStringLiteral("phone")).toString();
        return m.value(QStringLiteral("phoneNumber")).toString();
    }
    return std::nullopt;
}

// A generic label counts as no name, so the next source is asked. The dereference relies on
// isGenericCashierLabel being true for an absent label.
std::optional<QString> peopleNamed(const std::optional<QString>& label)
{
    if (isGenericCashierLabel(label))
        return std::nullopt;
    return label->trimmed();
}

std::optional<QString> peopleNotBlank(const std::optional<QString>& v)
{
    if (!peopleHasText(v))
        return std::nullopt;
    return v->trimmed();
}

// The stored bill a preview shows: by its id first, else by its number.
const InvoiceModel* peopleStoredBill(const BillPreviewInput& input, const BillPreviewState& state, const QList<InvoiceModel>& bills)
{
    // The routed id comes before the id the state was saved under. If neither finds a bill, the
    // search by number below still runs and takes the first match. The pointer belongs to the
    // given list.
    const QString id = peopleHasText(input.invoiceId) ? input.invoiceId->trimmed() : state.savedInvoiceId.value_or(QString()).trimmed();
    if (!id.isEmpty())
        for (const InvoiceModel& b : bills)
            if (b.id == id)
                return &b;
    for (const InvoiceModel& b : bills)
        if (b.invoiceNumber == input.billNo)
            return &b;
    return nullptr;
}

} // namespace

BillCashierSources BillCashierSources::current(AppContext& context)
{
    BillCashierSources s;
    // The tv:: is needed: inside this struct the plain name would find the member activeAllocation
    // instead of the free function.
    s.activeAllocation = tv::activeAllocation(context);
    if (const std::optional<PosShiftModel> shift = posShiftsProvider(context.scope()).activeShift())
        s.openShiftCashier = shift->cashierName;
    const DeviceSessionService& device = context.service<DeviceSessionService>();
    s.isCashierDevice = device.isCashier();
    s.deviceDisplayName = device.activeDeviceDisplayName();
    s.cachedCashierSlot = device.cachedCashierSlot();
    return s;
}

// A blank name given is no name: the next source speaks.
QString billPartyDisplayName(const BillPreviewInput& input, const QList<CustomerModel>& customers)
{
    // Blanks are judged on trimmed text, but the text is returned as it was given, outer spaces
    // included.
    if (peopleHasText(input.partyName))
        return *input.partyName;
    if (const std::optional<QString> own = peoplePartyField(input.party, false); peopleHasText(own))
        return *own;
    if (const CustomerModel* c = peopleCustomerOf(input, customers); c && !c->name.trimmed().isEmpty())
        return c->name;
    return kWalkInCustomer;
}

QString billPartyPhone(const BillPreviewInput& input, const QList<CustomerModel>& customers)
{
    if (peopleHasText(input.partyPhone))
        return *input.partyPhone;
    if (const std::optional<QString> own = peoplePartyField(input.party, true); peopleHasText(own))
        return *own;
    if (const CustomerModel* c = peopleCustomerOf(input, customers); c && !c->phoneNumber.trimmed().isEmpty())
        return c->phoneNumber;
    return {};
}

// Name and slot are resolved one after the other, each through its own chain, so a routed name can
// be joined by a slot from the active allocation.
BillCashier resolveBillCashier(const BillPreviewInput& input, const BillPreviewState& state, const BillCashierSources& sources)
{
    BillCashier who;
    const InvoiceModel* stored = input.isExistingInvoice ? peopleStoredBill(input, state, sources.bills) : nullptr;
    who.name = peopleNamed(input.cashierName);
    if (!who.name)
        who.name = peopleNamed(state.savedCashierName);
    if (!who.name) {
        // A stored bill asks only its own record. Falling through to the counter would print
        // whoever is on duty now on a bill somebody else sold.
        if (input.isExistingInvoice) {
            who.name = stored ? peopleNamed(stored->cashierName) : std::nullopt;
        } else {
            if (sources.activeAllocation)
                who.name = peopleNamed(sources.activeAllocation->cashierName);
            if (!who.name)
                who.name = peopleNamed(sources.openShiftCashier);
            // Last resort for a new sale: on a cashier device a missing or generic display name
            // still yields "Cashier", so the slot lookup below goes ahead.
            if (!who.name && sources.isCashierDevice)
                who.name = peopleNamed(sources.deviceDisplayName).value_or(QStringLiteral("Cashier"));
        }
    }
    // A slot is not given without a name, so the result is either empty, a name alone, or both.
    if (!who.name)
        return who;

    who.slot = peopleNotBlank(input.cashierSlot);
    if (!who.slot)
        who.slot = peopleNotBlank(state.savedCashierSlot);
    if (!who.slot) {
        if (input.isExistingInvoice) {
            who.slot = stored ? peopleNotBlank(stored->cashierSlot) : std::nullopt;
        } else {
            // The open shift supplies a name but no slot, so the slot goes from the allocation
            // straight to the device's cached one.
            if (sources.activeAllocation)
                who.slot = peopleNotBlank(sources.activeAllocation->slotDisplay());
            if (!who.slot && sources.isCashierDevice)
                who.slot = peopleNotBlank(sources.cachedCashierSlot);
        }
    }
    return who;
}

} // namespace tv
