#pragma once
// Rows that are positions in a list read where its store publishes it: the list is neither copied
// nor shared, so a catalogue of many thousands is listed at once and the store may still change
// one entry in place (a share held here would make it copy the whole list). The positions are
// set again whenever the list changes.
#include <QtCore/QList>

#include <functional>

namespace tv {

template <typename T>
class PositionsInList {
public:
    // The list as its publisher holds it now.
    using Source = std::function<const QList<T>&()>;

    PositionsInList() = default;
    PositionsInList(Source source, QList<int> positions) : m_source(std::move(source)), m_positions(std::move(positions)) {}

    int size() const { return int(m_positions.size()); }
    bool isEmpty() const { return m_positions.isEmpty(); }
    const QList<int>& positions() const { return m_positions; }
    // The entry of the row, or none when the row or its position is not in the list.
    const T* at(int row) const
    {
        if (!m_source || row < 0 || row >= m_positions.size())
            return nullptr;
        const QList<T>& list = m_source();
        const int position = m_positions[row];
        return position >= 0 && position < list.size() ? &list[position] : nullptr;
    }
    // Copies of the listed entries, in row order: for readers that want values, not for drawing.
    QList<T> values() const
    {
        QList<T> out;
        out.reserve(m_positions.size());
        for (int row = 0; row < m_positions.size(); ++row)
            if (const T* entry = at(row))
                out.append(*entry);
        return out;
    }

private:
    Source m_source;
    QList<int> m_positions;
};

} // namespace tv
