// The detail screens' two changes answer what the store did: a refusal is reported as one, with
// the store's reason, and leaves the entry (and its stored attachment) as it was.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/entry_backup.h"
#include "features/ledger/state/entry_changes.h"
#include "features/ledger/state/transaction_notifier.h"
#include "support/ledger_listed.h"
#include "support/test_app.h"

namespace tv {
namespace {

// Each test writes an entry through the notifier, asks EntryChanges for the change, and then
// checks both the outcome handed back and what the file holds. The second check matters because an
// outcome could report a refusal while the row had already been altered.
class EntryChangesTest : public test::AppTest {
protected:
    // Connectivity goes off before the wait, so what the tests store stays in the queue. The
    // backup test relies on an entry that is not yet synced.
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        // The ledger's list is never read: the changes find their entries in the file.
        ASSERT_TRUE(test::waitUntil([] { return test::cashListed(); }));
    }
    // Replaces the whole session. Level 4 gets the role of owner and any other level that of
    // viewer, so role and level change together.
    static void setLevel(int level)
    {
        DeviceSessionService::instance().setSession({{"role", level == 4 ? "owner" : "viewer"}, {"permission_level", level}});
    }
    // Adds an entry with a small data URL as its attachment and returns the model read back from
    // the store, not the request. The changes under test are then given the entry as it was kept.
    static TransactionModel stored(const char* id)
    {
        TransactionNotifier::NewEntry e{.amount = Money::fromRupees(250),
                                        .notes = QStringLiteral("Rice"),
                                        .customId = QString::fromUtf8(id),
                                        .attachmentUrl = QStringLiteral("data:image/png;base64,iVBORw0KGgo=")};
        EXPECT_TRUE(test::run(transactionsProvider().addTransaction(e)));
        return *transactionsProvider().storedEntry(QString::fromUtf8(id));
    }
    // Reads the column straight from the file, past the notifier. The coalesce turns NULL into
    // empty text, so a reference cleared either way answers isEmpty().
    static QString attachment(const QString& id)
    {
        return OfflineDatabase::instance()
            .connection()
            .scalar(QStringLiteral("SELECT coalesce(attachment_url, '') FROM transactions WHERE id = '%1'").arg(id).toUtf8())
            .toString();
    }
};

TEST_F(EntryChangesTest, RefusalsAreReportedAndChangeNothing)
{
    struct Row {
        const char* what;
        int level; // the device's level when the change is asked for
        bool deleteIt;
        bool done;
        QString error;
    };
    const Row rows[] = {
        {"clearing on a device that lost its edit right", 2, false, false, TransactionNotifier::kEditRefused},
        {"deleting on a device that lost its delete right", 3, true, false, TransactionNotifier::kDeleteRefused},
        {"clearing allowed", 4, false, true, {}},
        {"deleting allowed", 4, true, true, {}},
    };
    // Each row gets an entry of its own, e1 to e4, so a deletion in one row cannot decide the
    // result of another.
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The level is raised again before storing, because the row before may have left it at 2
        // or 3. The lower level is set only after the entry exists, so it is the change that meets
        // the refusal and not the add.
        setLevel(4);
        const QByteArray id = QByteArray("e") + QByteArray::number(++n);
        const TransactionModel entry = stored(id.constData());
        setLevel(r.level);
        const EntryChangeOutcome outcome = r.deleteIt ? test::run(EntryChanges::remove(entry))
                                                      : test::run(EntryChanges::clearAttachment(entry, true));
        EXPECT_EQ(outcome.done, r.done);
        EXPECT_EQ(outcome.error, r.error);
        const bool listed = transactionsProvider().storedEntry(entry.id).has_value();
        // Only an accepted delete removes the entry. For the refused one this is !(true && false),
        // so it must still be found.
        EXPECT_EQ(listed, !(r.deleteIt && r.done));
        if (!r.deleteIt) {
            EXPECT_EQ(attachment(entry.id).isEmpty(), r.done) << "only an accepted change clears the reference";
        }
    }
}

TEST_F(EntryChangesTest, NothingToChangeIsNoChange)
{
    // Without an id there is no entry to act on. Both changes answer not done with an empty error,
    // which differs from a refusal, where a reason is given.
    TransactionModel withoutId;
    withoutId.amount = Money::fromRupees(10);
    const EntryChangeOutcome clear = test::run(EntryChanges::clearAttachment(withoutId, true));
    EXPECT_FALSE(clear.done);
    EXPECT_TRUE(clear.error.isEmpty());
    const EntryChangeOutcome gone = test::run(EntryChanges::remove(withoutId));
    EXPECT_FALSE(gone.done);
    EXPECT_TRUE(gone.error.isEmpty());
    // The same model with an id the store does not know. Here a delete was really asked for, so
    // not done must come with an error text.
    TransactionModel missing = withoutId;
    missing.id = QStringLiteral("never-stored");
    const EntryChangeOutcome unknown = test::run(EntryChanges::remove(missing));
    EXPECT_FALSE(unknown.done) << "an id that exists nowhere is not reported as deleted";
    EXPECT_FALSE(unknown.error.isEmpty());
}

TEST_F(EntryChangesTest, BackedUpOnlyOnceSynced)
{
    const TransactionModel entry = stored("b1");
    EXPECT_FALSE(test::run(EntryBackup::isBackedUp(entry.id))) << "waiting in the queue";
    // With connectivity off the status is set by hand. Nothing else about the entry changes, so
    // the new answer can only come from the sync status.
    OfflineDatabase::instance().connection().run("UPDATE transactions SET _sync_status = 'synced' WHERE id = 'b1'", {});
    EXPECT_TRUE(test::run(EntryBackup::isBackedUp(entry.id)));
    EXPECT_FALSE(test::run(EntryBackup::isBackedUp(QString())));
    EXPECT_FALSE(test::run(EntryBackup::isBackedUp(QStringLiteral("not-here"))));
}

} // namespace
} // namespace tv
