#pragma once
// What a long list held as a stretch of its rows (a Page with offset, rows and total) shares: which
// stretch to read so the rows on screen are held, how long the whole list is, and a held row.
#include <QtCore/QList>

#include <algorithm>
#include <optional>

namespace tv::page_stretch {

// The offset to read for rows first..last to show, or none while they are held or nothing is read
// yet. A third of the stretch goes before what shows, the rest after: lists are read downwards.
template <typename Page>
std::optional<int> offsetToShow(const std::optional<Page>& page, int first, int last, int stretch)
{
    if (!page || first < 0)
        return std::nullopt;
    last = std::min(last, int(page->total) - 1);
    const int heldEnd = page->offset + int(page->rows.size());
    if (first >= page->offset && last < heldEnd)
        return std::nullopt;
    return std::max(0, first - stretch / 3);
}

template <typename Page>
int total(const std::optional<Page>& page)
{
    return page ? int(page->total) : 0;
}

// The row at this place in the whole list, when it is held.
template <typename Page>
auto at(const std::optional<Page>& page, int row) -> decltype(&page->rows[0])
{
    if (!page)
        return nullptr;
    const int i = row - page->offset;
    return i >= 0 && i < page->rows.size() ? &page->rows[i] : nullptr;
}

} // namespace tv::page_stretch
