#pragma once
// The ledger lines of an approved voucher that came without any, one rule per voucher type.
// Amounts are worked in paisas from the voucher's total and paid amount, so the debits equal the
// credits by construction.
#include "features/vouchers/models/voucher_entry_model.h"

#include <QtCore/QList>

namespace tv {

struct VoucherModel;

// The fixed accounts the rules book against, beside the voucher's own party and money account.
namespace voucher_accounts {
inline const QString kSalesRevenue = QStringLiteral("sales_revenue");
inline const QString kSalesTaxPayable = QStringLiteral("sales_tax_payable");
inline const QString kPurchases = QStringLiteral("purchases_account");
inline const QString kSalesReturns = QStringLiteral("sales_returns");
inline const QString kPurchaseReturns = QStringLiteral("purchase_returns");
inline const QString kInventory = QStringLiteral("inventory_account");
inline const QString kInventoryVariance = QStringLiteral("inventory_variance");
inline const QString kSalaryExpense = QStringLiteral("salary_expense");
inline const QString kGeneralExpense = QStringLiteral("general_expense");
inline const QString kOtherIncome = QStringLiteral("other_income");
inline const QString kBankDestination = QStringLiteral("bank_destination");
inline const QString kPartyDefault = QStringLiteral("party_default");
} // namespace voucher_accounts

// One ledger line of the voucher, with a new id, the voucher's id and business and its date.
VoucherEntryModel voucherLine(const VoucherModel& voucher, const QString& accountId, const QString& accountName, VoucherAccountType type,
                              Money debit, Money credit, std::optional<QString> narration);

// Debit lines first, then credit lines (a bill paid in part on a named party's account pays on
// that account: its lines are the bill and the payment); each with a new id, the voucher's id and business and
// the voucher date. No database is touched.
QList<VoucherEntryModel> generateDoubleEntries(const VoucherModel& voucher);

} // namespace tv
