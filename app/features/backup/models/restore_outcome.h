#pragma once
// What a restore did, for the caller to report.
namespace tv {

struct RestoreOutcome {
    // Rows of the document stored locally (and queued for the backend).
    int written = 0;
    // Rows of the document left out because the local row is newer or still waits to be sent.
    int keptLocal = 0;
    // Rows of the document that could not be used (not an object, no id, a nested value, a
    // table this device does not keep) or that failed to store.
    int skipped = 0;
    // Rows of other businesses moved into the active one.
    int moved = 0;

    bool operator==(const RestoreOutcome&) const = default;
};

} // namespace tv
