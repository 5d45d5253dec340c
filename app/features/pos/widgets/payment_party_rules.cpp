/*
 * Decides which parties the payment screen lists, how picking one changes the draft, and how a
 * partial payment splits the bill. The functions keep no state: they work on the lists and the
 * PaymentChoice passed in, and only the choose, clear and attach functions alter that choice.
 */
#include "payment_party_rules.h"

#include <algorithm>

namespace tv::payment_party {

namespace {

// A party without an id is never the chosen one; without that test, two records both lacking an id
// would compare as equal.
template <typename Party>
bool sameParty(const Party& party, const std::optional<Party>& chosen)
{
    return chosen && party.id && chosen->id == party.id;
}

} // namespace

// Only an empty search skips the test; a single blank is looked for literally.
bool matches(const QString& name, const QString& phone, const QString& search)
{
    if (search.isEmpty())
        return true;
    return name.contains(search, Qt::CaseInsensitive) || phone.contains(search, Qt::CaseInsensitive);
}

QList<CustomerModel> listedCustomers(const QList<CustomerModel>& customers, const PaymentChoice& choice)
{
    if (choice.partyFilter == kSuppliersOnly)
        return {};
    return searchedCustomers(customers, choice.partySearch);
}

// Any filter value other than kCustomersOnly lets suppliers through.
QList<SupplierModel> listedSuppliers(const QList<SupplierModel>& suppliers, const PaymentChoice& choice)
{
    QList<SupplierModel> listed;
    if (choice.partyFilter == kCustomersOnly)
        return listed;
    std::copy_if(suppliers.begin(), suppliers.end(), std::back_inserter(listed),
                 [&](const SupplierModel& s) { return matches(s.name, s.phoneNumber, choice.partySearch); });
    return listed;
}

QList<CustomerModel> searchedCustomers(const QList<CustomerModel>& customers, const QString& search)
{
    QList<CustomerModel> listed;
    std::copy_if(customers.begin(), customers.end(), std::back_inserter(listed),
                 [&](const CustomerModel& c) { return matches(c.name, c.phoneNumber, search); });
    return listed;
}

void chooseCustomer(PaymentChoice& choice, const CustomerModel& customer)
{
    choice.customer = customer;
    choice.supplier.reset();
}

void chooseSupplier(PaymentChoice& choice, const SupplierModel& supplier)
{
    choice.customer.reset();
    choice.supplier = supplier;
}

void clearParty(PaymentChoice& choice)
{
    choice.customer.reset();
    choice.supplier.reset();
}

void attachCustomer(PaymentChoice& choice, const CustomerModel& customer)
{
    choice.customer = customer;
}

bool isChosen(const CustomerModel& customer, const PaymentChoice& choice)
{
    return sameParty(customer, choice.customer);
}

bool isChosen(const SupplierModel& supplier, const PaymentChoice& choice)
{
    return sameParty(supplier, choice.supplier);
}

PartialSplit partialSplit(const PaymentChoice& choice)
{
    PartialSplit split;
    split.total = choice.grandTotal;
    split.paid = payment_bill::partialPaid(choice);
    // Never below zero: of 1000 with 400 paid, 600 is due and the split balances. With 1200 paid,
    // due is 0 and 1200 + 0 differs from 1000, so balanced becomes false.
    split.due = split.paid < split.total ? split.total - split.paid : Money{};
    split.balanced = split.paid + split.due == split.total;
    return split;
}

Money quickShare(Money total, int percent)
{
    const Money share = total.percent(percent);
    // Half a rupee and more goes up, as 249.75 becomes 250.
    const qint64 paisas = share.paisas();
    // Integer division cuts toward zero, so the 50 is added in the direction of the sign: 24949 +
    // 50 = 24999 gives 249, and -24975 - 50 = -25025 gives -250.
    const qint64 rupees = (paisas >= 0 ? paisas + 50 : paisas - 50) / 100;
    return Money::fromRupees(rupees);
}

} // namespace tv::payment_party
