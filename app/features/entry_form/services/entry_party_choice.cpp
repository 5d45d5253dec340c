/*
 * Keeps the party fields of the form state in step and reads them back for a save. choose writes
 * the shown party and the party to tag together, then files the id under its kind; clear empties
 * both and restores the opener's ids. The two save helpers only read that state.
 */
#include "entry_party_choice.h"

namespace tv {

void EntryPartyChoice::choose(EntryFormState& s, const EntryFormParams& p, const LinkedPartyInfo& picked)
{
    s.selectedPartyName = s.linkedPartyName = picked.name;
    s.selectedPartyType = s.linkedPartyType = picked.type;
    s.linkedPartyId = picked.id;
    if (picked.type == LinkedPartyInfo::kCustomer) {
        s.selectedCustomerId = picked.id;
        if (!p.supplierId)
            s.selectedSupplierId.reset();
        if (!p.bankId)
            s.selectedBankId.reset();
    } else if (picked.type == LinkedPartyInfo::kSupplier) {
        s.selectedSupplierId = picked.id;
        if (!p.customerId)
            s.selectedCustomerId.reset();
        if (!p.bankId)
            s.selectedBankId.reset();
    } else if (picked.type == LinkedPartyInfo::kBank) {
        s.selectedBankId = picked.id;
    }
}

void EntryPartyChoice::clear(EntryFormState& s, const EntryFormParams& p)
{
    s.selectedPartyName.clear();
    s.selectedPartyType.clear();
    s.linkedPartyId.reset();
    s.linkedPartyType.clear();
    s.linkedPartyName.clear();
    s.selectedCustomerId = p.customerId;
    s.selectedSupplierId = p.supplierId;
    s.selectedBankId = p.bankId;
}

std::optional<QString> EntryPartyChoice::bankAccountToSave(const EntryFormState& s, const EntryFormParams& p)
{
    if (p.bankId)
        return p.bankId;
    // Only the shown type counts here: a bank account that is merely linked, with another type or
    // none shown, makes no bank movement.
    if (s.selectedPartyType != LinkedPartyInfo::kBank)
        return std::nullopt;
    // The linked id stands in when selectedBankId is unset; an empty id counts as none.
    const std::optional<QString> id = s.selectedBankId ? s.selectedBankId : s.linkedPartyId;
    return id && !id->isEmpty() ? id : std::nullopt;
}

QString EntryPartyChoice::partyTypeToSave(const EntryFormState& s)
{
    return s.selectedPartyType.isEmpty() ? s.linkedPartyType : s.selectedPartyType;
}

} // namespace tv
