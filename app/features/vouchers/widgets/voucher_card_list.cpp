#include "voucher_card_list.h"

#include "features/vouchers/widgets/voucher_card.h"

#include "core/widgets/kit_theme.h"

namespace tv {

VoucherCardList::VoucherCardList(QWidget* parent) : PooledCardList(parent)
{
    setObjectName("voucherCardList");
    viewport()->setAutoFillBackground(false);
    viewport()->setStyleSheet(voucherCardStyle());
    KitTheme::follow(this, [this] { viewport()->setStyleSheet(voucherCardStyle()); });
    connect(this, &PooledCardList::rowsShown, this, [this](int, int last) {
        if (last >= rowCount() - kNearEnd)
            emit nearEnd();
    });
}

void VoucherCardList::setVouchers(QList<VoucherModel> vouchers)
{
    m_vouchers = std::move(vouchers);
    refill();
}

VoucherCard* VoucherCardList::cardFor(const QString& voucherId) const
{
    return static_cast<VoucherCard*>(shownCard(voucherId));
}

int VoucherCardList::contentHeight() const
{
    return m_vouchers.isEmpty() ? 0 : kGap + int(m_vouchers.size()) * (cardHeight() + kGap);
}

QWidget* VoucherCardList::makeCard(QWidget* parent)
{
    auto* card = new VoucherCard(parent);
    connect(card, &VoucherCard::tapped, this, &VoucherCardList::opened);
    return card;
}

void VoucherCardList::bindCard(QWidget* card, int row)
{
    static_cast<VoucherCard*>(card)->bind(m_vouchers.at(row));
}

} // namespace tv

#include "moc_voucher_card_list.cpp"
