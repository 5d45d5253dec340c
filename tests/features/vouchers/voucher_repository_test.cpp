// Saving vouchers on the local database: the rows of one save stored together or not at all,
// the balance rule, drafts, audit rows and voucher numbers unique across counters.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/services/voucher_numbering.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>

namespace tv {
namespace {

// Exercises the voucher repository against the local SQLite database of a test application,
// comparing what a save returns with what the tables hold afterwards. The builders sale() and
// journal() make unsaved vouchers, save() runs the repository call to its end, and count() and
// rowsOfSave() look at the tables directly, so that a refused save can be shown to have left
// nothing behind. A fake clock set to 10 December 2025, 11:00, fixes the month in generated
// numbers and the time on audit rows. It goes in after the base set-up and comes out before the
// base tear-down.
class VoucherRepositoryTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        Clock::setInstance(&clock);
    }
    void TearDown() override
    {
        // Clock was handed a pointer to a member of this fixture, so it is cleared here before
        // that member is destroyed.
        Clock::setInstance(nullptr);
        test::AppTest::TearDown();
    }

    VoucherRepository& repository() { return context().service<VoucherRepository>(); }
    SqliteConnection& db() { return *test::run(context().service<OfflineDatabase>().database()); }
    // The voucher is taken by value, so the caller's copy stays as it was built. What the save
    // filled in, such as id, number and ledger lines, has to be read from the outcome. Pass false
    // for isNew when saving a stored voucher again.
    VoucherSaveOutcome save(VoucherModel v, bool isNew = true) { return test::run(repository().saveVoucher(std::move(v), isNew)); }
    // A table name cannot be a bound parameter in SQL, so it is joined into the text; callers pass
    // literals.
    qint64 count(const char* table) { return db().scalar(QByteArray("SELECT COUNT(*) FROM ") + table).toLongLong(); }
    // Adds up the four tables a save writes to, so one number taken before and after shows whether
    // a row was left in them.
    qint64 rowsOfSave() { return count("vouchers") + count("voucher_items") + count("voucher_entries") + count("voucher_audit_logs"); }

    test::FakeClock clock{QDateTime(QDate(2025, 12, 10), QTime(11, 0))};
};

// Both amounts are whole rupees. The one item is 4 x 250 = 1000 whatever total is passed, so the
// item agrees with the header only for sale(1000, ...). The other callers look at numbering,
// drafts or refusal, where this makes no difference. Id, number and ledger lines are left unset
// for the save to fill in.
VoucherModel sale(qint64 total, qint64 paid)
{
    VoucherModel v;
    v.businessId = "biz";
    v.voucherType = VoucherType::sales;
    v.voucherDate = QDateTime(QDate(2025, 12, 9), QTime(16, 45));
    v.partyType = "customer";
    v.partyId = "c1";
    v.partyName = "Ali";
    v.totalAmount = test::rs(total);
    v.paidAmount = test::rs(paid);
    v.createdBy = "Hamid";
    VoucherItemModel chai;
    chai.productId = "p1";
    chai.productName = "Chai";
    chai.quantity = 4;
    chai.rate = test::rs(250);
    chai.totalAmount = test::rs(1000);
    v.items = {chai};
    return v;
}

// Amounts are in paisas so that a difference of a single paisa can be expressed: 10000 is PKR
// 100.00. The header total follows the debit side. The line ids are fixed, as a form might send
// them, so two calls give the same ids; the test on line ids of another voucher depends on that.
VoucherModel journal(qint64 debitPaisas, qint64 creditPaisas, const QString& status = VoucherModel::kApproved)
{
    VoucherModel v;
    v.businessId = "biz";
    v.voucherType = VoucherType::journal;
    v.status = status;
    v.totalAmount = Money::fromPaisas(debitPaisas);
    VoucherEntryModel d, c;
    d.id = "1733800000001";
    d.accountId = "rent";
    d.accountName = "Rent";
    d.accountType = VoucherAccountType::expense;
    d.debit = Money::fromPaisas(debitPaisas);
    c.id = "1733800000002";
    c.accountId = "cash_in_hand";
    c.accountName = "Cash in Hand";
    c.credit = Money::fromPaisas(creditPaisas);
    v.entries = {d, c};
    return v;
}

