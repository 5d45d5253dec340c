/*
 * Supplies the category names offered for a cash entry. usedNames() collects them from the cash
 * book and from tags in ledger texts, and listed() joins them to the stored names and the chosen
 * one, leaving out the fixed names of baseCategories(). Names found in entries go into the
 * returned lists and are not stored as categories.
 */
#include "cash_categories.h"

#include "core/offline/sqlite_connection.h"
#include "features/ledger/data/ledger_sums.h"
#include "features/ledger/data/party_text_sql.h"

namespace tv::cash_categories {

// The lists are static, so the returned reference stays valid. Their order matters:
// firstCategory() takes the first name as the default.
const QStringList& baseCategories(CashDirection direction)
{
    static const QStringList in{"Sales", "Payment Received", "Loan", "Investment", "Return", "Other"};
    static const QStringList out{"Expense", "Purchase", "Salary", "Loan Repayment", "Tax", "Other"};
    return direction == CashDirection::cashIn ? in : out;
}

QString firstCategory(CashDirection direction)
{
    return baseCategories(direction).first();
}

QStringList usedNames(SqliteConnection& c, const QString& businessId, CashDirection direction)
{
    QStringList found;
    // Shared by both queries, so a name already found in the cash book keeps its earlier place
    // when the ledger has it too. Case counts: "Rent" and "rent" both stay.
    const auto note = [&found](const std::optional<QString>& name) {
        const QString n = name.value_or(QString()).trimmed();
        if (!n.isEmpty() && !found.contains(n))
            found << n;
    };
    const QString stored = toStoredText(direction);
    // Each distinct text once: the whole book is never read into memory.
    c.eachRow("SELECT trim(category) AS name FROM cash_entries WHERE business_id = ? AND direction = ? "
              "AND coalesce(_sync_status, '') <> 'pending_delete' AND trim(coalesce(category, '')) <> '' "
              "GROUP BY name ORDER BY max(rowid) DESC",
              {businessId, stored}, [&note](const SqliteCells& cells) { note(cells.text(0)); });
    // The direction a ledger entry's cash twin has: money in from a customer's payment, from a
    // supplier's credit or payment back, and from an entry of no party that lowers a balance.
    const QByteArray sub = ledger_sums::kSubType;
    // Gives 1 for money in and 0 for money out, to match the number bound below. It restates
    // cash_mirror::directionOf() in SQL, so the two must change together.
    const QByteArray inward = "(CASE WHEN coalesce(t.customer_id, '') <> '' THEN " + sub + " = 'payment_received' "
                              "WHEN coalesce(t.supplier_id, '') <> '' THEN " + sub + " IN ('credit_entry', 'payment_received') "
                              "ELSE " + sub + " NOT IN ('credit_entry', 'payment_given') END)";
    // tv_category is not built into SQLite, so this has to come before the query that calls it.
    party_text_sql::addTo(c);
    c.eachRow("SELECT tv_category(tagged) AS name FROM (SELECT CASE WHEN coalesce(t.notes, '') <> '' THEN t.notes ELSE t.description END "
              "AS tagged, t.rowid AS at FROM transactions t WHERE t.business_id = ? AND " + QByteArray(ledger_sums::kListed) + " AND "
                  + inward + " = ? AND tagged LIKE '%[Category:%') WHERE name IS NOT NULL GROUP BY name ORDER BY max(at) DESC",
              {businessId, direction == CashDirection::cashIn ? 1 : 0}, [&note](const SqliteCells& cells) { note(cells.text(0)); });
    return found;
}

// With stored "Rent", used "Sales", "Rent", "Tips" and chosen "Gift" for money in, the result is
// "Rent", "Tips", "Gift": "Sales" is fixed and "Rent" already stored.
QStringList listed(CashDirection direction, const QStringList& stored, const QStringList& used, const QString& chosen)
{
    QStringList list = stored;
    const QStringList& base = baseCategories(direction);
    QStringList wanted = used;
    if (!chosen.isEmpty())
        wanted << chosen;
    for (const QString& name : std::as_const(wanted))
        if (!base.contains(name) && !list.contains(name))
            list << name;
    return list;
}

} // namespace tv::cash_categories
