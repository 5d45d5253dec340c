#pragma once
// What a record store needs to know of its synced table: its name, how its list is ordered, where
// a new record shows, and what the store says when an operation is refused or not saved.
#include <QtCore/QString>

namespace tv {

// The right of the device an operation needs.
enum class StoreRight { add, edit, remove };

struct RecordTable {
    QString name;
    // In the log lines: "Error adding <noun>: …".
    QString noun;
    // The order of a loaded list; empty: as the table holds it.
    QString orderBy{};
    bool ascending = true;
    // A new record shows first until the next load orders it; else last.
    bool newFirst = false;
    // One unreadable row spoils the whole read it came in (none of it is shown, and backend rows
    // with one are not merged); else such rows are left out and the rest shows.
    bool unreadableSpoilsRead = false;
    // A load's pull also takes out the local rows the backend no longer has (unless a local
    // change of them waits).
    bool pullSweepsMissing = false;
    // A load's pull runs without the table's after-merge hook, for a store that itself fetches
    // what that hook would set going.
    bool pullSkipsAfterMerge = false;
    // An edit carries every column the table requires, so that a record this PC does not hold
    // yet is stored whole.
    bool editStoresWhole = false;
    // false: the table's writes follow from an action that already asked the device's right (the
    // recycle bin's copy of a delete, its item leaving once the record is back), so they ask none.
    bool asksRights = true;
    // Said when the device lacks the right; empty: the store's standard refusal.
    QString addRefused{};
    QString editRefused{};
    QString removeRefused{};
    // Said when this PC did not keep the change; the details go to the log.
    QString notSaved{};
    // Said when the backend refused a delete, which this PC then took back; empty: nothing said.
    QString removeNotTaken{};

    const QString& refusal(StoreRight right) const
    {
        return right == StoreRight::add ? addRefused : right == StoreRight::edit ? editRefused : removeRefused;
    }
};

// What the last operation of a store came to, for the screen to show.
struct StoreOutcome {
    enum class Kind { done, refused, notSaved };
    Kind kind = Kind::done;
    QString reason{};

    bool ok() const { return kind == Kind::done; }
    static StoreOutcome done() { return {}; }
    static StoreOutcome refused(QString why) { return {Kind::refused, std::move(why)}; }
    static StoreOutcome notSaved(QString why) { return {Kind::notSaved, std::move(why)}; }
};

} // namespace tv
