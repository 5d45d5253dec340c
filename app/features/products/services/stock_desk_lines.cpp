/*
 * Turns a product's or a movement's fields into finished display lines. Labels are translated,
 * while numbers and dates are formatted in the English locale whatever the language shown.
 * Optional parts are left out together with their separator, and the movement lines fall back to a
 * default when the note or the time is missing.
 */
#include "stock_desk_lines.h"

#include "core/utils/bidi_text.h"
#include "features/products/services/stock_book_filter.h"
#include "features/products/services/stock_movement_note.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <cmath>

namespace tv::stock_desk {

namespace {

const QString kJoin = QStringLiteral(" \u2022 ");

bool isSet(const std::optional<QString>& text)
{
    // Text made only of blanks counts as unset, so a label never stands in front of nothing.
    return text && !text->trimmed().isEmpty();
}

} // namespace

QString amount(const QString& symbol, Money value)
{
    // Halves round away from zero: 1399.5 becomes 1,400 and -2.5 becomes -3.
    const double whole = std::round(value.toDouble());
    return symbol + u' ' + QLocale(QLocale::English).toString(qint64(whole));
}

QString itemsText(double quantity)
{
    // Isolated, so a right-to-left line keeps the minus sign in front of the number.
    const QString number = stock_book::quantityText(quantity);
    return (quantity < 0 ? bidi_text::leftToRight(number) : number) + u' ' + translate(QStringLiteral("Items"));
}

bool isLow(const ProductModel& product)
{
    return product.isAtLowStockLevel();
}

QString priceLine(const ProductModel& product, const QString& symbol)
{
    QString line = translate(QStringLiteral("Purchase:")) + u' ' + amount(symbol, product.purchasePrice) + kJoin
                   + translate(QStringLiteral("Selling:")) + u' ' + amount(symbol, product.sellingPrice);
    // A wholesale price of zero means there is none, so neither its label nor its separator is
    // written.
    if (product.wholesalePrice.isPositive())
        line += kJoin + translate(QStringLiteral("Wholesale:")) + u' ' + amount(symbol, product.wholesalePrice);
    return line;
}

std::optional<QString> attributeLine(const ProductModel& product)
{
    // The barcode rides along but never brings the line by itself.
    if (!isSet(product.sku) && !isSet(product.categoryName) && !isSet(product.subCategoryName) && !isSet(product.brandName)
        && !isSet(product.rackLocation))
        return std::nullopt;
    struct Part {
        // The English label is also the key of its translation.
        const char* label;
        // Points into the product, which outlives the loop, so no text is copied just to be
        // tested.
        const std::optional<QString>* value;
    };
    QStringList parts;
    // The order here is the order on the line. Unset fields are skipped before joining, so a
    // product with only a SKU and a rack gets one bullet between the two.
    for (const Part& part : {Part{"SKU:", &product.sku}, Part{"Code:", &product.barcode}, Part{"Cat:", &product.categoryName},
                             Part{"Sub-Cat:", &product.subCategoryName}, Part{"Brand:", &product.brandName},
                             Part{"Rack:", &product.rackLocation}})
        if (isSet(*part.value))
            parts << translate(QString::fromLatin1(part.label)) + u' ' + **part.value;
    return parts.join(kJoin);
}

QString movementNotes(const StockMovement& movement)
{
    if (const std::optional<QString> note = stockNoteText(movement, shownLocale()))
        return *note;
    return translate(movement.direction == StockDirection::stockIn ? QStringLiteral("Stock Added") : QStringLiteral("Stock Deducted"));
}

QString movementTime(const StockMovement& movement, const QDateTime& now)
{
    // A time that is present but invalid is treated like a missing one, as it would format to an
    // empty text.
    const QDateTime when = movement.movedAt && movement.movedAt->isValid() ? movement.movedAt->toLocalTime() : now.toLocalTime();
    // The AP mark makes hh a twelve-hour value: 15:05 is written 03:05 PM.
    return QLocale(QLocale::English).toString(when, QStringLiteral("dd MMM yyyy \u2022 hh:mm AP"));
}

QString movementQuantity(const StockMovement& movement)
{
    const bool in = movement.direction == StockDirection::stockIn;
    // The sign comes from the direction alone, so the quantity is expected without one. The sign
    // is joined on before the isolation, which keeps it on the number's left in a right-to-left
    // line.
    const QString number = (in ? u'+' : u'-') + stock_book::quantityText(movement.quantity);
    return bidi_text::leftToRight(number) + u' ' + translate(QStringLiteral("Items"));
}

} // namespace tv::stock_desk
