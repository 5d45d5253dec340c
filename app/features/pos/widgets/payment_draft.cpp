/*
 * Holds the payment choice and lets it be edited through change alone, which stores and signals an
 * edit if it made a difference.
 */
#include "payment_draft.h"

#include "core/utils/clock.h"

namespace tv {

namespace {

// A new field of PaymentChoice must be added here. Otherwise an edit to that field alone counts as
// no change, and change drops it without storing it.
bool samePaymentChoice(const PaymentChoice& a, const PaymentChoice& b)
{
    return a.tab == b.tab && a.grandTotal == b.grandTotal && a.enteredAmount == b.enteredAmount && a.digitalMethod == b.digitalMethod &&
           a.customer == b.customer && a.supplier == b.supplier && a.bank == b.bank && a.reference == b.reference &&
           a.partialAmount == b.partialAmount && a.partialAccount == b.partialAccount && a.partyFilter == b.partyFilter &&
           a.partySearch == b.partySearch && a.bankSearch == b.bankSearch;
}

} // namespace

PaymentDraft::PaymentDraft(Money grandTotal, QObject* parent) : PaymentDraft(grandTotal, Money{}, parent) {}

PaymentDraft::PaymentDraft(Money grandTotal, Money tax, QObject* parent)
    : QObject(parent)
    , m_tax(tax)
    , m_billDate(Clock::instance().now().toLocalTime())
{
    m_choice.grandTotal = grandTotal;
}

void PaymentDraft::change(const std::function<void(PaymentChoice&)>& edit)
{
    // The edit works on a copy, and the result is stored before the signal, so slots already read
    // the new choice.
    PaymentChoice next = m_choice;
    edit(next);
    if (samePaymentChoice(next, m_choice))
        return;
    m_choice = std::move(next);
    emit changed();
}

} // namespace tv

#include "moc_payment_draft.cpp"
