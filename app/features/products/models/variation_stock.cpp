/*
 * Changes stock figures inside a variations text by decoding it, editing the matching elements and
 * encoding it again. One operation adds a change to a single variation; the other rebuilds local
 * figures from the backend's. Both match variations by the text form of their id and touch only
 * the stock key.
 */
#include "variation_stock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tv::variation_stock {

namespace {

const QString kId = QStringLiteral("id");
const QString kStock = QStringLiteral("stock_quantity");

std::optional<QJsonArray> listOf(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Valid JSON that is not an array, such as a single object, is refused like broken text; "[]"
    // is accepted as a list.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    return doc.array();
}

QString textOf(const QJsonArray& list)
{
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// A numeric id reads as its digits, as the variation record reads it.
QString idOf(const QJsonObject& variation)
{
    const QJsonValue id = variation.value(kId);
    // Seventeen digits keep long ids whole: with the default six, 1234567 would read as
    // "1.23457e+06" and match nothing.
    return id.isDouble() ? QString::number(id.toDouble(), 'g', 17) : id.toString();
}

} // namespace

std::optional<QString> moved(const QString& variationsJson, const QString& variationId, double change)
{
    std::optional<QJsonArray> list = listOf(variationsJson);
    // An element without an id reads as empty text, so an empty id would match it.
    if (!list || variationId.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < list->size(); ++i) {
        QJsonObject v = list->at(i).toObject();
        if (idOf(v) != variationId)
            continue;
        v.insert(kStock, v.value(kStock).toDouble() + change);
        // The object is a copy, so the change is lost unless it is put back.
        list->replace(i, v);
        return textOf(*list);
    }
    return std::nullopt;
}

QString settled(const QString& localJson, const QString& backendJson, const QHash<QString, double>& unsent)
{
    std::optional<QJsonArray> local = listOf(localJson);
    const std::optional<QJsonArray> backend = listOf(backendJson);
    if (!local || !backend)
        return localJson;
    QHash<QString, double> remote;
    for (const QJsonValue& value : *backend)
        if (const QJsonObject v = value.toObject(); !idOf(v).isEmpty())
            remote.insert(idOf(v), v.value(kStock).toDouble());
    for (qsizetype i = 0; i < local->size(); ++i) {
        QJsonObject v = local->at(i).toObject();
        const auto found = remote.constFind(idOf(v));
        if (found == remote.cend())
            continue;
        // The local figure is replaced, not added to: backend 10 with an unsent -3 gives 7,
        // whatever stood here. A variation with no unsent entry adds 0.
        v.insert(kStock, found.value() + unsent.value(idOf(v)));
        local->replace(i, v);
    }
    return textOf(*local);
}

} // namespace tv::variation_stock
