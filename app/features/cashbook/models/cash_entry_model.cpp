/*
 * Turns a cash entry into JSON or a database row and back, and applies edits to a copy. Rows pass
 * through the JSON form both ways, so fromJson holds the checks for either source. It reads in
 * stages, first the kinds of the required values, then the fields, then the meaning of direction
 * and dates, and gives no entry at all when one stage fails.
 */
#include "cash_entry_model.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

namespace tv {

namespace {

// Shared by writing and reading, so both use the same words; a new direction needs its pair here.
constexpr StoredText<CashDirection> kDirections[] = {{CashDirection::cashIn, "cash_in"}, {CashDirection::cashOut, "cash_out"}};

// ISO-8601 with or without the time; a date alone is midnight local time.
std::optional<QDateTime> readDate(const QString& text)
{
    if (text.isEmpty())
        return Clock::instance().now();
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) {
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        // The length test refuses a good day followed by a broken time: "2025-03-01Txx" is not cut
        // down to its day.
        if (text.size() == 10 && d.isValid())
            t = d.startOfDay();
    }
    return t.isValid() ? std::optional(t) : std::nullopt;
}

} // namespace

QString toStoredText(CashDirection direction) { return toStoredText(kDirections, direction); }

// The match is exact, case included: "Cash_In" gives no direction.
std::optional<CashDirection> cashDirectionFromText(const QString& text)
{
    for (const auto& entry : kDirections)
        if (text == QLatin1String(entry.text))
            return entry.value;
    return std::nullopt;
}

std::optional<CashEntryModel> CashEntryModel::fromJson(const QJsonObject& json, QString* error)
{
    const auto fail = [error](const char* key) -> std::optional<CashEntryModel> {
        if (error)
            *error = QString::fromLatin1(key);
        return std::nullopt;
    };
    for (const char* required : {"id", "business_id", "direction"})
        if (!json.value(QLatin1String(required)).isString())
            return fail(required);
    // An amount held as text, such as "12.50", is refused here.
    if (!json.value("amount").isDouble())
        return fail("amount");
    JsonRowReader r(json);
    CashEntryModel e;
    QString direction, entryDate, createdAt;
    r.text("id", e.id);
    r.text("business_id", e.businessId);
    r.text("direction", direction);
    r.money("amount", e.amount);
    r.text("category", e.category);
    r.text("party_type", e.partyType);
    r.text("party_id", e.partyId);
    r.text("description", e.description);
    r.text("attachment_url", e.attachmentUrl);
    r.text("entry_date", entryDate);
    r.text("created_at", createdAt);
    if (!r.finish(error))
        return std::nullopt;
    const auto dir = cashDirectionFromText(direction);
    if (!dir)
        return fail("direction");
    e.direction = *dir;
    const auto entry = readDate(entryDate);
    if (!entry)
        return fail("entry_date");
    const auto created = readDate(createdAt);
    if (!created)
        return fail("created_at");
    e.entryDate = *entry;
    e.createdAt = *created;
    return e;
}

std::optional<CashEntryModel> CashEntryModel::fromRow(const QVariantMap& row, QString* error)
{
    return fromJson(QJsonObject::fromVariantMap(row), error);
}

QJsonObject CashEntryModel::toJson() const
{
    // The entry's time of day is dropped: 14:30 on 1 March 2025 is written "2025-03-01" and reads
    // back as midnight, while created_at keeps its milliseconds.
    return {{"id", id},
            {"business_id", businessId},
            {"direction", toStoredText(direction)},
            {"amount", amount.toDouble()},
            {"category", jsonOrNull(category)},
            {"party_type", jsonOrNull(partyType)},
            {"party_id", jsonOrNull(partyId)},
            {"description", jsonOrNull(description)},
            {"attachment_url", jsonOrNull(attachmentUrl)},
            {"entry_date", entryDate.toString(Qt::ISODate).left(10)},
            {"created_at", createdAt.toString(Qt::ISODateWithMs)}};
}

CashEntryModel CashEntryModel::copyWith(const Changes& c) const
{
    CashEntryModel e = *this;
    // Copied without a test, so a caller must fill all three: an untouched Changes would set cash
    // in, a zero amount and an invalid date.
    e.direction = c.direction;
    e.amount = c.amount;
    e.entryDate = c.entryDate;
    if (c.category)
        e.category = c.category;
    if (c.description)
        e.description = c.description;
    if (c.partyType)
        e.partyType = c.partyType;
    if (c.partyId)
        e.partyId = c.partyId;
    if (c.attachmentUrl)
        e.attachmentUrl = c.attachmentUrl;
    // An unset optional means "keep", so emptying a field needs a flag. The flags come last and
    // win over a new value given in the same call.
    if (c.clearParty) {
        e.partyType.reset();
        e.partyId.reset();
    }
    if (c.clearAttachment)
        e.attachmentUrl.reset();
    return e;
}

} // namespace tv
