#include "voucher_books.h"

#include "core/offline/sqlite_connection.h"
#include "features/vouchers/models/voucher_row_values.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tv::voucher_books {

namespace {

// Bounds are compared as text against the stored local ISO dates. A bound without a fraction
// sorts before every stored time of its second, so the lower bound includes it; the upper bound
// is the start of the day after, taken exclusively, so 23:59:59.5 is still inside.
QString lowerBound(const QDateTime& from)
{
    return from.toLocalTime().toString(Qt::ISODate).left(19);
}

QString upperBound(const QDateTime& to)
{
    return QDateTime(to.toLocalTime().date().addDays(1), QTime(0, 0)).toString(Qt::ISODate).left(19);
}

// The lines stored to reverse a cancellation sit under the id the cancelled voucher names.
const QByteArray kNotReversal =
    " AND ve.voucher_id NOT IN (SELECT reversed_voucher_id FROM vouchers WHERE business_id = ? AND reversed_voucher_id IS NOT NULL)";

// A line a re-saved draft let go waits here, marked, until the backend has its delete.
const QByteArray kLive = " AND coalesce(_sync_status, '') <> 'pending_delete'";

// The search text taken literally: "%" and "_" typed by the user match only themselves.
QString likePattern(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QByteArray placeholders(qsizetype n)
{
    QByteArray marks;
    marks.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i)
        marks += i ? ",?" : "?";
    return marks;
}

// Rows straight into the map form the records read, with no variant map between: a register of
// a hundred thousand vouchers is mostly this.
QList<QJsonObject> jsonRows(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds)
{
    QList<QJsonObject> rows;
    QStringList names;
    c.eachRow(sql, binds, [&rows, &names](const SqliteCells& cells) {
        const int n = cells.count();
        if (names.isEmpty())
            for (int i = 0; i < n; ++i)
                names << cells.name(i);
        QJsonObject row;
        for (int i = 0; i < n; ++i) {
            switch (cells.kind(i)) {
            case SqliteCells::Kind::null:
                row.insert(names.at(i), QJsonValue::Null);
                break;
            case SqliteCells::Kind::integer:
                row.insert(names.at(i), cells.integer(i));
                break;
            case SqliteCells::Kind::real:
                row.insert(names.at(i), cells.real(i));
                break;
            case SqliteCells::Kind::text:
            case SqliteCells::Kind::blob:
                row.insert(names.at(i), QString::fromUtf8(cells.bytes(i)));
                break;
            }
        }
        rows.append(std::move(row));
    });
    return rows;
}

[[noreturn]] void unreadable(const char* what, const QString& key)
{
    throw std::runtime_error(std::string("unreadable ") + what + ": " + key.toStdString());
}

VoucherModel headerOf(const QJsonObject& row, QList<VoucherItemModel> items = {}, QList<VoucherEntryModel> entries = {},
                      QList<VoucherAuditModel> audits = {})
{
    QString error;
    std::optional<VoucherModel> v = VoucherModel::fromMap(row, std::move(items), std::move(entries), std::move(audits), &error);
    if (!v)
        unreadable("voucher", error);
    return std::move(*v);
}

// The lines of a page of vouchers from one table in one query, by voucher id, each voucher's
// lines in the given order.
template <typename Line>
QHash<QString, QList<Line>> linesOf(SqliteConnection& c, const char* table, const char* order, const QStringList& ids,
                                    const char* what)
{
    const QByteArray sql = QByteArray("SELECT * FROM ") + table + " WHERE voucher_id IN (" + placeholders(ids.size()) + ")" + kLive + " ORDER BY " + order;
    QHash<QString, QList<Line>> byVoucher;
    QString error;
    for (const QJsonObject& row : jsonRows(c, sql, QVariantList(ids.cbegin(), ids.cend()))) {
        std::optional<Line> line = Line::fromMap(row, &error);
        if (!line)
            unreadable(what, error);
        byVoucher[line->voucherId].append(std::move(*line));
    }
    return byVoucher;
}

QList<VoucherBookLine> bookLines(SqliteConnection& c, const QByteArray& accountCondition, const QVariantList& accountBinds,
                                 const QString& businessId, const QDateTime& from, const QDateTime& to)
{
    const QByteArray sql =
        "SELECT ve.*, v.voucher_number AS v_number, v.voucher_type AS v_type, v.party_name AS v_party, v.reference_no AS v_reference "
        "FROM voucher_entries ve JOIN vouchers v ON ve.voucher_id = v.id "
        "WHERE ve.business_id = ? AND v.business_id = ? AND ve.entry_date >= ? AND ve.entry_date < ? "
        "AND lower(v.status) = 'approved' AND coalesce(ve._sync_status, '') <> 'pending_delete' AND " + accountCondition + kNotReversal +
        " ORDER BY ve.entry_date ASC, v.created_at ASC, ve.rowid ASC";
    QVariantList binds{businessId, businessId, lowerBound(from), upperBound(to)};
    binds += accountBinds;
    binds += businessId;
    QList<VoucherBookLine> lines;
    QString error;
    bool textsOk = true;
    for (const QJsonObject& cells : jsonRows(c, sql, binds)) {
        std::optional<VoucherEntryModel> entry = VoucherEntryModel::fromMap(cells, &error);
        if (!entry)
            unreadable("ledger line", error);
        VoucherBookLine line;
        line.entry = std::move(*entry);
        line.voucherNumber = cells.value(QLatin1String("v_number")).toString();
        line.voucherType = voucher_type::fromString(cells.value(QLatin1String("v_type")).toString());
        line.partyName = voucher_rows::optionalText(cells, "v_party", textsOk);
        line.referenceNo = voucher_rows::optionalText(cells, "v_reference", textsOk);
        lines.append(std::move(line));
    }
    return lines;
}

} // namespace

