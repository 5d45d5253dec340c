/*
 * Builds a bottom sheet that edits one basket line held as a private copy and hands back either
 * the changed line or the removed one. The constructor turns the line into field texts through
 * cart_line_edit::fieldsFor, lays out the controls and calls refresh(). The unit and discount kind
 * live in members, not in fields, so the chips change those members and refresh() brings labels
 * and chip marks into step with them. Both apply() and removeLine() fill m_answer and then accept;
 * dismissing the sheet leaves it empty.
 */
#include "pos_cart_item_editor_sheet.h"

#include "pos_dialog_keys.h"

#include "core/utils/bidi_text.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"
#include "l10n/unit_names.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {

namespace {

// Gives the whole part of the ratio for the chip label: 12.0 becomes "12", so the chip ends in
// "(12x)". Only the label uses it; switchUnit() receives the ratio as it is stored.
QString ratioText(double ratio)
{
    return QString::number(qint64(ratio));
}

} // namespace

// The arguments are moved into members by the initialiser list, so the body must read m_line,
// m_tier and m_product; the parameters are spent by then.
PosCartItemEditorSheet::PosCartItemEditorSheet(QString currencyPrefix, CartLineItem line, QString priceTier,
                                               std::optional<ProductModel> product, QWidget* parent)
    : BottomSheet(parent), m_prefix(std::move(currencyPrefix)), m_line(std::move(line)), m_tier(std::move(priceTier)),
      m_product(std::move(product))
{
    setObjectName("posCartItemEditorSheet");
    // The product is optional, and cart_line_edit takes it as a pointer: null stands for a line
    // whose product is not available. The address stays good for this call because m_product is a
    // member.
    const cart_line_edit::Fields fields = cart_line_edit::fieldsFor(m_line, m_tier, m_product ? &*m_product : nullptr);
    m_unitName = fields.unitName;
    m_unitMultiplier = fields.unitMultiplier;
    m_discountPercent = fields.discountIsPercent;
    QVBoxLayout* content = contentLayout();

    auto* name = textLabel(m_line.name, "title", panel());
    name->setObjectName("lineEditorName");
    // QLabel otherwise guesses the format, and a product name that looks like markup would be
    // rendered instead of shown as typed.
    name->setTextFormat(Qt::PlainText);
    content->addWidget(name);
    if (m_product) {
        // Stock is given in the sale unit whichever unit the line uses, and it does not change
        // when the unit chips are pressed.
        QString stock = translate(QStringLiteral("Stock: "))
                        + bidi_text::leftToRight(cart_line_edit::plainRealText(m_product->stockQuantity) + u' ' + shownUnit(m_product->saleUnit));
        // A rack text of blanks alone counts as none, so no bullet is left with nothing after it.
        if (m_product->rackLocation && !m_product->rackLocation->trimmed().isEmpty())
            stock += QStringLiteral(" \u2022 ") + translate(QStringLiteral("Rack")) + u' ' + *m_product->rackLocation;
        auto* stockLine = textLabel(stock, "bodyMedium", panel());
        stockLine->setObjectName("lineEditorStock");
        content->addWidget(stockLine);
    }

    if (m_product && m_product->isDualUnit()) {
        auto* caption = textLabel(translate(QStringLiteral("Select Sale Unit")), "bodyMedium", panel());
        caption->setObjectName("lineEditorUnitCaption");
        content->addWidget(caption);
        auto* units = new QHBoxLayout;
        const ProductModel& p = *m_product;
        // The order matters: sale unit first, purchase unit second. refresh() marks chips by these
        // positions, 0 and 1.
        const struct {
            QString name;
            double multiplier;
            QString label;
        } choices[] = {{p.saleUnit, 1, shownUnit(p.saleUnit) + QStringLiteral(" (1x)")},
                       {p.purchaseUnit, p.unitConversionRatio, shownUnit(p.purchaseUnit) + QStringLiteral(" (") + ratioText(p.unitConversionRatio) + QStringLiteral("x)")}};
        for (const auto& choice : choices) {
            KitButton* chip = chipButton(choice.label, panel());
            // The list is empty only on the first pass, so the first chip gets the sale unit's
            // name and the second the purchase unit's. This relies on the append at the end of the
            // loop body.
            chip->setObjectName(m_unitChips.isEmpty() ? "lineEditorSaleUnit" : "lineEditorPurchaseUnit");
            // Name and multiplier are captured by value, since the choices array is gone when this
            // block ends, long before a click.
            connect(chip, &QPushButton::clicked, this, [this, n = choice.name, m = choice.multiplier] { switchUnit(n, m); });
            units->addWidget(chip, 1);
            m_unitChips.append(chip);
        }
        content->addLayout(units);
    }

    auto* amounts = new QHBoxLayout;
    // Quantity, rate and discount start without a label because their labels depend on the unit
    // and discount kind; refresh() writes them.
    m_quantity = new LabeledField({}, panel());
    m_quantity->setObjectName("lineEditorQuantity");
    m_quantity->setText(fields.quantity);
    m_rate = new LabeledField({}, panel());
    m_rate->setObjectName("lineEditorRate");
    m_rate->setText(fields.rate);
    // The hint only asks an on-screen keyboard for a numeric layout. It rejects nothing, so other
    // text can still reach apply().
    for (LabeledField* f : {m_quantity, m_rate})
        if (QLineEdit* edit = f->lineEdit())
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amounts->addWidget(m_quantity, 1);
    amounts->addWidget(m_rate, 1);
    content->addLayout(amounts);

    auto* discountRow = new QHBoxLayout;
    m_discount = new LabeledField({}, panel());
    m_discount->setObjectName("lineEditorDiscount");
    m_discount->setText(fields.discount);
    if (QLineEdit* edit = m_discount->lineEdit())
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    discountRow->addWidget(m_discount, 2);
    m_percentChip = chipButton(QStringLiteral("%"), panel());
    m_percentChip->setObjectName("lineEditorDiscountPercent");
    // The prefix ends in a blank for use before amounts; trimming turns "Rs. " into "Rs." for the
    // chip.
    m_amountChip = chipButton(m_prefix.trimmed(), panel());
    m_amountChip->setObjectName("lineEditorDiscountAmount");
    connect(m_percentChip, &QPushButton::clicked, this, [this] { setDiscountPercent(true); });
    connect(m_amountChip, &QPushButton::clicked, this, [this] { setDiscountPercent(false); });
    discountRow->addWidget(m_percentChip, 0, Qt::AlignBottom);
    discountRow->addWidget(m_amountChip, 0, Qt::AlignBottom);
    content->addLayout(discountRow);

    m_serial = new LabeledField({.label = translate(QStringLiteral("IMEI / Serial / Batch (optional)"))}, panel());
    m_serial->setObjectName("lineEditorSerial");
    m_serial->setText(fields.serial);
    content->addWidget(m_serial);
    m_note = new LabeledField({.label = translate(QStringLiteral("Line Note (optional)"))}, panel());
    m_note->setObjectName("lineEditorNote");
    m_note->setText(fields.note);
    content->addWidget(m_note);

    auto* actions = new QHBoxLayout;
    m_remove = new KitButton(translate(QStringLiteral("Remove")), ButtonKind::danger, IconKind::bin, panel());
    m_remove->setObjectName("lineEditorRemove");
    m_apply = new KitButton(translate(QStringLiteral("Apply Line Changes")), ButtonKind::filled, IconKind::check, panel());
    m_apply->setObjectName("lineEditorApply");
    connect(m_remove, &QPushButton::clicked, this, &PosCartItemEditorSheet::removeLine);
    connect(m_apply, &QPushButton::clicked, this, &PosCartItemEditorSheet::apply);
    actions->addWidget(m_remove);
    actions->addStretch();
    actions->addWidget(m_apply);
    content->addLayout(actions);

    // Has to come after every field and chip is built: refresh() dereferences them, and the
    // pointers have no initial value in the class.
    refresh();
    // The sheet is not open yet; Qt remembers the focus request and the quantity gets the keys
    // once the window is active.
    if (QLineEdit* edit = m_quantity->lineEdit())
        edit->setFocus();
}

