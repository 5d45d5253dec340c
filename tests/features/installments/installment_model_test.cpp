// The plan record: every stored form it is read from, what it writes, and the figures it derives.
#include "features/installments/models/installment_model.h"
#include "features/installments/models/installment_payment_record.h"
#include "core/offline/sqlite_connection.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

// A namespace of its own keeps this file's helpers apart from those of the files it is batched with.
namespace tv::installment_model_test {
namespace {

using test::rs;

// Text that does not parse gives an empty object and no error. A slip in a test's JSON therefore
// shows up as a plan refused for its missing id.
QJsonObject obj(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// For amounts that are not whole rupees: 233333 stands for Rs. 2,333.33. Whole paisas keep the
// expected values free of rounding.
Money paisas(qint64 p)
{
    return Money::fromPaisas(p);
}

// Expected dates are local ones, as stored dates without a zone are read as local time. Without a
// time given it is midnight.
QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// The notes column of a backend row: a line of plain notes, then the block of what the row has
// no columns for.
const char* kBackendRow = R"({"id":"p-1","business_id":"b-1","customer_id":"c-1","total_amount":10000,"installment_count":3,
 "amount_per_installment":2333.33,"start_date":"2025-01-31","next_due_date":"2025-04-30","reminder_enabled":true,
 "status":"active","created_at":"2025-01-31T09:00:00.000Z",
 "notes":"Keep the box\n__INST_DATA:{\"item_name\":\"Fridge\",\"customer_name\":\"Ali\",\"customer_phone\":\"03001234567\",\"guarantor_name\":\"Khalid\",\"guarantor_phone\":null,\"frequency\":\"monthly\",\"down_payment\":3000,\"paid_count\":2,\"paid_amount\":4666.67,\"paid_slots\":[{\"n\":1,\"p\":true,\"pa\":2333.34,\"pd\":\"2025-02-27T10:00:00\",\"pm\":\"cash\",\"rn\":\"REC-1\"},{\"n\":2,\"p\":true,\"pa\":2333.33,\"pm\":\"bank\",\"rn\":\"REC-2\"}]}:END_DATA__"})";

// The local table's row: 0/1 flags, the schedule as JSON text, plain notes.
const char* kSqliteRow = R"({"id":"p-1","business_id":"b-1","customer_id":null,"customer_name":"Ali","customer_phone":null,
 "item_name":"Fridge","total_amount":10000.0,"down_payment":3000.0,"financed_amount":7000.0,"installment_count":3,
 "amount_per_installment":2333.33,"paid_count":1,"paid_amount":2333.34,"start_date":"2025-01-31T00:00:00.000",
 "next_due_date":"2025-03-31","frequency":"monthly","guarantor_name":null,"guarantor_phone":null,"reminder_enabled":1,
 "notes":"Keep the box","status":"active","created_at":"2025-01-31T09:00:00.000Z","_sync_status":"synced",
 "schedule_json":"[{\"installment_number\":1,\"due_date\":\"2025-02-28T00:00:00.000\",\"amount\":2333.34,\"is_paid\":1,\"paid_date\":\"2025-02-27T10:00:00.000\",\"paid_amount\":2333.34,\"payment_method\":\"cash\",\"receipt_number\":\"REC-1\",\"notes\":null},{\"installment_number\":2,\"due_date\":\"2025-03-31T00:00:00.000\",\"amount\":2333.33,\"is_paid\":0,\"paid_amount\":0},{\"installment_number\":3,\"due_date\":\"2025-04-30T00:00:00.000\",\"amount\":2333.33,\"is_paid\":false,\"paid_amount\":0}]"})";

// The device copy and the mirror document: toJson's own map, the flag a boolean.
const char* kDocument = R"({"id":"p-1","business_id":"b-1","customer_id":"c-1","customer_name":"Ali","customer_phone":"0300",
 "item_name":"Fridge","total_amount":10000,"down_payment":3000,"financed_amount":7000,"installment_count":3,
 "amount_per_installment":2333.33,"paid_count":0,"paid_amount":0,"start_date":"2025-01-31T00:00:00.000","next_due_date":null,
 "frequency":"weekly","guarantor_name":null,"guarantor_phone":null,"reminder_enabled":false,"notes":null,"status":"active",
 "schedule":[{"installment_number":1,"due_date":"2025-02-07T00:00:00.000","amount":7000,"is_paid":false,"paid_amount":0}],
 "created_at":"2025-01-31T09:00:00.000Z"})";

