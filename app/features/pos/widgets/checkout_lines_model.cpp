/*
 * Builds the checkout's own texts for a basket line each time a view asks and leaves the remaining
 * roles to LiveCartLinesModel. Line, product, price tier and symbol come through the base class,
 * so nothing is cached here that a basket change would have to refresh.
 */
#include "checkout_lines_model.h"

#include "features/pos/services/cart_line_edit.h"
#include "features/pos/widgets/counter_amounts.h"

#include "l10n/translate.h"
#include "l10n/unit_names.h"

namespace tv {

QVariant CheckoutLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CartLineItem& line = lineAt(index.row());
    switch (role) {
    case AvatarRole: {
        const QString name = line.name.trimmed();
        return name.isEmpty() ? QStringLiteral("P") : name.left(1).toUpper();
    }
    case UnitPriceLineRole: {
        const ProductModel* product = productOf(line);
        // The three values go in through one arg() call: chained calls would also replace a place
        // marker that happened to stand in a unit's name.
        return translate(QStringLiteral("%1 / %2  •  Sub: %3"))
            .arg(symbol() + counter_amounts::exactAmount(line.effectiveUnitPrice(priceTier(), product)), shownUnit(line.unitName),
                 symbol() + counter_amounts::exactAmount(line.lineTotal(priceTier(), product)));
    }
    case DetailLineRole: {
        QStringList parts;
        if (line.discount > 0)
            parts << translate(QStringLiteral("Disc: %1"))
                         .arg(cart_line_edit::plainRealText(line.discount) + (line.isDiscountPercent ? QStringLiteral("%") : u' ' + symbol()));
        // A serial of blanks alone counts as none; any other is shown as stored, with its outer
        // blanks.
        if (line.imeiSerial && !line.imeiSerial->trimmed().isEmpty())
            parts << translate(QStringLiteral("SN: %1")).arg(*line.imeiSerial);
        return parts.join(QStringLiteral(" • "));
    }
    case QuantityRole:
        return counter_amounts::quantity(line.quantity) + u' ' + shownUnit(line.unitName);
    default:
        return LiveCartLinesModel::data(index, role);
    }
}

} // namespace tv

#include "moc_checkout_lines_model.cpp"
