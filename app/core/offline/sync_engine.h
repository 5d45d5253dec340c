#pragma once
// Pushes queued local changes to the backend and pulls the rows of other devices.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class SyncEngine {
public:
    static SyncEngine& instance();
    void initialize();
    // Sends the waiting queue rows to the backend.
    QCoro::Task<> pushPendingChanges();
};

} // namespace tv
