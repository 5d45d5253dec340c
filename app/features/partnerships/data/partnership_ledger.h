#pragma once
// The steps the capital ledger's writers share on an open transaction: a movement stored with
// the partner's balance after it (the signed sum of the ledger, never clamped) and the partner's
// stored copy of it brought up to date, and how much of a partner's capital may be withdrawn.
#include "core/utils/money.h"
#include "features/partnerships/data/partnership_repository.h"
#include "features/partnerships/models/capital_transaction_model.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

class SqliteConnection;

namespace partnership_ledger {

// A partner's balance as SQL sums its ledger rows: each amount as whole paisas before summing, so
// the sum is exact however many rows there are. Credits add, "withdrawal" and "loss_debit" take
// away, any other type counts nothing.
inline constexpr char kSignedPaisas[] = "SUM(CASE"
                                        " WHEN transaction_type IN ('initial_investment', 'additional_investment', 'profit_credit')"
                                        " THEN CAST(ROUND(amount * 100) AS INTEGER)"
                                        " WHEN transaction_type IN ('withdrawal', 'loss_debit') THEN -CAST(ROUND(amount * 100) AS INTEGER)"
                                        " ELSE 0 END)";

// Stores the movement (replacing one with its id) with balance_after = the partner's balance
// with it, sets the partner's current_capital_balance and updated_at; answers the new balance.
// `before`: the partner's balance without the movement, when the caller has just read it on this
// transaction (and removed an earlier row of the movement's id), so the ledger is summed once.
Money postWithin(SqliteConnection& c, CapitalTransactionModel movement, std::optional<Money> before = std::nullopt);

// The partner's profit account, the payable profit held to `capital`, the partner's balance.
PartnerProfitAccount profitAccountOn(SqliteConnection& c, const QString& partnershipId, const QString& partnerId, Money capital);

// What a capital withdrawal may take: the capital less the profit still payable, so no rupee of
// credited profit is paid a second time. Negative when the capital is.
struct Withdrawable {
    Money capital;
    Money payable;
    Money free() const { return capital - payable; }
};
Withdrawable withdrawableWithin(SqliteConnection& c, const QString& partnershipId, const QString& partnerId);

// The refusal for a withdrawal above what is free, translated, in the partnership's currency.
QString withdrawalRefusal(const Withdrawable& limit, const QString& partnerName, const QString& currency);

// The partnership's currency code as its amounts are written ("USD"; PKR when the stored code
// is blank or unknown). Amounts are never converted: the code is only what they are shown in.
QString currencyWithin(SqliteConnection& c, const QString& partnershipId);

// A movement's or payout's amount in the refusals: "USD 1,500.00".
QString shownAmount(const QString& currency, Money amount);

// The book's connection for a reading that goes on past failures of its own queries: null, with
// the database's reason in `failure`, when the book cannot be opened.
struct OpenedBook {
    SqliteConnection* connection = nullptr;
    QString failure;
};
QCoro::Task<OpenedBook> openBook(PartnershipRepository& repository);

// Inside a catch: the failure as the outcome's error, with its notice line.
QString savingFailed(const QString& operation);
QString readingFailed(const QString& operation);

} // namespace partnership_ledger
} // namespace tv
