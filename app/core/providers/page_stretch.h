#pragma once
// What a long list held as a stretch of its rows (a Page with offset, rows and total, and where
// rows may be unreadable the places of those it could not read) shares: which stretch to read so the rows on screen are held,
// how long the whole list is, a held row, and the count kept while only the stretch moves.
#include <QtCore/QList>

#include <algorithm>
#include <optional>

namespace tv::page_stretch {

// How many places of the whole list the stretch covers: its rows and the unreadable ones among them.
template <typename Page>
int heldPlaces(const Page& page)
{
    if constexpr (requires { page.unreadable; })
        return int(page.rows.size() + page.unreadable.size());
    else
        return int(page.rows.size());
}

// How many unreadable rows of the stretch come before this place in the whole list, or -1 when
// the row at it is unreadable itself.
template <typename Page>
int unreadableBefore(const Page& page, int row)
{
    if constexpr (requires { page.unreadable; }) {
        const auto before = std::lower_bound(page.unreadable.cbegin(), page.unreadable.cend(), row);
        return before != page.unreadable.cend() && *before == row ? -1 : int(before - page.unreadable.cbegin());
    } else {
        return 0;
    }
}

// The offset to read for rows first..last to show, or none while they are held or nothing is read
// yet. A third of the stretch goes before what shows, the rest after: lists are read downwards.
template <typename Page>
std::optional<int> offsetToShow(const std::optional<Page>& page, int first, int last, int stretch)
{
    if (!page || first < 0)
        return std::nullopt;
    last = std::min(last, int(page->total) - 1);
    const int heldEnd = page->offset + heldPlaces(*page);
    if (first >= page->offset && last < heldEnd)
        return std::nullopt;
    return std::max(0, first - stretch / 3);
}

template <typename Page>
int total(const std::optional<Page>& page)
{
    return page ? int(page->total) : 0;
}

// The row at this place in the whole list, when it is held and could be read. An unreadable row
// keeps its place (blank), so the rows after it stay at theirs.
template <typename Page>
auto at(const std::optional<Page>& page, int row) -> decltype(&page->rows[0])
{
    if (!page || row < page->offset || row >= page->offset + heldPlaces(*page))
        return nullptr;
    const int before = unreadableBefore(*page, row);
    if (before < 0)
        return nullptr;
    const int i = row - page->offset - before;
    return i >= 0 && i < page->rows.size() ? &page->rows[i] : nullptr;
}

// The count a read may take over instead of counting again: that of the answer held, kept while
// only the stretch moves, dropped by every other read (a new query, a write, rows pulled).
class KeptTotal {
public:
    // Before a read that only moves the stretch: the held answer's count, when it answers the query
    // asked now (a read since the last query or write has published it).
    template <typename State>
    void keepFrom(const State& state)
    {
        if (state.loaded() && state.value)
            m_total = state.value->total;
    }
    void drop() { m_total.reset(); }
    std::optional<qsizetype> total() const { return m_total; }

private:
    std::optional<qsizetype> m_total;
};

// Moves a page notifier's stretch to hold rows first..last: the new offset, and the held count kept
// for the read that follows. false when the stretch holds them already (nothing to read).
template <typename State>
bool moveToShow(const State& state, int first, int last, int stretch, int& offset, KeptTotal& kept)
{
    const std::optional<int> to = offsetToShow(state.value, first, last, stretch);
    if (!to || *to == offset)
        return false;
    offset = *to;
    kept.keepFrom(state);
    return true;
}

} // namespace tv::page_stretch
