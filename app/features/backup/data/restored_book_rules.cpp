/*
 * Checks the rows a restore is about to write against the bookkeeping rules, judging the state the
 * database would have afterwards: the backup's taken rows laid over the local ones. faultsOf runs
 * the checks in turn; each reads the same Rows, queries the connection for what is stored locally
 * and reports into one shared Faults, which words the refusal. The code here only reads from the
 * database. Rows has to be filled beforehand under the names tables() gives, because a table
 * missing from its maps reads as one without rows.
 */
#include "restored_book_rules.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/money.h"

#include <optional>

namespace tv::restored_book_rules {

namespace {

const QString kInvoices = QStringLiteral("invoices");
const QString kInvoiceItems = QStringLiteral("invoice_items");
const QString kVouchers = QStringLiteral("vouchers");
const QString kVoucherEntries = QStringLiteral("voucher_entries");

// An amount column as the books count it: empty is nothing.
Money amountOf(const QVariant& v)
{
    // A figure that Money::fromDouble turns down counts as zero too, so the sums below go on with
    // the other lines.
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble()).value_or(Money());
}

// Keeps "not stated" apart from zero: a null total gives no value and is not compared, while a
// stored 0 is a stated total that the lines have to match.
std::optional<Money> totalOf(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt; // kept before vouchers carried their totals: not checked
    return amountOf(v);
}

// "1,250.50" needs the currency's grouping; the plain figure is read the same in every language.
QString amountText(Money m)
{
    // The sign is taken off first, because / and % both keep it: -5 paisas would otherwise split
    // into 0 and -5. Here p is 5 and the text becomes "-0.05"; 125050 paisas give "1250.50".
    const qint64 p = m.paisas() < 0 ? -m.paisas() : m.paisas();
    return QStringLiteral("%1%2.%3").arg(m.isNegative() ? QStringLiteral("-") : QString()).arg(p / 100).arg(p % 100, 2, 10, QLatin1Char('0'));
}

// The id stands in for a missing or blank name, so that each fault still points at a record.
QString nameOr(const QVariantMap& row, const char* column, const QString& id)
{
    const QString name = row.value(QLatin1String(column)).toString().trimmed();
    return name.isEmpty() ? id : name;
}

// Gathers the faults of all checks. With 7 faults and a limit of 5, the refusal holds the lead,
// the first 5 and a sentence counting 2 more.
class Faults {
public:
    void add(BackupPhrase phrase)
    {
        if (m_named.size() < kFaultsNamed)
            m_named << std::move(phrase);
        // Counted beyond the limit as well; refusal() gets the number of unnamed faults from the
        // difference.
        ++m_count;
    }
    QList<BackupPhrase> refusal() const
    {
        if (m_count == 0)
            return {};
        QList<BackupPhrase> out{{QStringLiteral("This backup was not restored, and nothing on this device was changed: its records break the rules of the books.")}};
        out << m_named;
        if (m_count > m_named.size())
            out << BackupPhrase{QStringLiteral("%1 more problems like these were found."), {QString::number(m_count - m_named.size())}};
        return out;
    }

private:
    QList<BackupPhrase> m_named;
    qsizetype m_count = 0;
};

// Reports each taken bill line whose bill cannot be found. A bill counts when its row is anywhere
// in the backup, taken or not, or already stored on this device.
void checkBillLines(SqliteConnection& c, const Rows& rows, Faults& faults)
{
    const Taken lines = rows.taken.value(kInvoiceItems);
    const QSet<QString> billsInBackup = rows.inBackup.value(kInvoices);
    for (const QString& id : lines.ids) {
        const QVariantMap line = lines.rows.value(id);
        const QString bill = line.value(QStringLiteral("invoice_id")).toString();
        // A line with no bill id at all is a fault as well. The backup's set is asked first, so
        // the database is queried only for bills the backup lacks.
        if (!bill.isEmpty() && (billsInBackup.contains(bill) || !c.scalar("SELECT 1 FROM invoices WHERE id = ? LIMIT 1", {bill}).isNull()))
            continue;
        faults.add({QStringLiteral("A bill line for %1 belongs to a bill that is neither in the backup nor on this device."),
                    {nameOr(line, "product_name", id)}});
    }
}

// Finds bills that share a number within one business, first among the taken bills and then
// against the local ones.
void checkBillNumbers(SqliteConnection& c, const Rows& rows, Faults& faults)
{
    const Taken bills = rows.taken.value(kInvoices);
    QSet<QPair<QString, QString>> given; // (business, number) of the backup's bills so far
    // Pairs already reported. Three backup bills with the same number give one fault: the second
    // reports it and the third is passed over.
    QSet<QPair<QString, QString>> told;
    for (const QString& id : bills.ids) {
        const QVariantMap bill = bills.rows.value(id);
        const QPair<QString, QString> key{bill.value(QStringLiteral("business_id")).toString(), bill.value(QStringLiteral("invoice_number")).toString()};
        if (told.contains(key))
            continue;
        if (given.contains(key)) {
            told.insert(key);
            faults.add({QStringLiteral("Bill number %1 is given to two different bills in the backup."), {key.second}});
            continue;
        }
        given.insert(key);
        // A local bill the backup brings again takes the backup's number: it is counted there.
        for (const QVariantMap& other : c.query("SELECT id FROM invoices WHERE business_id = ? AND invoice_number = ? AND id <> ?", {key.first, key.second, id})) {
            // Say local bill A holds number 7, and the backup gives 7 to bill B and 8 to A. The
            // query for B finds A, but A is among the taken rows, so its old number is no clash.
            if (bills.rows.contains(other.value(QStringLiteral("id")).toString()))
                continue;
            told.insert(key);
            faults.add({QStringLiteral("Bill number %1 of the backup is already used by another bill of this business."), {key.second}});
            break;
        }
    }
}

// Adds up both sides of each approved voucher the backup touches, from the local lines that stay
// and the taken lines, then compares the sides with each other and with the stated totals.
void checkApprovedVouchers(SqliteConnection& c, const Rows& rows, Faults& faults)
{
    const Taken vouchers = rows.taken.value(kVouchers);
    const Taken entries = rows.taken.value(kVoucherEntries);
    // Every voucher the backup touches: its own row or one of its lines.
    QStringList touched = vouchers.ids;
    QHash<QString, QList<QVariantMap>> takenLines;
    for (const QString& id : entries.ids) {
        const QVariantMap line = entries.rows.value(id);
        const QString voucher = line.value(QStringLiteral("voucher_id")).toString();
        // takenLines also tells which vouchers were seen, so this test has to come before the line
        // is added to it. The other way round, a voucher touched only through its lines would not
        // be checked.
        if (!takenLines.contains(voucher) && !vouchers.rows.contains(voucher))
            touched << voucher;
        takenLines[voucher] << line;
    }
    for (const QString& id : touched) {
        QVariantMap header = vouchers.rows.value(id);
        if (!vouchers.rows.contains(id)) {
            // The voucher's own row is not among the taken ones, so the local header gives its
            // status and totals. Without a local one either, there is nothing to judge the lines
            // by.
            const QList<QVariantMap> local = c.query("SELECT voucher_number, status, total_debit, total_credit FROM vouchers WHERE id = ?", {id});
            if (local.isEmpty())
                continue;
            header = local.first();
        }
        // The default applies only when the row has no status key. A status that is present but
        // null reads as empty text, and the voucher is passed over.
        if (header.value(QStringLiteral("status"), QStringLiteral("approved")).toString().compare(QLatin1String("approved"), Qt::CaseInsensitive) != 0)
            continue;
        Money debits;
        Money credits;
        for (const QVariantMap& line : c.query("SELECT id, debit, credit FROM voucher_entries WHERE voucher_id = ?", {id})) {
            // Lines are matched by id alone, so a local line that the backup moves to another
            // voucher is not counted here either.
            if (entries.rows.contains(line.value(QStringLiteral("id")).toString()))
                continue; // the backup's copy of the line counts instead
            debits += amountOf(line.value(QStringLiteral("debit")));
            credits += amountOf(line.value(QStringLiteral("credit")));
        }
        for (const QVariantMap& line : takenLines.value(id)) {
            debits += amountOf(line.value(QStringLiteral("debit")));
            credits += amountOf(line.value(QStringLiteral("credit")));
        }
        const QString number = nameOr(header, "voucher_number", id);
        // A local debit of 500 that stays and a taken credit of 450 are reported as debits 500.00,
        // credits 450.00.
        if (debits != credits) {
            faults.add({QStringLiteral("Voucher %1 is approved, but its lines do not balance: debits %2, credits %3."),
                        {number, amountText(debits), amountText(credits)}});
            continue;
        }
        // Reached only when the sides agree, which is why one figure can stand for "each side" in
        // the message. A total that is not stated shows the sum of the lines in its place.
        const std::optional<Money> statedDebit = totalOf(header.value(QStringLiteral("total_debit")));
        const std::optional<Money> statedCredit = totalOf(header.value(QStringLiteral("total_credit")));
        if ((statedDebit && *statedDebit != debits) || (statedCredit && *statedCredit != credits))
            faults.add({QStringLiteral("Voucher %1 states debits %2 and credits %3, but its lines come to %4 on each side."),
                        {number, amountText(statedDebit.value_or(debits)), amountText(statedCredit.value_or(credits)), amountText(debits)}});
    }
}

} // namespace

const QStringList& tables()
{
    // Built on the first call from constants of this file, so it must not be called while another
    // file's static objects are being set up.
    static const QStringList names{kInvoices, kInvoiceItems, kVouchers, kVoucherEntries};
    return names;
}

// Keeps ids and rows in step: an id is in both or in neither. The list is needed because a QHash
// has no order of its own.
void Taken::add(const QString& id, const QVariantMap& values)
{
    if (rows.contains(id))
        return;
    ids << id;
    rows.insert(id, values);
}

QList<BackupPhrase> faultsOf(SqliteConnection& c, const Rows& rows)
{
    // A table this device does not keep takes no rows, and has none to check against.
    Faults faults;
    // Both bill checks query only the invoices table; bill lines come from the taken rows alone.
    if (c.hasTable(kInvoices)) {
        checkBillLines(c, rows, faults);
        checkBillNumbers(c, rows, faults);
    }
    // The voucher check queries both tables, so both have to exist.
    if (c.hasTable(kVouchers) && c.hasTable(kVoucherEntries))
        checkApprovedVouchers(c, rows, faults);
    return faults.refusal();
}

} // namespace tv::restored_book_rules
