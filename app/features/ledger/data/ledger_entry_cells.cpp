#include "ledger_entry_cells.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "ledger_groups.h"

namespace tv::ledger_entry_cells {

namespace {

using Kind = SqliteCells::Kind;

QString cellText(const SqliteCells& cells, int i)
{
    return QString::fromUtf8(cells.bytes(i));
}

// Text or none; a number where a text belongs fails the read as the record's reader does.
bool cellOptionalText(const SqliteCells& cells, int i, std::optional<QString>& out)
{
    switch (cells.kind(i)) {
    case Kind::null: out.reset(); return true;
    case Kind::text: out = cellText(cells, i); return true;
    default: return false;
    }
}

bool cellPlainText(const SqliteCells& cells, int i, QString& out)
{
    std::optional<QString> v;
    if (!cellOptionalText(cells, i, v))
        return false;
    out = v.value_or(QString());
    return true;
}

std::optional<QDateTime> cellIsoDate(const QString& t)
{
    QDateTime when = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(t, Qt::ISODate);
    return when.isValid() ? std::optional(when) : std::nullopt;
}

} // namespace

std::optional<TransactionModel> read(const SqliteCells& cells)
{
    TransactionModel t;
    QString type, subType, method, date;
    if (!cellPlainText(cells, 0, t.id) || !cellPlainText(cells, 1, t.businessId) || !cellOptionalText(cells, 2, t.customerId)
        || !cellOptionalText(cells, 3, t.supplierId) || !cellPlainText(cells, 5, type) || !cellPlainText(cells, 6, subType)
        || !cellPlainText(cells, 7, method) || !cellOptionalText(cells, 8, t.notes) || !cellOptionalText(cells, 9, t.description)
        || !cellOptionalText(cells, 10, t.attachmentUrl) || !cellPlainText(cells, 11, date) || !cellOptionalText(cells, 12, t.createdBy))
        return std::nullopt;
    switch (cells.kind(4)) {
    case Kind::integer:
    case Kind::real: {
        const auto amount = Money::fromDouble(cells.real(4));
        if (!amount)
            return std::nullopt;
        t.amount = *amount;
        break;
    }
    default: return std::nullopt;
    }
    t.customerId = ledger_groups::blankIsNone(t.customerId);
    t.supplierId = ledger_groups::blankIsNone(t.supplierId);
    t.type = typeFromText(type).value_or(TransactionType::credit);
    t.subType = subTypeFromText(subType).value_or(defaultSubType(t.type));
    t.paymentMethod = ledgerPaymentMethodFromText(method).value_or(LedgerPaymentMethod::cash);
    if (date.isEmpty()) {
        t.transactionDate = Clock::instance().now();
    } else {
        t.transactionDate = QDateTime::fromString(date, Qt::ISODateWithMs);
        if (!t.transactionDate.isValid())
            return std::nullopt;
    }
    // Most entries are made when they are dated: the date read once serves both, as a local
    // time costs the C library's zone look-up on every parse.
    if (cells.kind(13) == Kind::text && !date.isEmpty() && cells.bytes(13) == cells.bytes(11))
        t.createdAt = t.transactionDate;
    else if (cells.kind(13) != Kind::null)
        t.createdAt = cellIsoDate(cells.kind(13) == Kind::text ? cellText(cells, 13) : QString::number(cells.real(13)));
    switch (cells.kind(14)) {
    case Kind::integer: t.isOpeningBalance = cells.integer(14) != 0; break;
    case Kind::real: t.isOpeningBalance = cells.real(14) != 0; break;
    default: break;
    }
    return t;
}

} // namespace tv::ledger_entry_cells
