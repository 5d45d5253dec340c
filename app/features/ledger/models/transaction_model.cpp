/*
 * Holds the rules for a ledger entry: how its coded values map to stored text, which sign it has,
 * and how it is read, written and edited. fromRow and toRow build on fromJson and toJson, so local
 * rows and passed-on records follow the same rules. Reading replaces missing or unknown codes with
 * defaults, yet gives none for a value of the wrong kind or an unreadable date. signedAmount and
 * typeOf both rest on isPositive, so a change there shifts balances and the written type together.
 */
#include "transaction_model.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

namespace tv {

namespace {

// The texts in these three tables are what records hold. If one is changed, records with the old
// text no longer match and get the defaults that fromJson applies.
constexpr StoredText<TransactionType> kTypes[] = {{TransactionType::credit, "credit"},
                                                  {TransactionType::debit, "debit"},
                                                  {TransactionType::income, "income"},
                                                  {TransactionType::expense, "expense"}};
constexpr StoredText<TransactionSubType> kSubTypes[] = {{TransactionSubType::creditEntry, "credit_entry"},
                                                        {TransactionSubType::paymentReceived, "payment_received"},
                                                        {TransactionSubType::debitEntry, "debit_entry"},
                                                        {TransactionSubType::paymentGiven, "payment_given"}};
constexpr StoredText<LedgerPaymentMethod> kMethods[] = {{LedgerPaymentMethod::cash, "cash"},   {LedgerPaymentMethod::bank, "bank"},
                                                        {LedgerPaymentMethod::cheque, "cheque"}, {LedgerPaymentMethod::online, "online"},
                                                        {LedgerPaymentMethod::other, "other"}};

// Matches a whole word, ignoring case and outer blanks: " Cash " finds "cash", but "cash paid"
// finds nothing. The choice of a fallback is left to the caller.
template <typename E, std::size_t N>
std::optional<E> exactly(const StoredText<E> (&table)[N], const QString& text)
{
    const QString t = text.trimmed();
    for (const auto& entry : table)
        if (t.compare(QLatin1String(entry.text), Qt::CaseInsensitive) == 0)
            return entry.value;
    return std::nullopt;
}

QString isoText(const QDateTime& t)
{
    return t.toString(Qt::ISODateWithMs);
}

// Blank party ids name no party.
std::optional<QString> nonBlank(std::optional<QString> v)
{
    if (v && v->trimmed().isEmpty())
        return std::nullopt;
    return v;
}

} // namespace

QString toStoredText(TransactionType type) { return toStoredText(kTypes, type); }
QString toStoredText(TransactionSubType subType) { return toStoredText(kSubTypes, subType); }
QString toStoredText(LedgerPaymentMethod method) { return toStoredText(kMethods, method); }
std::optional<TransactionType> typeFromText(const QString& text) { return exactly(kTypes, text); }
std::optional<TransactionSubType> subTypeFromText(const QString& text) { return exactly(kSubTypes, text); }
std::optional<LedgerPaymentMethod> ledgerPaymentMethodFromText(const QString& text) { return exactly(kMethods, text); }

TransactionSubType defaultSubType(TransactionType type)
{
    switch (type) {
    case TransactionType::credit:
        return TransactionSubType::creditEntry;
    case TransactionType::debit:
        return TransactionSubType::debitEntry;
    case TransactionType::income:
        return TransactionSubType::paymentReceived;
    case TransactionType::expense:
        return TransactionSubType::paymentGiven;
    }
    // Reached only by a value outside the enum, since each named type returns above.
    return TransactionSubType::creditEntry;
}

TransactionType typeOf(TransactionSubType subType)
{
    // Gives only credit or debit, so income and expense do not survive a trip through the sub
    // type: income defaults to paymentReceived, which comes back as debit.
    return isPositive(subType) ? TransactionType::credit : TransactionType::debit;
}

bool isPositive(TransactionSubType subType)
{
    return subType == TransactionSubType::creditEntry || subType == TransactionSubType::paymentGiven;
}

Money signedAmount(TransactionSubType subType, Money amount)
{
    // A credit entry of 100 counts as +100 and a payment received of 40 as -40, which together
    // leave a balance of 60.
    return isPositive(subType) ? amount : -amount;
}

QString typeLabel(TransactionSubType subType)
{
    switch (subType) {
    case TransactionSubType::creditEntry:
        return QStringLiteral("Credit Entry");
    case TransactionSubType::paymentReceived:
        return QStringLiteral("Payment Received");
    case TransactionSubType::debitEntry:
        return QStringLiteral("Debit Entry");
    case TransactionSubType::paymentGiven:
        return QStringLiteral("Payment Given");
    }
    return toStoredText(subType);
}

std::optional<TransactionModel> TransactionModel::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    TransactionModel t;
    // These fields are read as plain text first and turned into enums or a date only after the
    // reader's check has passed.
    QString type, subType, method, date;
    r.text("id", t.id);
    r.text("business_id", t.businessId);
    r.text("customer_id", t.customerId);
    r.text("supplier_id", t.supplierId);
    r.money("amount", t.amount);
    r.text("type", type);
    r.text("sub_type", subType);
    r.text("payment_method", method);
    r.text("notes", t.notes);
    r.text("description", t.description);
    r.text("attachment_url", t.attachmentUrl);
    r.text("transaction_date", date);
    r.text("created_by", t.createdBy);
    r.looseFlag("is_opening_balance", t.isOpeningBalance);
    if (!r.finish(error))
        return std::nullopt;
    t.customerId = nonBlank(t.customerId);
    t.supplierId = nonBlank(t.supplierId);
    // An unknown type still reads as the oldest kind, "credit".
    t.type = typeFromText(type).value_or(TransactionType::credit);
    // Needs t.type to be settled first. With no usable sub type, type "expense" gives
    // paymentGiven; with neither usable, the type becomes credit and the sub type creditEntry.
    t.subType = subTypeFromText(subType).value_or(defaultSubType(t.type));
    t.paymentMethod = ledgerPaymentMethodFromText(method).value_or(LedgerPaymentMethod::cash);
    if (date.isEmpty()) {
        // The time comes from the clock at the moment of reading, so the same record without a
        // date can get a different date each time it is read.
        t.transactionDate = Clock::instance().now();
    } else {
        t.transactionDate = QDateTime::fromString(date, Qt::ISODateWithMs);
        if (!t.transactionDate.isValid()) {
            if (error)
                *error = QStringLiteral("transaction_date");
            return std::nullopt;
        }
    }
    // Read after finish, so created_at has no part in the failure check above.
    t.createdAt = r.dateTime("created_at");
    return t;
}

