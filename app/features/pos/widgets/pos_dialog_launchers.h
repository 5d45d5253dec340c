#pragma once
// The POS dialogs, opened the same way from every screen: the basket line editor, the weight
// calculator and the edit-bill and return sheet.
#include "features/pos/models/invoice_model.h"
#include "features/pos/state/cart_line_item.h"
#include "features/products/models/product_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

class QWidget;

namespace tv {

// The edited line, or none when dismissed; "Remove" answers the line with quantity 0.
QCoro::Task<std::optional<CartLineItem>> showPosCartItemEditorDialog(QWidget* parent, QString currencyPrefix, CartLineItem line,
                                                                     QString priceTier, std::optional<ProductModel> product);

struct WeighedProduct {
    ProductModel product;
    double quantity = 0;
};
// Opens the line editor on the basket's line and puts its answer back in the basket, as the
// counter's pane and the checkout do; `productOf` finds the line's product (null when it is gone).
QCoro::Task<> editBasketLine(QWidget* parent, QString lineKey, std::function<const ProductModel*(const QString&)> productOf);

// The product and weight chosen, or none.
QCoro::Task<std::optional<WeighedProduct>> showPosWeightCalculatorDialog(QWidget* parent, QString currencyPrefix, QString priceTier,
                                                                        QList<ProductModel> products);

// A saved change: the kept lines and the returned lines ("productId", "name", "quantity",
// "unitPrice", the kept ones also "id") and the bill's new grand total.
using BillReturnSaved = std::function<void(QList<QJsonObject> kept, QList<QJsonObject> returned, Money newTotal)>;
// Returns as soon as the sheet shows; a saved change reaches only the callback.
void showEditBillReturnSheet(QWidget* parent, QString partyName, InvoiceModel bill, BillReturnSaved onSaved);

} // namespace tv
