#include "pos_dialog_launchers.h"

#include "edit_bill_return_sheet.h"
#include "pos_cart_item_editor_sheet.h"
#include "pos_weight_calculator_dialog.h"

#include "features/pos/state/cart_notifier.h"
#include "l10n/currency_notifier.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>

namespace tv {

namespace {

// The window the sheet or dialog covers; none gives it a small window of its own.
QWidget* hostOf(QWidget* parent)
{
    return parent ? parent->window() : nullptr;
}

// Opens the dialog and waits until it closes; the dialog is deleted once its answer is read. A
// dialog whose window went away meanwhile answers nothing.
template <typename Dialog, typename Answer>
QCoro::Task<std::optional<Answer>> answerOf(QPointer<Dialog> dialog)
{
    auto closed = qCoro(dialog.data(), &QDialog::finished);
    dialog->open();
    co_await closed;
    if (!dialog)
        co_return std::nullopt;
    std::optional<Answer> answer = dialog->answer();
    dialog->deleteLater();
    co_return answer;
}

} // namespace

QCoro::Task<std::optional<CartLineItem>> showPosCartItemEditorDialog(QWidget* parent, QString currencyPrefix, CartLineItem line,
                                                                     QString priceTier, std::optional<ProductModel> product)
{
    QPointer<PosCartItemEditorSheet> sheet =
        new PosCartItemEditorSheet(std::move(currencyPrefix), std::move(line), std::move(priceTier), std::move(product), hostOf(parent));
    QCoro::Task<std::optional<CartLineItem>> answered = answerOf<PosCartItemEditorSheet, CartLineItem>(sheet);
    co_return co_await answered;
}

QCoro::Task<std::optional<WeighedProduct>> showPosWeightCalculatorDialog(QWidget* parent, QString currencyPrefix, QString priceTier,
                                                                        QList<ProductModel> products)
{
    // Nothing to weigh: callers open the calculator only with products, but an empty list must
    // not show a dialog that can never answer.
    if (products.isEmpty())
        co_return std::nullopt;
    QPointer<PosWeightCalculatorDialog> dialog =
        new PosWeightCalculatorDialog(std::move(currencyPrefix), std::move(priceTier), std::move(products), hostOf(parent));
    QCoro::Task<std::optional<WeighedProduct>> answered = answerOf<PosWeightCalculatorDialog, WeighedProduct>(dialog);
    co_return co_await answered;
}

void showEditBillReturnSheet(QWidget* parent, QString partyName, InvoiceModel bill, BillReturnSaved onSaved)
{
    auto* sheet = new EditBillReturnSheet(std::move(bill), std::move(partyName), std::move(onSaved), BillReturnActions::fromStores(),
                                          hostOf(parent));
    QObject::connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->open();
}

QCoro::Task<> editBasketLine(QWidget* parent, QString lineKey, std::function<const ProductModel*(const QString&)> productOf)
{
    const QPointer<QWidget> host(parent);
    const CartState& basket = cartProvider().state();
    const CartLineItem* line = basket.lines.find(lineKey);
    if (!line)
        co_return;
    std::optional<ProductModel> product;
    if (const ProductModel* p = productOf ? productOf(line->productId) : nullptr)
        product = *p;
    const QString prefix = currencyProvider().state().symbol() + u' ';
    auto editing = showPosCartItemEditorDialog(parent, prefix, *line, basket.priceTier, product);
    const std::optional<CartLineItem> edited = co_await editing;
    if (!host || !edited)
        co_return;
    cartProvider().updateLineItem(lineKey, *edited);
}

} // namespace tv
