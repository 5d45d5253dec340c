#pragma once
// The owner's businesses as records: written to the local table with their queued change (the
// sync engine alone carries them to the backend), pushed at once for callers that must know the
// backend's answer, and read from the backend for the list.
#include "core/offline/sync_engine.h"
#include "features/business/models/business.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonArray>
#include <QtCore/QList>

#include <chrono>

namespace tv {

class BusinessRepository {
public:
    static inline const QString kTable = QStringLiteral("businesses");

    // The whole business into the local table, new or not, with its change queued; whether
    // it was stored.
    static QCoro::Task<bool> save(Business business);
    // The business's waiting change sent now; "unreachable" when no answer came within the limit.
    static QCoro::Task<SyncEngine::Outcome> push(QString id, std::chrono::milliseconds limit);
    // Deletes the business locally, sends the delete at once and answers whether the backend no
    // longer has it. A delete not carried out is taken back where it still waits (the business
    // shows again), and answered as not done.
    static QCoro::Task<SyncEngine::Outcome> remove(QString id, std::chrono::milliseconds limit);

    // The owner's businesses on the backend, oldest first. Throws when the backend did not
    // answer or a row cannot be read.
    static QCoro::Task<QList<Business>> ownedBy(QString ownerId, std::chrono::milliseconds limit);
    // Every row or none: one row that cannot be read makes the whole list untrustworthy (throws).
    static QList<Business> readAll(const QJsonArray& rows);
};

} // namespace tv
