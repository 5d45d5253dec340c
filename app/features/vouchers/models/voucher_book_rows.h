#pragma once
// The rows of the voucher books from which the accounting reports are drawn: the trial
// balance, the day book and the cash and bank books. Amounts are summed in paisas.
#include "voucher_entry_model.h"
#include "voucher_model.h"
#include "voucher_type.h"

#include "core/utils/money.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

// One account of the trial balance: an id under two names, or two spellings of its type, gives
// two rows.
struct TrialBalanceRow {
    QString accountId{};
    QString accountName{};
    VoucherAccountType accountType = VoucherAccountType::asset;
    Money totalDebit{};
    Money totalCredit{};
    // The type as the line was stored, and whether it is one of the five classes (letter case
    // ignored). A type from another counter outside them ("income") is listed in the trial
    // balance under its own word and enters neither statement; accountType is then only its
    // reading as an asset.
    QString storedType{};
    bool knownType = true;

    Money netBalance() const { return totalDebit - totalCredit; }
    bool operator==(const TrialBalanceRow&) const = default;
};

// One line of a day's vouchers with its voucher's header; a voucher without lines gives one row
// without an account or amounts.
struct DayBookRow {
    VoucherModel voucher{};
    std::optional<QString> entryAccount{};
    std::optional<Money> debit{};
    std::optional<Money> credit{};

    bool operator==(const DayBookRow&) const = default;
};

// One ledger line of the cash or bank book with what its voucher says about it.
struct VoucherBookLine {
    VoucherEntryModel entry{};
    QString voucherNumber{};
    VoucherType voucherType = VoucherType::receipt;
    std::optional<QString> partyName{};
    std::optional<QString> referenceNo{};

    bool operator==(const VoucherBookLine&) const = default;
};

} // namespace tv