void PosCartItemEditorSheet::switchUnit(const QString& unitName, double multiplier)
{
    m_unitName = unitName;
    m_unitMultiplier = multiplier;
    // The quantity stays: two pieces become two boxes. The rate follows the unit.
    m_rate->setText(cart_line_edit::rateText(cart_line_edit::unitRate(m_line, m_tier, m_product ? &*m_product : nullptr, multiplier)));
    refresh();
}

// Changes only how the number is read: a discount of 10 stays "10" and turns from 10 % into an
// amount of 10, or back.
void PosCartItemEditorSheet::setDiscountPercent(bool percent)
{
    m_discountPercent = percent;
    refresh();
}

// Derives labels and chip marks from m_unitName, m_unitMultiplier and m_discountPercent and leaves
// the typed texts alone, so it can run after any change to those members.
void PosCartItemEditorSheet::refresh()
{
    m_quantity->setLabel(translate(QStringLiteral("Quantity")) + QStringLiteral(" (") + shownUnit(m_unitName) + u')');
    // With prefix "Rs. " and a unit shown as "box" this reads "Rate (Rs. /box)"; the prefix keeps
    // its blank here, unlike in the discount label.
    m_rate->setLabel(translate(QStringLiteral("Rate")) + QStringLiteral(" (") + m_prefix + u'/' + shownUnit(m_unitName) + u')');
    m_discount->setLabel(m_discountPercent ? translate(QStringLiteral("Line Discount")) + QStringLiteral(" %")
                                           : translate(QStringLiteral("Line Discount")) + QStringLiteral(" (") + m_prefix.trimmed() + u')');
    markChosenChip({m_percentChip, m_amountChip}, m_discountPercent ? 0 : 1);
    if (m_product && m_product->isDualUnit() && m_unitChips.size() == 2) {
        // Stays -1 when the line's unit fits neither chip. With a purchase unit "box" of ratio 12,
        // a line in "box" at 12 gives 1, while one in "box" at 10 gives -1.
        int chosen = -1;
        // Exact comparison of doubles works after a switch because the chips hand over these very
        // values without arithmetic. Name and multiplier must both match.
        if (m_unitMultiplier == 1 && m_unitName == m_product->saleUnit)
            chosen = 0;
        else if (m_unitMultiplier == m_product->unitConversionRatio && m_unitName == m_product->purchaseUnit)
            chosen = 1;
        markChosenChip(m_unitChips, chosen);
    }
}

