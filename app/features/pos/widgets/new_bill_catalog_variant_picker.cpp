/*
 * Lets the clerk choose one variation of a product from a list of buttons and hands the choice to
 * a waiting coroutine. pick() builds one entry per variation; a click stores that entry's index
 * and accepts the dialog, which ends the wait. The index is kept outside the dialog, so the answer
 * is read from it and the copied list, not from the dialog.
 */
#include "new_bill_catalog_variant_picker.h"

#include "counter_amounts.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/pos/services/new_bill_lines.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <memory>

namespace tv {

namespace {

// One variation as a button holding its lines: Tab reaches it, Space or Enter chooses it.
QPushButton* variantEntry(const ProductModel& product, const ProductVariation& v, const QString& tier, const QString& symbol, QWidget* parent)
{
    auto* entry = new QPushButton(parent);
    entry->setObjectName("newBillVariant");
    entry->setCursor(Qt::PointingHandCursor);
    entry->setAutoDefault(true);
    entry->setAccessibleName(v.name);
    entry->setStyleSheet(QStringLiteral("QPushButton#newBillVariant { text-align: left; border: 1px solid %1; border-radius: 8px; padding: 0; }"
                                        "QPushButton#newBillVariant:focus { border: 2px solid %2; }")
                             .arg(KitTheme::colors().fieldBorder.name(), KitTheme::colors().primary.name()));
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(12, 8, 12, 8);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    QLabel* name = textLabel(v.name, "bodyLarge", entry);
    name->setObjectName("newBillVariantName");
    lines->addWidget(name);
    // The fraction is cut off, not rounded: a stock of 7.9 shows as 7, not as 8.
    QString detail = translate(QStringLiteral("Stock: %1")).arg(QString::number(std::trunc(v.stockQuantity), 'f', 0));
    if (v.barcode && !v.barcode->trimmed().isEmpty())
        detail += QStringLiteral(" \u00B7 ") + v.barcode->trimmed();
    QLabel* stock = textLabel(detail, "bodyMedium", entry);
    stock->setObjectName("newBillVariantDetail");
    lines->addWidget(stock);
    row->addLayout(lines, 1);
    QLabel* price = textLabel(symbol + u' ' + counter_amounts::exactAmount(newBillLineRate(product, &v, tier)), "title", entry);
    price->setObjectName("newBillVariantPrice");
    price->setWordWrap(false);
    row->addWidget(price);
    // The labels let the mouse through, so hovering and pressing act on the button as one surface.
    for (QLabel* l : {name, stock, price})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A push button sizes itself by its own text, which is empty here; without this minimum the
    // lines inside could be cut off.
    entry->setMinimumHeight(row->sizeHint().height());
    return entry;
}

} // namespace

QCoro::Task<std::optional<ProductVariation>> NewBillCatalogVariantPicker::pick(QWidget* host, ProductModel product, QString tier, QString symbol)
{
    const QList<ProductVariation> variations = product.variations();
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Select Variant - %1")).arg(product.name), host ? host->window() : nullptr);
    dialog->setObjectName("newBillVariantPicker");
    dialog->setScrollable(true);
    // Stays at -1 until an entry is clicked.
    auto chosen = std::make_shared<int>(-1);
    for (int i = 0; i < variations.size(); ++i) {
        QPushButton* entry = variantEntry(product, variations[i], tier, symbol, dialog);
        dialog->contentLayout()->addWidget(entry);
        // The index is captured by value, so each entry keeps its own after the loop has moved on.
        QObject::connect(entry, &QPushButton::clicked, dialog, [dialog, chosen, i] {
            *chosen = i;
            dialog->accept();
        });
        // With the first entry focused, Enter chooses it without a Tab first.
        if (i == 0)
            entry->setFocus();
    }
    KitButton* close = dialog->addAction(translate(QStringLiteral("Close")));
    close->setObjectName("newBillVariantClose");
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    auto answer = openAndAwaitAccepted(dialog);
    const bool accepted = co_await std::move(answer);
    // Both the dialog's result and the index must say that something was chosen before the list is
    // read.
    if (!accepted || *chosen < 0 || *chosen >= variations.size())
        co_return std::nullopt;
    co_return variations[*chosen];
}

} // namespace tv
