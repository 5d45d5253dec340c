#include "pos_dialog_launchers.h"

namespace tv {

QCoro::Task<std::optional<CartLineItem>> showPosCartItemEditorDialog(QWidget* parent, QString currencyPrefix, CartLineItem line,
                                                                     QString priceTier, std::optional<ProductModel> product)
{
    Q_UNUSED(parent); Q_UNUSED(currencyPrefix); Q_UNUSED(line); Q_UNUSED(priceTier); Q_UNUSED(product);
    co_return std::nullopt;
}

QCoro::Task<std::optional<WeighedProduct>> showPosWeightCalculatorDialog(QWidget* parent, QString currencyPrefix, QString priceTier,
                                                                        QList<ProductModel> products)
{
    Q_UNUSED(parent); Q_UNUSED(currencyPrefix); Q_UNUSED(priceTier); Q_UNUSED(products);
    co_return std::nullopt;
}

void showEditBillReturnSheet(QWidget* parent, QString partyName, InvoiceModel bill, BillReturnSaved onSaved)
{
    Q_UNUSED(parent); Q_UNUSED(partyName); Q_UNUSED(bill); Q_UNUSED(onSaved);
}

} // namespace tv
