#pragma once
// An account put back from the recycle bin comes back under a new id (the backend never takes a
// deleted id again); the cash-book entries that named it, and the ledger entries whose party tag
// names it, follow it there, so its statement and balance are what they were.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class AppContext;

// One local transaction, each change queued for the other counters. false (logged) when the local
// file refused it; nothing then changed.
QCoro::Task<bool> moveBankEntries(AppContext& context, QString from, QString to);

} // namespace tv