TEST(InstallmentModelTest, ReadsEveryStoredForm)
{
    // Fixed because a row without a start date is given the current time. With the real clock the
    // expected value would already be past when it is compared.
    test::FakeClock clock(local(2025, 3, 10, 12));
    struct Case {
        const char* what;
        const char* json;
        // Here and in the two below, nullptr stands for a field that has no value, which is not
        // the same as an empty text.
        const char* item;
        const char* customer;
        const char* notes; // nullptr: none
        const char* frequency;
        Money total, down, financed, perInstallment;
        int count, paidCount;
        Money paid;
        bool reminder;
        QDateTime start;
        std::optional<QDateTime> nextDue;
        // How many items the schedule must have after reading, and how many of them are paid.
        int scheduleItems, paidItems;
    };
    const QDateTime now = clock.now();
    // A missing financed amount is the total less the advance: 10,000 - 3,000 = 7,000. When that
    // leaves 0, as with an advance of 1,000 on 1,000, the total is taken. The pulled row's 0.0
    // columns count as not filled in, so the block's 3,000 is used. Counts are cut and not
    // rounded, 4.9 to 4. In the last row schedule_json goes before "schedule": its "{}" gives no
    // schedule, and the list beside it is not tried.
    const Case cases[] = {
        {"only the two ids: every default", R"({"id":"p","business_id":"b"})", nullptr, nullptr, nullptr, "monthly", Money(), Money(),
         Money(), Money(), 1, 0, Money(), false, now, std::nullopt, 0, 0},
        {"nulls read as absent", R"({"id":"p","business_id":"b","total_amount":null,"status":null,"frequency":null,"notes":null})",
         nullptr, nullptr, nullptr, "monthly", Money(), Money(), Money(), Money(), 1, 0, Money(), false, now, std::nullopt, 0, 0},
        {"the device copy", kDocument, "Fridge", "Ali", nullptr, "weekly", rs(10000), rs(3000), rs(7000), paisas(233333), 3, 0, Money(),
         false, local(2025, 1, 31), std::nullopt, 1, 0},
        {"the local row", kSqliteRow, "Fridge", "Ali", "Keep the box", "monthly", rs(10000), rs(3000), rs(7000), paisas(233333), 3, 1,
         paisas(233334), true, local(2025, 1, 31), local(2025, 3, 31), 3, 1},
        {"the backend row with its notes block", kBackendRow, "Fridge", "Ali", "Keep the box", "monthly", rs(10000), rs(3000), rs(7000),
         paisas(233333), 3, 2, paisas(466667), true, local(2025, 1, 31), local(2025, 4, 30), 3, 2},
        {"no financed amount and an advance of the whole price: the total",
         R"({"id":"p","business_id":"b","total_amount":1000,"down_payment":1000})", nullptr, nullptr, nullptr, "monthly", rs(1000),
         rs(1000), rs(1000), Money(), 1, 0, Money(), false, now, std::nullopt, 0, 0},
        {"a pulled row: the table's default advance and financed amount, the advance in the block",
         R"({"id":"p","business_id":"b","total_amount":10000,"down_payment":0.0,"financed_amount":0.0,"installment_count":3,
             "notes":"__INST_DATA:{\"item_name\":\"Fridge\",\"down_payment\":3000}:END_DATA__"})",
         "Fridge", nullptr, nullptr, "monthly", rs(10000), rs(3000), rs(7000), Money(), 3, 0, Money(), false, now, std::nullopt, 0, 0},
        {"a flag of 2 is no flag and a real count drops its fraction",
         R"({"id":"p","business_id":"b","reminder_enabled":2,"installment_count":4.9,"paid_count":1.2})", nullptr, nullptr, nullptr,
         "monthly", Money(), Money(), Money(), Money(), 4, 1, Money(), false, now, std::nullopt, 0, 0},
        {"an unreadable schedule is none", R"({"id":"p","business_id":"b","schedule_json":"[{\"amount\":\"x\"}]"})", nullptr, nullptr,
         nullptr, "monthly", Money(), Money(), Money(), Money(), 1, 0, Money(), false, now, std::nullopt, 0, 0},
        {"schedule text that is no list is none", R"({"id":"p","business_id":"b","schedule_json":"{}","schedule":[{}]})", nullptr,
         nullptr, nullptr, "monthly", Money(), Money(), Money(), Money(), 1, 0, Money(), false, now, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const auto p = InstallmentModel::fromJson(obj(c.json), &error);
        // Stops the test when the plan was refused, since every line after it reads through the
        // result. The reader's own reason is printed.
        ASSERT_TRUE(p) << error.toStdString();
        EXPECT_EQ(p->itemName, c.item ? std::optional<QString>(QString::fromUtf8(c.item)) : std::nullopt);
        EXPECT_EQ(p->customerName, c.customer ? std::optional<QString>(QString::fromUtf8(c.customer)) : std::nullopt);
        EXPECT_EQ(p->notes, c.notes ? std::optional<QString>(QString::fromUtf8(c.notes)) : std::nullopt);
        EXPECT_EQ(p->frequency, QString::fromUtf8(c.frequency));
        EXPECT_EQ(p->totalAmount, c.total);
        EXPECT_EQ(p->downPayment, c.down);
        EXPECT_EQ(p->financedAmount, c.financed);
        EXPECT_EQ(p->amountPerInstallment, c.perInstallment);
        EXPECT_EQ(p->installmentCount, c.count);
        EXPECT_EQ(p->paidCount, c.paidCount);
        EXPECT_EQ(p->paidAmount, c.paid);
        EXPECT_EQ(p->reminderEnabled, c.reminder);
        EXPECT_EQ(p->startDate, c.start);
        EXPECT_EQ(p->nextDueDate, c.nextDue);
        EXPECT_EQ(p->status, QStringLiteral("active"));
        ASSERT_EQ(p->schedule.size(), c.scheduleItems);
        // The flag is stored as 0 or 1 in some forms and as true or false in others, so counting
        // paid items checks that both are understood.
        EXPECT_EQ(std::count_if(p->schedule.begin(), p->schedule.end(), [](const auto& i) { return i.isPaid; }), c.paidItems);

        // Written and read again, the plan is the same plan.
        const QJsonObject written = p->toJson();
        // Guards the set of keys: a field added to or dropped from toJson changes this number and
        // has to be thought through for every stored form.
        EXPECT_EQ(written.size(), 23);
        const auto again = InstallmentModel::fromJson(written);
        ASSERT_TRUE(again);
        // The two written maps are compared and not the plans, so the check covers what is stored.
        // A start date taken from the clock on the first read is a fixed date by now and comes
        // back unchanged.
        EXPECT_EQ(again->toJson(), written);
    }
}