// Enter is offered to the shared POS rule first, which clicks a focused button in preference to
// Apply. Other keys go on to the base sheet, without which its own key handling would stop.
void PosCartItemEditorSheet::keyPressEvent(QKeyEvent* event)
{
    if (!pos_dialog_keys::enterConfirms(event, this, m_apply))
        BottomSheet::keyPressEvent(event);
}

void PosCartItemEditorSheet::apply()
{
    // The texts are passed on as typed, with no check here. Designated initialisers must follow
    // the order in which Fields declares its members, so a reordering there has to be repeated
    // here.
    m_answer = cart_line_edit::applied(m_line, cart_line_edit::Fields{.quantity = m_quantity->text(),
                                                                      .rate = m_rate->text(),
                                                                      .discount = m_discount->text(),
                                                                      .discountIsPercent = m_discountPercent,
                                                                      .serial = m_serial->text(),
                                                                      .note = m_note->text(),
                                                                      .unitName = m_unitName,
                                                                      .unitMultiplier = m_unitMultiplier});
    // The answer has to be stored first: accepting emits finished, and the code waiting for that
    // signal then reads answer().
    accept();
}

void PosCartItemEditorSheet::removeLine()
{
    // Works from the line as it was opened, so anything typed into the fields is dropped.
    // Accepting here too means only the answer, not the dialog's result code, tells removal from a
    // change.
    m_answer = cart_line_edit::removed(m_line);
    accept();
}

} // namespace tv

#include "moc_pos_cart_item_editor_sheet.cpp"
