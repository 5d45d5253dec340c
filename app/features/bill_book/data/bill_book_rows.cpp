#include "bill_book_rows.h"

#include "features/bill_book/data/bill_search.h"
#include "features/cashiers/services/report_cashier_name.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/trigram_search.h"

#include <QtCore/QSet>

#include <algorithm>
#include <functional>

namespace tv::bill_book_rows {

namespace {

// invoice_bills::kLiveBill in the form of the index on (business_id, live, created_at), so a page
// and its counts read the index rather than the bills.
const QByteArray kFrom = " FROM invoices i WHERE i.business_id = ? AND (coalesce(i._sync_status, '') <> 'pending_delete') = 1";

// The search text taken literally: "%" and "_" typed match only themselves.
QString likePattern(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// The filters as a condition with its binds, after kFrom.
struct Where {
    QByteArray sql;
    QVariantList binds;
};

// A bill without a name of its own that the mirror names.
const QByteArray kMirrorNamed = "(coalesce(i.cashier_name, '') = '' AND i.id IN (SELECT value FROM json_each(?)))";

// The bill's reported cashier tested by `own` (a condition over the SQL name), where a bill the
// mirror names passes when that name passes.
struct CashierTest {
    QByteArray sql;
    QVariantList binds;
};

CashierTest cashierTest(const MirrorCashiers& mirrored, const std::function<bool(const QString& reported)>& passes, const QByteArray& own)
{
    if (mirrored.isEmpty())
        return {own, {}};
    CashierTest test{"(CASE WHEN " + kMirrorNamed + " THEN (0", {mirrored.named}};
    // A handful of names: each that passes is one more list of ids, none is built per page.
    for (const MirrorCashiers::Name& name : mirrored.names)
        if (passes(name.reported)) {
            test.sql += " OR i.id IN (SELECT value FROM json_each(?))";
            test.binds << name.ids;
        }
    test.sql += ") ELSE " + own + " END)";
    return test;
}

// How a search tests a bill's lines: the lines that hold it found once for the whole book, or
// looked up bill by bill where only a page of bills or a few candidates are tested.
enum class LineTest { wholeBook, perBill };

Where searchOf(const QString& search, const MirrorCashiers& mirrored, LineTest lines)
{
    const QByteArray like = " LIKE ? ESCAPE '\\'";
    // A blank name or phone of its own shows the customer's, and is searched so.
    const CashierTest cashier = cashierTest(
        mirrored, [&search](const QString& reported) { return reported.toLower().contains(search); },
        reportCashierNameSql("i.cashier_name") + like);
    const QByteArray lineName = "(CASE WHEN trim(coalesce(it.product_name, '')) = '' THEN p.name ELSE it.product_name END)" + like;
    const QByteArray lineFound =
        lines == LineTest::wholeBook
            // The lines that hold it are found once, not looked up bill by bill.
            ? "i.id IN (SELECT it.invoice_id FROM invoice_items it LEFT JOIN products p ON p.id = it.product_id "
              "WHERE coalesce(it._sync_status, '') <> 'pending_delete' AND " + lineName + ")"
            : "EXISTS (SELECT 1 FROM invoice_items it LEFT JOIN products p ON p.id = it.product_id "
              "WHERE it.invoice_id = i.id AND coalesce(it._sync_status, '') <> 'pending_delete' AND " + lineName + ")";
    Where w;
    w.sql = " AND (i.invoice_number" + like +
            " OR (CASE WHEN coalesce(i.party_name, '') = '' THEN (SELECT c.name FROM customers c WHERE c.id = i.customer_id) "
            "ELSE i.party_name END)" + like +
            " OR (CASE WHEN coalesce(i.party_phone, '') = '' THEN (SELECT c.phone_number FROM customers c WHERE c.id = i.customer_id) "
            "ELSE i.party_phone END)" + like +
            " OR " + cashier.sql +
            " OR CAST(CAST(round(i.total_amount) AS INTEGER) AS TEXT)" + like +
            " OR " + lineFound + ")";
    const QString pattern = likePattern(search);
    w.binds << pattern << pattern << pattern;
    w.binds += cashier.binds;
    w.binds << pattern << pattern << pattern;
    return w;
}

Where filtersOf(const BillBookQuery& query, const MirrorCashiers& mirrored)
{
    Where w;
    switch (query.status) {
    case BillStatusFilter::all: break;
    // A status this build does not know reads as paid, as the records read it.
    case BillStatusFilter::paid: w.sql += " AND lower(trim(i.status)) NOT IN ('unpaid', 'overdue', 'partial', 'returned')"; break;
    case BillStatusFilter::unpaid: w.sql += " AND lower(trim(i.status)) IN ('unpaid', 'overdue')"; break;
    }
    if (!query.cashier.isEmpty()) {
        const CashierTest cashier = cashierTest(
            mirrored, [&query](const QString& reported) { return reported.compare(query.cashier, Qt::CaseInsensitive) == 0; },
            reportCashierNameSql("i.cashier_name") + " = ? COLLATE NOCASE");
        w.sql += " AND " + cashier.sql;
        w.binds += cashier.binds;
        w.binds << query.cashier;
    }
    return w;
}

// Up to this many candidates are sorted by themselves; up to kProbedCandidates the bills are
// walked newest first and each looked up among them; past that the text is common, and the
// newest bills hold a page of it sooner.
constexpr int kSortedCandidates = 2000;
constexpr int kProbedCandidates = 6000;
// Trigrams a short text may begin before it counts as common.
constexpr int kShortTerms = 400;
// The newest bills a text the trigrams cannot narrow is first looked for in, one by one.
constexpr int kNewestWindow = 1500;

// The bills that may hold the search's text, as ids: the trigram texts of their own fields and of
// their lines (each query empty for none), the customers and products that stand in for a blank
// name, and the bills the mirror names by a cashier that holds it. Every bill that holds the text
// is among them.
Where candidatesOf(const QString& bills, const QString& lines, const QString& search, const QString& businessId, const MirrorCashiers& mirrored)
{
    const QString pattern = likePattern(search);
    Where w;
    // The trigram texts first: a common text reaches the count's limit before the rest is read.
    const auto add = [&w](const QByteArray& part) { w.sql += (w.sql.isEmpty() ? "" : " UNION ALL ") + part; };
    if (!bills.isEmpty()) {
        // Joined, not `IN (…)`: the matches stream, so a count stops at its limit.
        add("SELECT k.bill_id FROM _bill_search s CROSS JOIN _bill_search_keys k ON k.key = s.rowid WHERE _bill_search MATCH ?");
        w.binds << bills;
    }
    if (!lines.isEmpty()) {
        add("SELECT k.bill_id FROM _bill_line_search s CROSS JOIN _bill_line_search_keys k ON k.key = s.rowid WHERE _bill_line_search MATCH ?");
        w.binds << lines;
    }
    for (const MirrorCashiers::Name& name : mirrored.names)
        if (name.reported.toLower().contains(search)) {
            add("SELECT value FROM json_each(?)");
            w.binds << name.ids;
        }
    add("SELECT id FROM invoices WHERE business_id = ? AND customer_id IN"
        " (SELECT id FROM customers WHERE name LIKE ? ESCAPE '\\' OR phone_number LIKE ? ESCAPE '\\')"
        // The few unnamed lines first, each product looked up by its key: never the whole catalogue.
        " UNION ALL SELECT k.bill_id FROM _bill_line_search_keys k INDEXED BY idx_bill_line_search_unnamed CROSS JOIN products p"
        " ON p.id = k.unnamed_product WHERE k.unnamed_product IS NOT NULL AND p.name LIKE ? ESCAPE '\\'");
    w.binds << businessId << pattern << pattern << pattern;
    return w;
}

// The candidates of a search through the trigram texts, when it may narrow through them: not a
// text of the owner's name, which any bill's cashier may read and no text holds.
std::optional<Where> candidatesFor(SqliteConnection& c, const QString& search, const QString& businessId, const MirrorCashiers& mirrored)
{
    if (kOwnerMainCounter.toLower().contains(search))
        return std::nullopt;
    if (const std::optional<QString> trigrams = trigram_search::trigramQuery(search))
        return candidatesOf(*trigrams, *trigrams, search, businessId, mirrored);
    if (const std::optional<bill_search::ShortQuery> terms = bill_search::shortQuery(c, search, kShortTerms))
        return candidatesOf(terms->bills, terms->lines, search, businessId, mirrored);
    return std::nullopt;
}

// The live bills of the business (kFrom) found by their ids among a search's candidates: the
// business is not looked up by an index, so the few candidates lead.
const QByteArray kFromCandidates = " FROM invoices i WHERE +i.business_id = ? AND (coalesce(i._sync_status, '') <> 'pending_delete') = 1";
// The live bills of the business (kFrom), walked newest first along their index.
const QByteArray kFromNewestFirst =
    " FROM invoices i INDEXED BY idx_invoices_live WHERE i.business_id = ? AND (coalesce(i._sync_status, '') <> 'pending_delete') = 1";

// At most `limit` passing bills from the `offset`th on, and whether more pass; answers whether
// the page is whole (a full page and one more, or none past it where `where` reads the book).
bool readPage(SqliteConnection& c, BillBookPage& out, const QByteArray& from, const QByteArray& where, const QVariantList& binds, int limit,
              int offset)
{
    const int wanted = qMax(0, limit);
    QVariantList pageBinds = binds;
    pageBinds << wanted + 1 << qMax(0, offset);
    out.bills.rows = invoice_bills::read(c, "SELECT " + invoice_bills::kBillColumns + from + where + " ORDER BY i.created_at DESC, i.rowid DESC LIMIT ? OFFSET ?",
                                         pageBinds)
                         .bills;
    // The one read past the page says only that more pass.
    out.more = out.bills.rows.size() > wanted;
    if (out.more)
        out.bills.rows.resize(wanted);
    return out.more;
}

// A search of a file whose texts are filled; the text and filters tested bill by bill.
void searchPage(SqliteConnection& c, BillBookPage& out, const QString& businessId, const QString& search, const Where& filters,
                const MirrorCashiers& mirrored, int limit, int offset)
{
    const Where found = searchOf(search, mirrored, LineTest::perBill);
    const QVariantList tested = found.binds + filters.binds;
    const QByteArray test = found.sql + filters.sql;
    // The newest bills, looked at one by one: a common text has its page among them.
    const int newest = qMax(kNewestWindow, 4 * (qMax(0, offset) + qMax(0, limit) + 1));
    const auto newestHold = [&] {
        const QByteArray window = " AND i.rowid IN (SELECT i.rowid" + kFrom + " ORDER BY i.created_at DESC, i.rowid DESC LIMIT ?)";
        if (readPage(c, out, kFrom, window + test, QVariantList{businessId, businessId, newest} + tested, limit, offset))
            return true;
        // A book no bigger than the window was looked at whole.
        return c.scalar("SELECT count(*) FROM (SELECT 1" + kFrom + " LIMIT ?)", {businessId, newest + 1}).toInt() <= newest;
    };
    if (std::optional<Where> candidates = candidatesFor(c, search, businessId, mirrored)) {
        QVariantList counted = candidates->binds;
        counted << kProbedCandidates + 1;
        const int n = c.scalar("SELECT count(*) FROM (SELECT 1 FROM (" + candidates->sql + ") LIMIT ?)", counted).toInt();
        const QByteArray among = " AND i.id IN (" + candidates->sql + ")";
        const QVariantList binds = QVariantList{businessId} + candidates->binds + tested;
        if (n <= kSortedCandidates) {
            readPage(c, out, kFromCandidates, among + test, binds, limit, offset);
            return;
        }
        if (n <= kProbedCandidates) {
            readPage(c, out, kFromNewestFirst, among + test, binds, limit, offset);
            return;
        }
        // One bill in thirty or more holds it: the bills newest first hold its page soon.
        readPage(c, out, kFromNewestFirst, test, QVariantList{businessId} + tested, limit, offset);
        return;
    }
    // A text the trigrams cannot narrow (the owner's name, one or two letters beyond ASCII): the
    // newest bills first, and when it is rare there, the book's lines searched once.
    if (newestHold())
        return;
    const Where whole = searchOf(search, mirrored, LineTest::wholeBook);
    readPage(c, out, kFrom, whole.sql + filters.sql, QVariantList{businessId} + whole.binds + filters.binds, limit, offset);
}

} // namespace

BillBookPage page(SqliteConnection& c, const QString& businessId, const BillBookQuery& query, int limit, const MirrorCashiers& mirrored, int offset)
{
    const QString search = BillBookFilter::searchQuery(query.search);
    const Where filters = filtersOf(query, mirrored);
    BillBookPage out;
    // The page and its counts from one snapshot, so a sale in between cannot split them.
    SqliteSavepoint snapshot(c);
    QVariantList binds{businessId};
    QByteArray where;
    if (search.isEmpty()) {
        where = filters.sql;
        binds += filters.binds;
        out.bills.total = c.scalar("SELECT count(*)" + kFrom + where, binds).toLongLong();
        out.inBook = where.isEmpty() ? out.bills.total : c.scalar("SELECT count(*)" + kFrom, {businessId}).toLongLong();
    } else {
        // A search is not counted: the page and whether more pass are read, so a common text stops
        // at the newest bills that hold it. The book is counted only when none passes, to tell an
        // empty book from a search that found nothing.
        out.bills.total = -1;
        out.inBook = -1;
        if (bill_search::filled(c)) {
            searchPage(c, out, businessId, search, filters, mirrored, limit, offset);
            if (out.bills.rows.isEmpty())
                out.inBook = c.scalar("SELECT count(*)" + kFrom, {businessId}).toLongLong();
            snapshot.release();
            return out;
        }
        // Until the texts are filled, the bills are searched as before, the lines once for the whole book.
        const Where found = searchOf(search, mirrored, LineTest::wholeBook);
        where += found.sql + filters.sql;
        binds += found.binds;
        binds += filters.binds;
    }
    readPage(c, out, kFrom, where, binds, limit, offset);
    if (out.inBook < 0 && out.bills.rows.isEmpty())
        out.inBook = c.scalar("SELECT count(*)" + kFrom, {businessId}).toLongLong();
    snapshot.release();
    return out;
}

QStringList cashiers(SqliteConnection& c, const QString& businessId, const MirrorCashiers& mirrored)
{
    struct Last {
        QString name;
        QByteArray at;
    };
    QList<Last> found;
    QByteArray sql = "SELECT " + reportCashierNameSql("i.cashier_name") + " AS name, max(i.created_at) AS last" + kFrom;
    QVariantList binds{businessId};
    if (!mirrored.isEmpty()) {
        sql += " AND NOT " + kMirrorNamed;
        binds << mirrored.named;
    }
    c.eachRow(sql + " GROUP BY name", binds, [&found](const SqliteCells& cells) { found.append({QString::fromUtf8(cells.bytes(0)), cells.bytes(1).toByteArray()}); });
    for (const MirrorCashiers::Name& name : mirrored.names) {
        // Only the live bills of the business that show the name bring it.
        const QVariant last = c.scalar("SELECT max(i.created_at)" + kFrom + " AND coalesce(i.cashier_name, '') = '' AND i.id IN (SELECT value FROM json_each(?))",
                                       {businessId, name.ids});
        if (!last.isNull())
            found.append({name.reported, last.toString().toUtf8()});
    }
    std::stable_sort(found.begin(), found.end(), [](const Last& a, const Last& b) { return a.at > b.at; });
    QStringList out;
    QSet<QString> seen;
    for (const Last& l : found) {
        const QString folded = l.name.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        out.append(l.name);
    }
    return out;
}

} // namespace tv::bill_book_rows
