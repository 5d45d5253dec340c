/*
 * Shows one product's current stock and books a manual change to it, either as an amount added or
 * taken off, or as an exact counted quantity. The mode and reason chips only set m_audit and
 * m_reason and then call refresh(), which redraws labels and chips from those two. Pressing the
 * save button or Enter in the quantity field leads to save(), which checks the input, hands the
 * booking to the product store and waits for the answer. On failure the sheet stays open for
 * another try; on success it starts a reload of the movements list, shows a message and closes.
 */
#include "stock_adjustment_sheet.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/products/services/stock_adjustment.h"
#include "features/products/services/stock_book_filter.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_movements_notifier.h"
#include "l10n/translate.h"
#include "l10n/unit_names.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {

// The reason starts at the default for the direction, so a save without touching a chip still
// carries one.
StockAdjustmentSheet::StockAdjustmentSheet(ProductModel product, StockDirection direction, QWidget* parent)
    : BottomSheet(parent), m_product(std::move(product)), m_direction(direction), m_reason(stock_adjustment::defaultReason(direction))
{
    setObjectName("stockAdjustmentSheet");
    const bool in = m_direction == StockDirection::stockIn;
    QVBoxLayout* content = contentLayout();

    auto* heading = textLabel(translate(title()) + QStringLiteral(" \u2013 ") + m_product.name, "title", panel());
    heading->setObjectName("stockAdjustmentTitle");
    content->addWidget(heading);
    // An empty sale unit is shown as "Pcs" here and in refresh(), while save() sends the product's
    // own unit text unchanged.
    const QString unit = shownUnit(m_product.saleUnit.isEmpty() ? QStringLiteral("Pcs") : m_product.saleUnit);
    auto* current = textLabel(translate(QStringLiteral("Current stock: ")) + stock_book::quantityText(m_product.stockQuantity) + u' ' + unit,
                              "bodyMedium", panel());
    current->setObjectName("stockAdjustmentCurrent");
    content->addWidget(current);

    auto* modes = new QWidget(panel());
    auto* modeRow = new FlowLayout(modes);
    modeRow->setContentsMargins(0, 0, 0, 0);
    const QString addMode = in ? QStringLiteral("Add Qty") : QStringLiteral("Subtract Qty");
    // The order matters: index 0 is the add or subtract mode and index 1 the audit mode, both for
    // the connections below and for the index refresh() marks.
    for (const QString& label : {addMode, QStringLiteral("Set Exact Audit Qty")}) {
        KitButton* chip = chipButton(translate(label), modes);
        modeRow->addWidget(chip);
        m_modeChips.append(chip);
    }
    m_modeChips[0]->setObjectName("stockAdjustmentAddMode");
    m_modeChips[1]->setObjectName("stockAdjustmentAuditMode");
    connect(m_modeChips[0], &QPushButton::clicked, this, [this] { setAudit(false); });
    connect(m_modeChips[1], &QPushButton::clicked, this, [this] { setAudit(true); });
    content->addWidget(modes);

    auto* reasons = new QWidget(panel());
    auto* reasonRow = new FlowLayout(reasons);
    reasonRow->setContentsMargins(0, 0, 0, 0);
    // Chips are appended in the order of reasonsFor(), because refresh() walks the same list and
    // uses its position as the chip index.
    for (const StockAdjustmentReason& r : stock_adjustment::reasonsFor(m_direction)) {
        KitButton* chip = chipButton(translate(QString::fromUtf16(r.label)), reasons);
        chip->setObjectName(QStringLiteral("stockReason_") + toText(r.code));
        reasonRow->addWidget(chip);
        m_reasonChips.append(chip);
        // The code is copied into the lambda, since r refers to the loop's element and is gone
        // when the chip is pressed.
        connect(chip, &QPushButton::clicked, this, [this, code = r.code] { setReason(code); });
    }
    content->addWidget(reasons);

    // The label is left empty because it depends on the mode; refresh() fills it in.
    m_quantity = new LabeledField({}, panel());
    m_quantity->setObjectName("stockAdjustmentQuantity");
    m_quantity->setSubmitOnEnter(true);
    content->addWidget(m_quantity);
    m_notes = new LabeledField({.label = translate(QStringLiteral("Reason / Audit Notes (optional)"))}, panel());
    m_notes->setObjectName("stockAdjustmentNotes");
    content->addWidget(m_notes);

    m_save = new KitButton(QString(), in ? ButtonKind::filled : ButtonKind::danger, panel());
    m_save->setObjectName("stockAdjustmentSave");
    content->addWidget(m_save);
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    // Enter and the button both start save(), so two starts can come close together; the m_saving
    // check in save() lets only the first one book.
    connect(m_quantity, &LabeledField::submitted, this, [this] { startDetached(save()); });
    // Typing takes back the error that a rejected quantity left on the field.
    connect(m_quantity, &LabeledField::textChanged, this, [this] { m_quantity->setError(QString()); });

    // Needs the chips, the quantity field and the save button to exist, so it comes after all of
    // them are built.
    refresh();
    if (QLineEdit* edit = m_quantity->lineEdit())
        edit->setFocus();
}