std::optional<TransactionModel> TransactionModel::fromRow(const QVariantMap& row, QString* error)
{
    // The detour through JSON gives a database row the same defaults and failures as a record.
    return fromJson(QJsonObject::fromVariantMap(row), error);
}

QJsonObject TransactionModel::toJson() const
{
    // The amount is written as it is, without the sign rule applied; a reader has to take the sign
    // from sub_type.
    QJsonObject o{{"id", id},
                  {"business_id", businessId},
                  {"customer_id", jsonOrNull(customerId)},
                  {"supplier_id", jsonOrNull(supplierId)},
                  {"amount", amount.toDouble()},
                  {"type", toStoredText(type)},
                  {"sub_type", toStoredText(subType)},
                  {"payment_method", toStoredText(paymentMethod)},
                  {"notes", jsonOrNull(notes)},
                  {"description", jsonOrNull(description)},
                  {"attachment_url", jsonOrNull(attachmentUrl)},
                  {"transaction_date", isoText(transactionDate)},
                  {"created_by", jsonOrNull(createdBy)}};
    if (isOpeningBalance)
        o.insert("is_opening_balance", true);
    return o;
}

QVariantMap TransactionModel::toRow() const
{
    QVariantMap row = toJson().toVariantMap();
    // toJson leaves this key out for an ordinary entry, while the row states false outright.
    row.insert(QStringLiteral("is_opening_balance"), isOpeningBalance);
    // Without a creation time the key stays out of the row altogether.
    if (createdAt)
        row.insert(QStringLiteral("created_at"), isoText(*createdAt));
    return row;
}

TransactionModel TransactionModel::copyWith(const Changes& c) const
{
    TransactionModel t = *this;
    if (c.amount)
        t.amount = *c.amount;
    // The type is left as it was: a creditEntry edited to paymentReceived keeps type credit.
    // Balances are unaffected by that, because signedAmount looks at the sub type alone.
    if (c.subType)
        t.subType = *c.subType;
    // An empty string counts as a value and replaces the old notes. None means keep, so an edit
    // can blank the notes or the description but not reset them to none.
    if (c.notes)
        t.notes = c.notes;
    if (c.description)
        t.description = c.description;
    if (c.paymentMethod)
        t.paymentMethod = *c.paymentMethod;
    if (c.transactionDate)
        t.transactionDate = *c.transactionDate;
    if (c.customerId)
        t.customerId = c.customerId;
    if (c.supplierId)
        t.supplierId = c.supplierId;
    if (c.attachmentUrl)
        t.attachmentUrl = c.attachmentUrl;
    // The clear flags come after the values so that they win. Moving an entry from a customer to a
    // supplier takes both a supplierId and clearCustomerId, since setting one party does not
    // remove the other.
    if (c.clearCustomerId)
        t.customerId.reset();
    if (c.clearSupplierId)
        t.supplierId.reset();
    if (c.clearAttachment)
        t.attachmentUrl.reset();
    return t;
}

QString TransactionModel::dedupeKey() const
{
    if (!id.isEmpty())
        return id;
    // Entries without an id share a key when their millisecond and amount are equal, whatever
    // their party or sub type: an amount of 250 at 1000 ms after the epoch gives "1000_250".
    return QString::number(transactionDate.toMSecsSinceEpoch()) + u'_' + QString::number(amount.toDouble());
}

} // namespace tv
