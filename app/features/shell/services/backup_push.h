#pragma once
// "Backup Data" of the drawer: hands every change still waiting on this PC to the backend now,
// through the sync engine, and says honestly what came of it.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class SyncEngine;

struct BackupPushOutcome {
    // signedOut: the server ended this PC's session; nothing goes until somebody signs in.
    enum class Kind { synced, offline, waiting, signedOut };
    Kind kind = Kind::synced;
    int waiting = 0; // changes still not on the backend afterwards

    QString message() const;
};

// Never throws; a push that fails leaves its changes waiting and says how many.
QCoro::Task<BackupPushOutcome> pushBackupNow(SyncEngine& engine);

} // namespace tv
