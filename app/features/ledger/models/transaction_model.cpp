#include "transaction_model.h"

#include "core/utils/json_row_reader.h"

namespace tv {

namespace {

constexpr StoredText<TransactionType> kTypes[] = {{TransactionType::credit, "credit"}, {TransactionType::debit, "debit"}};
constexpr StoredText<TransactionSubType> kSubTypes[] = {{TransactionSubType::creditEntry, "credit_entry"},
                                                        {TransactionSubType::paymentReceived, "payment_received"},
                                                        {TransactionSubType::debitEntry, "debit_entry"},
                                                        {TransactionSubType::paymentGiven, "payment_given"}};
constexpr StoredText<LedgerPaymentMethod> kMethods[] = {{LedgerPaymentMethod::cash, "cash"},   {LedgerPaymentMethod::bank, "bank"},
                                                  {LedgerPaymentMethod::cheque, "cheque"}, {LedgerPaymentMethod::online, "online"},
                                                  {LedgerPaymentMethod::other, "other"}};

QString isoText(const QDateTime& t)
{
    return t.toString(Qt::ISODateWithMs);
}

// Blank ids are stored as none.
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

std::optional<TransactionSubType> subTypeFromText(const QString& text)
{
    const QString t = text.trimmed();
    for (const auto& entry : kSubTypes)
        if (t.compare(QLatin1String(entry.text), Qt::CaseInsensitive) == 0)
            return entry.value;
    return std::nullopt;
}

TransactionSubType defaultSubType(TransactionType type)
{
    return type == TransactionType::credit ? TransactionSubType::creditEntry : TransactionSubType::debitEntry;
}

TransactionType typeOf(TransactionSubType subType)
{
    return subType == TransactionSubType::creditEntry || subType == TransactionSubType::paymentGiven ? TransactionType::credit
                                                                                                      : TransactionType::debit;
}

bool isPositive(TransactionSubType subType)
{
    return subType == TransactionSubType::creditEntry || subType == TransactionSubType::paymentGiven;
}

bool TransactionModel::isOpeningBalance() const
{
    return notes.value_or(QString()).contains(kOpeningBalance) || description.value_or(QString()).contains(kOpeningBalance);
}

std::optional<TransactionModel> TransactionModel::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    TransactionModel t;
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
    if (!r.finish(error))
        return std::nullopt;
    t.customerId = nonBlank(t.customerId);
    t.supplierId = nonBlank(t.supplierId);
    t.type = fromStoredText(kTypes, type, TransactionType::credit);
    t.subType = subTypeFromText(subType).value_or(defaultSubType(t.type));
    t.paymentMethod = fromStoredText(kMethods, method, LedgerPaymentMethod::cash);
    t.transactionDate = QDateTime::fromString(date, Qt::ISODateWithMs);
    if (!t.transactionDate.isValid()) {
        if (error)
            *error = QStringLiteral("transaction_date");
        return std::nullopt;
    }
    t.createdAt = r.dateTime("created_at");
    return t;
}

std::optional<TransactionModel> TransactionModel::fromRow(const QVariantMap& row, QString* error)
{
    return fromJson(QJsonObject::fromVariantMap(row), error);
}

QJsonObject TransactionModel::toJson() const
{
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
    if (createdAt)
        o.insert("created_at", isoText(*createdAt));
    return o;
}

QVariantMap TransactionModel::toRow() const
{
    return toJson().toVariantMap();
}

} // namespace tv