TEST(InstallmentModelTest, RebuildsTheBackendRowsScheduleFromItsPaidSlots)
{
    // This row has no schedule of its own. The items are worked out from the financed amount, the
    // count and the start date, and the block's paid slots are then laid over them by number.
    const auto p = InstallmentModel::fromJson(obj(kBackendRow));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->schedule.size(), 3);
    const InstallmentScheduleItem& first = p->schedule[0];
    EXPECT_TRUE(first.isPaid);
    // 700000 paisas in three parts is 233333 each with 1 left over, and the first installment
    // takes it: 233334 + 233333 + 233333 = 700000.
    EXPECT_EQ(first.amount, paisas(233334));
    EXPECT_EQ(first.paidAmount, paisas(233334));
    // One month after 31 January is the last day of February, the 28th.
    EXPECT_EQ(first.dueDate, local(2025, 2, 28));
    EXPECT_EQ(first.paidDate, local(2025, 2, 27, 10));
    EXPECT_EQ(first.paymentMethod, QStringLiteral("cash"));
    EXPECT_EQ(first.receiptNumber, QStringLiteral("REC-1"));
    EXPECT_EQ(p->schedule[1].paymentMethod, QStringLiteral("bank"));
    // The second slot carries no payment date. The installment is still paid, and the date stays
    // empty instead of being made up.
    EXPECT_EQ(p->schedule[1].paidDate, std::nullopt);
    EXPECT_FALSE(p->schedule[2].isPaid);
    EXPECT_EQ(p->schedule[2].paidAmount, Money());
    // Each due date is counted from the start date, not from the one before: 31 January and three
    // months is 30 April. Going on from 28 February would give 28 April.
    EXPECT_EQ(p->schedule[2].dueDate, local(2025, 4, 30));
    // The schedule's items add up to the financed amount exactly.
    EXPECT_EQ(p->schedule[0].amount + p->schedule[1].amount + p->schedule[2].amount, rs(7000));

    // Installments counted in the block's paid count are paid in full even without a slot.
    QJsonObject counted = obj(kBackendRow);
    // Two installments are counted as paid but only the first has a slot. The second is then taken
    // as paid with its full 2,333.33, and the third, beyond the count and without a slot, stays
    // open.
    counted.insert("notes", QStringLiteral(R"(__INST_DATA:{"down_payment":3000,"paid_count":2,"paid_slots":[{"n":1,"p":true,"pa":2333.34}]}:END_DATA__)"));
    const auto byCount = InstallmentModel::fromJson(counted);
    ASSERT_TRUE(byCount);
    ASSERT_EQ(byCount->schedule.size(), 3);
    EXPECT_TRUE(byCount->schedule[1].isPaid);
    EXPECT_EQ(byCount->schedule[1].paidAmount, paisas(233333));
    EXPECT_FALSE(byCount->schedule[2].isPaid);

    // Written back as the backend row's notes, the block reads as the same plan.
    QJsonObject row = obj(kBackendRow);
    // Only the notes are replaced, the columns stay. Whatever the row has no column for must
    // therefore come back out of the newly written block.
    row.insert("notes", InstallmentModel::encodeEmbeddedNotes(*p));
    const auto again = InstallmentModel::fromJson(row);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toJson(), p->toJson());
}

