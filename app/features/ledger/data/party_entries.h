#pragma once
// The live ledger entries booked on one party's own id column, read from the local books through
// the business's party index (no tags, no same-person matching: party_feed decides those).
// Throws SqliteError.
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/services/party_ledger.h"

#include <QtCore/QList>

namespace tv {

class SqliteConnection;

namespace party_entries {

// Newest first; rows that do not read are left out.
QList<TransactionModel> bookedOn(SqliteConnection& c, const QString& businessId, PartyKind kind, const QString& partyId);

} // namespace party_entries
} // namespace tv
