// The books a backup carries besides the synced tables: the partnership book (kept on this PC and
// shared as one document, so restored without the queue) and the staff payments; a file made
// before they were carried restores as it did.
#include "backup_fixture.h"

#include "features/backup/models/backup_format.h"
#include "core/services/preferences.h"
#include "features/partnerships/data/partnership_tables.h"
#include "features/staff/services/salary_slip_storage.h"

#include <QtCore/QJsonArray>

namespace tv {
namespace {

using test::kShopA;
using test::kShopB;

// The order matters at the front: staff_payments comes first so that mid(1) gives just the
// partnership tables. The old-file test uses the whole list to know which tables to leave out.
const QStringList kBooks{"staff_payments",
                         "partnerships",
                         "partners",
                         "partnership_capital_transactions",
                         "partnership_profit_calculations",
                         "partnership_profit_distributions",
                         "partnership_payouts",
                         "partnership_agreements",
                         "partnership_audit_logs"};

// Rows are put in with plain SQL, so what a backup gathers can be checked against known ids
// without the partnership or staff services taking part.
class BackupBooksTest : public test::BackupTest {
protected:
    // A partnership of the business with one partner, its opening capital, a distributed
    // calculation, a payout, a deed and an audit row; ids end in the suffix.
    static void addPartnershipBook(const QString& business, const QString& s)
    {
        // One moment serves for all dates of the book, as the tests tell rows apart by id and
        // never by time.
        const QString at = QStringLiteral("2026-01-05T00:00:00.000");
        // The other partnership rows point at this id, so with suffix A the partner PTR_A, the
        // calculation CALC_A and the deed AGR_A all hang from PSHIP_A.
        db().run("INSERT INTO partnerships (id, business_id, name, code, start_date, financial_year, created_at) VALUES (?, ?, ?, ?, ?, '2026', ?)",
                 {"PSHIP_" + s, business, "Traders " + s, "PART-202601-" + s, at, at});
        db().run("INSERT INTO partners (id, partnership_id, business_id, code, full_name, joining_date, initial_investment, current_capital_balance,"
                 " created_at) VALUES (?, ?, ?, 'PTR-001', 'Ali Raza', ?, 500000, 500000, ?)",
                 {"PTR_" + s, "PSHIP_" + s, business, at, at});
        db().run("INSERT INTO partnership_capital_transactions (id, partnership_id, partner_id, partner_name, business_id, transaction_type, amount,"
                 " balance_after, transaction_date, created_at) VALUES (?, ?, ?, 'Ali Raza', ?, 'initial_investment', 500000, 500000, ?, ?)",
                 {"PTR_" + s + "_init", "PSHIP_" + s, "PTR_" + s, business, at, at});
        db().run("INSERT INTO partnership_profit_calculations (id, partnership_id, business_id, period_title, start_date, end_date, calculation_type,"
                 " revenue, status, created_at) VALUES (?, ?, ?, 'January', ?, ?, 'manual', 1000, 'distributed', ?)",
                 {"CALC_" + s, "PSHIP_" + s, business, at, at, at});
        // The figures fit together: a single partner with a share of 100 gets the whole 1000 of
        // the calculation, and the payout below takes 400 of it.
        db().run("INSERT INTO partnership_profit_distributions (id, calculation_id, partnership_id, partner_id, business_id, partner_name,"
                 " distribution_method, partner_capital, share_percentage, allocated_amount, net_distributable, distributed_date, created_at)"
                 " VALUES (?, ?, ?, ?, ?, 'Ali Raza', 'proportional', 500000, 100, 1000, 1000, ?, ?)",
                 {"DIST_" + s, "CALC_" + s, "PSHIP_" + s, "PTR_" + s, business, at, at});
        db().run("INSERT INTO partnership_payouts (id, partnership_id, partner_id, partner_name, business_id, voucher_no, payout_type, amount,"
                 " payment_method, payout_date, created_at) VALUES (?, ?, ?, 'Ali Raza', ?, 'PAY-202601-001', 'profit_payout', 400, 'cash', ?, ?)",
                 {"PAY_" + s, "PSHIP_" + s, "PTR_" + s, business, at, at});
        db().run("INSERT INTO partnership_agreements (id, partnership_id, title, effective_date, created_at) VALUES (?, ?, 'Deed', ?, ?)",
                 {"AGR_" + s, "PSHIP_" + s, at, at});
        db().run("INSERT INTO partnership_audit_logs (id, partnership_id, action, entity_type, details, created_at)"
                 " VALUES (?, ?, 'ADD_PARTNER', 'Partner', 'Added partner', ?)",
                 {"AUDIT_" + s, "PSHIP_" + s, at});
        // The one row here that belongs to no partnership. It is put in as synced, so a queue
        // entry found for it after the restore comes from the restore.
        db().run("INSERT INTO staff_payments (id, business_id, staff_id, staff_name, type, amount, month_key, payment_date, created_at, _sync_status)"
                 " VALUES (?, ?, 'st-1', 'Imran', 'salary', 25000, '2026-01', ?, ?, 'synced')",
                 {"SP_" + s, business, at, at});
    }
    // A table missing from the document reads as an empty array and gives an empty list, so the
    // comparison fails plainly with no separate check for the key.
    static QStringList idsIn(const QJsonObject& tables, const QString& table)
    {
        QStringList ids;
        for (const QJsonValue& v : tables.value(table).toArray())
            ids << v.toObject().value("id").toString();
        return ids;
    }
};

// A round trip: two businesses' books are written, a backup is made for the active one, the device
// is stripped of its books, and the same bytes are restored. The table of kept ids serves both
// halves, first against the document and then against the database.
TEST_F(BackupBooksTest, ThePartnershipBookAndTheStaffPaymentsGoIntoTheBackupAndComeBack)
{
    addBusiness(kShopA, "Lahore Store");
    // Must come before the partnership rows are put in, as it makes the tables they go to.
    partnership_tables::create(db());
    addPartnershipBook(kShopA, "A");
    // Shop B's book is there as a contrast: the lists below must hold exactly one id each, so a
    // single row of B in the backup fails the test.
    addPartnershipBook(kShopB, "B");
    const BackupSnapshot snapshot = test::run(service().generateBackupPayload());
    const QJsonObject tables = documentOf(snapshot).value("tables").toObject();
    struct Kept {
        const char* table;
        const char* id;
    } kept[] = {
        {"staff_payments", "SP_A"},
        {"partnerships", "PSHIP_A"},
        {"partners", "PTR_A"},
        {"partnership_capital_transactions", "PTR_A_init"},
        {"partnership_profit_calculations", "CALC_A"},
        {"partnership_profit_distributions", "DIST_A"},
        {"partnership_payouts", "PAY_A"},
        // No business column: they belong to the business through their partnership.
        {"partnership_agreements", "AGR_A"},
        {"partnership_audit_logs", "AUDIT_A"},
    };
    for (const Kept& k : kept)
        EXPECT_EQ(idsIn(tables, k.table), QStringList{k.id}) << k.table << ": the business's rows only";
    // Nine rows of the books and the row of the business itself.
    EXPECT_EQ(snapshot.totalRecords, 10);

    // A new PC: the partnership book has never been opened there, so its tables are not there.
    test::AppTest::restartApp();
    // Skips staff_payments, whose table stays and is only emptied below.
    for (const QString& t : kBooks.mid(1))
        db().exec(("DROP TABLE " + t).toUtf8());
    db().run("DELETE FROM staff_payments");
    db().forgetLayout();
    useBusiness(kShopA);
    // Takes the raw bytes as the backup produced them, so reading the file is part of the round
    // trip; the old-file test hands its restore a ready-made object.
    const RestoreOutcome out = test::run(service().restoreFromBackupBytes(snapshot.json));
    // Ten records travelled, and the business row is the one not written.
    EXPECT_EQ(out.written(), 9) << "the active business keeps its own row";
    EXPECT_EQ(out.skipped, 0);
    // Eight of these tables were dropped above, so finding a row in them also shows that the
    // restore made the tables again.
    for (const Kept& k : kept)
        EXPECT_EQ(count(("SELECT COUNT(*) FROM " + QString::fromUtf8(k.table) + " WHERE id = ?").toUtf8(), {QString::fromUtf8(k.id)}), 1) << k.table;
    EXPECT_EQ(count("SELECT COUNT(*) FROM partners WHERE id = 'PTR_A' AND business_id = ? AND current_capital_balance = 500000", {kShopA}), 1);
    EXPECT_EQ(cell("partnership_agreements", "AGR_A", "partnership_id"), "PSHIP_A");
    // The partnership book travels as its document, never row by row through the queue.
    for (const Kept& k : kept) {
        // Of the nine tables, only staff_payments is expected to leave an entry in the queue for
        // its restored row.
        const bool synced = QLatin1String(k.table) == QLatin1String("staff_payments");
        EXPECT_EQ(queued(QString::fromUtf8(k.table), QString::fromUtf8(k.id)).has_value(), synced) << k.table;
    }
    // With no queue entry of its own, the row must not be left marked as waiting to be sent.
    EXPECT_EQ(cell("partnerships", "PSHIP_A", "_sync_status"), "synced");
}

TEST_F(BackupBooksTest, AFileMadeBeforeTheseBooksWereCarriedRestoresAsBefore)
{
    QJsonObject tables;
    // The newer tables are left out altogether, not given as empty arrays, because a file from
    // that time has no such keys. A restore has to cope with their absence.
    for (const QString& t : backup_format::tables())
        if (!kBooks.contains(t) && t != QLatin1String("salary_slips"))
            tables.insert(t, QJsonArray());
    tables.insert("businesses", QJsonArray{QJsonObject{{"id", kShopB}, {"name", "Karachi Traders"}, {"_sync_status", "synced"}}});
    tables.insert("customers", QJsonArray{QJsonObject{{"id", "c-1"}, {"business_id", kShopB}, {"name", "Khalid"}, {"phone_number", "0321"},
                                                      {"_sync_status", "synced"}, {"_local_updated_at", "2026-01-12T09:00:00.000000Z"}}});
    const QJsonObject old{{"app", "Talvoro"},      {"version", "1.0.0"},        {"backup_version", 2}, {"created_at", "2026-01-12T10:00:00.000Z"},
                          {"business_id", kShopB}, {"total_records", 2},        {"tables", tables}};
    // The inspection reads the same document as bytes before anything is restored, and counts both
    // its records, the business and the customer.
    const BackupSummary summary = test::run(service().inspectBackupBytes(QJsonDocument(old).toJson()));
    EXPECT_EQ(summary.records, 2);
    const RestoreOutcome out = test::run(service().restoreFromBackupPayload(old));
    // Only the customer is written; the business row counts among the records but not among the
    // rows written.
    EXPECT_EQ(out.written(), 1);
    EXPECT_EQ(out.skipped, 0);
    // The customer was shop B's in the file and is taken over by the active business.
    EXPECT_EQ(cell("customers", "c-1", "business_id"), kShopA);
}

// The id is made of staff and month alone, so two slips for st-2's January share the id
// slip-st-2-2026-01 and differ only in the amount paid and the time made. That lets a test set an
// older and a newer version of one slip against each other.
SalarySlipModel slipOf(const QString& business, const QString& staffId, const QString& month, qint64 paid, const QDateTime& made)
{
    SalarySlipModel s;
    s.id = QStringLiteral("slip-") + staffId + u'-' + month;
    s.businessId = business;
    s.staffId = staffId;
    s.staffName = QStringLiteral("Imran");
    s.month = month;
    s.currentSalary = Money::fromRupees(30000);
    s.paymentMade = Money::fromRupees(paid);
    s.status = QStringLiteral("Paid");
    s.createdAt = made;
    return s;
}

TEST_F(BackupBooksTest, TheSalarySlipsGoIntoTheBackupAndComeBackUnlessTheOneHereIsNewer)
{
    // The slips are for the month 2026-01 but made on 1 February; it is this later moment that is
    // compared when both sides hold the slip.
    const QDateTime january(QDate(2026, 2, 1), QTime(10, 0));
    auto& slips = SalarySlipStorage::instance();
    ASSERT_TRUE(test::run(slips.saveSlip(kShopA, slipOf(kShopA, "st-1", "2026-01", 30000, january))));
    ASSERT_TRUE(test::run(slips.saveSlip(kShopA, slipOf(kShopA, "st-2", "2026-01", 28000, january))));
    // Must stay out of the backup, which is made for shop A.
    ASSERT_TRUE(test::run(slips.saveSlip(kShopB, slipOf(kShopB, "st-9", "2026-01", 1000, january))));
    const BackupSnapshot snapshot = test::run(service().generateBackupPayload());
    const QJsonArray written = documentOf(snapshot).value("tables").toObject().value("salary_slips").toArray();
    ASSERT_EQ(written.size(), 2) << "the business's slips only";
    // No business row was added in this test, so the two slips are the whole count.
    EXPECT_EQ(snapshot.totalRecords, 2);

    // Another PC: no slips but a later one of its own for st-2's January.
    test::AppTest::restartApp();
    useBusiness(kShopA);
    // The slips live under one preference key for each business. Resetting it has to come before
    // the next save, or the device's own slip would be lost with the others.
    Preferences::instance().setValue(SalarySlipStorage::prefKey(kShopA), QString());
    // Made on 4 February, three days after the backup's version, and paying 29000 where the backup
    // has 28000. The amount shows afterwards which of the two stayed.
    ASSERT_TRUE(test::run(SalarySlipStorage::instance().saveSlip(kShopA, slipOf(kShopA, "st-2", "2026-01", 29000, january.addDays(3)))));
    const RestoreOutcome out = test::run(service().restoreFromBackupBytes(snapshot.json));
    // The slip of st-1 is the one added, and that of st-2 is the one kept as it is here.
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.keptLocal, 1);
    EXPECT_EQ(out.skipped, 0);
    const auto one = test::run(SalarySlipStorage::instance().getSlip(kShopA, "st-1", "2026-01"));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->paymentMade, Money::fromRupees(30000));
    EXPECT_EQ(one->businessId, kShopA);
    const auto two = test::run(SalarySlipStorage::instance().getSlip(kShopA, "st-2", "2026-01"));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->paymentMade, Money::fromRupees(29000)) << "the newer slip here stays";
}

} // namespace
} // namespace tv
