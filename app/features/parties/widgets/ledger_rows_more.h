#pragma once
// What a ledger's list model shares when its rows come a page at a time: whether more rows follow
// the last one (a view scrolled to the end asks for them once, until the next page is set), and
// whether new rows are the held ones with a page more below them.
#include "features/ledger/services/party_ledger.h"

#include <functional>

namespace tv {

class LedgerRowsMore {
public:
    void set(bool hasMore, std::function<void()> more)
    {
        m_hasMore = hasMore;
        m_more = std::move(more);
    }
    bool can() const { return m_hasMore && m_more; }
    void fetch()
    {
        if (!can())
            return;
        m_hasMore = false;
        m_more();
    }

    // The next rows begin with every held row, unchanged, and add some.
    static bool extends(const QList<LedgerRow>& held, const QList<LedgerRow>& next)
    {
        if (held.isEmpty() || next.size() <= held.size())
            return false;
        for (qsizetype i = 0; i < held.size(); ++i)
            if (held[i].transaction.id != next[i].transaction.id || held[i].runningBalance != next[i].runningBalance)
                return false;
        return true;
    }

private:
    bool m_hasMore = false;
    std::function<void()> m_more;
};

} // namespace tv
