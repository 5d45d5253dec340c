/*
 * Title and category both hang on bookedParty's answer, while the party box works from names
 * alone. Nothing is kept between calls: each text is worked out afresh from the form's state and
 * the opener's params.
 */
#include "entry_form_heading.h"

#include "core/ledger/linked_party_info.h"
#include "features/entry_form/services/entry_party_choice.h"
#include "features/entry_form/services/entry_save_plan.h"

namespace tv {

std::optional<PartyKind> EntryFormHeading::bookedParty(const EntryFormState& s, const EntryFormParams& p)
{
    // The opener's ids come before any party picked in the form, and the customer's before the
    // supplier's.
    if (p.customerId)
        return PartyKind::customer;
    if (p.supplierId)
        return PartyKind::supplier;
    const QString picked = EntryPartyChoice::partyTypeToSave(s);
    if (picked == LinkedPartyInfo::kCustomer)
        return PartyKind::customer;
    if (picked == LinkedPartyInfo::kSupplier)
        return PartyKind::supplier;
    return std::nullopt;
}

QString EntryFormHeading::title(const EntryFormState& s, const EntryFormParams& p)
{
    const std::optional<PartyKind> party = bookedParty(s, p);
    if (!party)
        return s.isCashIn() ? QStringLiteral("Cash In") : QStringLiteral("Cash Out");
    // The business gave when the entry raises what the party owes it.
    const TransactionSubType written = EntrySavePlan::partySubTypeOf(s, p, *party);
    // Only the sign is read, so one paisa serves and the title does not depend on the amount
    // typed.
    const bool gave = owedToBusiness(*party, signedAmount(written, Money::fromPaisas(1))).isPositive();
    return gave ? QStringLiteral("YOU GAVE") : QStringLiteral("YOU GOT");
}

QString EntryFormHeading::defaultCategory(const EntryFormState& s, const EntryFormParams& p)
{
    // Only the outgoing direction changes for a party; a cash-in entry booked to a customer still
    // gets "Sales".
    if (!s.isCashIn() && bookedParty(s, p))
        return QStringLiteral("Other");
    return s.isCashIn() ? QStringLiteral("Sales") : QStringLiteral("Expense");
}

QString EntryFormHeading::partyBoxName(const EntryFormState& s, const EntryFormParams& p)
{
    // Trimmed first, so a name of spaces alone falls through to the opener's.
    const QString shown = s.selectedPartyName.trimmed();
    if (!shown.isEmpty())
        return shown;
    std::optional<QString> opener;
    if (p.customerId)
        opener = p.customerName;
    else if (p.supplierId)
        opener = p.supplierName ? p.supplierName : p.customerName;
    return opener ? opener->trimmed() : QString();
}

} // namespace tv
