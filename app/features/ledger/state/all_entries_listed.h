#pragma once
// What a list of all entries draws, row by row, newest first: AllEntriesRows. AllEntriesListed is
// the list over the pages read (AllEntriesNotifier): the filter's figures over the whole book,
// and the rows of the stretch held; a row outside it is not held until its page is read.
#include "features/ledger/services/all_entries_ledger.h"
#include "features/ledger/state/all_entries_notifier.h"

namespace tv {

class AllEntriesRows {
public:
    virtual ~AllEntriesRows() = default;
    virtual int rowCount() const = 0;
    // Whether the row's entry is read; the others show nothing until their page comes.
    virtual bool heldAt(int index) const = 0;
    virtual const TransactionModel& transactionAt(int index) const = 0;
    virtual const QString& partyNameAt(int index) const = 0;
    // The badge beside the name; none when it would repeat the name.
    virtual const std::optional<LinkedPartyInfo>& badgeAt(int index) const = 0;
    // The user's own note when it is worth a line.
    virtual const QString& noteLineAt(int index) const = 0;
    virtual bool isYouGotAt(int index) const = 0;
    virtual Money runningBalanceAt(int index) const = 0;
    // Whether the running balances and figures are the book's.
    virtual bool figuresKnown() const = 0;
};

class AllEntriesListed : public AllEntriesRows {
public:
    void setPage(const AllEntriesPage* page);
    // The page shown; none before the first.
    const std::optional<AllEntriesPage>& page() const { return m_page; }

    int rowCount() const override;
    bool heldAt(int index) const override;
    const TransactionModel& transactionAt(int index) const override;
    const QString& partyNameAt(int index) const override;
    const std::optional<LinkedPartyInfo>& badgeAt(int index) const override;
    const QString& noteLineAt(int index) const override;
    bool isYouGotAt(int index) const override;
    Money runningBalanceAt(int index) const override;
    bool figuresKnown() const override { return m_page && m_page->known; }
    // The held row; an empty one for a row not held.
    AllEntriesRow row(int index) const;

    // The filter's figures over the whole book, once known.
    const entry_links::Figures& figures() const;
    qint64 entryCount() const { return figures().entries; }
    Money totalGot() const { return figures().got; }
    Money totalGave() const { return figures().gave; }
    Money receivable() const { return figures().receivable; }
    Money payable() const { return figures().payable; }
    Money netBalance() const { return receivable() - payable(); }

private:
    const entry_links::PageRow& at(int index) const;

    std::optional<AllEntriesPage> m_page;
};

} // namespace tv