TEST_F(VoucherRepositoryTest, ASaveReadsBackWithItsLinesAndAuditRow)
{
    const VoucherSaveOutcome saved = save(sale(1000, 400));
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    const VoucherModel& v = *saved.voucher;
    EXPECT_EQ(QUuid::fromString(v.id).version(), QUuid::Random) << "an empty id becomes a new UUID";
    // The customer owes the bill and pays its paid part on it: the bill, the payment, the sale.
    ASSERT_EQ(v.entries.size(), 4);

    const std::optional<VoucherModel> back = test::run(repository().getVoucherById(v.id));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->voucherNumber, v.voucherNumber);
    EXPECT_EQ(back->voucherType, VoucherType::sales);
    // The caller's own date comes back to the minute. It is the day before the fake clock, so a
    // save that stamped its own time would show here.
    EXPECT_EQ(back->voucherDate, QDateTime(QDate(2025, 12, 9), QTime(16, 45)));
    EXPECT_EQ(back->totalAmount, test::rs(1000));
    EXPECT_EQ(back->paidAmount, test::rs(400));
    ASSERT_EQ(back->items.size(), 1);
    // sale() sets neither id on the item; the save copies both down from the header.
    EXPECT_EQ(back->items.first().voucherId, v.id);
    EXPECT_EQ(back->items.first().businessId, "biz");
    EXPECT_EQ(back->items.first().rate, test::rs(250));
    EXPECT_EQ(back->entries, v.entries);
    for (const VoucherEntryModel& line : back->entries)
        EXPECT_EQ(line.voucherId, v.id);
    // The four lines balance: debits 1000 + 400 = 1400, credits 400 + 1000 = 1400. The customer's
    // account is debited with the whole bill and credited with the 400 paid, so 600 stays owed.
    EXPECT_EQ(back->entries.at(0).debit, test::rs(1000));
    EXPECT_EQ(back->entries.at(1).debit, test::rs(400));
    EXPECT_EQ(back->entries.at(2).credit, test::rs(400));
    EXPECT_EQ(back->entries.at(0).accountId, back->entries.at(2).accountId) << "the payment is on the customer's account";
    EXPECT_EQ(back->entries.at(3).credit, test::rs(1000));

    ASSERT_EQ(back->auditLogs.size(), 1);
    const VoucherAuditModel& audit = back->auditLogs.first();
    EXPECT_EQ(audit.action, "created_and_posted");
    EXPECT_EQ(audit.userName, QString("Hamid"));
    // The voucher names its creator only by name, so the audit row has a name and no user id.
    EXPECT_FALSE(audit.userId);
    EXPECT_EQ(audit.details, QString("Voucher %1 (Sales Voucher) for PKR 1000.00 saved as approved.").arg(v.voucherNumber));
    // The audit row carries the time of saving from the clock, not the voucher date.
    EXPECT_EQ(audit.timestamp, clock.now().toLocalTime());
}

TEST_F(VoucherRepositoryTest, UnbalancedLinesOfAnApprovedVoucherAreRefusedAndNothingIsStored)
{
    // 100.005 is stored as 100.01: one paisa is a difference, however small.
    for (const qint64 credit : {qint64(10001), qint64(10002), qint64(9000)}) {
        SCOPED_TRACE(credit);
        const VoucherSaveOutcome refused = save(journal(10000, credit));
        EXPECT_FALSE(refused.ok());
        // The compared text stops before the credit amount, which changes with each round; 100.00
        // is the fixed debit of 10000 paisas.
        EXPECT_TRUE(refused.error.startsWith("Double-Entry Accounting Error: Total Debits (PKR 100.00) must equal Total Credits (PKR "))
            << refused.error.toStdString();
        EXPECT_EQ(rowsOfSave(), 0);
    }
    // The same voucher with equal sides goes through, which shows that the refusals came from the
    // difference and not from something else in journal().
    EXPECT_TRUE(save(journal(10000, 10000)).ok());
}

TEST_F(VoucherRepositoryTest, ADraftIsStoredUnbalancedWithoutGeneratedLines)
{
    // A debit of 100.00 against a credit of 25.00 would be refused on an approved voucher. As a
    // draft, both lines are stored as given.
    const VoucherSaveOutcome draft = save(journal(10000, 2500, VoucherModel::kDraft));
    ASSERT_TRUE(draft.ok()) << draft.error.toStdString();
    EXPECT_EQ(count("voucher_entries"), 2);
    EXPECT_EQ(draft.voucher->auditLogs.last().action, "created_draft");

    // An approved sale without lines has them generated by the save. This one differs in its
    // status, so the empty list below comes from its being a draft.
    VoucherModel bare = sale(500, 0);
    bare.status = VoucherModel::kDraft;
    const VoucherSaveOutcome bareDraft = save(bare);
    ASSERT_TRUE(bareDraft.ok());
    EXPECT_TRUE(bareDraft.voucher->entries.isEmpty()) << "no lines are generated for a draft";
}

