// Expense entries: read strictly, loaded local-first newest first (an unreadable row left out),
// and deleted through the queue with a copy in the recycle bin; a refused delete changes nothing.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/test_app.h"

namespace tv::expense_entry_test {
namespace {

// Follows an expense entry from its JSON form through the local table and the loaded list to its
// deletion. The model test changes one key of a valid row at a time and looks at which key is
// reported. The notifier tests insert rows through the repository, load them with store() and then
// compare the list, the sync queue and the recycle bin. The rows and the active business share
// this id.
const QString kBusiness = QStringLiteral("5b0f2c1e-0000-4000-8000-000000000001");

// Builds a complete, valid row in the form toJson gives back. Description and category left out
// become JSON nulls, not missing keys, and the creation time is the same for each row, so ordering
// tests depend on the expense date.
QJsonObject row(const QString& id, double amount, const QString& date, QJsonValue description = {}, QJsonValue category = {})
{
    return {{"id", id},
            {"business_id", kBusiness},
            {"expense_account_id", "acc-1"},
            {"party_id", QJsonValue()},
            {"amount", amount},
            {"description", description},
            {"category", category},
            {"attachment_url", QJsonValue()},
            {"expense_date", date},
            {"created_at", "2026-01-10T08:00:00.000"}};
}

TEST(ExpenseEntryModelTest, ReadsRequiredValuesStrictlyAndDatesLeniently)
{
    struct Row {
        const char* what;
        const char* key;
        QJsonValue value;
        const char* failedKey; // empty: the read succeeds
    };
    const Row rows[] = {
        {"no id", "id", QJsonValue(QJsonValue::Undefined), "id"},
        {"numeric account", "expense_account_id", 7, "expense_account_id"},
        {"amount as text", "amount", "12.5", "amount"},
        {"amount null", "amount", QJsonValue(), "amount"},
        {"integer amount", "amount", 500, ""},
        {"date alone", "expense_date", "2026-01-10", ""},
        {"blank before the time", "expense_date", "2026-01-10 14:30:00", ""},
        {"with a zone", "expense_date", "2026-01-10T14:30:00Z", ""},
        {"not a date", "expense_date", "10/01/2026", "expense_date"},
        {"no creation time", "created_at", QJsonValue(QJsonValue::Undefined), "created_at"},
        {"party as number", "party_id", 3, "party_id"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QJsonObject json = row("e1", 99.99, "2026-01-10T09:05:00.000");
        // An undefined value stands for a missing key and QJsonValue() for a null one. "No id" and
        // "amount null" are therefore different inputs, though both make the read fail.
        if (r.value.isUndefined())
            json.remove(r.key);
        else
            json.insert(r.key, r.value);
        QString error;
        const auto entry = ExpenseEntryModel::fromJson(json, &error);
        EXPECT_EQ(entry.has_value(), QString(r.failedKey).isEmpty());
        // The error is the name of the key that could not be read, and it stays empty when the
        // read succeeds.
        EXPECT_EQ(error, r.failedKey);
    }
    const auto spaced = ExpenseEntryModel::fromJson(row("e1", 1, "2026-01-10 14:30:00"));
    // A date without a zone is read as local time, which is what this QDateTime constructor makes.
    EXPECT_EQ(spaced->expenseDate, QDateTime(QDate(2026, 1, 10), QTime(14, 30)));
    const auto zoned = ExpenseEntryModel::fromJson(row("e1", 1, "2026-01-10T14:30:00Z"));
    // A time ending in Z keeps its UTC spec and is not turned into local time on reading.
    EXPECT_EQ(zoned->expenseDate.timeSpec(), Qt::UTC);
    const QJsonObject json = row("e1", 99.99, "2026-01-10T09:05:00.000", "Bijli [Type:cash_out]", "Rent");
    // Compares the whole object, so the null party and attachment have to be written as nulls
    // again and the time with its milliseconds.
    EXPECT_EQ(ExpenseEntryModel::fromJson(json)->toJson(), json) << "written back as read";
    EXPECT_EQ(ExpenseEntryModel::fromJson(json)->amount, Money::fromPaisas(9999));
}

// Works offline with a fixed active business, the one the rows are made for.
class ExpenseEntryNotifierTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        run(BusinessService::instance().setActiveBusinessId(kBusiness));
    }
    template <typename T>
    static T run(QCoro::Task<T> task) { return test::run(std::move(task)); }
    static void run(QCoro::Task<> task) { test::run(std::move(task)); }
    void insert(const QJsonObject& json)
    {
        // An ASSERT in a helper leaves the helper, not the test that called it: the failure is
        // recorded and the test runs on.
        ASSERT_TRUE(run(OfflineRepository::instance().insertLocal(ExpenseEntryNotifier::kTable, json.value("id").toString(), json.toVariantMap())));
    }
    // Loads on each call, so calling it again in a test is a reload from the table, not a look at
    // the list already in memory.
    ExpenseEntryNotifier& store()
    {
        auto& s = expenseEntriesProvider(context().scope());
        run(s.loadEntries());
        return s;
    }
    // Returns text even for a count, which is why counts are compared with strings such as "2".
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    static QStringList ids(const QList<ExpenseEntryModel>& list)
    {
        QStringList out;
        for (const auto& e : list)
            out << e.id;
        return out;
    }
};

TEST_F(ExpenseEntryNotifierTest, LoadsTheLocalEntriesNewestFirst)
{
    // Inserted in neither date order, so the expected list can only come from sorting.
    insert(row("old", 10, "2026-01-02T10:00:00.000"));
    insert(row("new", 20, "2026-01-09T10:00:00.000"));
    insert(row("mid", 30, "2026-01-05T10:00:00.000"));
    EXPECT_EQ(ids(store().state().listOrEmpty()), (QStringList{"new", "mid", "old"}));
    EXPECT_EQ(ids(expensesProvider(context().scope())), (QStringList{"new", "mid", "old"}));
}

TEST_F(ExpenseEntryNotifierTest, AnUnreadableLocalRowIsLeftOutNotTheBook)
{
    insert(row("good", 10, "2026-01-02T10:00:00.000"));
    QJsonObject bad = row("bad", 10, "2026-01-03T10:00:00.000");
    // Put in after the row is built; the insert accepts it because the date is first interpreted
    // when the list is loaded.
    bad.insert("expense_date", "someday");
    insert(bad);
    const auto& state = store().state();
    EXPECT_FALSE(state.isLoading()) << "the load still ends with a list";
    EXPECT_EQ(ids(state.listOrEmpty()), QStringList{"good"});
}

TEST_F(ExpenseEntryNotifierTest, DeleteQueuesBothRowsAndKeepsACopy)
{
    insert(row("rent", 99.99, "2026-01-09T10:00:00.000", "[Type:cash_out]", "Rent"));
    insert(row("tea", 40, "2026-01-08T10:00:00.000", "Chai for staff [Type:cash_out]", "Food"));
    // Both reached the backend before, so their deletes must too.
    OfflineDatabase::instance().connection().run("UPDATE expense_entries SET _sync_status = 'synced'");
    // Empties the queue so that the counts below show what the deletes add, without anything left
    // by the inserts.
    OfflineDatabase::instance().connection().run("DELETE FROM _sync_queue");
    auto& s = store();
    ASSERT_EQ(s.state().listOrEmpty().size(), 2);

    struct Row {
        const char* what;
        QString id;
        const char* title; // of the recycle-bin copy; empty for none
        const char* amount;
    };
    // The title takes the description without its tag, and falls back to the category when nothing
    // remains: "[Type:cash_out]" gives "Expense: Rent". The amount is cut to whole rupees, not
    // rounded, so 99.99 reads "Rs 99".
    const Row rows[] = {
        {"tags only: the category", "rent", "Expense: Rent", "Rs 99"},
        {"the user's words", "tea", "Expense: Chai for staff", "Rs 40"},
        {"an id listed nowhere", "gone", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The rows share one app and the bin keeps the earlier copies, so growth is measured from
        // here.
        const int binBefore = int(recycleBinProvider(context().scope()).state().items.size());
        // An id that is not in the list is no error: the call returns true and the two deletes are
        // queued for it as well.
        EXPECT_TRUE(run(s.deleteEntry(r.id)));
        // Lets work started by the delete finish before the list, the queue and the bin are looked
        // at.
        test::settle();
        EXPECT_FALSE(ids(s.state().listOrEmpty()).contains(r.id));
        EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue WHERE operation = 'delete' AND record_id = '" + r.id + "'"), "2")
            << "the entry and its copy in the older table";
        const auto& bin = recycleBinProvider(context().scope()).state().items;
        // Without a listed entry there is nothing to copy, so the bin must keep its size.
        if (QString(r.title).isEmpty()) {
            EXPECT_EQ(bin.size(), binBefore);
            continue;
        }
        // Stops the test before bin[0] is read from an empty list. The newest copy comes first, so
        // index 0 is the entry just deleted.
        ASSERT_EQ(bin.size(), binBefore + 1);
        EXPECT_EQ(bin[0].title, r.title);
        EXPECT_EQ(bin[0].amountOrDetails, r.amount);
        EXPECT_EQ(bin[0].entityType, "expense");
        EXPECT_EQ(bin[0].moduleCategory, "cash_expense");
        // The copy carries the original record, including the id it had.
        EXPECT_EQ(bin[0].originalData.value("id").toString(), r.id);
    }
    EXPECT_TRUE(store().state().listOrEmpty().isEmpty()) << "a reload does not bring them back";
}

TEST_F(ExpenseEntryNotifierTest, ARefusedDeleteChangesNothing)
{
    insert(row("rent", 99.99, "2026-01-09T10:00:00.000"));
    auto& s = store();
    // Changed after the row is inserted and loaded, so the delete is the one step that meets the
    // viewer's rights.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 3}});
    // Compared with its own earlier value and not with zero, as the insert may have left something
    // in the queue.
    const QString queued = scalar("SELECT count(*) FROM _sync_queue");
    EXPECT_FALSE(run(s.deleteEntry("rent")));
    EXPECT_EQ(ids(s.state().listOrEmpty()), QStringList{"rent"});
    EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue"), queued);
    EXPECT_TRUE(recycleBinProvider(context().scope()).state().items.isEmpty());
}

} // namespace
} // namespace tv::expense_entry_test
