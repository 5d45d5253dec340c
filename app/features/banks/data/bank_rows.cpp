#include "bank_rows.h"

#include "core/offline/local_days.h"
#include "core/offline/sqlite_connection.h"

namespace tv::bank_rows {

namespace {

constexpr char kLive[] = "coalesce(_sync_status, '') <> 'pending_delete'";

// The amount in paisas, as the books add them: never a sum of binary fractions.
constexpr char kPaisas[] = "CAST(ROUND(e.amount * 100) AS INTEGER)";

constexpr char kKnown[] = "e.direction IN ('cash_in', 'cash_out')";

QByteArray orderOf(StatementSort sort)
{
    switch (sort) {
    case StatementSort::oldest: return "entry_date ASC, created_at ASC, id ASC";
    case StatementSort::highest: return "p DESC, entry_date DESC, created_at DESC, id DESC";
    case StatementSort::lowest: return "p ASC, entry_date DESC, created_at DESC, id DESC";
    case StatementSort::newest: break;
    }
    return "entry_date DESC, created_at DESC, id DESC";
}

// The amount as the search reads it: 1500 as "1500.0", 12.5 as "12.5", 12.05 as "12.05".
constexpr char kAmountText[] =
    "(p / 100) || '.' || CASE WHEN p % 100 = 0 THEN '0' WHEN p % 10 = 0 THEN CAST((p % 100) / 10 AS TEXT) "
    "ELSE printf('%02d', p % 100) END";

std::optional<QDateTime> dateOf(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // The cash book's own reading of a stored date.
    const std::optional<CashEntryModel> e =
        CashEntryModel::fromRow({{"id", "-"}, {"business_id", "-"}, {"direction", "cash_in"}, {"amount", 0}, {"entry_date", *text}});
    if (!e)
        return std::nullopt;
    return e->entryDate;
}

} // namespace

const char kAccountsCte[] =
    "bank_names AS MATERIALIZED (SELECT id, lower(trim(coalesce(bank_name, ''))) AS n FROM bank_accounts "
    "WHERE business_id = ? AND id IS NOT NULL AND coalesce(_sync_status, '') <> 'pending_delete')";

QByteArray accountOf(const QByteArray& e)
{
    const QByteArray category = "lower(trim(" + e + ".category))";
    // The quick tests first: most rows name no bank at all, and only a category equal to a name
    // or starting "bank" asks which accounts it names.
    return "(CASE WHEN coalesce(trim(" + e + ".party_id), '') <> '' THEN (CASE WHEN " + e + ".party_type = 'bank' THEN " + e +
           ".party_id END) WHEN coalesce(trim(" + e + ".category), '') = '' THEN NULL WHEN " + category + " IN (SELECT n FROM bank_names) OR " +
           category +
           " LIKE 'bank%' THEN (SELECT CASE WHEN count(*) = 1 THEN min(b.id) END FROM bank_names b WHERE b.n <> '' AND (" + category +
           " = b.n OR substr(" + category + ", 1, length(b.n) + 7) IN ('bank \xE2\x80\x94 ' || b.n, 'bank - ' || b.n))) END)";
}

Money Book::totalBalance() const
{
    Money total;
    for (const Figures& f : byAccount)
        total += f.balance;
    return total;
}

Money Book::totalCashIn() const
{
    Money total;
    for (const Figures& f : byAccount)
        total += f.cashIn;
    return total;
}

Book figures(SqliteConnection& c, const QString& businessId)
{
    Book book;
    c.eachRow(QByteArray("SELECT id, CAST(ROUND(coalesce(cached_balance, 0) * 100) AS INTEGER) FROM bank_accounts WHERE business_id = ? AND id IS NOT NULL AND ") +
                  kLive,
              {businessId}, [&book](const SqliteCells& cells) {
                  book.byAccount.insert(cells.text(0).value_or(QString()), Figures{Money::fromPaisas(cells.integer(1)), {}, 0});
              });
    if (book.byAccount.isEmpty())
        return book;
    // One pass over the business's rows, each given to its account by the rule.
    const QByteArray sql = QByteArray("WITH ") + kAccountsCte + ", mine AS (SELECT " + accountOf() + " AS account, e.direction AS direction, " + kPaisas +
                           " AS p FROM cash_entries e WHERE e.business_id = ? AND coalesce(e._sync_status, '') <> 'pending_delete') "
                           "SELECT account, sum(CASE direction WHEN 'cash_in' THEN p WHEN 'cash_out' THEN -p ELSE 0 END), "
                           "sum(CASE direction WHEN 'cash_in' THEN p ELSE 0 END), sum(direction IN ('cash_in', 'cash_out')), "
                           "sum(coalesce(direction NOT IN ('cash_in', 'cash_out'), 1)) FROM mine WHERE account IS NOT NULL GROUP BY account";
    c.eachRow(sql, {businessId, businessId}, [&book](const SqliteCells& cells) {
        book.unknownDirection += cells.integer(4);
        const auto it = book.byAccount.find(cells.text(0).value_or(QString()));
        if (it == book.byAccount.end())
            return;
        it->balance += Money::fromPaisas(cells.integer(1));
        it->cashIn += Money::fromPaisas(cells.integer(2));
        it->entries += cells.integer(3);
    });
    return book;
}

StatementPage statement(SqliteConnection& c, const QString& businessId, const QString& accountId, const StatementQuery& q)
{
    StatementPage page;
    const QByteArray mine = QByteArray("WITH ") + kAccountsCte + ", mine AS (SELECT e.*, " + kPaisas +
                            " AS p FROM cash_entries e WHERE e.business_id = ? AND coalesce(e._sync_status, '') <> 'pending_delete' AND " +
                            accountOf() + " = ?)";
    const QVariantList accountBinds{businessId, businessId, accountId};

    const QVariant opening = c.scalar(QByteArray("SELECT CAST(ROUND(coalesce(cached_balance, 0) * 100) AS INTEGER) FROM bank_accounts WHERE id = ? AND business_id = ? AND ") + kLive,
                                      {accountId, businessId});
    const Money openingBalance = Money::fromPaisas(opening.isValid() ? opening.toLongLong() : 0);
    c.eachRow(mine + " SELECT coalesce(sum(CASE e.direction WHEN 'cash_in' THEN p WHEN 'cash_out' THEN -p ELSE 0 END), 0), "
                     "coalesce(sum(coalesce(e.direction NOT IN ('cash_in', 'cash_out'), 1)), 0) FROM mine e",
              accountBinds, [&](const SqliteCells& cells) {
                  page.balance = openingBalance + Money::fromPaisas(cells.integer(0));
                  page.unknownDirection = cells.integer(1);
              });

    QByteArray where = "1";
    QVariantList binds = accountBinds;
    binds << openingBalance.paisas();
    if (!q.search.isEmpty()) {
        where += " AND (instr(lower(coalesce(description, category, '')), lower(?)) > 0 OR instr(" + QByteArray(kAmountText) + ", ?) > 0)";
        binds << q.search << q.search;
    }
    if (q.from || q.to) {
        where += " AND " + local_days::within("entry_date");
        binds += local_days::binds(q.from.value_or(QDate(1900, 1, 1)), q.to ? q.to->addDays(1) : QDate(9000, 1, 1));
    }
    QByteArray sql = mine + ", ran AS (SELECT e.*, ? + sum(CASE e.direction WHEN 'cash_in' THEN p ELSE -p END) OVER "
                            "(ORDER BY entry_date, created_at, id ROWS UNBOUNDED PRECEDING) AS run FROM mine e WHERE " +
                     kKnown +
                     ") SELECT id, business_id, direction, amount, category, party_type, party_id, description, attachment_url, entry_date, "
                     "created_at, run, count(*) OVER (), min(entry_date) OVER (), max(entry_date) OVER () FROM ran WHERE " +
                     where + " ORDER BY " + orderOf(q.sort);
    if (q.limit >= 0) {
        sql += " LIMIT ? OFFSET ?";
        binds << q.limit << q.offset;
    }
    c.eachRow(sql, binds, [&page](const SqliteCells& cells) {
        QVariantMap row;
        static const QStringList keys{"id", "business_id", "direction", "amount", "category", "party_type", "party_id", "description",
                                      "attachment_url", "entry_date", "created_at"};
        for (int i = 0; i < keys.size(); ++i)
            row.insert(keys[i], cells.value(i));
        std::optional<CashEntryModel> entry = CashEntryModel::fromRow(row);
        page.matching = cells.integer(12);
        if (!page.firstDate) {
            page.firstDate = dateOf(cells.text(13));
            page.lastDate = dateOf(cells.text(14));
        }
        if (entry)
            page.lines.append({std::move(*entry), Money::fromPaisas(cells.integer(11))});
    });
    return page;
}

} // namespace tv::bank_rows
