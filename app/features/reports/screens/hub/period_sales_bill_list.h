#pragma once
// The period's bills as a list where only the cards in sight exist: a few cards bound to the bills
// under the viewport, their stretch read in pages as they come into sight (blank until it is), so
// a year of bills costs a screenful of widgets and one page of records.
#include "core/providers/query_outcome.h"
#include "core/widgets/pooled_card_list.h"
#include "features/pos/models/invoice_model.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tv {

class PeriodSalesBillCard;

class PeriodSalesBillList : public PooledCardList {
    Q_OBJECT
public:
    // Reads `count` bills from `offset` of the list, newest first.
    using PageRead = std::function<QCoro::Task<QueryOutcome<QList<InvoiceModel>>>(qint64 offset, int count)>;
    using CustomerName = std::function<std::optional<QString>(const QString& customerId)>;
    // Bills read at a time.
    static constexpr int kStretch = 60;

    explicit PeriodSalesBillList(QWidget* parent = nullptr);

    // The list holds `count` bills read by `read`. Another list (a new period) starts blank; the
    // same list after a change of the books keeps its cards until their stretch is read again.
    void setBills(int count, PageRead read, bool sameList);
    void setSymbol(const QString& symbol);
    void setCustomerName(CustomerName name);
    // The customers' names changed: the cards in sight are bound again.
    void rebind() { refill(); }

    int billCount() const { return m_count; }
    const InvoiceModel* billAt(int row) const;
    // The cards in sight, top first.
    QList<PeriodSalesBillCard*> shownCards() const;
    // The height that shows this many cards whole.
    int heightShowing(int cards) const;

signals:
    void billTapped(const InvoiceModel& bill);
    // A page could not be read; its cards stay blank.
    void readFailed(const QString& error);

protected:
    int rowCount() const override { return m_count; }
    QString keyAt(int row) const override;
    QWidget* makeCard(QWidget* parent) override;
    void bindCard(QWidget* card, int row) override;

private:
    void show(int first, int last);
    static QCoro::Task<> readStretch(QPointer<PeriodSalesBillList> self, int generation, qint64 offset);

    int m_count = 0;
    PageRead m_read;
    CustomerName m_customerName;
    QString m_symbol = QStringLiteral("Rs.");
    qint64 m_offset = 0;
    QList<InvoiceModel> m_rows;
    // Whether a stretch was read for this list at all.
    bool m_held = false;
    // The held stretch answers an older read of the list: shown, but read again when in sight.
    bool m_stale = false;
    // The offset being read now, if any.
    std::optional<qint64> m_reading;
    int m_generation = 0;
};

} // namespace tv
