#include "voucher_line_accounts.h"

#include "features/vouchers/models/voucher_model.h"

namespace tv {

const QList<VoucherAccountSuggestion>& voucherAccountSuggestions()
{
    using T = VoucherAccountType;
    static const QList<VoucherAccountSuggestion> titles{
        {QStringLiteral("Cash in Hand"), T::asset, VoucherModel::kCashInHand},
        {QStringLiteral("Bank Account"), T::asset, kCustomAccountId},
        {QStringLiteral("Accounts Receivable (Customers)"), T::asset, kCustomAccountId},
        {QStringLiteral("Accounts Payable (Suppliers)"), T::liability, kCustomAccountId},
        {QStringLiteral("Sales Revenue"), T::revenue, kCustomAccountId},
        {QStringLiteral("Purchases Account"), T::asset, kCustomAccountId},
        {QStringLiteral("Salaries & Wages Expense"), T::expense, kCustomAccountId},
        {QStringLiteral("Rent Expense"), T::expense, kCustomAccountId},
        {QStringLiteral("Utilities Expense"), T::expense, kCustomAccountId},
        {QStringLiteral("General & Administrative Expense"), T::expense, kCustomAccountId},
        {QStringLiteral("Merchandise Inventory"), T::asset, kCustomAccountId},
        {QStringLiteral("Owner Equity / Capital"), T::equity, kCustomAccountId},
        {QStringLiteral("Other Business Income"), T::revenue, kCustomAccountId},
    };
    return titles;
}

const VoucherAccountSuggestion* voucherAccountSuggestion(const QString& title)
{
    for (const VoucherAccountSuggestion& s : voucherAccountSuggestions())
        if (s.title == title)
            return &s;
    return nullptr;
}

VoucherEntryModel withAccountSuggestion(VoucherEntryModel line, const VoucherAccountSuggestion& suggestion)
{
    line.accountName = suggestion.title;
    line.accountType = suggestion.type;
    line.accountId = suggestion.accountId;
    return line;
}

VoucherEntryModel withAccountTitle(VoucherEntryModel line, const QString& title)
{
    line.accountName = title;
    if (line.accountId == kCustomAccountId || line.accountId == VoucherModel::kCashInHand)
        line.accountId = title == voucherAccountSuggestions().front().title ? VoucherModel::kCashInHand : kCustomAccountId;
    return line;
}

} // namespace tv
