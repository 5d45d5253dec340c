#pragma once
// What a restore did, for the caller to report.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

// Table name to the ids of its rows.
using RowIds = QHash<QString, QStringList>;

struct RestoreOutcome {
    // Rows of the document stored locally (and queued for the backend): records this device did
    // not have, and older local copies the backup's replaced.
    int added = 0;
    int updated = 0;
    // Rows of the document left out because the local row is newer or still waits to be sent.
    int keptLocal = 0;
    // Rows of the document that could not be used (not an object, no id, a nested value, a
    // table this device does not keep) or that failed to store.
    int skipped = 0;
    // Rows of the document whose record another business keeps on this device: left to it.
    int otherBusiness = 0;
    // Rows of a backup of the active business that belong to no business, by table: stored as
    // they are, given the active business only once the user agrees.
    RowIds unowned{};

    int written() const { return added + updated; }

    int unownedCount() const
    {
        int n = 0;
        for (const QStringList& ids : unowned)
            n += int(ids.size());
        return n;
    }

    bool operator==(const RestoreOutcome&) const = default;
};

} // namespace tv
