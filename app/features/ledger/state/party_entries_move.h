#pragma once
// A party put back from the recycle bin comes back under a new id (the backend never takes a
// deleted id again); the entries it kept in the books follow it there, so its balance is what it
// was before the delete.
#include "features/ledger/models/ledger_column.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class AppContext;

// Moves the party's ledger entries and cash-book entries from one id to the other, each change
// queued for the other counters, in one local transaction; the ledger store takes the moved entries
// in place and the cash book reads its list again.
// false (logged) when the local file refused it; nothing then changed.
QCoro::Task<bool> movePartyEntries(AppContext& context, PartyKind kind, QString from, QString to);

} // namespace tv
