/*
 * Lists products as cards under a search field and reports what the user does. Typing emits
 * queryChanged; the owner does the matching and hands the result to setProducts, which rebuilds
 * the cards. A click on a card's button emits addRequested with that product.
 */
#include "label_product_list.h"

#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/labeled_field.h"
#include "l10n/translate.h"
#include "l10n/unit_names.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>

#include <cmath>

namespace tv {

LabelProductList::LabelProductList(QWidget* parent)
    : QWidget(parent)
    , m_search(new LabeledField({.hint = translate(QStringLiteral("Search products or scan barcode...")), .icon = IconKind::search}, this))
    , m_cards(new QVBoxLayout)
{
    setObjectName("labelProductList");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_search->setObjectName("labelSearch");
    column->addWidget(m_search);
    m_cards->setSpacing(6);
    column->addLayout(m_cards);
    connect(m_search, &LabeledField::textChanged, this, &LabelProductList::queryChanged);
}

QString LabelProductList::query() const
{
    return m_search->text();
}

void LabelProductList::setProducts(const QList<ProductModel>& shown, const QString& currencySymbol)
{
    // takeAt hands over the layout item, which does not own its widget, so both are deleted. It
    // returns null once the layout is empty, which ends the loop; an empty list therefore just
    // leaves no cards.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ProductModel& p : shown) {
        auto* card = new QFrame(this);
        card->setObjectName("labelProductCard");
        card->setProperty("tvRole", "card");
        card->setAttribute(Qt::WA_StyledBackground);
        auto* line = new QHBoxLayout(card);
        line->setContentsMargins(12, 8, 8, 8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* title = new ElidedLabel(p.name, "bodyLarge", 1, card);
        title->setObjectName("labelProductName");
        title->setProperty("tvData", true);
        // Stock is cut toward zero while the price is rounded: 7.9 in stock shows as 7, and a
        // price of 149.5 shows as 150.
        const QString details = translate(QStringLiteral("Code: ")) + p.displayBarcode() + translate(QStringLiteral(" • Stock: "))
                                 + QString::number(qint64(std::trunc(p.stockOnHand()))) + QLatin1Char(' ') + shownUnit(p.saleUnit) + QStringLiteral(" • ")
                                + currencySymbol + QLatin1Char(' ') + QString::number(std::llround(p.sellingPrice.toDouble()));
        auto* subtitle = new ElidedLabel(details, "bodySmall", 1, card);
        subtitle->setObjectName("labelProductDetails");
        subtitle->setProperty("tvData", true);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        auto* add = new KitButton(translateLabel(QStringLiteral("+ Add")), ButtonKind::text, card);
        add->setObjectName("labelProductAdd");
        // The product is captured by value, because the card stays after this call and the
        // caller's list may not.
        connect(add, &QPushButton::clicked, this, [this, p] { emit addRequested(p); });
        line->addWidget(add);
        m_cards->addWidget(card);
    }
}

} // namespace tv

#include "moc_label_product_list.cpp"
