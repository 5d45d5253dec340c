#pragma once
// The hub's entries of the period as a list where only the rows in sight exist: a stretch of the
// period's entries is read around what shows, the rest stays unread, so a year of a busy shop
// costs a screenful of rows. The page above the entries scrolls away with them (setHeader).
#include "core/widgets/paged_card_list.h"
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/services/ledger_totals.h"

#include <functional>

namespace tv {

class ReportHubEntryList : public PagedCardList<TransactionModel> {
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

    qint64 entryCount() const { return rowTotal(); }
    // The entry of the row, or null while its stretch is read.
    const TransactionModel* entryAt(int row) const { return rowAt(row); }

signals:
    // A stretch was read (or failed): the rows in sight show it.
    void stretchRead();

protected:
    QString keyAt(int row) const override;
    QWidget* makeCard(QWidget* parent) override;
    void bindCard(QWidget* card, int row) override;
    void resizeEvent(QResizeEvent* event) override;
    void stretchAnswered() override { emit stretchRead(); }

private:
    PageRead pageRead() const;

    Reader m_reader;
    ReportPeriod m_period = ReportPeriod::daily;
    QString m_symbol;
};

} // namespace tv
