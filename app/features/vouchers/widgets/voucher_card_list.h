#pragma once
// The register's scrolling list of voucher cards over the pages read so far: only the cards in
// sight exist, bound to the vouchers under the viewport as it scrolls, so a long book costs a
// screenful of cards. It says when the user nears the end of what was read.
#include "features/vouchers/models/voucher_model.h"

#include "core/widgets/pooled_card_list.h"

namespace tv {

class VoucherCard;

class VoucherCardList : public PooledCardList {
    Q_OBJECT
public:
    // Rows from the end that count as near it: the next page is read before the end shows.
    static constexpr int kNearEnd = 15;

    explicit VoucherCardList(QWidget* parent = nullptr);

    void setVouchers(QList<VoucherModel> vouchers);
    const QList<VoucherModel>& vouchers() const { return m_vouchers; }
    // The card showing that voucher, or null when it is out of sight.
    VoucherCard* cardFor(const QString& voucherId) const;
    // The height the rows take, for a short list that leaves room below it.
    int contentHeight() const;

signals:
    void opened(const QString& voucherId);
    // The rows in sight come within kNearEnd of the last one read.
    void nearEnd();

protected:
    int rowCount() const override { return int(m_vouchers.size()); }
    QString keyAt(int row) const override { return m_vouchers.at(row).id; }
    QWidget* makeCard(QWidget* parent) override;
    void bindCard(QWidget* card, int row) override;

private:
    QList<VoucherModel> m_vouchers;
};

} // namespace tv
