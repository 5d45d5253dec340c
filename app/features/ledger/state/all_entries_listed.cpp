/*
 * Answers row questions from a copy of one page of a longer list. An index counts rows of the
 * whole list, and the page's offset turns it into a place among the rows held. An index outside
 * them reads a shared empty row, so the accessors need no check of their own.
 */
#include "all_entries_listed.h"

namespace tv {

namespace {

const entry_links::PageRow& notHeld()
{
    // Static, since the accessors return references into it.
    static const entry_links::PageRow none;
    return none;
}

} // namespace

void AllEntriesListed::setPage(const AllEntriesPage* page)
{
    // Either branch ends the references handed out from the page before.
    if (page)
        m_page = *page;
    else
        m_page.reset();
}

int AllEntriesListed::rowCount() const
{
    if (!m_page)
        return 0;
    // The newest stretch lists its own rows; a page of the book stands for every row under the filter.
    return m_page->known ? int(m_page->page.figures.entries) : int(m_page->page.rows.size());
}

bool AllEntriesListed::heldAt(int index) const
{
    // With offset 300 and 150 rows held, 300 to 449 pass; without the lower bound 299 would pass
    // as -1.
    return m_page && index >= m_page->page.offset && index - m_page->page.offset < m_page->page.rows.size();
}

const entry_links::PageRow& AllEntriesListed::at(int index) const
{
    return heldAt(index) ? m_page->page.rows[index - m_page->page.offset] : notHeld();
}

const TransactionModel& AllEntriesListed::transactionAt(int index) const
{
    return at(index).row.transaction;
}

const QString& AllEntriesListed::partyNameAt(int index) const
{
    return at(index).row.partyName;
}

const std::optional<LinkedPartyInfo>& AllEntriesListed::badgeAt(int index) const
{
    return at(index).row.linkedParty;
}

const QString& AllEntriesListed::noteLineAt(int index) const
{
    return at(index).noteLine;
}

bool AllEntriesListed::isYouGotAt(int index) const
{
    return at(index).row.isYouGot;
}

Money AllEntriesListed::runningBalanceAt(int index) const
{
    return at(index).row.runningBalance;
}

AllEntriesRow AllEntriesListed::row(int index) const
{
    return at(index).row;
}

const entry_links::Figures& AllEntriesListed::figures() const
{
    static const entry_links::Figures none;
    return m_page ? m_page->page.figures : none;
}

} // namespace tv
