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

} // namespace tv