StockAdjustmentSheet* StockAdjustmentSheet::open(const ProductModel& product, StockDirection direction, QWidget* parent)
{
    auto* sheet = new StockAdjustmentSheet(product, direction, parent ? parent->window() : nullptr);
    // The sheet deletes itself once it finishes, however it was closed, so a caller must not keep
    // the returned pointer beyond that.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    // The qualified name is needed because the static open() of this class hides the one inherited
    // from QDialog.
    sheet->QDialog::open();
    return sheet;
}

QString StockAdjustmentSheet::title() const
{
    return m_direction == StockDirection::stockIn ? QStringLiteral("Stock In") : QStringLiteral("Stock Out");
}

// Switching to audit replaces the chosen reason, but a reason chip pressed afterwards still wins,
// since setReason() leaves the mode alone.
void StockAdjustmentSheet::setAudit(bool audit)
{
    m_audit = audit;
    // A count is booked as an audit; going back to adding keeps that reason until another is chosen.
    if (audit)
        m_reason = StockReason::audit;
    refresh();
}

void StockAdjustmentSheet::setReason(StockReason reason)
{
    m_reason = reason;
    refresh();
}

void StockAdjustmentSheet::refresh()
{
    markChosenChip(m_modeChips, m_audit ? 1 : 0);
    // Stays -1 when the current reason is not among those offered for this direction, so no chip's
    // index is passed on.
    int chosen = -1;
    const auto reasons = stock_adjustment::reasonsFor(m_direction);
    for (int i = 0; i < int(reasons.size()); ++i)
        if (reasons[i].code == m_reason)
            chosen = i;
    markChosenChip(m_reasonChips, chosen);
    const QString unit = shownUnit(m_product.saleUnit.isEmpty() ? QStringLiteral("Pcs") : m_product.saleUnit);
    // The unit sits inside the label: with "Pcs" as the shown unit and untranslated text this
    // gives "Quantity (Pcs) *", or "New Exact Stock (Pcs) *" in audit mode.
    m_quantity->setLabel(translate(m_audit ? QStringLiteral("New Exact Stock") : QStringLiteral("Quantity")) + QStringLiteral(" (") + unit
                         + QStringLiteral(") *"));
    m_save->setText(m_audit ? translate(QStringLiteral("SAVE AUDIT COUNT")) : translate(m_direction == StockDirection::stockIn ? QStringLiteral("SAVE Stock In") : QStringLiteral("SAVE Stock Out")));
}

QCoro::Task<bool> StockAdjustmentSheet::save()
{
    if (m_saving)
        co_return false;
    // The mode is passed along because the two accept different ranges: a count may be 0, an
    // amount to add or subtract may not. No value means the text was refused, and nothing is
    // booked.
    const std::optional<double> quantity = stock_adjustment::readQuantity(m_quantity->text(), m_audit);
    if (!quantity) {
        m_quantity->setError(translate(m_audit ? QStringLiteral("Enter the counted quantity (0 or more)")
                                               : QStringLiteral("Enter a quantity above 0")));
        co_return false;
    }
    // Set before the first co_await, so a second press that arrives while the store works returns
    // at the top.
    m_saving = true;
    m_save->setBusy(true);
    // The user can close the sheet while the booking runs, which may delete it; the guarded
    // pointer tells the code after the await whether members may still be used.
    const QPointer<StockAdjustmentSheet> self(this);
    const QString notes = stock_adjustment::notesFor(m_notes->text(), m_reason);
    // Copied because a reason chip can be pressed during the wait; the closing message must name
    // the reason that was booked.
    const StockReason reason = m_reason;
    bool booked = false;
    if (m_audit) {
        // Hands over the count itself, not the difference to the stock shown: counting 12 where
        // the sheet shows 15 passes 12.
        booked = co_await productsProvider().setExactStock(m_product.id, notes, reason, *quantity);
    } else {
        StockMovementRequest request;
        request.direction = m_direction;
        request.productId = m_product.id;
        // The amount carries no sign of its own: taking out 3 is sent as 3 with the direction
        // stockOut.
        request.quantity = *quantity;
        request.notes = notes;
        request.reason = reason;
        request.referenceType = StockReference::manual;
        request.unitName = m_product.saleUnit;
        booked = co_await productsProvider().addStockMovement(std::move(request));
    }
    // With the sheet gone only the local result may be used; the booking's outcome is still
    // reported to whoever awaits it.
    if (!self)
        co_return booked;
    if (!booked) {
        // Lifts the guard again, otherwise the retry offered by the message would be ignored.
        m_saving = false;
        m_save->setBusy(false);
        // The input stays, so the user may press again or close the sheet.
        SnackBar::show(window(), translate(QStringLiteral("Stock not saved. Please try again.")), SnackKind::error);
        co_return false;
    }
    // Still saving as far as further presses go: the sheet is closing with its booking done.
    startDetached(stockMovementsProvider().reload());
    // The message is attached to the parent when there is one, because this sheet closes right
    // after it.
    QWidget* host = parentWidget() ? parentWidget() : window();
    SnackBar::show(host, translate(title()) + QStringLiteral(" (") + toText(reason) + QStringLiteral("): ") + translate(QStringLiteral("saved")),
                   m_direction == StockDirection::stockIn ? SnackKind::success : SnackKind::error);
    // Emits finished, which also triggers the deletion set up in open().
    accept();
    co_return true;
}

} // namespace tv

#include "moc_stock_adjustment_sheet.cpp"