TEST_F(VoucherRepositoryTest, SavingAgainRecordsAnUpdateAndKeepsOneSetOfLines)
{
    VoucherModel draft = journal(10000, 2500, VoucherModel::kDraft);
    const VoucherSaveOutcome first = save(draft);
    ASSERT_TRUE(first.ok());

    // Built from the returned voucher, which has the id and number given by the first save; the
    // local draft has neither, so it could not point to the stored row.
    VoucherModel approved = *first.voucher;
    approved.status = VoucherModel::kApproved;
    approved.entries[1].credit = Money::fromPaisas(10000);
    const VoucherSaveOutcome second = save(approved, false);
    ASSERT_TRUE(second.ok()) << second.error.toStdString();
    EXPECT_EQ(second.voucher->voucherNumber, first.voucher->voucherNumber) << "an update keeps its number";
    EXPECT_EQ(count("vouchers"), 1);
    // Still two lines and not four: the update puts the new set in place of the old one, while the
    // audit rows below add up, oldest first.
    EXPECT_EQ(count("voucher_entries"), 2);
    const std::optional<VoucherModel> back = test::run(repository().getVoucherById(first.voucher->id));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->auditLogs.size(), 2);
    EXPECT_EQ(back->auditLogs.at(0).action, "created_draft");
    EXPECT_EQ(back->auditLogs.at(1).action, "updated");

    // Approved means posted: a further save would post it a second time.
    const VoucherSaveOutcome third = save(*back, false);
    EXPECT_FALSE(third.ok());
    EXPECT_TRUE(third.error.contains("cannot be changed")) << third.error.toStdString();
    // The refused save leaves no audit row either, so the count stays at the two from before.
    EXPECT_EQ(count("voucher_audit_logs"), 2);
}

TEST_F(VoucherRepositoryTest, NumbersRunPerTypeAndMonthAndNeverRepeat)
{
    // The tag depends on this device's fingerprint, so the expected numbers are put together at
    // run time. A number reads type code, year and month, counter tag, then a four-digit sequence.
    const QString tag = voucher_numbering::counterTag(test::run(context().service<DeviceSessionService>().getDeviceFingerprint()));
    EXPECT_EQ(test::run(repository().generateVoucherNumber("biz", VoucherType::receipt)), "RV-202512-" + tag + "-0001");
    EXPECT_EQ(test::run(repository().generateVoucherNumber("biz", VoucherType::purchase)), "PurchV-202512-" + tag + "-0001");

    // Two saves handed the same offered number still get two numbers.
    const QString offered = test::run(repository().generateVoucherNumber("biz", VoucherType::sales));
    VoucherModel a = sale(100, 100), b = sale(200, 200);
    a.voucherNumber = offered;
    b.voucherNumber = offered;
    const VoucherSaveOutcome first = save(a), second = save(b);
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(first.voucher->voucherNumber, "SV-202512-" + tag + "-0001");
    EXPECT_EQ(second.voucher->voucherNumber, "SV-202512-" + tag + "-0002");
    // Asking for a number only offers the next one and does not use it up: the earlier offer was
    // still free for the first save. With 0001 and 0002 stored, the next offer is 0003.
    EXPECT_EQ(test::run(repository().generateVoucherNumber("biz", VoucherType::sales)), "SV-202512-" + tag + "-0003");
    // Another business has a sequence of its own and starts at 0001.
    EXPECT_EQ(test::run(repository().generateVoucherNumber("other", VoucherType::sales)), "SV-202512-" + tag + "-0001");

    // 25 days after 10 December is 4 January 2026. The sale is still dated 9 December, so the
    // 202601 in its number shows that the month comes from the clock and not from the voucher
    // date.
    clock.advance(std::chrono::hours(24 * 25));
    EXPECT_EQ(save(sale(100, 100)).voucher->voucherNumber, "SV-202601-" + tag + "-0001") << "a new month starts again";

    // A number given by hand (a bill's) is kept, and only once per business.
    VoucherModel bill = sale(300, 300);
    bill.voucherNumber = "SV-1042";
    EXPECT_EQ(save(bill).voucher->voucherNumber, "SV-1042");
    // Taken after the first bill is stored, so an equal count afterwards means the repeated bill
    // added no row to the four tables.
    const qint64 before = rowsOfSave();
    const VoucherSaveOutcome again = save(bill);
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(again.error, "Voucher number SV-1042 is already used by another voucher of this business.");
    EXPECT_EQ(rowsOfSave(), before);
}

