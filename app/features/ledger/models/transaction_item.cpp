/*
 * Converts item lines to and from JSON, a single line as an object and a list as compact array
 * text. Reading insists on a name, a quantity and a rate, but passes over a total or discount of
 * another kind. A list is read whole or not at all: one bad line makes the entire text count as no
 * items text.
 */
#include "transaction_item.h"

#include "core/utils/json_row_reader.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {

QJsonObject TransactionItem::toJson() const
{
    QJsonObject json{{"product_id", productId ? QJsonValue(*productId) : QJsonValue::Null},
                     {"name", name},
                     {"quantity", quantity},
                     {"rate", rate.toDouble()},
                     {"total", total().toDouble()}};
    if (!discount.isZero())
        json.insert("discount", discount.toDouble());
    return json;
}

std::optional<TransactionItem> TransactionItem::fromJson(const QJsonObject& json)
{
    if (!json.value("name").isString() || !json.value("quantity").isDouble() || !json.value("rate").isDouble())
        return std::nullopt;
    JsonRowReader r(json);
    TransactionItem item;
    r.text("product_id", item.productId);
    r.text("name", item.name);
    r.number("quantity", item.quantity);
    r.money("rate", item.rate);
    // The total was once written and never read back: a value of another kind there, or in the
    // discount, does not drop the line.
    std::optional<Money> total;
    if (json.value("total").isDouble())
        r.money("total", total);
    if (json.value("discount").isDouble())
        r.money("discount", item.discount);
    if (!r.finish(nullptr))
        return std::nullopt;
    // Has to follow the reading of rate and quantity, because charge compares against their
    // product. With rate 10 and quantity 3, a stored total of 28 is kept as the charged amount,
    // while a stored total of 30 leaves it empty and total() goes on computing.
    if (total)
        item.charge(*total);
    return item;
}

QString TransactionItem::itemsText(const QList<TransactionItem>& items)
{
    QJsonArray list;
    for (const TransactionItem& item : items)
        list.append(item.toJson());
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

std::optional<QList<TransactionItem>> TransactionItem::fromItemsText(const QString& text)
{
    const QString t = text.trimmed();
    // Free words are turned away here without running the JSON parser.
    if (!t.startsWith(u'['))
        return std::nullopt;
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    // The text "[]" gives an empty list, which is a different answer from none.
    QList<TransactionItem> items;
    for (const QJsonValue& v : doc.array()) {
        const auto item = v.isObject() ? fromJson(v.toObject()) : std::nullopt;
        if (!item)
            return std::nullopt;
        items.append(*item);
    }
    return items;
}

} // namespace tv
