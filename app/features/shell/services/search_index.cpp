/*
 * Builds and queries an in-memory fragment index over two independent groups of records, customers
 * and entries. Setting a list lowercases the searched text and indexes it by record position, so
 * answers are valid only for the list last set. A query first collects candidates from the
 * fragment lists and, where those alone can't prove a match, checks the text itself. The last
 * query and its answer are kept, so longer text can filter them instead of starting over.
 */
#include "search_index.h"

#include <algorithm>

namespace tv {

namespace {

constexpr int kGram = 3;

// Up to three UTF-16 units and their count in one key.
quint64 gramKey(QStringView s)
{
    // The length goes in above the characters: "ab" becomes 2, 0x61, 0x62, or 0x200610062. Three
    // units fill 48 bits and leave 16 for the length; a fourth would push the length out of the
    // key.
    quint64 key = quint64(s.size());
    for (QChar c : s)
        key = (key << 16) | c.unicode();
    return key;
}

QVector<int> intersect(const QVector<int>& a, const QVector<int>& b)
{
    QVector<int> out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

} // namespace

void SearchIndex::Group::build(QVector<QStringList> texts)
{
    loaded = true;
    fields = std::move(texts);
    grams.clear();
    for (int record = 0; record < fields.size(); ++record) {
        for (const QString& f : std::as_const(fields[record])) {
            for (int n = 1; n <= kGram; ++n) {
                for (int at = 0; at + n <= f.size(); ++at) {
                    QVector<int>& list = grams[gramKey(QStringView(f).mid(at, n))];
                    // Records are visited in ascending order, so looking at the last element is
                    // enough to keep a list free of duplicates. It also leaves the list sorted,
                    // which set_intersection relies on.
                    if (list.isEmpty() || list.last() != record)
                        list.append(record);
                }
            }
        }
    }
}

QVector<int> SearchIndex::Group::candidates(const QString& q) const
{
    if (q.size() <= kGram)
        return grams.value(gramKey(q));
    // Every three-character fragment of the query must be in the record; the rarest first.
    QVector<const QVector<int>*> lists;
    for (int at = 0; at + kGram <= q.size(); ++at) {
        const auto it = grams.constFind(gramKey(QStringView(q).mid(at, kGram)));
        if (it == grams.constEnd())
            return {};
        lists.append(&*it);
    }
    // Starting from the shortest list keeps every later intersection at most that long, and the
    // loop below stops as soon as nothing is left.
    std::sort(lists.begin(), lists.end(), [](auto* a, auto* b) { return a->size() < b->size(); });
    QVector<int> out = *lists.first();
    for (int i = 1; i < lists.size() && !out.isEmpty(); ++i)
        out = intersect(out, *lists[i]);
    return out;
}

bool SearchIndex::Group::holds(int record, const QString& q) const
{
    for (const QString& f : fields[record])
        if (f.contains(q))
            return true;
    return false;
}

QVector<int> SearchIndex::Group::match(const QString& q, const QVector<int>* within) const
{
    if (!loaded)
        return {};
    QVector<int> out;
    if (within) {
        for (int r : *within)
            if (holds(r, q))
                out.append(r);
        return out;
    }
    const QVector<int> found = candidates(q);
    if (q.size() <= kGram)
        return found; // the fragment's own list is exact
    // Holding every fragment is not yet a match: for "abcd", one record may have "abc" in its name
    // and "bcd" elsewhere. The whole query must lie in a single field.
    for (int r : found)
        if (holds(r, q))
            out.append(r);
    return out;
}

void SearchIndex::setCustomers(const QList<SearchCustomer>* customers)
{
    // The remembered answer holds positions in the old list, so it must not narrow a search over
    // the new one.
    m_haveLast = false;
    if (!customers) {
        m_customers = {};
        return;
    }
    QVector<QStringList> texts;
    texts.reserve(customers->size());
    for (const SearchCustomer& c : *customers)
        texts.append({c.name.toLower(), c.phoneNumber});
    m_customers.build(std::move(texts));
}

void SearchIndex::setEntries(const QList<SearchEntry>* entries)
{
    m_haveLast = false;
    if (!entries) {
        m_entries = {};
        return;
    }
    QVector<QStringList> texts;
    texts.reserve(entries->size());
    for (const SearchEntry& e : *entries)
        texts.append({e.notes.value_or(QString()).toLower(), e.wholeAmountText()});
    m_entries.build(std::move(texts));
}

SearchIndex::Matches SearchIndex::search(const QString& query)
{
    if (query.isEmpty())
        return {};
    const QString q = query.toLower();
    // Typing on: whatever matches the longer text also matched the shorter one.
    const bool narrows = m_haveLast && q.contains(m_lastQuery);
    // Both groups read m_last here before it is replaced below. After "al", the query "ali" tests
    // just the records "al" found; "bo" goes back to the index.
    Matches m{m_customers.match(q, narrows ? &m_last.customers : nullptr),
              m_entries.match(q, narrows ? &m_last.entries : nullptr)};
    m_lastQuery = q;
    m_last = m;
    m_haveLast = true;
    return m;
}

} // namespace tv