TEST_F(VoucherRepositoryTest, TwoCountersNumberingOfflineNeverCollide)
{
    const VoucherSaveOutcome onA = save(sale(100, 100));
    // A second context with a home folder of its own plays the other counter, with its own local
    // database and so its own sequence.
    auto counterB = std::make_unique<AppContext>(home() + "/counter-b");
    // The fake keyring is one for the whole process; each counter keeps a fingerprint of its own.
    test::fakeSecureStorage().values.remove(DeviceSessionService::kFingerprintKey);
    // Has to be set before counter B saves, because the tag in its number comes from the
    // fingerprint.
    counterB->preferences().setValue(DeviceSessionService::kFingerprintPreference, QUuid::createUuid().toString(QUuid::WithoutBraces));
    const VoucherSaveOutcome onB = test::run(counterB->service<VoucherRepository>().saveVoucher(sale(100, 100)));
    ASSERT_TRUE(onA.ok() && onB.ok());
    EXPECT_TRUE(onA.voucher->voucherNumber.endsWith("-0001"));
    EXPECT_TRUE(onB.voucher->voucherNumber.endsWith("-0001"));
    EXPECT_NE(onA.voucher->voucherNumber, onB.voucher->voucherNumber);
    // Type, month and sequence are the same on both counters, so the four characters of the tag
    // are the one part that keeps the numbers apart.
    const QRegularExpression form("^SV-202512-[0-9A-Z]{4}-0001$");
    EXPECT_TRUE(form.match(onA.voucher->voucherNumber).hasMatch()) << onA.voucher->voucherNumber.toStdString();

    // Counter B's voucher arriving on counter A sits beside A's own under the unique number rule.
    const QList<QVariantMap> bRow =
        test::run(counterB->service<OfflineDatabase>().database())->query("SELECT * FROM vouchers WHERE id = ?", {onB.voucher->id});
    counterB.reset();
    // Counter B is gone by now and its row is held in bRow, so counter A's context becomes the
    // current one again for the rest of the test.
    context().makeCurrent();
    ASSERT_EQ(bRow.size(), 1);
    // Names, marks and values are gathered in one pass over the row, so each mark lines up with
    // its value. Taking the columns from the row itself means a new column needs no change here.
    QStringList columns, marks;
    QVariantList values;
    for (auto it = bRow.first().cbegin(); it != bRow.first().cend(); ++it) {
        columns << it.key();
        marks << "?";
        values << it.value();
    }
    EXPECT_NO_THROW(db().run(("INSERT INTO vouchers (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8(), values));
    EXPECT_EQ(count("vouchers"), 2);
    // Both rows belong to the same business, so giving B's row the number of A's breaks the
    // uniqueness rule of the table, with no repository code in between.
    EXPECT_THROW(db().run("UPDATE vouchers SET voucher_number = ? WHERE id = ?", {onA.voucher->voucherNumber, onB.voucher->id}), SqliteError)
        << "the table itself refuses a repeated number";
}

TEST_F(VoucherRepositoryTest, AFailedStepLeavesNoRowOfTheSave)
{
    ASSERT_TRUE(save(sale(100, 100)).ok());
    const qint64 before = rowsOfSave();
    // In SQLite, RAISE(ABORT) undoes only the statement that failed. Header, item and ledger rows
    // written by earlier statements go away only if the whole save runs in one transaction that is
    // rolled back.
    db().exec("CREATE TRIGGER refuse_audit BEFORE INSERT ON voucher_audit_logs BEGIN SELECT RAISE(ABORT, 'audit store unavailable'); END");
    const VoucherSaveOutcome failed = save(sale(1000, 400));
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error.contains("audit store unavailable")) << failed.error.toStdString();
    EXPECT_EQ(rowsOfSave(), before) << "header, item and ledger lines went back with the audit row";

    db().exec("DROP TRIGGER refuse_audit");
    // The first sale took 0001 and the failed one took none, so this save gets 0002 and not 0003.
    const VoucherSaveOutcome next = save(sale(1000, 400));
    ASSERT_TRUE(next.ok());
    EXPECT_TRUE(next.voucher->voucherNumber.endsWith("-0002")) << "the failed save took no number";
}

TEST_F(VoucherRepositoryTest, LineIdsOfAnotherVoucherAreNotTakenOver)
{
    const VoucherSaveOutcome first = save(journal(10000, 10000));
    ASSERT_TRUE(first.ok());
    // The same form ids again, on a second voucher, and twice within it.
    VoucherModel second = journal(5000, 5000);
    // Both lines of the second voucher now carry the id of its debit line, which is also the id
    // the first voucher's debit line was sent with.
    second.entries[1].id = second.entries[0].id;
    const VoucherSaveOutcome saved = save(second);
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    // Two lines for each voucher. If the ids were used as keys just as they came in, the rows
    // would clash and this could not reach four.
    EXPECT_EQ(count("voucher_entries"), 4);
    const std::optional<VoucherModel> back = test::run(repository().getVoucherById(first.voucher->id));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->entries, first.voucher->entries) << "the first voucher keeps both its lines";
}

// The business id is the only thing missing from an otherwise good sale. The test asks for some
// message, whatever its wording, and for empty tables.
TEST_F(VoucherRepositoryTest, AVoucherWithoutABusinessIsRefused)
{
    VoucherModel v = sale(100, 100);
    v.businessId.clear();
    const VoucherSaveOutcome refused = save(v);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_EQ(rowsOfSave(), 0);
}

} // namespace
} // namespace tv