TEST(InstallmentModelTest, ReadsTheNotesBlockByItsRules)
{
    // The extra text goes in just before the closing brace, so it has to begin with a comma. The
    // notes are inserted afterwards as a value, which spares the cases a second layer of escaping.
    auto withNotes = [](const QString& notes, const char* extra = "") {
        QJsonObject row = obj((std::string(R"({"id":"p","business_id":"b","total_amount":9000)") + extra + "}").c_str());
        row.insert("notes", notes);
        return InstallmentModel::fromJson(row);
    };
    const QString block = QStringLiteral(R"(__INST_DATA:{"item_name":"TV","frequency":"weekly","down_payment":5000}:END_DATA__)");
    struct Case {
        const char* what;
        QString notes;
        const char* extra;
        std::optional<QString> item;
        QString frequency;
        Money down;
        // The notes a user sees once the block has been taken out; for a block that could not be
        // read, the whole stored text.
        std::optional<QString> keptNotes;
    };
    // The sources rank differently by field: the block's frequency beats the column, the column's
    // item name beats the block, and the column's advance counts unless it is 0. A block is read
    // field by field, so the wrong kind in the last case comes after the item name: "TV" stays,
    // while the frequency and the advance keep their defaults. A block that fails is left in the
    // notes, so nothing stored is lost.
    const Case cases[] = {
        {"the block's frequency wins over the column", block, R"(,"frequency":"monthly")", QStringLiteral("TV"), QStringLiteral("weekly"),
         rs(5000), std::nullopt},
        {"an advance of 0 takes the block's", block, R"(,"down_payment":0)", QStringLiteral("TV"), QStringLiteral("weekly"), rs(5000),
         std::nullopt},
        {"an advance of its own is kept", block, R"(,"down_payment":2000)", QStringLiteral("TV"), QStringLiteral("weekly"), rs(2000),
         std::nullopt},
        {"the column's own item name is kept", block, R"(,"item_name":"Radio")", QStringLiteral("Radio"), QStringLiteral("weekly"),
         rs(5000), std::nullopt},
        {"text after the end marker is dropped", QStringLiteral("  Paid early  \n") + block + QStringLiteral(" tail"), "",
         QStringLiteral("TV"), QStringLiteral("weekly"), rs(5000), QStringLiteral("Paid early")},
        {"no end marker: the notes stay as stored", QStringLiteral(R"(note __INST_DATA:{"item_name":"TV"})"), "", std::nullopt,
         QStringLiteral("monthly"), Money(), QStringLiteral(R"(note __INST_DATA:{"item_name":"TV"})")},
        {"bad JSON: the notes stay as stored", QStringLiteral("__INST_DATA:{item:END_DATA__"), "", std::nullopt, QStringLiteral("monthly"),
         Money(), QStringLiteral("__INST_DATA:{item:END_DATA__")},
        {"a block this reader could not follow, then a newer one: the newer is read",
         QStringLiteral("Box\n__INST_DATA:{\"item_name\":1}:END_DATA__\n") + block, "", QStringLiteral("TV"), QStringLiteral("weekly"),
         rs(5000), QStringLiteral("Box\n__INST_DATA:{\"item_name\":1}:END_DATA__")},
        {"an end marker before the block: the notes stay as stored", QStringLiteral(":END_DATA__ __INST_DATA:{}"), "", std::nullopt,
         QStringLiteral("monthly"), Money(), QStringLiteral(":END_DATA__ __INST_DATA:{}")},
        {"a wrong kind stops the block where it stands",
         QStringLiteral(R"(__INST_DATA:{"item_name":"TV","frequency":7,"down_payment":5000}:END_DATA__)"), "", QStringLiteral("TV"),
         QStringLiteral("monthly"), Money(), QStringLiteral(R"(__INST_DATA:{"item_name":"TV","frequency":7,"down_payment":5000}:END_DATA__)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = withNotes(c.notes, c.extra);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->itemName, c.item);
        EXPECT_EQ(p->frequency, c.frequency);
        EXPECT_EQ(p->downPayment, c.down);
        EXPECT_EQ(p->notes, c.keptNotes);

        // Written as a backend row's notes and read again, nothing is lost and no block is stuck.
        const QJsonObject written{{"id", "p"}, {"business_id", "b"}, {"total_amount", 9000}, {"notes", InstallmentModel::encodeEmbeddedNotes(*p)}};
        const auto again = InstallmentModel::fromJson(written);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->itemName, p->itemName);
        EXPECT_EQ(again->frequency, p->frequency);
        EXPECT_EQ(again->downPayment, p->downPayment);
        // If a block that was read stayed behind in the notes, each round of writing and reading
        // would make them longer. Equal notes show that this does not happen.
        EXPECT_EQ(again->notes, p->notes);
    }
}

TEST(InstallmentModelTest, RefusesARecordItCannotTrustAndSaysWhy)
{
    struct Case {
        const char* what;
        const char* json;
        const char* reason;
    };
    // Texts and numbers are not converted into each other: an id of 7 and a total of "100" are
    // both refused. A missing name or amount only gets a default, but a missing id or business id
    // refuses the record.
    const Case cases[] = {
        {"no id", R"({"business_id":"b"})", "\"id\""},
        {"an id that is a number", R"({"id":7,"business_id":"b"})", "\"id\""},
        {"no business", R"({"id":"p"})", "\"business_id\""},
        {"a number where a text belongs", R"({"id":"p","business_id":"b","item_name":5})", "\"item_name\""},
        {"a text where a number belongs", R"({"id":"p","business_id":"b","total_amount":"100"})", "\"total_amount\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(InstallmentModel::fromJson(obj(c.json), &error));
        // The quotes are part of the searched text. Without them, "id" would also be found inside
        // "business_id", and a reason naming the wrong key would pass.
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

TEST(InstallmentModelTest, WritesTheGeneratedScheduleWhenItHoldsNone)
{
    // The schedule is left empty on purpose, so toJson has to work it out from the amounts, the
    // count and the start date.
    InstallmentModel p;
    p.id = "p";
    p.businessId = "b";
    p.totalAmount = rs(10000);
    p.downPayment = rs(3000);
    p.financedAmount = rs(7000);
    p.installmentCount = 3;
    p.paidCount = 1;
    // The start has a time of day, while the due dates written from it are at midnight.
    p.startDate = local(2025, 1, 31, 15, 30);
    // The schedule is stored as text inside the map, so it takes a second parse to look at its
    // items.
    const QJsonArray written = QJsonDocument::fromJson(p.toJson().value("schedule_json").toString().toUtf8()).array();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[0].toObject().value("amount").toDouble(), 2333.34);
    // With no slots or payment records to go by, the paid count alone decides: with a count of 1
    // the first item is paid and the second is not.
    EXPECT_TRUE(written[0].toObject().value("is_paid").toBool());
    EXPECT_EQ(written[1].toObject().value("amount").toDouble(), 2333.33);
    EXPECT_FALSE(written[1].toObject().value("is_paid").toBool());
    EXPECT_EQ(written[2].toObject().value("due_date").toString(), QStringLiteral("2025-04-30T00:00:00.000"));
    // The end date is the due date of the last installment, also without a stored schedule.
    EXPECT_EQ(p.endDate(), local(2025, 4, 30));
}

TEST(InstallmentModelTest, DerivesItsFiguresWithTheAdvanceCounted)
{
    // At noon, so that due times earlier and later on the same day can show that only the date
    // counts.
    test::FakeClock clock(local(2025, 3, 10, 12));
    struct Case {
        const char* what;
        Money total, down, paid;
        int count, paidCount;
        QString status;
        std::optional<QDateTime> nextDue;
        Money remaining, collected;
        // A share between 0 and 1, not a figure out of 100.
        double progress;
        bool complete, overdue;
        int daysOverdue, daysUntilDue, remainingCount;
    };
    // The advance counts as collected: 20,000 of 100,000 is 0.2. Days are calendar days, so
    // midnight on 11 March is 1 day off although only 12 hours away. The days until the due date
    // go on counting below 0 for a finished or cancelled plan, -68 from 1 January, while its days
    // overdue stay 0. A total of 0 has nothing left to pay, so it is complete, yet its progress is
    // 0. With 150 paid on 100, only the collected figure goes past the total.
    const Case cases[] = {
        {"nothing paid but the advance", rs(100000), rs(20000), Money(), 8, 0, "active", local(2025, 3, 11), rs(80000), rs(20000), 0.2,
         false, false, 0, 1, 8},
        {"a quarter collected, due yesterday", rs(100000), Money(), rs(25000), 4, 1, "active", local(2025, 3, 9, 18), rs(75000), rs(25000),
         0.25, false, true, 1, -1, 3},
        {"due today is not overdue", rs(100000), Money(), rs(25000), 4, 1, "active", local(2025, 3, 10, 23), rs(75000), rs(25000), 0.25,
         false, false, 0, 0, 3},
        {"advance and payments cover the total", rs(100000), rs(20000), rs(80000), 8, 8, "active", local(2025, 1, 1), Money(), rs(100000),
         1.0, true, false, 0, -68, 0},
        {"marked completed is never overdue", rs(100000), Money(), rs(10000), 4, 1, "completed", local(2024, 1, 1), rs(90000), rs(10000),
         0.1, true, false, 0, -434, 3},
        {"cancelled is never overdue", rs(100), Money(), Money(), 1, 0, "cancelled", local(2024, 1, 1), rs(100), Money(), 0.0, false, false,
         0, -434, 1},
        {"a total of 0 shows no progress", Money(), Money(), Money(), 1, 0, "active", std::nullopt, Money(), Money(), 0.0, true, false, 0,
         0, 1},
        {"more paid than owed stays at 0 and 1", rs(100), Money(), rs(150), 1, 3, "active", std::nullopt, Money(), rs(150), 1.0, true,
         false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fields are set by hand and not read from JSON, so nothing is filled in by the reader
        // and the figures depend on these values alone.
        InstallmentModel p;
        p.totalAmount = c.total;
        p.downPayment = c.down;
        p.paidAmount = c.paid;
        p.installmentCount = c.count;
        p.paidCount = c.paidCount;
        p.status = c.status;
        p.nextDueDate = c.nextDue;
        EXPECT_EQ(p.remainingAmount(), c.remaining);
        EXPECT_EQ(p.collectedAmount(), c.collected);
        EXPECT_DOUBLE_EQ(p.progressPercent(), c.progress);
        EXPECT_EQ(p.isComplete(), c.complete);
        EXPECT_EQ(p.isOverdue(), c.overdue);
        EXPECT_EQ(p.daysOverdue(), c.daysOverdue);
        EXPECT_EQ(p.daysUntilDue(), c.daysUntilDue);
        EXPECT_EQ(p.remainingCount(), c.remainingCount);
    }

    // A schedule item follows the same calendar rule as the plan. Midnight of today is 12 hours
    // past and not late; 23:59 of yesterday is late. Once paid, an item is never late, whatever
    // its date.
    InstallmentScheduleItem item;
    item.dueDate = local(2025, 3, 10);
    EXPECT_FALSE(item.isOverdue());
    item.dueDate = local(2025, 3, 9, 23, 59);
    EXPECT_TRUE(item.isOverdue());
    item.isPaid = true;
    EXPECT_FALSE(item.isOverdue());
}

TEST(InstallmentPaymentRecordTest, ReadsWritesAndRefusesByItsKeys)
{
    const QJsonObject stored = obj(R"({"id":"r-1","business_id":"b","installment_id":"p-1","amount_paid":2333.34,
        "payment_method":"bank","receipt_number":"REC-000001","notes":null,"created_at":"2025-02-27T10:00:00.000"})");
    const auto r = InstallmentPaymentRecord::fromJson(stored);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->amountPaid, paisas(233334));
    EXPECT_EQ(r->paymentMethod, QStringLiteral("bank"));
    EXPECT_EQ(r->notes, std::nullopt);
    EXPECT_EQ(r->createdAt, local(2025, 2, 27, 10));
    // Equal to the stored object as a whole: the keys, the null notes kept as a key, and the date
    // written without a zone just as it was read.
    EXPECT_EQ(r->toJson(), stored);
    const QVariantMap row = r->toRow();
    // One value for each of the record's keys, the empty notes included, so a row always fills all
    // of its columns.
    EXPECT_EQ(row.keys().size(), 8);
    EXPECT_EQ(row.value("amount_paid").toDouble(), 2333.34);
    EXPECT_TRUE(row.value("notes").isNull());
    // The table's row and the document share their keys, which lets one reader take both.
    EXPECT_EQ(InstallmentPaymentRecord::fromJson(QJsonObject::fromVariantMap(row))->toJson(), stored);

    // Only the three ids are required. The payment method becomes cash when it is missing.
    const auto minimal = InstallmentPaymentRecord::fromJson(obj(R"({"id":"r","business_id":"b","installment_id":"p"})"));
    ASSERT_TRUE(minimal);
    EXPECT_EQ(minimal->paymentMethod, QStringLiteral("cash"));

    // In turn: no id, no plan to belong to, and an amount stored as text. Each one is refused, and
    // the reason must not be empty.
    for (const char* bad : {R"({"business_id":"b","installment_id":"p"})", R"({"id":"r","business_id":"b"})",
                            R"({"id":"r","business_id":"b","installment_id":"p","amount_paid":"5"})"}) {
        QString error;
        EXPECT_FALSE(InstallmentPaymentRecord::fromJson(obj(bad), &error)) << bad;
        EXPECT_FALSE(error.isEmpty());
    }
}

// The local row read from its cells gives the plan its map gives, failures and their reasons
// alike: every form of schedule text, the cell kinds a row can hold, and with or without the
// dates of one read shared.
TEST(InstallmentModelTest, ReadsTheLocalRowFromItsCellsAsFromItsMap)
{
    test::FakeClock clock(local(2025, 3, 10, 12));
    SqliteConnection c(QStringLiteral(":memory:"));
    // The columns have no declared types on purpose: SQLite then keeps every value as it was
    // bound. With a type, the text "10000" or the name 7 could be converted on the way in, and the
    // cases about wrong kinds would test nothing.
    c.exec("CREATE TABLE installments (id, business_id, customer_id, customer_name, customer_phone, item_name, total_amount,"
           " down_payment, financed_amount, installment_count, amount_per_installment, paid_count, paid_amount, start_date,"
           " next_due_date, frequency, guarantor_name, guarantor_phone, reminder_enabled, notes, status, schedule_json,"
           " created_at, _sync_status)");
    const QJsonObject base = obj(kSqliteRow);
    const QString plainSchedule = base.value("schedule_json").toString();
    // Takes a QVariant and not a string, so that the schedule can also be null, a number or a
    // blob.
    auto withSchedule = [&](const QVariant& schedule) {
        QVariantMap row = base.toVariantMap();
        row.insert("schedule_json", schedule);
        return row;
    };
    auto with = [&](const char* key, const QVariant& value) {
        QVariantMap row = base.toVariantMap();
        row.insert(QString::fromLatin1(key), value);
        return row;
    };
    struct Case {
        const char* what;
        QVariantMap row;
    };
    // No case says whether it should be read or refused. The map's reading is the measure, and the
    // cells must give the same plan or the same reason. Many texts are slightly broken, such as a
    // trailing comma, a leading zero or text after the list, because that is where two ways of
    // reading the same text would first differ.
    const Case cases[] = {
        {"the local row", base.toVariantMap()},
        {"blanks around every token", withSchedule(QStringLiteral(" [ {\n\"installment_number\" : 1 ,\t\"amount\":70e2, \"is_paid\":true,"
                                                                    " \"due_date\":\" 2025-02-28 \" } ]\r\n"))},
        {"Urdu and escapes in an item's texts", withSchedule(QStringLiteral(R"([{"installment_number":1,"amount":7000,"notes":"نقد \"ادا\"\n","payment_method":"\u0063ash"}])"))},
        {"a nested value and a key twice", withSchedule(QStringLiteral(R"([{"amount":1,"extra":{"a":[1,2]},"amount":2.5,"receipt_number":"R"}])"))},
        {"an empty list", withSchedule(QStringLiteral("[]"))},
        {"an empty object", withSchedule(QStringLiteral("[{}]"))},
        {"an element that is no object", withSchedule(QStringLiteral("[{\"amount\":1},2]"))},
        {"an unreadable item", withSchedule(QStringLiteral(R"([{"amount":1},{"amount":"x"},{"amount":3}])"))},
        {"an unreadable item in text that is no JSON", withSchedule(QStringLiteral(R"([{"amount":"x"},)"))},
        {"a number with a leading zero", withSchedule(QStringLiteral(R"([{"amount":07}])"))},
        {"a whole number of many digits", withSchedule(QStringLiteral(R"([{"amount":1234567890123456789,"installment_number":12345678901234567}])"))},
        {"a number past any double", withSchedule(QStringLiteral(R"([{"amount":1e999}])"))},
        {"a wrong kind of number", withSchedule(QStringLiteral(R"([{"installment_number":"1"}])"))},
        {"a trailing comma", withSchedule(QStringLiteral(R"([{"amount":1},])"))},
        {"text after the list", withSchedule(QStringLiteral(R"([{"amount":1}] x)"))},
        {"an object, not a list", withSchedule(QStringLiteral(R"({"amount":1})"))},
        {"empty schedule text", withSchedule(QString())},
        {"no schedule", withSchedule(QVariant())},
        {"a schedule of a number", withSchedule(5)},
        {"the schedule as a blob", withSchedule(plainSchedule.toUtf8())},
        {"a flag of 2 and a real count", with("reminder_enabled", 2)},
        {"a flag stored as text", with("reminder_enabled", QStringLiteral("1"))},
        {"an amount stored as text", with("total_amount", QStringLiteral("10000"))},
        {"a name stored as a number", with("customer_name", 7)},
        {"an id stored as a number", with("id", 42)},
        {"a null business", with("business_id", QVariant())},
        {"a date that is no date", with("start_date", QStringLiteral("soon"))},
    };
    const QList<QByteArray> wanted = InstallmentModel::cellColumns();
    const QStringList flags{QStringLiteral("reminder_enabled")};
    // All cases run twice, since dates shared within a read must not change any result.
    for (const bool shared : {false, true}) {
        // Lives through all the cases of its pass, so that dates met in one row are still there
        // for the next. It ends before anything else is read without sharing.
        std::optional<InstallmentReadScope> scope;
        if (shared)
            scope.emplace();
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + (shared ? ", dates shared" : ""));
            // The table holds only this case's row, so the query needs no condition.
            c.run("DELETE FROM installments");
            QStringList names;
            QVariantList binds;
            // Names and values are gathered in one walk over the map, which keeps each value at
            // the place of its column. A column that the row does not name is stored as NULL.
            for (auto it = k.row.cbegin(); it != k.row.cend(); ++it) {
                names << it.key();
                binds << it.value();
            }
            c.run(("INSERT INTO installments (" + names.join(", ") + ") VALUES (" + QStringList(names.size(), "?").join(", ") + ")").toUtf8(), binds);
            // Counted because the comparisons sit inside the callback. If it never ran, the test
            // would pass without having compared anything.
            int rows = 0;
            c.eachRow("SELECT * FROM installments", {}, [&](const SqliteCells& cells) {
                ++rows;
                // The map as a row's map is made: every column, the flag column's integers as booleans.
                QVariantMap map;
                for (int i = 0; i < cells.count(); ++i)
                    map.insert(cells.name(i), cells.value(i, flags.contains(cells.name(i))));
                // Both start with the same text that no reader writes, so a reader that leaves the
                // error alone and one that changes it do not come out equal.
                QString mapError = QStringLiteral("unset");
                QString cellError = QStringLiteral("unset");
                const auto fromMap = InstallmentModel::fromJson(QJsonObject::fromVariantMap(map), &mapError);
                const auto fromCells = InstallmentModel::fromCells(cells, CellColumns(cells, wanted, flags), &cellError);
                // Stops only the callback, as it is a function of its own. The loop then goes on
                // with the next case.
                ASSERT_EQ(fromCells.has_value(), fromMap.has_value());
                EXPECT_EQ(cellError, mapError);
                // A refused row ends here: both readings refused it, for the same reason, and
                // there is no plan to compare.
                if (!fromMap)
                    return;
                EXPECT_EQ(fromCells->toJson(), fromMap->toJson());
                // Checked before the loop, which uses the one list's indexes on the other.
                ASSERT_EQ(fromCells->schedule.size(), fromMap->schedule.size());
                for (qsizetype i = 0; i < fromMap->schedule.size(); ++i) {
                    const InstallmentScheduleItem& a = fromCells->schedule[i];
                    const InstallmentScheduleItem& b = fromMap->schedule[i];
                    EXPECT_EQ(a.toJson(), b.toJson());
                    // QDateTime compares by moment, so two equal dates can still differ in being
                    // local or UTC. That difference would show later, when days are counted, and
                    // is checked on its own.
                    EXPECT_EQ(a.dueDate.timeSpec(), b.dueDate.timeSpec());
                }
            });
            EXPECT_EQ(rows, 1);
        }
    }
}