QList<VoucherModel> vouchers(SqliteConnection& c, const QString& businessId, const VoucherFilter& filter)
{
    QByteArray where = "business_id = ?";
    QVariantList binds{businessId};
    if (filter.type) {
        where += " AND voucher_type = ?";
        binds << voucher_type::name(*filter.type);
    }
    if (filter.start) {
        where += " AND voucher_date >= ?";
        binds << lowerBound(*filter.start);
    }
    if (filter.end) {
        where += " AND voucher_date < ?";
        binds << upperBound(*filter.end);
    }
    if (filter.status && !filter.status->trimmed().isEmpty()) {
        where += " AND lower(status) = ?";
        binds << filter.status->trimmed().toLower();
    }
    const QString search = filter.search.trimmed();
    if (!search.isEmpty()) {
        where += " AND (voucher_number LIKE ? ESCAPE '\\' OR party_name LIKE ? ESCAPE '\\' OR narration LIKE ? ESCAPE '\\'"
                 " OR reference_no LIKE ? ESCAPE '\\')";
        const QString pattern = likePattern(search);
        binds << pattern << pattern << pattern << pattern;
    }
    QByteArray sql = "SELECT * FROM vouchers WHERE " + where + " ORDER BY voucher_date DESC, created_at DESC, rowid DESC";
    if (filter.limit) {
        sql += " LIMIT ? OFFSET ?";
        binds << qMax(0, *filter.limit) << qMax(0, filter.offset);
    } else if (filter.offset > 0) {
        sql += " LIMIT -1 OFFSET ?";
        binds << filter.offset;
    }
    // The headers and their lines from one snapshot, so a save in between cannot split them.
    SqliteSavepoint snapshot(c);
    const QList<QJsonObject> headers = jsonRows(c, sql, binds);

    QList<VoucherModel> list;
    list.reserve(headers.size());
    for (qsizetype first = 0; first < headers.size(); first += kLinePage) {
        const qsizetype n = qMin<qsizetype>(kLinePage, headers.size() - first);
        QStringList ids;
        ids.reserve(n);
        for (qsizetype i = first; i < first + n; ++i)
            ids << headers.at(i).value(QLatin1String("id")).toString();
        QHash<QString, QList<VoucherItemModel>> items = linesOf<VoucherItemModel>(c, "voucher_items", "rowid", ids, "item line");
        QHash<QString, QList<VoucherEntryModel>> entries = linesOf<VoucherEntryModel>(c, "voucher_entries", "rowid", ids, "ledger line");
        QHash<QString, QList<VoucherAuditModel>> audits =
            linesOf<VoucherAuditModel>(c, "voucher_audit_logs", "timestamp ASC, rowid ASC", ids, "audit row");
        for (qsizetype i = first; i < first + n; ++i) {
            const QString& id = ids.at(i - first);
            list.append(headerOf(headers.at(i), items.take(id), entries.take(id), audits.take(id)));
        }
    }
    snapshot.release();
    return list;
}

