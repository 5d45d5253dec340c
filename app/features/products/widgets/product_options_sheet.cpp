/*
 * Shows one product's name and stock with a button for each thing that can be done to it. Every
 * action closes the sheet first and then carries on from the parent widget or the router, so
 * whatever follows must not depend on the sheet still being there. Deleting goes furthest: it runs
 * as a detached coroutine that asks, deletes and reports, and checks after each wait that the
 * parent widget still exists.
 */
#include "product_options_sheet.h"

#include "product_delete_confirm.h"
#include "stock_adjustment_sheet.h"

#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/products/state/product_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tv {

ProductOptionsSheet::ProductOptionsSheet(ProductModel product, QWidget* parent) : BottomSheet(parent), m_product(std::move(product))
{
    setObjectName("productOptionsSheet");
    QVBoxLayout* content = contentLayout();
    auto* name = textLabel(m_product.name, "title", panel());
    name->setObjectName("productOptionsName");
    content->addWidget(name);
    const bool low = m_product.isAtLowStockLevel();
    // The quantity is cut towards zero, not rounded: 4.7 shows as 4, and -0.5 as 0.
    auto* stock = textLabel(translate(QStringLiteral("Qty: ")) + QString::number(qint64(std::trunc(m_product.stockOnHand()))) + QStringLiteral("  \u00B7  ")
                                + translate(low ? QStringLiteral("\u26A0 Low Stock") : QStringLiteral("\u2713 In Stock")),
                            "bodyMedium", panel());
    stock->setObjectName("productOptionsStock");
    content->addWidget(stock);

    struct Row {
        const char* objectName;
        const char* label;
        ButtonKind kind;
        IconKind icon;
    };
    // The order matters: the connections below pick the buttons by index, and rows() exposes the
    // same order. Moving or inserting an entry means changing those indexes too.
    const Row rows[] = {
        {"productOptionStockIn", "Stock In", ButtonKind::outlined, IconKind::arrowDown},
        {"productOptionStockOut", "Stock Out", ButtonKind::outlined, IconKind::arrowUp},
        {"productOptionLabel", "Print Barcode Label", ButtonKind::outlined, IconKind::qrCode},
        {"productOptionEdit", "Edit Item", ButtonKind::outlined, IconKind::settings},
        {"productOptionDelete", "Delete", ButtonKind::danger, IconKind::bin},
    };
    for (const Row& r : rows) {
        auto* button = new KitButton(translate(QString::fromLatin1(r.label)), r.kind, r.icon, panel());
        button->setObjectName(QLatin1String(r.objectName));
        content->addWidget(button);
        m_rows.append(button);
    }
    // The host and the product are copied out before the sheet closes. The next sheet is then
    // parented to the host and not to this one, which open() marks for deletion as soon as it
    // finishes.
    const auto adjust = [this](StockDirection direction) {
        QWidget* host = parentWidget();
        const ProductModel product = m_product;
        accept();
        StockAdjustmentSheet::open(product, direction, host);
    };
    connect(m_rows[0], &QPushButton::clicked, this, [adjust] { adjust(StockDirection::stockIn); });
    connect(m_rows[1], &QPushButton::clicked, this, [adjust] { adjust(StockDirection::stockOut); });
    connect(m_rows[2], &QPushButton::clicked, this, [this] {
        accept();
        // Reading m_product after accept() works because deleteLater() waits for the event loop,
        // so the sheet's members outlive this handler.
        startDetached(routerProvider().push(QStringLiteral("/barcode-studio"), QVariantMap{{"product", QVariant::fromValue(m_product)}}));
    });
    connect(m_rows[3], &QPushButton::clicked, this, [this] {
        accept();
        startDetached(routerProvider().push(QStringLiteral("/inventory/add"), QVariantMap{{"product", QVariant::fromValue(m_product)}}));
    });
    connect(m_rows[4], &QPushButton::clicked, this, &ProductOptionsSheet::deleteProduct);
}

ProductOptionsSheet* ProductOptionsSheet::open(const ProductModel& product, QWidget* parent)
{
    // The sheet belongs to the whole window, not to the widget that asked for it, so it does not
    // go away with, say, a list row that is rebuilt.
    auto* sheet = new ProductOptionsSheet(product, parent ? parent->window() : nullptr);
    // finished comes on accept and on reject alike, so either way of closing frees the sheet. The
    // returned pointer must not be kept beyond that.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    // The class name is needed because the static open() above hides the one inherited from
    // QDialog.
    sheet->QDialog::open();
    return sheet;
}

// Takes copies of all it needs before accept(), since the question, the deletion and the message
// all come after the sheet has closed.
void ProductOptionsSheet::deleteProduct()
{
    QPointer<QWidget> host = parentWidget();
    const QString id = m_product.id;
    const QString name = m_product.name;
    accept();
    // The lambda captures nothing and takes its values as parameters. Captures would live in the
    // temporary lambda, which is gone at the end of this statement, while parameters are copied
    // into the coroutine's frame and last through every co_await.
    startDetached([](QPointer<QWidget> host, QString id, QString name) -> QCoro::Task<> {
        // Asked first: the item goes to the recycle bin only on a yes.
        QCoro::Task<bool> asking = confirmProductDelete(host, name);
        const bool yes = co_await asking;
        if (!yes || !host)
            co_return;
        // If the host goes away during this wait, the deletion has still been asked for; only the
        // message is dropped. If it went away during the question, nothing is deleted.
        const bool deleted = co_await productsProvider().deleteProduct(id);
        if (!host)
            co_return;
        if (deleted)
            SnackBar::show(host, productMovedToBinText(name), SnackKind::success);
        else
            SnackBar::show(host, productsProvider().errorMessage().value_or(translate(QStringLiteral("The item was not deleted."))), SnackKind::error);
    }(host, id, name));
}

} // namespace tv

#include "moc_product_options_sheet.cpp"
