#pragma once
// Who takes the bill on the payment screen's "Credit" and "Partial" tabs: which customers and
// suppliers the search and the filter list, how a choice changes the draft (at most one party
// from the credit tab; the partial tab's customer leaves a supplier be), and the partial split.
#include "features/customers/models/customer_model.h"
#include "features/pos/services/payment_bill.h"
#include "features/suppliers/models/supplier_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tv::payment_party {

// The credit tab's filter values.
inline constexpr int kAllParties = 0;
inline constexpr int kCustomersOnly = 1;
inline constexpr int kSuppliersOnly = 2;

// Found by the search when the name or the phone holds it, in any case; the search is not trimmed,
// so a trailing blank is looked for too. A blank search finds everyone.
bool matches(const QString& name, const QString& phone, const QString& search);

// Those of the stores' lists, in their order, that the choice's filter and search let through.
QList<CustomerModel> listedCustomers(const QList<CustomerModel>& customers, const PaymentChoice& choice);
QList<SupplierModel> listedSuppliers(const QList<SupplierModel>& suppliers, const PaymentChoice& choice);
// The partial tab's customers: the search only.
QList<CustomerModel> searchedCustomers(const QList<CustomerModel>& customers, const QString& search);

// The credit tab's choices: one party at a time.
void chooseCustomer(PaymentChoice& choice, const CustomerModel& customer);
void chooseSupplier(PaymentChoice& choice, const SupplierModel& supplier);
void clearParty(PaymentChoice& choice);
// The partial tab's row: the customer owes the rest; a supplier chosen on the credit tab stays.
void attachCustomer(PaymentChoice& choice, const CustomerModel& customer);

bool isChosen(const CustomerModel& customer, const PaymentChoice& choice);
bool isChosen(const SupplierModel& supplier, const PaymentChoice& choice);

struct PartialSplit {
    Money total, paid, due;
    // Paid now and due later make up the bill; not so when more than the bill is paid now.
    bool balanced = true;
};
PartialSplit partialSplit(const PaymentChoice& choice);
// The quick share of the total, in whole rupees as the amount field is filled with it.
Money quickShare(Money total, int percent);

} // namespace tv::payment_party
