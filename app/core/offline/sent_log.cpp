/*
 * Numbers the noted records under one mutex, so that a mark read earlier picks out those that came
 * after it.
 */
#include "sent_log.h"

#include "table_description.h"

#include <QtCore/QMutexLocker>

namespace tv {

namespace {

// Answers are on their way for seconds, not for thousands of sales: older records go.
constexpr size_t kKept = 10000;

bool movesRows(const QString& table)
{
    return !TableSpecs::matching([&table](const TableSpec& s) { return s.movedBy == table; }).isEmpty();
}

} // namespace

quint64 SentLog::mark() const
{
    const QMutexLocker lock(&m_mutex);
    return m_count;
}

void SentLog::note(const QString& table, const QStringList& ids)
{
    if (ids.isEmpty() || !movesRows(table))
        return;
    const QMutexLocker lock(&m_mutex);
    for (const QString& id : ids)
        m_taken.push_back({++m_count, table, id});
    while (m_taken.size() > kKept)
        m_taken.pop_front();
}

std::optional<QStringList> SentLog::since(const QString& table, quint64 mark) const
{
    QStringList out;
    if (table.isEmpty())
        return out;
    const QMutexLocker lock(&m_mutex);
    // With a mark of 5 and a front numbered 7, record 6 is gone and the answer would have a gap; a
    // front of 6 still covers it.
    if (!m_taken.empty() && m_taken.front().at > mark + 1)
        return std::nullopt;
    // Numbers grow towards the back, so the walk ends at the first old one; ids come out newest
    // first.
    for (auto it = m_taken.crbegin(); it != m_taken.crend() && it->at > mark; ++it)
        if (it->table == table)
            out << it->id;
    return out;
}

} // namespace tv
