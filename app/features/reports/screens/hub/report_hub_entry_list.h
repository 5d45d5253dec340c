#pragma once
// The hub's entries of the period as a list where only the rows in sight exist: a stretch of the
// period's entries is read around what shows, the rest stays unread, so a year of a busy shop
// costs a screenful of rows. The page above the entries scrolls away with them (setHeader).
#include "core/providers/query_outcome.h"
#include "core/widgets/pooled_card_list.h"
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/services/ledger_totals.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

#include <functional>

namespace tv {

class ReportHubEntryList : public PooledCardList {
    Q_OBJECT
public:
    // Entries of the period from offset on, newest first; count < 0: all.
    using Reader = std::function<QCoro::Task<QueryOutcome<QList<TransactionModel>>>(ReportPeriod period, qint64 offset, int count)>;
    // Rows read around those in sight: a few screens' worth.
    static constexpr int kStretch = 150;
    // Content at most this wide, centred in wider windows.
    static constexpr int kMaxContentWidth = 1000;

    explicit ReportHubEntryList(QWidget* parent = nullptr);

    // The period holds `count` entries (its figures were read again): the stretch in sight is read
    // again, since any entry may have changed. Another period reads from the top.
    void setEntries(ReportPeriod period, qint64 count);
    // No count known (the period's figures not read yet, or failed): no rows.
    void clearEntries();
    void setSymbol(const QString& symbol);
    // Where the rows come from (the active business's book unless a test says otherwise); the
    // stretch held is read from it anew.
    void setReader(Reader reader);

    qint64 entryCount() const { return m_count; }
    // The entry of the row, or null while its stretch is read.
    const TransactionModel* entryAt(int row) const;
    // The last read's failure, empty when it succeeded.
    const QString& readError() const { return m_error; }

signals:
    // A stretch was read (or failed): the rows in sight show it.
    void stretchRead();

protected:
    int rowCount() const override { return int(m_count); }
    QString keyAt(int row) const override;
    QWidget* makeCard(QWidget* parent) override;
    void bindCard(QWidget* card, int row) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void readFrom(qint64 offset);
    static QCoro::Task<> read(QPointer<ReportHubEntryList> self, Reader reader, ReportPeriod period, qint64 offset, quint64 ask);

    Reader m_reader;
    ReportPeriod m_period = ReportPeriod::daily;
    qint64 m_count = 0;
    QString m_symbol;
    // The stretch held: its first row's place and its rows.
    qint64 m_offset = 0;
    QList<TransactionModel> m_rows;
    // The read whose answer is shown; older answers are dropped.
    quint64 m_asked = 0;
    // The offset of the read in flight, -1 when none.
    qint64 m_reading = -1;
    QString m_error;
};

} // namespace tv
