#pragma once
// The period's bills as a list where only the cards in sight exist: a few cards bound to the bills
// under the viewport, their stretch read in pages as they come into sight (blank until it is), so
// a year of bills costs a screenful of widgets and one page of records.
#include "core/widgets/paged_card_list.h"
#include "features/pos/models/invoice_model.h"

#include <functional>
#include <optional>

namespace tv {

class PeriodSalesBillCard;

class PeriodSalesBillList : public PagedCardList<InvoiceModel> {
    Q_OBJECT
public:
    // Reads `count` bills from `offset` of the list, newest first.
    using PageRead = PagedCardList<InvoiceModel>::PageRead;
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

    int billCount() const { return int(rowTotal()); }
    const InvoiceModel* billAt(int row) const { return rowAt(row); }
    // The cards in sight, top first.
    QList<PeriodSalesBillCard*> shownCards() const;
    // The height that shows this many cards whole.
    int heightShowing(int cards) const;

signals:
    void billTapped(const InvoiceModel& bill);
    // A page could not be read; its cards stay blank.
    void readFailed(const QString& error);

protected:
    QString keyAt(int row) const override;
    QWidget* makeCard(QWidget* parent) override;
    void bindCard(QWidget* card, int row) override;
    void stretchFailed(const QString& error) override { emit readFailed(error); }

private:
    CustomerName m_customerName;
    QString m_symbol = QStringLiteral("Rs.");
};

} // namespace tv
