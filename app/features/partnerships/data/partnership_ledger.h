#pragma once
// The steps the capital ledger's writers share on an open transaction: a movement stored with
// the partner's balance after it (the signed sum of the ledger, never clamped) and the partner's
// stored copy of it brought up to date, and how much of a partner's capital may be withdrawn.
#include "core/utils/money.h"
#include "features/partnerships/models/capital_transaction_model.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <exception>

namespace tv {

class SqliteConnection;

namespace partnership_ledger {

// INSERT OR REPLACE of a record's own map (its keys are the table's columns), values bound.
void insertWithin(SqliteConnection& c, const char* table, const QVariantMap& row);

// Stores the movement (replacing one with its id) with balance_after = the partner's balance
// with it, sets the partner's current_capital_balance and updated_at; answers the new balance.
Money postWithin(SqliteConnection& c, CapitalTransactionModel movement);

// The capital less the profit still payable: what a withdrawal may take without paying a rupee
// of credited profit a second time. Negative when the capital is.
Money withdrawableWithin(SqliteConnection& c, const QString& partnershipId, const QString& partnerId);

// The refusal for a withdrawal above withdrawableWithin, translated.
QString withdrawalRefusal(SqliteConnection& c, const QString& partnershipId, const QString& partnerId, const QString& partnerName);

// A movement's or payout's amount in the refusals: "PKR 1,500.00".
QString shownAmount(Money amount);

// A database failure as the outcome's error, with its notice line.
QString savingFailed(const QString& operation, const std::exception& error);

} // namespace partnership_ledger
} // namespace tv
