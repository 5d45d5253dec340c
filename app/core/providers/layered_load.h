#pragma once
// A store's records read layer over layer: its local rows, then the cloud mirror's copy, then
// (when asked to pull and online) the backend's rows within a time limit. Every record goes to
// the store's own merge rule in that order, so a later layer can replace what an earlier one
// gave (whole, or only when newer, or as a tombstone). A layer that cannot be read leaves the
// others standing.
#include "core/backend/backend_query.h"

#include <QCoro/QCoroTask>
#include <QtCore/QMetaObject>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <optional>

namespace tv {

struct LayeredLoad {
    using Merge = std::function<void(const QJsonObject& record)>;

    // How the mirror keeps the domain: a list of records, or one document.
    enum class MirrorCopy { list, document };

    QString businessId;
    QString domain;
    MirrorCopy mirrorCopy = MirrorCopy::list;
    bool pullCloud = false;
    // Hands the stored rows to the merge rule; throws when they cannot be read.
    std::function<QCoro::Task<>(const Merge& merge)> local;
    // Written before the reason when the local rows cannot be read.
    QString localNote;
    // The backend's rows of the business; asked only when pulling and online.
    std::optional<BackendQuery> backend;
    std::chrono::milliseconds backendLimit{0};
};

namespace layered_load {

// Whether the local rows were read to the end.
QCoro::Task<bool> run(LayeredLoad load, LayeredLoad::Merge merge);

// Calls `reload` while `receiver` lives, each time the mirror's copy of the domain changes (its
// notice after a full pull is "all": its local copy is fresh then, so the reload need not pull).
QMetaObject::Connection reloadOnMirrorChange(QObject* receiver, const QString& domain, std::function<void()> reload);

// How a layered store lives with the business: emptied on a switch, loaded with a pull now and
// after each reset, loaded again without one whenever the mirror's copy of its domain changes.
struct StoreLife {
    QString name;
    QString domain;
    std::function<void()> reset;
    std::function<QCoro::Task<>(bool pullCloud)> load;
};

// Sets that up for `store` (nothing runs once it is gone); the answer is the mirror watch, to be
// disconnected when the store is disposed.
QMetaObject::Connection attach(QObject* store, StoreLife life);

} // namespace layered_load

} // namespace tv
