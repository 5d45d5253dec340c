/*
 * Converts a deleted record between memory, its JSON form and its synced table row, and works out
 * its age. Both readers fill a missing section through categoryOf(), but fromJson() is lenient and
 * supplies defaults, while fromRow() refuses a row without id, kind or valid deletion time. The
 * two forms also write the time differently: local without a zone in JSON, UTC in the row. The age
 * methods take now from the caller and share the 30-day limit.
 */
#include "recycle_bin_item.h"

#include "core/utils/json_row_reader.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>

namespace tv {

namespace {

QString deletedAtText(const QDateTime& at)
{
    // Local time without a zone, as the bin has always stored it.
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

QString RecycleBinItem::newId(const QDateTime& now)
{
    // The five characters come from a random UUID and keep apart records deleted within the same
    // millisecond.
    return QStringLiteral("del_") + QString::number(now.toMSecsSinceEpoch()) + u'_'
        + QUuid::createUuid().toString(QUuid::WithoutBraces).left(5);
}

// Kinds not listed fall through to cash_expense, staff payments included, so a staff item has to
// be stored with its own section.
QString RecycleBinItem::categoryOf(const QString& entityType)
{
    if (entityType == u"customer" || entityType == u"supplier" || entityType == u"transaction" || entityType == u"bank_account")
        return QStringLiteral("party");
    if (entityType == u"product" || entityType == u"stock")
        return QStringLiteral("stock");
    if (entityType == u"invoice" || entityType == u"bill")
        return QStringLiteral("bills");
    return QStringLiteral("cash_expense");
}

int RecycleBinItem::daysRemaining(const QDateTime& now) const
{
    // Part days are dropped: 25 hours after deletion 28 days and 23 hours remain, which gives 28.
    // During its last day an item shows 0 although isKept() still holds; at exactly 30 days both
    // agree that it is over.
    const qint64 left = now.secsTo(deletedAt.addSecs(kKeepSeconds));
    return left <= 0 ? 0 : int(left / 86400);
}

QString RecycleBinItem::formattedTime(const QDateTime& now) const
{
    // Units are cut, not rounded: 119 minutes read "1 hr" and 47 hours "1 day". Under a minute, or
    // with a deletion time ahead of now, the text says "1 min".
    const qint64 minutes = deletedAt.secsTo(now) / 60;
    qint64 n = 0;
    QString unit;
    if (minutes < 60) {
        n = std::max<qint64>(minutes, 1);
        unit = QStringLiteral(" min");
    } else if (minutes < 24 * 60) {
        n = minutes / 60;
        unit = QStringLiteral(" hr");
    } else {
        n = minutes / (24 * 60);
        unit = QStringLiteral(" day");
    }
    return QStringLiteral("Deleted ") + QString::number(n) + unit + (n == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" ago");
}

bool RecycleBinItem::isKept(const QDateTime& now) const
{
    return deletedAt > now.addSecs(-kKeepSeconds);
}

std::optional<RecycleBinItem> RecycleBinItem::fromJson(const QJsonObject& json, const QDateTime& now, QString* error)
{
    RecycleBinItem item;
    // Defaults are set before reading so that a missing key leaves them in place. Id, section and
    // time use optionals because their defaults are worked out afterwards.
    item.entityType = QStringLiteral("item");
    item.title = QStringLiteral("Deleted Item");
    JsonRowReader r(json);
    std::optional<QString> id;
    std::optional<QString> category;
    r.text("id", id);
    r.text("entityType", item.entityType);
    r.text("moduleCategory", category);
    r.text("title", item.title);
    r.text("amountOrDetails", item.amountOrDetails);
    std::optional<QString> deletedAt;
    r.text("deletedAt", deletedAt);
    if (!r.finish(error))
        return std::nullopt;
    // Checked by hand after the other keys: missing or null becomes an empty object, while an
    // array, text or number fails the read.
    const QJsonValue data = json.value(QStringLiteral("originalData"));
    if (!data.isUndefined() && !data.isNull() && !data.isObject()) {
        if (error)
            *error = QStringLiteral("originalData");
        return std::nullopt;
    }
    item.originalData = data.toObject();
    item.id = id.value_or(QStringLiteral("del_") + QString::number(now.toMSecsSinceEpoch()));
    // An empty section counts as missing.
    item.moduleCategory = category && !category->isEmpty() ? *category : categoryOf(item.entityType);
    // A text that is no date counts as deleted now, so the item gets its full 30 days.
    item.deletedAt = now;
    if (deletedAt) {
        // Text without a zone is read as local time, which matches what deletedAtText() writes. A
        // file carried to a machine in another zone therefore names a different instant.
        const QDateTime parsed = QDateTime::fromString(*deletedAt, Qt::ISODateWithMs);
        if (parsed.isValid())
            item.deletedAt = parsed;
    }
    return item;
}

QJsonObject RecycleBinItem::toJson() const
{
    return {{"id", id},
            {"entityType", entityType},
            {"moduleCategory", moduleCategory},
            {"title", title},
            {"amountOrDetails", amountOrDetails},
            {"deletedAt", deletedAtText(deletedAt)},
            {"originalData", originalData}};
}

std::optional<RecycleBinItem> RecycleBinItem::fromRow(const QVariantMap& row, QString* error)
{
    // Reports the first column that fails; later ones are not looked at.
    const auto fail = [error](const char* column) -> std::optional<RecycleBinItem> {
        if (error)
            *error = QString::fromLatin1(column);
        return std::nullopt;
    };
    RecycleBinItem item;
    item.id = row.value(QStringLiteral("id")).toString();
    item.entityType = row.value(QStringLiteral("entity_type")).toString();
    if (item.id.isEmpty())
        return fail("id");
    if (item.entityType.isEmpty())
        return fail("entity_type");
    const QString category = row.value(QStringLiteral("module_category")).toString();
    item.moduleCategory = category.isEmpty() ? categoryOf(item.entityType) : category;
    item.title = row.value(QStringLiteral("title")).toString();
    item.amountOrDetails = row.value(QStringLiteral("amount_or_details")).toString();
    // There is no fallback to now as in fromJson(): a row whose time cannot be read is refused.
    item.deletedAt = QDateTime::fromString(row.value(QStringLiteral("deleted_at")).toString(), Qt::ISODateWithMs);
    if (!item.deletedAt.isValid())
        return fail("deleted_at");
    const QString data = row.value(QStringLiteral("original_data")).toString();
    // Empty text is accepted and leaves the record empty. Other text must parse to a JSON object,
    // so an array or broken JSON refuses the row.
    if (!data.isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8());
        if (!doc.isObject())
            return fail("original_data");
        item.originalData = doc.object();
    }
    return item;
}

// The time is written in UTC with its zone mark, so rows from counters in different zones sort
// correctly as text and read back as the same instant. fromRow() does not read business_id back.
QVariantMap RecycleBinItem::toRow(const QString& businessId) const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("business_id"), businessId},
            {QStringLiteral("entity_type"), entityType},
            {QStringLiteral("module_category"), moduleCategory},
            {QStringLiteral("title"), title},
            {QStringLiteral("amount_or_details"), amountOrDetails},
            {QStringLiteral("deleted_at"), deletedAt.toUTC().toString(Qt::ISODateWithMs)},
            {QStringLiteral("original_data"), QString::fromUtf8(QJsonDocument(originalData).toJson(QJsonDocument::Compact))}};
}

} // namespace tv
