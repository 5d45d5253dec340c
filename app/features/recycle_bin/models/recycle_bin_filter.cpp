/*
 * Decides which deleted items are shown. An item must pass three independent tests, for section,
 * typed words and deletion time, and the caller supplies now so that one list is judged against
 * one moment. The section test also serves the counts, which leave the other two out.
 */
#include "recycle_bin_filter.h"

namespace tv {

namespace {

bool passesQuery(const RecycleBinItem& item, const QString& query)
{
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return true;
    // A plain substring search, so the words must stand together as typed. The id and the record's
    // JSON are not searched.
    return item.title.toLower().contains(wanted) || item.amountOrDetails.toLower().contains(wanted)
        || item.entityType.toLower().contains(wanted);
}

QDateTime startOfDay(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

bool passesPeriod(const RecycleBinItem& item, const RecycleBinFilter& filter, const QDateTime& now)
{
    switch (filter.period) {
    case RecycleBinPeriod::all:
        return true;
    case RecycleBinPeriod::today:
        // now may be in UTC, so it is made local before its date is taken: 20:00 UTC on 2 May is
        // already 3 May at UTC+5.
        return item.deletedAt >= startOfDay(now.toLocalTime().date());
    case RecycleBinPeriod::last7Days:
        // A rolling span, not calendar days: at 15:00 on 10 May it starts at 15:00 on 3 May.
        return item.deletedAt >= now.addSecs(-7 * 24 * 60 * 60);
    case RecycleBinPeriod::last30Days:
        return item.deletedAt >= now.addSecs(-30 * 24 * 60 * 60);
    case RecycleBinPeriod::custom:
        // A range of 1 to 3 May runs from 1 May 00:00 to just before 4 May 00:00. If first is
        // later than last, nothing passes.
        if (!filter.customRange)
            return true;
        // The last day counts up to its final instant, so a deletion at 23:59:59.5 is still on it.
        return item.deletedAt >= startOfDay(filter.customRange->first) && item.deletedAt < startOfDay(filter.customRange->last.addDays(1));
    }
    return true;
}

} // namespace

// Either the stored section or the kind is enough, so an item stored under bills with the kind
// product is in both sections, and the counts can add up to more than the whole bin.
bool inSection(const RecycleBinItem& item, RecycleBinSection section)
{
    const QString& type = item.entityType;
    const QString& category = item.moduleCategory;
    switch (section) {
    case RecycleBinSection::all:
        return true;
    case RecycleBinSection::party:
        return category == u"party" || type == u"customer" || type == u"supplier" || type == u"transaction";
    case RecycleBinSection::stock:
        return category == u"stock" || type == u"product";
    case RecycleBinSection::bills:
        return category == u"bills" || type == u"invoice";
    case RecycleBinSection::cashExpense:
        return category == u"cash_expense" || type == u"cash_entry" || type == u"expense";
    }
    return false;
}

int countInSection(const QList<RecycleBinItem>& items, RecycleBinSection section)
{
    return int(std::count_if(items.begin(), items.end(), [section](const RecycleBinItem& item) { return inSection(item, section); }));
}

bool RecycleBinFilter::isFiltering() const
{
    // A custom period counts as filtering even without a range, when it lets everything through.
    return !query.isEmpty() || section != RecycleBinSection::all || period != RecycleBinPeriod::all;
}

QList<RecycleBinItem> RecycleBinFilter::filterItems(const QList<RecycleBinItem>& items, const QDateTime& now) const
{
    QList<RecycleBinItem> shown;
    for (const RecycleBinItem& item : items)
        if (inSection(item, section) && passesQuery(item, query) && passesPeriod(item, *this, now))
            shown.append(item);
    return shown;
}

} // namespace tv
