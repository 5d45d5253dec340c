#pragma once
// A pooled card list over a long book read in pages: it holds one stretch of rows around those in
// sight and reads the next stretch when the sight leaves it, so a year of a big shop costs a
// screenful of cards and one page of records. A row outside the stretch stays blank until read.
//
// Reads race (a scroll, a change of the books, another period), so every read carries a number
// and only the newest one's answer is taken. After a change of the same list the held rows stay
// shown, stale, until their stretch is read again. A failed read is reported once and the list
// asks nothing more until it is given its rows anew.
#include "core/providers/query_outcome.h"
#include "core/utils/async.h"
#include "core/widgets/pooled_card_list.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace tv {

template <typename Row>
class PagedCardList : public PooledCardList {
public:
    // Reads `count` rows of the list from `offset`.
    using PageRead = std::function<QCoro::Task<QueryOutcome<QList<Row>>>(qint64 offset, int count)>;

    int stretch() const { return m_stretch; }
    qint64 rowTotal() const { return m_count; }
    // The row's record, or null while its stretch is not read.
    const Row* rowAt(int row) const
    {
        const qint64 i = row - m_offset;
        return row < m_count && i >= 0 && i < m_rows.size() ? &m_rows[i] : nullptr;
    }
    bool isReading() const { return m_reading.has_value(); }
    // The last answer's failure, empty once a read succeeds.
    const QString& readError() const { return m_error; }

protected:
    PagedCardList(int stretch, QWidget* parent) : PooledCardList(parent), m_stretch(stretch)
    {
        QObject::connect(this, &PooledCardList::rowsShown, this, [this](int first, int last) { showRows(first, last); });
    }

    // The list holds `count` rows read by `read` (empty: none can be read). The same list after a
    // change of the books (keepRows) keeps its rows shown until they are read again; another list
    // starts blank.
    void setRows(qint64 count, PageRead read, bool keepRows)
    {
        ++m_ask;
        m_reading.reset();
        m_failed = false;
        m_count = std::max<qint64>(0, count);
        m_read = std::move(read);
        if (keepRows) {
            m_stale = true;
        } else {
            dropRows();
        }
        // The placing says which rows are in sight, and they are read.
        refill();
    }

    // No rows at all; a read in flight is dropped.
    void clearRows()
    {
        ++m_ask;
        m_reading.reset();
        m_failed = false;
        m_count = 0;
        dropRows();
        refill();
    }

    // An answer was taken (read or failed) and the cards in sight show it.
    virtual void stretchAnswered() {}
    // A read failed; said once until the list is given its rows anew.
    virtual void stretchFailed(const QString& error) { Q_UNUSED(error) }

    int rowCount() const override { return int(m_count); }

private:
    void dropRows()
    {
        m_rows.clear();
        m_offset = 0;
        m_reachesEnd = false;
        m_stale = false;
    }

    void showRows(int first, int last)
    {
        if (!m_read || m_count == 0 || m_failed)
            return;
        // Rows still below a tall header count as their first one coming: it is read ahead.
        first = int(std::min<qint64>(first, m_count - 1));
        last = int(std::clamp<qint64>(last, first, m_count - 1));
        // A stretch that came back short reaches the end of the list: the rows after it are none,
        // and they are not asked for again until the books change.
        const qint64 heldEnd = m_reachesEnd ? std::max(m_count, m_offset + m_rows.size()) : m_offset + m_rows.size();
        const bool inHeld = first >= m_offset && last < heldEnd;
        if (inHeld && !m_stale)
            return;
        if (m_reading && *m_reading <= first && last < *m_reading + m_stretch)
            return;
        // Stale rows in sight are read again in place; otherwise a third of the stretch above
        // what shows and the rest below, as lists are read downwards.
        const qint64 offset = inHeld ? std::clamp<qint64>(m_offset, 0, std::max<qint64>(0, m_count - m_stretch))
                                     : std::max(0, first - m_stretch / 3);
        m_reading = offset;
        startDetached(readStretch(QPointer<PagedCardList>(this), m_read, ++m_ask, offset));
    }

    // The read is held by the task, so a list given another read meanwhile leaves it whole.
    static QCoro::Task<> readStretch(QPointer<PagedCardList> self, PageRead read, quint64 ask, qint64 offset)
    {
        QCoro::Task<QueryOutcome<QList<Row>>> reading = read(offset, self->m_stretch);
        QueryOutcome<QList<Row>> answer = co_await std::move(reading);
        // A closed list, or a newer read has it now: this answer is old.
        if (!self || self->m_ask != ask)
            co_return;
        self->m_reading.reset();
        if (answer.ok()) {
            self->m_error.clear();
            self->m_offset = offset;
            self->m_rows = std::move(*answer.value);
            self->m_reachesEnd = self->m_rows.size() < self->m_stretch;
            self->m_stale = false;
        } else {
            self->m_failed = true;
            self->m_error = answer.error;
        }
        self->refill();
        if (!answer.ok())
            self->stretchFailed(answer.error);
        if (self)
            self->stretchAnswered();
    }

    const int m_stretch;
    PageRead m_read;
    qint64 m_count = 0;
    // The stretch held: its first row's place and its rows.
    qint64 m_offset = 0;
    QList<Row> m_rows;
    bool m_reachesEnd = false;
    // The held rows answer an older read of the list: shown, but read again when in sight.
    bool m_stale = false;
    bool m_failed = false;
    QString m_error;
    // The number of the newest read; older answers are dropped.
    quint64 m_ask = 0;
    // The offset of the newest read while it is in flight.
    std::optional<qint64> m_reading;
};

} // namespace tv
