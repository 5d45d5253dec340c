/*
 * Flattens customers and suppliers into one row type, so that searching, filtering and wording a
 * balance work alike for both. Rows are built first with their search key and owed amount worked
 * out once, and shown then picks among them by position. Its indexes fit only the list it was
 * given and must be taken again when that list changes.
 */
#include "party_book.h"

#include "features/customers/models/customer_model.h"
#include "features/suppliers/models/supplier_model.h"

#include <QtCore/QLocale>

#include <cmath>

namespace tv::party_book {

namespace {

template <typename Record>
QList<PartyBookRow> rowsOfKind(const QList<Record>& records, const PartyLedger* ledger, PartyKind kind)
{
    QList<PartyBookRow> rows;
    rows.reserve(records.size());
    for (const Record& r : records) {
        const LedgerParty p = r.toLedgerParty();
        PartyBookRow row;
        row.id = p.id;
        row.name = p.name;
        row.phone = p.phone;
        row.archived = p.archived;
        row.photoUrl = r.photoUrl;
        // Checked at compile time: a record type without this field skips the line and the row
        // keeps its default.
        if constexpr (requires { r.cnic; })
            row.cnic = r.cnic.value_or(QString()).trimmed();
        // Tells a balance that was never read from one that is really zero.
        row.balanceRead = ledger != nullptr;
        if (ledger)
            row.balance = ledger->balanceOf(kind, p.id);
        // Must follow the balance it is computed from. The filters and standing read this value,
        // where positive means the business will get money.
        row.owed = owedToBusiness(kind, row.balance);
        row.nameKey = p.name.toLower();
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace

QList<PartyBookRow> rowsOf(const QList<CustomerModel>& customers, const PartyLedger* ledger)
{
    return rowsOfKind(customers, ledger, PartyKind::customer);
}

QList<PartyBookRow> rowsOf(const QList<SupplierModel>& suppliers, const PartyLedger* ledger)
{
    return rowsOfKind(suppliers, ledger, PartyKind::supplier);
}

// lowerSearch must already be in lower case, as nameKey is; shown folds it once for the whole
// list. An unset archived choice lets both kinds through.
bool passes(const PartyBookRow& row, const PartyBookQuery& query, const QString& lowerSearch)
{
    if (query.archived && row.archived != *query.archived)
        return false;
    if (!lowerSearch.isEmpty() && !row.nameKey.contains(lowerSearch) && !row.phone.contains(lowerSearch))
        return false;
    switch (query.filter) {
    case PartyBookFilter::all: return true;
    case PartyBookFilter::receivable: return row.owed.isPositive();
    case PartyBookFilter::payable: return row.owed.isNegative();
    }
    return true;
}

bool filtersByBalance(PartyBookFilter filter)
{
    return filter != PartyBookFilter::all;
}

QList<int> shown(const QList<PartyBookRow>& rows, const PartyBookQuery& query)
{
    const QString lowerSearch = query.search.toLower();
    QList<int> out;
    out.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        if (passes(rows[i], query, lowerSearch))
            out.append(i);
    return out;
}

PartyStanding standing(Money owed)
{
    if (owed.isPositive())
        return PartyStanding::willGet;
    if (owed.isNegative())
        return PartyStanding::willGive;
    return PartyStanding::settled;
}

QString standingText(PartyStanding s)
{
    switch (s) {
    case PartyStanding::willGet: return QStringLiteral("You will get");
    case PartyStanding::willGive: return QStringLiteral("You will give");
    case PartyStanding::settled: return QStringLiteral("Settled");
    }
    return {};
}

QString amountText(const QString& symbol, Money amount)
{
    // The sign is dropped, leaving the direction to standingText, and halves round up: 1234.50
    // shows as "1,235". The fixed locale keeps the grouping the same on every system.
    const double units = std::round(amount.abs().toDouble());
    return symbol + u' ' + QLocale(QLocale::English).toString(qint64(units));
}

} // namespace tv::party_book
