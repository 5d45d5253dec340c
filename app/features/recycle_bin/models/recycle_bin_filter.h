#pragma once
// Which of the bin's items the recycle bin sheet shows: by section of the application, by words
// the user typed and by when the record was deleted.
#include "recycle_bin_item.h"

#include <QtCore/QDate>
#include <QtCore/QList>

#include <optional>

namespace tv {

// The sections a user narrows the bin to. Staff items have none of their own and show only
// under all.
enum class RecycleBinSection { all, party, stock, bills, cashExpense };
enum class RecycleBinPeriod { all, today, last7Days, last30Days, custom };

// A span of whole days, both ends included.
struct RecycleBinDays {
    QDate first;
    QDate last;
    bool operator==(const RecycleBinDays&) const = default;
};

// Whether the item belongs to the section, by its stored section or, for items stored before
// sections were kept, by its kind of record.
bool inSection(const RecycleBinItem& item, RecycleBinSection section);
// How many of the items a section's chip counts: the whole bin, whatever else is chosen.
int countInSection(const QList<RecycleBinItem>& items, RecycleBinSection section);

struct RecycleBinFilter {
    QString query{};
    RecycleBinSection section = RecycleBinSection::all;
    RecycleBinPeriod period = RecycleBinPeriod::all;
    // Used while the period is custom; without one a custom period lets every item through.
    std::optional<RecycleBinDays> customRange{};

    // Something narrows the list; a query of spaces counts, though it matches everything.
    bool isFiltering() const;
    // The items that pass the section, then the query (trimmed, any case, in the title, the
    // amount line or the kind of record), then the period, in the bin's order. Days begin at
    // local midnight of now.
    QList<RecycleBinItem> filterItems(const QList<RecycleBinItem>& items, const QDateTime& now) const;
};

} // namespace tv