QList<TrialBalanceRow> trialBalance(SqliteConnection& c, const QString& businessId, const QDateTime& asOf)
{
    // Each line rounded once to whole paisas and summed as integers, so no total drifts by a
    // fraction. The lines are read in storage order and summed here, checked against the set of
    // booked vouchers: a join or a sort of every line by its three texts costs more than the read.
    SqliteSavepoint snapshot(c);
    std::unordered_set<std::string> booked;
    c.eachRow("SELECT id FROM vouchers WHERE business_id = ? AND lower(status) = 'approved' AND id NOT IN "
              "(SELECT reversed_voucher_id FROM vouchers WHERE business_id = ? AND reversed_voucher_id IS NOT NULL)",
              {businessId, businessId}, [&booked](const SqliteCells& cells) {
                  const QByteArrayView id = cells.bytes(0);
                  booked.emplace(id.data(), std::size_t(id.size()));
              });
    const QByteArray sql =
        "SELECT voucher_id, account_id, account_name, account_type, "
        "CAST(ROUND(debit * 100) AS INTEGER), CAST(ROUND(credit * 100) AS INTEGER) "
        "FROM voucher_entries NOT INDEXED WHERE business_id = ? AND entry_date <= ?" + kLive;
    struct Account {
        QByteArray id, name, type;
        qint64 debit = 0;
        qint64 credit = 0;
    };
    std::unordered_map<std::string, std::size_t> index;
    std::vector<Account> accounts;
    std::string key;
    c.eachRow(sql, {businessId, voucher_rows::dateText(asOf)}, [&](const SqliteCells& cells) {
        const QByteArrayView voucherId = cells.bytes(0);
        key.assign(voucherId.data(), std::size_t(voucherId.size()));
        if (!booked.count(key))
            return;
        const QByteArrayView id = cells.bytes(1), name = cells.bytes(2), type = cells.bytes(3);
        // Lengths first, so no two different accounts share a key whatever their texts hold.
        key.clear();
        for (const QByteArrayView part : {id, name, type}) {
            const std::uint32_t n = std::uint32_t(part.size());
            key.append(reinterpret_cast<const char*>(&n), sizeof n);
            key.append(part.data(), std::size_t(part.size()));
        }
        auto [at, added] = index.try_emplace(key, accounts.size());
        if (added)
            accounts.push_back({id.toByteArray(), name.toByteArray(), type.toByteArray()});
        Account& account = accounts[at->second];
        account.debit += cells.integer(4);
        account.credit += cells.integer(5);
    });
    snapshot.release();
    // By the stored type (asset, expense, liability, revenue), then the name.
    std::sort(accounts.begin(), accounts.end(), [](const Account& a, const Account& b) {
        return std::tie(a.type, a.name, a.id) < std::tie(b.type, b.name, b.id);
    });
    QList<TrialBalanceRow> rows;
    rows.reserve(qsizetype(accounts.size()));
    for (const Account& a : accounts) {
        TrialBalanceRow row;
        row.accountId = QString::fromUtf8(a.id);
        row.accountName = QString::fromUtf8(a.name);
        row.storedType = QString::fromUtf8(a.type);
        row.accountType = voucher_account_type::fromText(row.storedType);
        row.knownType = voucher_account_type::toText(row.accountType).compare(row.storedType.trimmed(), Qt::CaseInsensitive) == 0;
        row.totalDebit = Money::fromPaisas(a.debit);
        row.totalCredit = Money::fromPaisas(a.credit);
        rows.append(std::move(row));
    }
    return rows;
}

QList<DayBookRow> dayBook(SqliteConnection& c, const QString& businessId, QDate day)
{
    const QByteArray sql =
        "SELECT v.*, ve.account_name AS entry_account, ve.debit AS entry_debit, ve.credit AS entry_credit "
        "FROM vouchers v LEFT JOIN voucher_entries ve ON v.id = ve.voucher_id AND coalesce(ve._sync_status, '') <> 'pending_delete' "
        "WHERE v.business_id = ? AND v.voucher_date >= ? AND v.voucher_date < ? AND lower(v.status) != 'cancelled' "
        "AND v.id NOT IN (SELECT reversed_voucher_id FROM vouchers WHERE business_id = ? AND reversed_voucher_id IS NOT NULL) "
        "ORDER BY v.voucher_date ASC, v.created_at ASC, v.rowid ASC, ve.rowid ASC";
    const QDateTime start(day, QTime(0, 0));
    QList<DayBookRow> rows;
    for (QJsonObject cells : jsonRows(c, sql, {businessId, lowerBound(start), upperBound(start), businessId})) {
        const QJsonValue account = cells.take(QLatin1String("entry_account"));
        const QJsonValue debit = cells.take(QLatin1String("entry_debit"));
        const QJsonValue credit = cells.take(QLatin1String("entry_credit"));
        DayBookRow line;
        line.voucher = headerOf(cells);
        if (!account.isNull() && !account.isUndefined()) {
            line.entryAccount = account.toString();
            const std::optional<Money> d = Money::fromJson(debit);
            const std::optional<Money> cr = Money::fromJson(credit);
            if (!d || !cr)
                unreadable("ledger line", QStringLiteral("debit or credit"));
            line.debit = d;
            line.credit = cr;
        }
        rows.append(std::move(line));
    }
    return rows;
}

QList<VoucherBookLine> cashBook(SqliteConnection& c, const QString& businessId, const QDateTime& from, const QDateTime& to)
{
    return bookLines(c, "ve.account_id IN (?, ?)", {VoucherModel::kCashInHand, VoucherModel::kCashDefault}, businessId, from, to);
}

QList<VoucherBookLine> bankBook(SqliteConnection& c, const QString& businessId, const QDateTime& from, const QDateTime& to)
{
    const QByteArray bankLine =
        "ve.account_id NOT IN (?, ?) AND ve.account_id <> '' AND ("
        "ve.account_id IN (SELECT id FROM bank_accounts WHERE business_id = ?) "
        "OR ve.account_id = v.account_id "
        "OR (v.voucher_type = ? AND ve.account_id = v.party_id))";
    return bookLines(c, bankLine, {VoucherModel::kCashInHand, VoucherModel::kCashDefault, businessId, voucher_type::name(VoucherType::contra)},
                     businessId, from, to);
}

} // namespace tv::voucher_books
