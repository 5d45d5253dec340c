#pragma once
// The staff storage's copies of the register: what it keeps in memory per business.
#include "features/staff/services/staff_storage.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>

namespace tv {

struct StaffStorage::Members {
    QHash<QString, QList<StaffModel>> cache;
    // Businesses whose cloud sync this run has started (offline too).
    QSet<QString> synced;
    QHash<QString, QDateTime> lastSyncAt;
    // The staff document's text as last uploaded.
    QHash<QString, QByteArray> lastStaffJson;
    // One upload of a business's document at a time; asked again meanwhile, it runs once more
    // with the list as it stands then (true: an emptied list is written too), so an older list
    // never lands after a newer one.
    QSet<QString> uploading;
    QHash<QString, bool> uploadAgain;
};

} // namespace tv
