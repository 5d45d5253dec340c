#pragma once
// What the opener of the entry form hands it: the party whose ledger or bank screen it came
// from, the entry type of a new entry, or the entry to edit with the party found tied to it.
#include "features/cashbook/models/cash_entry_model.h"
#include "features/ledger/models/transaction_model.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct EntryFormParams {
    // None: a new entry is "credit_entry".
    std::optional<TransactionSubType> initialSubType{};
    std::optional<QString> customerId{};
    std::optional<QString> supplierId{};
    std::optional<QString> bankId{};
    std::optional<QString> bankName{};
    // The name of the party that opened the form, whatever its kind.
    std::optional<QString> customerName{};
    std::optional<QString> supplierName{};
    std::optional<QString> partyName{};
    std::optional<TransactionModel> editTransaction{};
    std::optional<CashEntryModel> editCashEntry{};
    std::optional<QString> linkedPartyName{};
    std::optional<QString> linkedPartyType{};
    std::optional<QString> linkedPartyId{};

    // The page arguments of "/add-transaction" (the route has already sorted the extra's keys;
    // "displayName" is the opener's name). Empty texts count as not given; an entry to edit is
    // its record or a map its fromJson reads, and one that does not read is left out. An entry
    // type outside the four is money out, so it opens as "credit_entry". The cash-book copy of
    // the ledger entry to edit is left out: the ledger entry is what the form edits.
    static EntryFormParams fromPageArgs(const QVariantMap& args);

    bool isEditing() const { return editTransaction.has_value() || editCashEntry.has_value(); }
};

} // namespace tv
