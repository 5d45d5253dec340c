/*
 * Holds one fixed description of the partnership book's tables and derives everything else about
 * them from it. The SQL that makes the tables, the list of table names and the column list of each
 * table are all read from that description, so they agree in names and order. Each derived form is
 * built on its first use and then kept for the life of the process, handed out by const reference.
 * Making the tables on a connection is a separate step that runs the prepared statements in one
 * transaction and can be repeated on a database that already has them.
 */
#include "partnership_tables.h"

#include "core/offline/sqlite_connection.h"

#include <QtCore/QHash>

namespace tv {

namespace {

// One column as two pieces of SQL text that are pasted into the CREATE TABLE statement unescaped,
// so both must be fixed literals, not input.
struct Column {
    const char* name;
    // The type together with its constraints and default, for example "REAL DEFAULT 0.0". SQLite
    // uses a default only when an INSERT leaves the column out; an explicitly bound NULL does not
    // bring it in.
    const char* type;
};

// The order of the columns here is both the order in the created table and the order in which
// partnershipColumns() reports them.
struct Table {
    const char* name;
    QList<Column> columns;
};

// Columns, types and constraints, in the order of the document.
const QList<Table>& tables()
{
    // Editing an entry changes the name and column lists at once, but a table already in a
    // database file keeps its old shape, because CREATE TABLE IF NOT EXISTS skips it without
    // comparing columns. The ids that link the tables are plain TEXT with no foreign keys, so
    // SQLite neither checks them nor cascades a delete.
    static const QList<Table> all{
        {"partnerships",
         {{"id", "TEXT PRIMARY KEY"},
          {"business_id", "TEXT NOT NULL"},
          {"name", "TEXT NOT NULL"},
          {"business_name", "TEXT"},
          {"code", "TEXT NOT NULL"},
          {"currency", "TEXT DEFAULT 'PKR'"},
          {"start_date", "TEXT NOT NULL"},
          {"financial_year", "TEXT NOT NULL"},
          {"profit_sharing_method", "TEXT DEFAULT 'proportional'"},
          {"loss_sharing_method", "TEXT DEFAULT 'proportional'"},
          {"payout_policy", "TEXT DEFAULT 'monthly'"},
          {"status", "TEXT DEFAULT 'active'"},
          {"notes", "TEXT"},
          {"created_at", "TEXT NOT NULL"},
          {"updated_at", "TEXT"},
          {"_sync_status", "TEXT DEFAULT 'synced'"},
          {"_local_updated_at", "TEXT"}}},
        {"partners",
         {{"id", "TEXT PRIMARY KEY"},
          {"partnership_id", "TEXT NOT NULL"},
          {"business_id", "TEXT NOT NULL"},
          {"code", "TEXT NOT NULL"},
          {"full_name", "TEXT NOT NULL"},
          {"phone", "TEXT"},
          {"email", "TEXT"},
          {"cnic", "TEXT"},
          {"address", "TEXT"},
          {"joining_date", "TEXT NOT NULL"},
          {"initial_investment", "REAL DEFAULT 0.0"},
          {"additional_investment", "REAL DEFAULT 0.0"},
          {"current_capital_balance", "REAL DEFAULT 0.0"},
          {"profit_share_percent", "REAL DEFAULT 0.0"},
          {"loss_share_percent", "REAL DEFAULT 0.0"},
          {"agreement_details", "TEXT"},
          {"agreement_version", "TEXT DEFAULT '1.0'"},
          {"agreement_effective_date", "TEXT"},
          {"payment_method", "TEXT DEFAULT 'bank_transfer'"},
          {"payment_details", "TEXT"},
          {"status", "TEXT DEFAULT 'active'"},
          {"created_at", "TEXT NOT NULL"},
          {"updated_at", "TEXT"}}},
        {"partnership_capital_transactions",
         {{"id", "TEXT PRIMARY KEY"},
          {"partnership_id", "TEXT NOT NULL"},
          {"partner_id", "TEXT NOT NULL"},
          {"partner_name", "TEXT NOT NULL"},
          {"business_id", "TEXT NOT NULL"},
          {"transaction_type", "TEXT NOT NULL"},
          {"amount", "REAL NOT NULL"},
          {"balance_after", "REAL DEFAULT 0.0"},
          {"payment_method", "TEXT DEFAULT 'cash'"},
          {"reference_no", "TEXT"},
          {"narration", "TEXT"},
          {"transaction_date", "TEXT NOT NULL"},
          {"created_at", "TEXT NOT NULL"}}},
        {"partnership_profit_calculations",
         {{"id", "TEXT PRIMARY KEY"},
          {"partnership_id", "TEXT NOT NULL"},
          {"business_id", "TEXT NOT NULL"},
          {"period_title", "TEXT NOT NULL"},
          {"start_date", "TEXT NOT NULL"},
          {"end_date", "TEXT NOT NULL"},
          {"calculation_type", "TEXT NOT NULL"},
          {"revenue", "REAL DEFAULT 0.0"},
          {"cogs", "REAL DEFAULT 0.0"},
          {"operating_expenses", "REAL DEFAULT 0.0"},
          {"other_expenses", "REAL DEFAULT 0.0"},
          {"taxes", "REAL DEFAULT 0.0"},
          {"adjustments", "REAL DEFAULT 0.0"},
          {"gross_profit", "REAL DEFAULT 0.0"},
          {"net_profit_loss", "REAL DEFAULT 0.0"},
          {"retained_profit_percent", "REAL DEFAULT 0.0"},
          {"retained_profit_amount", "REAL DEFAULT 0.0"},
          {"distributable_profit", "REAL DEFAULT 0.0"},
          {"status", "TEXT DEFAULT 'draft'"},
          {"notes", "TEXT"},
          {"created_by", "TEXT"},
          {"created_at", "TEXT NOT NULL"}}},
        {"partnership_profit_distributions",
         {{"id", "TEXT PRIMARY KEY"},
          {"calculation_id", "TEXT NOT NULL"},
          {"partnership_id", "TEXT NOT NULL"},
          {"partner_id", "TEXT NOT NULL"},
          {"business_id", "TEXT NOT NULL"},
          {"partner_name", "TEXT NOT NULL"},
          {"distribution_method", "TEXT NOT NULL"},
          {"partner_capital", "REAL NOT NULL"},
          {"share_percentage", "REAL NOT NULL"},
          {"allocated_amount", "REAL NOT NULL"},
          {"retained_amount", "REAL DEFAULT 0.0"},
          {"net_distributable", "REAL NOT NULL"},
          {"status", "TEXT DEFAULT 'distributed'"},
          {"distributed_date", "TEXT NOT NULL"},
          {"created_at", "TEXT NOT NULL"}}},
        {"partnership_payouts",
         {{"id", "TEXT PRIMARY KEY"},
          {"partnership_id", "TEXT NOT NULL"},
          {"partner_id", "TEXT NOT NULL"},
          {"partner_name", "TEXT NOT NULL"},
          {"business_id", "TEXT NOT NULL"},
          {"voucher_no", "TEXT NOT NULL"},
          {"payout_type", "TEXT NOT NULL"},
          {"amount", "REAL NOT NULL"},
          {"payment_method", "TEXT NOT NULL"},
          {"bank_account_id", "TEXT"},
          {"reference_no", "TEXT"},
          {"notes", "TEXT"},
          {"payout_date", "TEXT NOT NULL"},
          {"approved_by", "TEXT"},
          {"status", "TEXT DEFAULT 'approved'"},
          {"created_at", "TEXT NOT NULL"}}},
        // An agreement and an audit row belong to a business through their partnership.
        {"partnership_agreements",
         {{"id", "TEXT PRIMARY KEY"},
          {"partnership_id", "TEXT NOT NULL"},
          {"title", "TEXT NOT NULL"},
          {"version", "TEXT NOT NULL DEFAULT '1.0'"},
          {"effective_date", "TEXT NOT NULL"},
          {"terms_content", "TEXT"},
          {"document_url", "TEXT"},
          {"status", "TEXT DEFAULT 'approved'"},
          {"created_at", "TEXT NOT NULL"}}},
        {"partnership_audit_logs",
         {{"id", "TEXT PRIMARY KEY"},
          {"partnership_id", "TEXT NOT NULL"},
          {"action", "TEXT NOT NULL"},
          {"entity_type", "TEXT NOT NULL"},
          {"entity_id", "TEXT"},
          {"details", "TEXT NOT NULL"},
          {"performed_by", "TEXT"},
          {"created_at", "TEXT NOT NULL"}}},
    };
    return all;
}

} // namespace

namespace partnership_tables {

// Fifteen statements, the eight tables first and then seven indexes. Every one carries IF NOT
// EXISTS, which is what lets the whole list run again on a database that has some or all of them.
const QList<QByteArray>& creationStatements()
{
    static const QList<QByteArray> statements = [] {
        QList<QByteArray> out;
        for (const Table& t : tables()) {
            // The first literal is wrapped in QByteArray because two C strings cannot be joined
            // with +. The loop puts a comma before each column but the first, so the text grows as
            // "CREATE TABLE IF NOT EXISTS partnerships (id TEXT PRIMARY KEY, business_id TEXT NOT
            // NULL" and so on until the closing bracket.
            QByteArray sql = QByteArray("CREATE TABLE IF NOT EXISTS ") + t.name + " (";
            for (qsizetype i = 0; i < t.columns.size(); ++i)
                sql += QByteArray(i ? ", " : "") + t.columns[i].name + ' ' + t.columns[i].type;
            out << sql + ')';
        }
        // Indexes come after the loop because SQLite refuses to index a table that does not exist
        // yet. The names share one namespace across the database, and with IF NOT EXISTS a changed
        // definition under an old name is not applied to a file that already has that index.
        out << "CREATE INDEX IF NOT EXISTS idx_partnerships_biz ON partnerships (business_id)"
            << "CREATE INDEX IF NOT EXISTS idx_partners_pship ON partners (partnership_id)"
            // A partner's balance and profit account are sums read from these two indexes alone,
            // without a visit to each row: every capital entry and payout reads them.
            << "CREATE INDEX IF NOT EXISTS idx_capital_tx_ptr ON partnership_capital_transactions (partner_id, transaction_type, amount)"
            // The workspace reads the ledger a page at a time, newest first: each page is a walk
            // along this index, not a sort of the partnership's every movement.
            << "CREATE INDEX IF NOT EXISTS idx_capital_tx_pship_order ON partnership_capital_transactions "
               "(partnership_id, transaction_date DESC, created_at DESC, id DESC)"
            << "CREATE INDEX IF NOT EXISTS idx_profit_calc_pship ON partnership_profit_calculations (partnership_id)"
            << "CREATE INDEX IF NOT EXISTS idx_profit_dist_calc ON partnership_profit_distributions (calculation_id)"
            << "CREATE INDEX IF NOT EXISTS idx_payouts_ptr ON partnership_payouts (partner_id, partnership_id, payout_type, status, amount)";
        return out;
    }();
    return statements;
}

// Runs the prepared statements in their order on the given connection, which the caller keeps.
void create(SqliteConnection& c)
{
    // One transaction around the fifteen statements, so the commit is reached only after the last
    // of them has run and the tables and indexes appear together.
    SqliteTransaction tx(c);
    for (const QByteArray& sql : creationStatements())
        c.exec(sql);
    tx.commit();
    // Comes after the commit, when the tables are in place; an exception from an earlier statement
    // skips it.
    c.forgetLayout();
}

} // namespace partnership_tables

// The table names in the order of the description, starting with "partnerships" and ending with
// "partnership_audit_logs".
const QStringList& partnershipTables()
{
    static const QStringList names = [] {
        QStringList out;
        for (const Table& t : tables())
            out << QString::fromLatin1(t.name);
        return out;
    }();
    return names;
}

// Looks the table up by its exact, case-sensitive name and answers an empty list for a name that
// is not one of the eight, so a caller must treat empty as "unknown table"; every known table has
// columns.
const QStringList& partnershipColumns(const QString& table)
{
    // The hash is const and never changes after it is filled, so references to its lists stay
    // valid for callers that hold on to them.
    static const QHash<QString, QStringList> byTable = [] {
        QHash<QString, QStringList> out;
        for (const Table& t : tables()) {
            QStringList columns;
            for (const Column& c : t.columns)
                columns << QString::fromLatin1(c.name);
            out.insert(QString::fromLatin1(t.name), columns);
        }
        return out;
    }();
    // Static because it is returned by reference; a local empty list would be gone when the caller
    // reads it.
    static const QStringList none;
    // An iterator gives access to the stored list itself, whereas value() would return a temporary
    // copy that the returned reference could not outlive.
    const auto it = byTable.constFind(table);
    return it == byTable.constEnd() ? none : *it;
}

} // namespace tv
