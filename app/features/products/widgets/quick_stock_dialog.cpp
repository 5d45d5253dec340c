#include "quick_stock_dialog.h"

#include "core/utils/async.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/products/models/stock_movement_request.h"
#include "features/products/services/stock_adjustment.h"
#include "features/products/services/stock_book_filter.h"
#include "features/products/state/product_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"
#include "l10n/unit_names.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {

QuickStockDialog::QuickStockDialog(ProductModel product, StockDirection direction, QString currencySymbol, QWidget* parent)
    : AppDialog(QString(), parent), m_product(std::move(product)), m_direction(direction), m_reason(stock_adjustment::defaultReason(direction))
{
    setObjectName("quickStockDialog");
    const bool in = m_direction == StockDirection::stockIn;
    setTitle(translate(in ? QStringLiteral("Stock In (Buy)") : QStringLiteral("Stock Out / Adjust")));
    setTitleIcon(in ? IconKind::basket : IconKind::storefront);
    setFixedCardWidth(380);
    setScrollable(true);
    QVBoxLayout* content = contentLayout();

    auto* item = textLabel(translate(QStringLiteral("Item:")) + u' ' + m_product.name, "bodyLarge", panel());
    item->setObjectName("quickStockItem");
    item->setWordWrap(true);
    content->addWidget(item);
    const QString unit = shownUnit(m_product.saleUnit.isEmpty() ? QStringLiteral("Pcs") : m_product.saleUnit);
    auto* current = textLabel(translate(QStringLiteral("Current Stock:")) + u' ' + stock_book::quantityText(m_product.stockQuantity) + u' ' + unit,
                              "bodyMedium", panel());
    current->setObjectName("quickStockCurrent");
    content->addWidget(current);

    auto* reasons = new QWidget(panel());
    auto* reasonRow = new FlowLayout(reasons);
    reasonRow->setContentsMargins(0, 0, 0, 0);
    for (const StockAdjustmentReason& r : stock_adjustment::quickReasonsFor(m_direction)) {
        KitButton* chip = chipButton(translate(QString::fromUtf16(r.label)), reasons);
        chip->setObjectName(QStringLiteral("quickStockReason_") + toText(r.code));
        reasonRow->addWidget(chip);
        m_reasonChips.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, code = r.code] { setReason(code); });
    }
    content->addWidget(reasons);

    m_quantity = new LabeledField({.label = translate(QStringLiteral("Quantity")) + QStringLiteral(" (") + unit + u')', .submitOnEnter = true},
                                  panel());
    m_quantity->setObjectName("quickStockQuantity");
    m_quantity->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    content->addWidget(m_quantity);
    // Only stock coming in has a price of its own to book; stock going out is valued at the
    // product's cost by the store, so it asks for none.
    if (in) {
        // The label names the selected currency, whatever it is; its dot stays in place in Urdu.
        const QString priceLabel = translate(QStringLiteral("Unit Cost")) + QStringLiteral(" (") + bidi_text::leftToRight(currencySymbol) + u')';
        m_price = new LabeledField({.label = priceLabel, .submitOnEnter = true}, panel());
        m_price->setObjectName("quickStockPrice");
        m_price->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // To the paisa: what stands in the field is what is booked when it is left alone.
        m_price->setText(CurrencyNotifier::amountText(m_product.purchasePrice));
        content->addWidget(m_price);
    }
    m_notes = new LabeledField({.label = translate(QStringLiteral("Notes / Bill Number (optional)")), .submitOnEnter = true}, panel());
    m_notes->setObjectName("quickStockNotes");
    content->addWidget(m_notes);

    m_cancel = addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    m_cancel->setObjectName("quickStockCancel");
    m_confirm = addAction(translate(in ? QStringLiteral("Add Stock") : QStringLiteral("Reduce Stock")), in ? ButtonKind::filled : ButtonKind::danger);
    m_confirm->setObjectName("quickStockConfirm");
    // Green for stock coming in, as on the view's own button.
    if (in)
        m_confirm->setStyleSheet(QStringLiteral("background: #16A34A;"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_saving)
            reject();
    });
    connect(m_confirm, &QPushButton::clicked, this, [this] { startDetached(confirm()); });
    for (LabeledField* field : {m_quantity, m_price, m_notes})
        if (field)
            connect(field, &LabeledField::submitted, this, [this] { startDetached(confirm()); });
    connect(m_quantity, &LabeledField::textChanged, this, [this] { m_quantity->setError(QString()); });

    setReason(m_reason);
    m_quantity->lineEdit()->setFocus();
}

void QuickStockDialog::setReason(StockReason reason)
{
    m_reason = reason;
    int chosen = -1;
    const auto reasons = stock_adjustment::quickReasonsFor(m_direction);
    for (int i = 0; i < int(reasons.size()); ++i)
        if (reasons[i].code == m_reason)
            chosen = i;
    markChosenChip(m_reasonChips, chosen);
}

QCoro::Task<bool> QuickStockDialog::confirm()
{
    if (m_saving)
        co_return false;
    const std::optional<double> quantity = stock_adjustment::readQuantity(m_quantity->text(), false);
    if (!quantity) {
        m_quantity->setError(translate(QStringLiteral("Enter a quantity above 0")));
        co_return false;
    }
    StockMovementRequest request;
    request.direction = m_direction;
    request.productId = m_product.id;
    request.quantity = *quantity;
    request.notes = stock_adjustment::notesFor(m_notes->text(), m_reason);
    request.reason = m_reason;
    request.referenceType = StockReference::manual;
    request.unitName = m_product.saleUnit;
    // Stock going out is worth what it cost, not what it sells for: the store books the
    // purchase price when no cost is given. Stock coming in costs what was paid this time.
    if (m_price)
        request.unitCost = Money::fromText(m_price->text());

    m_saving = true;
    m_confirm->setBusy(true);
    const QPointer<QuickStockDialog> self(this);
    auto booking = productsProvider().addStockMovement(std::move(request));
    const bool booked = co_await std::move(booking);
    if (!self)
        co_return booked;
    if (!booked) {
        m_saving = false;
        m_confirm->setBusy(false);
        // The input stays, so the user may press again or cancel.
        SnackBar::show(window(), translate(QStringLiteral("Stock not saved. Please try again.")), SnackKind::error);
        co_return false;
    }
    // Still saving as far as further presses go: the dialog is closing with its booking done.
    accept();
    co_return true;
}

} // namespace tv

#include "moc_quick_stock_dialog.cpp"
