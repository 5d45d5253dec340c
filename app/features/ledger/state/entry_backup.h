#pragma once
// Whether a ledger entry has reached the backend: its local row is stored and has no change
// waiting to be sent.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class EntryBackup {
public:
    // False for an empty id, a row this device does not hold, and any waiting change.
    static QCoro::Task<bool> isBackedUp(QString entryId);
};

} // namespace tv
