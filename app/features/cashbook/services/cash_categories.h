#pragma once
// The categories a cash entry is filed under: six fixed ones per direction, the business's own
// (kept by the category lists), and the names its entries of that direction already carry, which
// are offered without being stored, so a category the owner deleted stays deleted.
#include "features/cashbook/models/cash_entry_model.h"

#include <QtCore/QStringList>

namespace tv {

class SqliteConnection;

namespace cash_categories {

// Money in: "Sales", "Payment Received", "Loan", "Investment", "Return", "Other"; money out:
// "Expense", "Purchase", "Salary", "Loan Repayment", "Tax", "Other".
const QStringList& baseCategories(CashDirection direction);
// "Sales" or "Expense": what a new entry of the direction starts with.
QString firstCategory(CashDirection direction);

// The trimmed categories the business's live entries of this direction carry, each once, newest
// use first: the cash book's category column, then the category tags of the ledger's notes (or,
// without notes, its description), the ledger entry's direction being that of its cash twin.
// Throws SqliteError.
QStringList usedNames(SqliteConnection& c, const QString& businessId, CashDirection direction);

// What the page lists after the fixed ones: the stored names as stored, then the used names and
// the chosen category that are neither fixed nor stored, each once (names compared exactly).
QStringList listed(CashDirection direction, const QStringList& stored, const QStringList& used, const QString& chosen);

} // namespace cash_categories
} // namespace tv
