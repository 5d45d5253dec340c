#include "bank_rows.h"

#include "core/offline/local_days.h"
#include "core/offline/sqlite_connection.h"
#include "features/cashbook/data/bank_row_rule.h"

namespace tv::bank_rows {

namespace {

constexpr char kLive[] = "coalesce(_sync_status, '') <> 'pending_delete'";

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

// Text matched as written by LIKE ... ESCAPE '\'.
QString likeLiteral(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'%', QStringLiteral("\\%"));
    text.replace(u'_', QStringLiteral("\\_"));
    return text;
}

} // namespace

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
    // One pass over the rows the bank rule could give to an account (a bank's, or one naming no
    // party: a customer's or supplier's never is), summed by what the rule reads of a row. The
    // rule, which asks the accounts for every row it reads, is then asked once per such group.
    struct Group {
        QVariant partyType, partyId, category;
        qint64 net = 0, got = 0, known = 0, unknown = 0;
    };
    QHash<QByteArray, Group> groups;
    c.eachRow("SELECT party_type, party_id, category, direction, CAST(ROUND(amount * 100) AS INTEGER) FROM cash_entries WHERE business_id = ? AND "
              "coalesce(_sync_status, '') <> 'pending_delete' AND (coalesce(party_type, '') = 'bank' OR trim(coalesce(party_id, '')) = '')",
              {businessId}, [&groups](const SqliteCells& cells) {
                  QByteArray key;
                  for (int i = 0; i < 3; ++i) {
                      key += cells.isNull(i) ? QByteArrayView("\x01") : cells.bytes(i);
                      key += '\0';
                  }
                  auto it = groups.find(key);
                  if (it == groups.end()) {
                      it = groups.insert(key, {cells.value(0), cells.value(1), cells.value(2)});
                  }
                  const QByteArrayView direction = cells.bytes(3);
                  const qint64 p = cells.integer(4);
                  if (direction == "cash_in") {
                      it->net += p;
                      it->got += p;
                      ++it->known;
                  } else if (direction == "cash_out") {
                      it->net -= p;
                      ++it->known;
                  } else {
                      ++it->unknown;
                  }
              });
    const QByteArray ask = "SELECT " + bank_row_rule::bankIdOf() + " FROM (SELECT ? AS business_id, ? AS party_type, ? AS party_id, ? AS category) e WHERE " +
                           bank_row_rule::isBankRow();
    for (const Group& g : std::as_const(groups)) {
        const QVariant account = c.scalar(ask, {businessId, g.partyType, g.partyId, g.category});
        if (!account.isValid() || account.isNull())
            continue;
        book.unknownDirection += g.unknown;
        const auto it = book.byAccount.find(account.toString());
        if (it == book.byAccount.end())
            continue;
        it->balance += Money::fromPaisas(g.net);
        it->cashIn += Money::fromPaisas(g.got);
        it->entries += g.known;
    }
    return book;
}

StatementPage statement(SqliteConnection& c, const QString& businessId, const QString& accountId, const StatementQuery& q)
{
    StatementPage page;
    // The account's rows: those naming it by id (found by the index), and those without a party
    // whose category names it, each as the bank rule gives it. Such a category is the name or
    // starts "bank — "/"bank - " and the name, after any blanks: the category's index finds those
    // starts (a like without its case), and the rule, slow to ask of every row, decides.
    const QVariant name = c.scalar("SELECT nullif(lower(trim(bank_name)), '') FROM bank_accounts WHERE id = ? AND business_id = ?", {accountId, businessId});
    const QString named = name.isValid() && !name.isNull() ? likeLiteral(name.toString()) : QString();
    const QVariant startsWithName = named.isEmpty() ? QVariant() : QVariant(named + u'%');
    const QVariant afterEmDash = named.isEmpty() ? QVariant() : QVariant(QStringLiteral("bank \u2014 ") + named + u'%');
    const QVariant afterHyphen = named.isEmpty() ? QVariant() : QVariant(QStringLiteral("bank - ") + named + u'%');
    const QByteArray rule = bank_row_rule::bankIdOf() + " = ?";
    const QByteArray mine = "WITH mine AS (SELECT e.*, CAST(ROUND(e.amount * 100) AS INTEGER) AS p FROM cash_entries e WHERE e.business_id = ? AND "
                            "coalesce(e._sync_status, '') <> 'pending_delete' AND e.party_id = ? AND " + rule +
                            " UNION ALL SELECT e.*, CAST(ROUND(e.amount * 100) AS INTEGER) AS p FROM cash_entries e WHERE e.business_id = ? AND "
                            "(e.category LIKE ? ESCAPE '\\' OR e.category LIKE ? ESCAPE '\\' OR e.category LIKE ? ESCAPE '\\' OR e.category LIKE ' %') AND "
                            "coalesce(e._sync_status, '') <> 'pending_delete' AND trim(coalesce(e.party_id, '')) = '' AND "
                            "instr(lower(e.category), ?) > 0 AND " + rule + ")";
    const QVariantList accountBinds{businessId, accountId, accountId, businessId, startsWithName, afterEmDash, afterHyphen, name, accountId};

    const QVariant opening = c.scalar(QByteArray("SELECT CAST(ROUND(coalesce(cached_balance, 0) * 100) AS INTEGER) FROM bank_accounts WHERE id = ? AND business_id = ? AND ") + kLive,
                                      {accountId, businessId});
    const Money openingBalance = Money::fromPaisas(opening.isValid() ? opening.toLongLong() : 0);
    QByteArray where = kKnown;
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
    // The running balance, the account's whole balance and its rows of an unknown direction
    // are worked out over all its rows, before the filters pick the lines.
    constexpr char kSigned[] = "CASE e.direction WHEN 'cash_in' THEN p WHEN 'cash_out' THEN -p ELSE 0 END";
    QByteArray sql = mine + ", ran AS (SELECT e.*, ? + sum(" + kSigned + ") OVER (ORDER BY entry_date, created_at, id ROWS UNBOUNDED PRECEDING) AS run, "
                     "sum(" + kSigned + ") OVER () AS total, sum(coalesce(e.direction NOT IN ('cash_in', 'cash_out'), 1)) OVER () AS unknown FROM mine e) "
                     "SELECT id, business_id, direction, amount, category, party_type, party_id, description, attachment_url, entry_date, "
                     "created_at, run, count(*) OVER (), min(entry_date) OVER (), max(entry_date) OVER (), total, unknown FROM ran e WHERE " +
                     where + " ORDER BY " + orderOf(q.sort);
    if (q.limit >= 0) {
        sql += " LIMIT ? OFFSET ?";
        binds << q.limit << q.offset;
    }
    bool totalRead = false;
    c.eachRow(sql, binds, [&](const SqliteCells& cells) {
        if (!totalRead) {
            totalRead = true;
            page.balance = openingBalance + Money::fromPaisas(cells.integer(15));
            page.unknownDirection = cells.integer(16);
        }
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
    // No line passed the filters (or the page lies past them): the balance is read on its own.
    if (!totalRead)
        c.eachRow(mine + " SELECT coalesce(sum(CASE e.direction WHEN 'cash_in' THEN p WHEN 'cash_out' THEN -p ELSE 0 END), 0), "
                         "coalesce(sum(coalesce(e.direction NOT IN ('cash_in', 'cash_out'), 1)), 0) FROM mine e",
                  accountBinds, [&](const SqliteCells& cells) {
                      page.balance = openingBalance + Money::fromPaisas(cells.integer(0));
                      page.unknownDirection = cells.integer(1);
                  });
    return page;
}

} // namespace tv::bank_rows