// A case the local row's reads depend on: the plain schedule text the app writes is read as
// written, its items whole.
TEST(InstallmentModelTest, ReadsTheScheduleTextItWritesAsWritten)
{
    test::FakeClock clock(local(2025, 3, 10, 12));
    // Read without a shared scope. This plan is the measure for the second reading at the end.
    const auto p = InstallmentModel::fromJson(obj(kSqliteRow));
    ASSERT_TRUE(p);
    const InstallmentScheduleItem& first = p->schedule.at(0);
    EXPECT_EQ(first.amount, paisas(233334));
    EXPECT_TRUE(first.isPaid);
    // The stored text names no zone and must come back as local midnight. Read as UTC, it would
    // land on another moment on a PC in a different zone.
    EXPECT_EQ(first.dueDate, local(2025, 2, 28));
    EXPECT_EQ(first.paidDate, local(2025, 2, 27, 10));
    EXPECT_EQ(first.receiptNumber, QStringLiteral("REC-1"));
    // The item's notes are null in the text, which reads as no notes and not as an empty one.
    EXPECT_EQ(first.notes, std::nullopt);
    // The unpaid flag is a 0 here, while the third item stores a plain false.
    EXPECT_FALSE(p->schedule.at(1).isPaid);
    EXPECT_EQ(p->schedule.at(2).dueDate, local(2025, 4, 30));
    // Holds from here to the end of the test, so only the second reading shares its dates. The
    // plan it gives must write the same map as the one read without sharing.
    const InstallmentReadScope dates;
    const auto again = InstallmentModel::fromJson(p->toJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toJson(), p->toJson());
}

} // namespace
} // namespace tv::installment_model_test
