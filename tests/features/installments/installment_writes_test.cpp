// The installment store's writes on a real local database, offline: a plan with its advance and
// the customer's ledger booking, a payment spread over the schedule, completion, each one local
// transaction with its queued changes or nothing at all; refusals say why and write nothing;
// receipt numbers never repeat; a delete goes to the recycle bin and a restore brings the plan back.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/record_restore.h"
#include "core/providers/record_store_steps.h"
#include "core/services/device_session_service.h"
#include "features/customers/state/customer_notifier.h"
#include "features/installments/data/installment_tables.h"
#include "features/installments/services/installment_deleted_ids.h"
#include "features/installments/services/installment_mirror.h"
#include "features/installments/services/installment_schedule.h"
#include "features/installments/state/installment_notifier.h"
#include "features/installments/state/installment_write_steps.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/ledger_listed.h"
#include "support/money_printer.h"
#include "support/qt_text_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>

namespace tv {
namespace {

using Sub = TransactionSubType;

// Each test drives the real notifier and then checks the outcome twice: in the notifier's own
// list, and by plain SQL on the database beneath it. The two can differ on purpose, since SQL run
// through db() changes a table without telling the list.
class InstallmentWritesTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        setLevel(4);
        test::run(store().loadInstallments());
        // The three lists load asynchronously, and the tests read ids from the head of a list, so
        // none may start before they are there. A fatal failure here makes GoogleTest skip the
        // test body.
        ASSERT_TRUE(test::waitUntil([this] { return test::ledgerListed() && test::cashListed() && store().state().loaded(); }));
    }
    InstallmentNotifier& store() { return installmentsProvider(context().scope()); }
    // This is the app's own connection, not a second one. The temporary trigger in
    // EachActionIsOneTransaction depends on that, because SQLite applies a TEMP trigger only to
    // the connection that created it.
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    static QString scalar(const QByteArray& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toString(); }
    static int count(const QByteArray& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toInt(); }
    // Only level 4 signs in as owner; any other number becomes a viewer holding that level. The
    // session is replaced as a whole, so a test can lower its rights midway, after creating what
    // it needs.
    static void setLevel(int level)
    {
        DeviceSessionService::instance().setSession({{"role", level == 4 ? "owner" : "viewer"}, {"permission_level", level}});
    }
    // The id is taken from the head of the customer list, so this counts on the customer just
    // added being listed first. EXPECT does not stop the test, so the list must not be empty when
    // it is read.
    static QString addCustomer(const QString& name, const QString& phone)
    {
        EXPECT_TRUE(test::run(customersProvider().addCustomer({.name = name, .phone = phone})));
        return *customersProvider().state().listOrEmpty().first().id;
    }
    // Amounts are whole rupees and the dates are fixed, a start on 15 January 2026 with the first
    // due date a month later, so that no expectation depends on the day the tests run.
    static InstallmentDraft draft(qint64 total, qint64 down, int count, std::optional<QString> customer = std::nullopt)
    {
        return {.customerId = std::move(customer),
                .firstDueDate = QDateTime(QDate(2026, 2, 15), QTime(0, 0)),
                .downPayment = Money::fromRupees(down),
                .totalAmount = Money::fromRupees(total),
                .installmentCount = count,
                .itemName = QStringLiteral("Fridge"),
                .startDate = QDateTime(QDate(2026, 1, 15), QTime(0, 0))};
    }
    // Returns the id at the head of the plan list, which relies on a new plan being listed first.
    // A refused creation is reported with the store's reason but does not stop the test; with
    // nothing listed the id is empty, which callers can assert on.
    QString create(const InstallmentDraft& d)
    {
        EXPECT_TRUE(test::run(store().createInstallment(d))) << store().lastError().value_or(QString()).toStdString();
        return store().state().listOrEmpty().isEmpty() ? QString() : store().state().listOrEmpty().first().id;
    }
    // Hands back the store's answer without expecting success, so that the refusal tests can use
    // it too. With the default method "cash" and a stored customer a payment touches every table
    // involved: plan, record, ledger and cash book.
    bool pay(const QString& plan, Money amount, const char* method = "cash", std::optional<QString> notes = std::nullopt)
    {
        return test::run(store().recordPayment({.planId = plan,
                                                .amount = amount,
                                                .notes = std::move(notes),
                                                .paymentDate = QDateTime(QDate(2026, 2, 16), QTime(11, 0)),
                                                .paymentMethod = QString::fromLatin1(method)}));
    }
    // The customer's ledger rows, oldest first: "sub_type|amount|payment_method|notes".
    static QStringList ledgerOf(const QString& customer)
    {
        QStringList out;
        // Entries written within the same instant share a created_at, so rowid settles their order
        // by insertion. Without it the plan's credit entry and its advance could swap places.
        for (const QVariantMap& r : db().query("SELECT sub_type, amount, payment_method, notes FROM transactions WHERE customer_id = ? ORDER BY created_at, rowid", {customer}))
            out << r.value("sub_type").toString() + '|' + QString::number(r.value("amount").toDouble(), 'f', 2) + '|' +
                       r.value("payment_method").toString() + '|' + r.value("notes").toString();
        return out;
    }
    // The cash book's rows: "direction|amount|description".
    static QStringList cashBook()
    {
        QStringList out;
        for (const QVariantMap& r : db().query("SELECT direction, amount, description FROM cash_entries ORDER BY created_at, rowid"))
            out << r.value("direction").toString() + '|' + QString::number(r.value("amount").toDouble(), 'f', 2) + '|' + r.value("description").toString();
        return out;
    }
    // Everything a write may touch, to compare before and after one that must leave nothing.
    static QString fileState()
    {
        // The coalesce matters: group_concat over no rows is NULL, and NULL joined with || makes
        // the whole string NULL, so any two states without plans would compare equal. Plans are
        // compared by paid amount and status, the other tables by row count only.
        return scalar("SELECT (SELECT count(*) FROM installments) || '|' || (SELECT coalesce(group_concat(paid_amount || ':' || status), '') FROM installments)"
                      " || '|' || (SELECT count(*) FROM installment_payments) || '|' || (SELECT count(*) FROM transactions)"
                      " || '|' || (SELECT count(*) FROM cash_entries) || '|' || (SELECT count(*) FROM recycle_bin_items)"
                      " || '|' || (SELECT count(*) FROM _sync_queue)");
    }
};

// The book of each plan as the store writes it: its figures, its schedule, its payment records,
// the customer's ledger and the cash book.
TEST_F(InstallmentWritesTest, APlanAndItsPaymentsAreBookedAsTheyHappen)
{
    // One customer serves all the cases below, which is why the ledger has to be emptied before
    // each of them.
    const QString ali = addCustomer("Ali Khan", "0300-1234567");
    struct Payment {
        // A hundred to the rupee, so 233334 is Rs 2,333.34; the draft's figures are whole rupees.
        qint64 paisas;
        const char* method;
        std::optional<QString> notes;
    };
    // The columns from shares on are what the store must show after the plan is created and all
    // its payments are made, in order.
    struct Case {
        const char* what;
        InstallmentDraft plan;
        QList<Payment> payments;
        QList<qint64> shares;    // the schedule's amounts in paisa
        // Counts items covered in full: 2,500 over three items of 1,000 gives 2, although the
        // third already holds 500.
        int paidCount;
        // The advance is not part of this sum. The last case pays 1,000 in advance and 2,000
        // later, and expects 200000 paisa here.
        qint64 paidPaisas;
        // Compared only where the case makes payments; without any, the loop expects "active"
        // instead.
        const char* status;
        int openItem;            // the item the next due date is of (0: none)
        // The credit entry is the full price, not the financed rest: a plan of 100,000 with 20,000
        // in advance books 100,000 owed and then 20,000 received. Without a stored customer there
        // are no rows.
        QStringList ledger;      // the customer's rows
        // Only money taken in cash for a stored customer appears here; bank, cheque and jazzcash
        // payments leave no row.
        QStringList cash;        // the cash book's rows
        // The record keeps the payment method as given, so "jazzcash" stays "jazzcash" here while
        // the ledger row of the same payment says "online". The prefix is ADV- for the advance and
        // REC- for a later payment.
        QStringList records;     // the payment records: "amount|method|prefix"
    };
    // The shares split price less advance: 100,000 - 20,000 = 80,000 over 8 gives 1000000 paisa
    // each. What does not divide goes to the first item: 700000 over 3 is 233333 with 1 left,
    // hence 233334, 233333, 233333. An advance above the price finances 0 rather than a negative
    // sum, yet its record still holds the full 1,500.
    const Case cases[] = {
        {"a plan with an advance, for a stored customer",
         draft(100000, 20000, 8, ali),
         {},
         {1000000, 1000000, 1000000, 1000000, 1000000, 1000000, 1000000, 1000000},
         0, 0, "active", 1,
         {"credit_entry|100000.00|cash|Installment plan (Fridge) \u2014 8 payments of 10000", "payment_received|20000.00|cash|Down payment for Fridge"},
         {"cash_in|20000.00|Down payment for Fridge"},
         {"20000.00|cash|ADV-"}},
        {"3 x 1,000 paid 2,500 then 500: complete",
         draft(3000, 0, 3, ali),
         {{250000, "cash", std::nullopt}, {50000, "cash", std::nullopt}},
         {100000, 100000, 100000},
         3, 300000, "completed", 0,
         {"credit_entry|3000.00|cash|Installment plan (Fridge) \u2014 3 payments of 1000", "payment_received|2500.00|cash|Installment received for Fridge (REC-",
          "payment_received|500.00|cash|Installment received for Fridge (REC-"},
         {"cash_in|2500.00|Installment received for Fridge (REC-", "cash_in|500.00|Installment received for Fridge (REC-"},
         {"2500.00|cash|REC-", "500.00|cash|REC-"}},
        {"3 x 1,000 paid 2,500: the third item holds 500",
         draft(3000, 0, 3, ali),
         {{250000, "cash", std::nullopt}},
         {100000, 100000, 100000},
         2, 250000, "active", 3,
         {"credit_entry|3000.00|cash|Installment plan (Fridge) \u2014 3 payments of 1000", "payment_received|2500.00|cash|Installment received for Fridge (REC-"},
         {"cash_in|2500.00|Installment received for Fridge (REC-"},
         {"2500.00|cash|REC-"}},
        {"fractional shares settle exactly",
         draft(7000, 0, 3, ali),
         {{233334, "cash", std::nullopt}, {233333, "bank", std::nullopt}, {233333, "jazzcash", std::nullopt}},
         {233334, 233333, 233333},
         3, 700000, "completed", 0,
         {"credit_entry|7000.00|cash|Installment plan (Fridge) \u2014 3 payments of 2333", "payment_received|2333.34|cash|Installment received for Fridge (REC-",
          "payment_received|2333.33|bank|Installment received for Fridge (REC-", "payment_received|2333.33|online|Installment received for Fridge (REC-"},
         {"cash_in|2333.34|Installment received for Fridge (REC-"},
         {"2333.34|cash|REC-", "2333.33|bank|REC-", "2333.33|jazzcash|REC-"}},
        {"the user's notes are the ledger entry's; the cash copy still says what it is",
         draft(2000, 0, 2, ali),
         {{100000, "cash", QStringLiteral("paid by his brother")}, {100000, "cheque", QStringLiteral("cheque 1123")}},
         {100000, 100000},
         2, 200000, "completed", 0,
         {"credit_entry|2000.00|cash|Installment plan (Fridge) \u2014 2 payments of 1000", "payment_received|1000.00|cash|paid by his brother",
          "payment_received|1000.00|cheque|cheque 1123"},
         {"cash_in|1000.00|Installment received for Fridge (REC-"},
         {"1000.00|cash|REC-", "1000.00|cheque|REC-"}},
        {"an advance above the total finances nothing",
         draft(1000, 1500, 2, std::nullopt),
         {},
         {0, 0},
         0, 0, "completed", 0,
         {},
         {},
         {"1500.00|cash|ADV-"}},
        {"a customer id that is no UUID: no customer, no booking",
         draft(5000, 1000, 2, QStringLiteral("walk-in")),
         {{200000, "cash", std::nullopt}},
         {200000, 200000},
         1, 200000, "active", 2,
         {},
         {},
         {"1000.00|cash|ADV-", "2000.00|cash|REC-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ledger and the cash book are compared as whole lists, so rows of the previous case
        // must go first. Plans and payment records may stay, as those are looked up by the plan's
        // id.
        db().run("DELETE FROM transactions");
        db().run("DELETE FROM cash_entries");
        const QString id = create(c.plan);
        ASSERT_FALSE(id.isEmpty());
        for (const Payment& p : c.payments)
            ASSERT_TRUE(pay(id, Money::fromPaisas(p.paisas), p.method, p.notes)) << store().lastError().value_or(QString()).toStdString();
        const std::optional<InstallmentModel> plan = store().record(id);
        ASSERT_TRUE(plan);
        QList<qint64> shares;
        Money scheduled;
        for (const InstallmentScheduleItem& item : plan->schedule) {
            // Money is compared in whole paisa, so a share that is off by one paisa shows up
            // instead of vanishing in rounding.
            shares << item.amount.paisas();
            scheduled += item.amount;
        }
        EXPECT_EQ(shares, c.shares);
        EXPECT_EQ(scheduled, plan->financedAmount) << "the items add up to the financed amount";
        EXPECT_EQ(plan->paidCount, c.paidCount);
        EXPECT_EQ(plan->paidAmount, Money::fromPaisas(c.paidPaisas));
        if (c.status == QLatin1String("completed") && !c.payments.isEmpty())
            EXPECT_EQ(plan->remainingAmount(), Money{});
        // "walk-in" is not a UUID, so the plan must be stored with no customer at all, not with
        // the text it was given.
        EXPECT_EQ(plan->customerId, c.plan.customerId && c.plan.customerId != "walk-in" ? c.plan.customerId : std::nullopt);
        // A plan that has just been created is active even when it finances nothing. In the case
        // of the advance above the total, this expectation applies and not the "completed" in its
        // status column.
        if (c.payments.isEmpty())
            EXPECT_EQ(plan->status, "active") << "a new plan is active";
        else
            EXPECT_EQ(plan->status, c.status);
        // openItem counts from 1 and the schedule from 0: after 2,500 of 3 x 1,000 the open item
        // is 3, so the due date is that of schedule.at(2).
        if (c.openItem > 0 && !c.payments.isEmpty())
            EXPECT_EQ(plan->nextDueDate, plan->schedule.at(c.openItem - 1).dueDate);
        if (c.payments.isEmpty())
            EXPECT_EQ(plan->nextDueDate, c.plan.firstDueDate) << "the first due date is stored as given";
        if (c.status == QLatin1String("completed") && !c.payments.isEmpty())
            EXPECT_EQ(plan->nextDueDate, std::nullopt);

        // Rows as stored, cut at the receipt number's own digits.
        const auto cut = [](QStringList rows) {
            // The digits after the prefix differ from run to run. The text before "(REC-" is kept
            // and the marker put back, so the row ends in "Installment received for Fridge (REC-".
            // A row without the marker passes through unchanged, because section() then returns
            // the whole string.
            for (QString& r : rows)
                r = r.section(QStringLiteral("(REC-"), 0, 0) + (r.contains("(REC-") ? "(REC-" : "");
            return rows;
        };
        EXPECT_EQ(cut(c.plan.customerId && c.plan.customerId != "walk-in" ? ledgerOf(*c.plan.customerId) : QStringList{}), c.ledger);
        EXPECT_EQ(cut(cashBook()), c.cash) << "the price never moves the cash book; the advance and cash payments do";
        QStringList records;
        // LIKE yields 0 or 1, so sorting by it puts the ADV- record before the REC- ones whatever
        // their times; those then follow in the order they were made.
        for (const QVariantMap& r : db().query("SELECT amount_paid, payment_method, receipt_number FROM installment_payments WHERE installment_id = ? ORDER BY receipt_number LIKE 'REC-%', created_at, rowid", {id}))
            records << QString::number(r.value("amount_paid").toDouble(), 'f', 2) + '|' + r.value("payment_method").toString() + '|' +
                           r.value("receipt_number").toString().left(4);
        EXPECT_EQ(records, c.records);
        EXPECT_GE(count("SELECT count(*) FROM _sync_queue WHERE table_name = 'installments' AND record_id = ?", {id}), 1) << "the plan goes out through the queue";
    }
    // The advance's record and the down payment's notes.
    EXPECT_EQ(scalar("SELECT notes FROM installment_payments WHERE receipt_number LIKE 'ADV-%' ORDER BY created_at LIMIT 1"), "Advance / Down payment for Fridge");
}

TEST_F(InstallmentWritesTest, AWriteThatCannotBeDoneSaysWhyAndStoresNothing)
{
    const QString ali = addCustomer("Ali Khan", "0300-1234567");
    const QString plan = create(draft(3000, 0, 3, ali));
    // Leaves 500 of the 3,000 open, the figure that the refusal of a payment of 600 must name.
    ASSERT_TRUE(pay(plan, Money::fromRupees(2500)));
    struct Row {
        const char* what;
        // Held as a function so that the write runs inside the loop, after the state before it has
        // been taken.
        std::function<bool()> act;
        QString reason;
    };
    // Each draft breaks a single rule and is valid otherwise, so the reason given can come only
    // from that rule. The plan "gone" does not exist, which checks that paying, completing and
    // deleting each look the plan up before writing.
    const Row rows[] = {
        {"no price", [&] { return test::run(store().createInstallment(draft(0, 0, 3, ali))); }, InstallmentNotifier::kTotalRequired},
        {"no installments", [&] { return test::run(store().createInstallment(draft(1000, 0, 0, ali))); }, InstallmentNotifier::kCountRequired},
        {"a negative advance", [&] { return test::run(store().createInstallment(draft(1000, -5, 2, ali))); }, InstallmentNotifier::kDownPaymentNegative},
        {"a payment of nothing", [&] { return pay(plan, Money{}); }, InstallmentNotifier::kAmountRequired},
        {"a payment for no plan", [&] { return pay("gone", Money::fromRupees(100)); }, InstallmentNotifier::kPlanGone},
        {"above what is open", [&] { return pay(plan, Money::fromRupees(600)); }, InstallmentNotifier::kAboveOpen.arg("Rs. 500")},
        {"marking no plan completed", [&] { return test::run(store().updateStatus("gone")); }, InstallmentNotifier::kPlanGone},
        {"deleting no plan", [&] { return test::run(store().deleteInstallment("gone")); }, InstallmentNotifier::kPlanGone},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QString before = fileState();
        EXPECT_FALSE(r.act());
        // The rows share one store, so a reason left over from the row before would show up here
        // as the wrong text.
        EXPECT_EQ(store().lastError().value_or(QString()).toStdString(), r.reason.toStdString());
        EXPECT_EQ(fileState(), before);
    }
    // A payment of exactly the open amount is accepted. Once nothing is open, even a single paisa
    // gets the "fully paid" reason and not the "above what is open" one.
    ASSERT_TRUE(pay(plan, Money::fromRupees(500)));
    EXPECT_FALSE(pay(plan, Money::fromPaisas(1)));
    EXPECT_EQ(store().lastError(), InstallmentNotifier::kFullyPaid);
}

// A plan is never stored without its booking, nor a payment without its record and entry: a step
// of the action that cannot be written leaves the file and the list as they were.
TEST_F(InstallmentWritesTest, EachActionIsOneTransaction)
{
    const QString ali = addCustomer("Ali Khan", "0300-1234567");
    // The plan finances 2,000, so the payments of 500 below are valid in themselves and can fail
    // only through the trigger. It belongs to a stored customer because otherwise no ledger entry
    // or cash copy would be written, and those triggers would not fire.
    const QString plan = create(draft(3000, 1000, 2, ali));
    struct Row {
        const char* what;
        // The timing, event and table of the trigger, placed as is into the CREATE TRIGGER
        // statement.
        const char* when;
        std::function<bool()> act;
    };
    // The rows go through the tables each action writes, failing one at a time. Whichever step is
    // refused, those before it must be undone as well.
    const Row rows[] = {
        {"a plan whose ledger entry fails", "BEFORE INSERT ON transactions", [&] { return test::run(store().createInstallment(draft(5000, 1000, 2, ali))); }},
        {"a plan whose advance record fails", "BEFORE INSERT ON installment_payments", [&] { return test::run(store().createInstallment(draft(5000, 1000, 2, ali))); }},
        {"a plan whose advance's cash copy fails", "BEFORE INSERT ON cash_entries", [&] { return test::run(store().createInstallment(draft(5000, 1000, 2, ali))); }},
        {"a payment whose ledger entry fails", "BEFORE INSERT ON transactions", [&] { return pay(plan, Money::fromRupees(500)); }},
        {"a payment whose record fails", "BEFORE INSERT ON installment_payments", [&] { return pay(plan, Money::fromRupees(500)); }},
        {"a payment whose cash copy fails", "BEFORE INSERT ON cash_entries", [&] { return pay(plan, Money::fromRupees(500)); }},
        {"a payment whose plan row fails", "BEFORE UPDATE ON installments", [&] { return pay(plan, Money::fromRupees(500)); }},
        {"a completion that fails", "BEFORE UPDATE ON installments", [&] { return test::run(store().updateStatus(plan)); }},
        {"a delete whose bin copy fails", "BEFORE INSERT ON recycle_bin_items", [&] { return test::run(store().deleteInstallment(plan)); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QString before = fileState();
        // Taken as JSON so that every field the listed plan writes out is compared, not just its
        // status or its paid amount.
        const QJsonObject listed = store().record(plan)->toJson();
        const qsizetype plans = store().state().listOrEmpty().size();
        // RAISE(ABORT) undoes only the statement that fired it and leaves the transaction open.
        // The rows of earlier steps therefore disappear only if the store itself rolls back, which
        // is what this test is about.
        db().exec("CREATE TEMP TRIGGER refuse " + QByteArray(r.when) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        EXPECT_FALSE(r.act());
        // Dropped before the next round, which creates a trigger of the same name; one left in
        // place would also refuse that round's own write.
        db().exec("DROP TRIGGER temp.refuse");
        EXPECT_EQ(store().lastError(), installmentsTable().notSaved);
        EXPECT_EQ(fileState(), before);
        EXPECT_EQ(store().state().listOrEmpty().size(), plans) << "the list shows nothing that was not stored";
        // The notifier must not show progress it failed to store, so the listed plan is compared
        // as well as the file.
        EXPECT_EQ(store().record(plan)->toJson(), listed);
    }
}

TEST_F(InstallmentWritesTest, ADeviceThatMayNotAddEntriesBooksNoPlanForACustomer)
{
    const QString ali = addCustomer("Ali Khan", "0300-1234567");
    // Created while the session still has level 4, so that the payment below has a real plan to be
    // refused on.
    const QString plan = create(draft(3000, 0, 3, ali));
    setLevel(1);
    const QString before = fileState();
    EXPECT_FALSE(test::run(store().createInstallment(draft(5000, 1000, 2, ali))));
    EXPECT_EQ(store().lastError(), InstallmentNotifier::kAddRefused);
    EXPECT_FALSE(pay(plan, Money::fromRupees(1000)));
    EXPECT_EQ(store().lastError(), InstallmentNotifier::kAddRefused);
    EXPECT_EQ(fileState(), before) << "neither the plan nor its booking";
    // A plan that books nothing asks no right.
    EXPECT_TRUE(test::run(store().createInstallment(draft(5000, 0, 2, std::nullopt))));
}

TEST_F(InstallmentWritesTest, ANewPlanTakesTheCustomersNameAndPhoneWhenNotGiven)
{
    const QString ali = addCustomer("Ali Khan", "0300-1234567");
    const QString id = create(draft(3000, 0, 3, ali));
    EXPECT_EQ(store().record(id)->customerName, "Ali Khan");
    EXPECT_EQ(store().record(id)->customerPhone, "0300-1234567");
    InstallmentDraft named = draft(3000, 0, 3, ali);
    // A name given in the draft wins over the customer's stored one, while an item name of blanks
    // only counts as not given and falls back to the default.
    named.customerName = QStringLiteral("Ali bhai");
    named.itemName = QStringLiteral("  ");
    const QString other = create(named);
    EXPECT_EQ(store().record(other)->customerName, "Ali bhai");
    EXPECT_EQ(store().record(other)->itemName, InstallmentModel::kDefaultItem);
}

TEST_F(InstallmentWritesTest, ReceiptNumbersNeverRepeat)
{
    // 100,000 less 1,000 is 99,000, and over 50 items that is 1,980 each. Fifty payments of 1,980
    // therefore settle the plan exactly, and with the advance's record there are 51 receipt
    // numbers to compare.
    const QString id = create(draft(100000, 1000, 50, std::nullopt));
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(pay(id, Money::fromRupees(1980))) << i;
    const QRegularExpression form(QStringLiteral("^(REC|ADV)-[A-Za-z0-9-]+$"));
    QSet<QString> seen;
    for (const QVariantMap& r : db().query("SELECT receipt_number FROM installment_payments")) {
        const QString n = r.value("receipt_number").toString();
        EXPECT_TRUE(form.match(n).hasMatch()) << n.toStdString();
        EXPECT_FALSE(seen.contains(n)) << n.toStdString();
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 51);
    EXPECT_EQ(store().record(id)->status, "completed");

    // A number the business already holds is turned down inside the write's transaction.
    const QString business = store().record(id)->businessId;
    const QString held = db().scalar("SELECT receipt_number FROM installment_payments LIMIT 1").toString();
    // A fresh record id with a number already in use, so that only the receipt number collides.
    InstallmentPaymentRecord again{.id = "p-again", .businessId = business, .installmentId = id, .amountPaid = Money::fromRupees(1), .receiptNumber = held};
    // The write steps set this flag through the shared pointer. It tells a number already in use
    // apart from any other failure, which the false result alone cannot do.
    auto taken = std::make_shared<bool>(false);
    EXPECT_FALSE(test::run(record_store_steps::store(context(), installment_write_steps::recordWrites(context(), again, taken))));
    EXPECT_TRUE(*taken);
    // Receipt numbers are unique within one business, not across all of them. The same record id
    // can be used again because the refused attempt stored nothing, and the flag is cleared so
    // that the next check reads this attempt's answer.
    again.businessId = "another-shop";
    *taken = false;
    EXPECT_TRUE(test::run(record_store_steps::store(context(), installment_write_steps::recordWrites(context(), again, taken))))
        << "another business may hold the same number";
    EXPECT_FALSE(*taken);
}

TEST_F(InstallmentWritesTest, CompletingByHandLeavesTheFiguresAsTheyAre)
{
    const QString id = create(draft(3000, 0, 3, std::nullopt));
    // Pays the first item and half of the second, so the plan has partial progress that completing
    // it could wrongly round up or clear.
    ASSERT_TRUE(pay(id, Money::fromRupees(1500)));
    const InstallmentModel before = *store().record(id);
    ASSERT_TRUE(test::run(store().updateStatus(id)));
    const InstallmentModel after = *store().record(id);
    EXPECT_EQ(after.status, "completed");
    EXPECT_EQ(after.paidAmount, before.paidAmount);
    EXPECT_EQ(after.paidCount, before.paidCount);
    // A plan completed by payments loses its next due date, but one completed by hand keeps it,
    // along with its open items.
    EXPECT_EQ(after.nextDueDate, before.nextDueDate);
    EXPECT_EQ(after.toJson().value("schedule_json"), before.toJson().value("schedule_json"));
    EXPECT_EQ(scalar("SELECT status FROM installments WHERE id = ?", {id}), "completed");
    // The queued change carries the whole plan, so the backend's copy keeps the paid progress.
    const QString payload = scalar("SELECT payload FROM _sync_queue WHERE table_name = 'installments' AND record_id = ? ORDER BY id DESC LIMIT 1", {id});
    EXPECT_TRUE(payload.contains("paid_amount")) << payload.toStdString();
}

// Another counter's payment reaches the table by a pull before the list is read again: a payment
// or "Mark Completed" here builds on the table's copy, so that payment is never taken back.
TEST_F(InstallmentWritesTest, AWriteBuildsOnTheTablesCopyWhenAPullTookItFurther)
{
    enum class Here { payment, completed, deleted };
    for (const Here here : {Here::payment, Here::completed, Here::deleted}) {
        SCOPED_TRACE(int(here));
        const QString id = create(draft(3000, 0, 3, std::nullopt));
        ASSERT_TRUE(pay(id, Money::fromRupees(1000)));
        // Makes the plan look as if it had already been sent, with no local change waiting, so
        // that what is queued later can come only from the write under test.
        db().run("UPDATE installments SET _sync_status = 'synced' WHERE id = ?", {id});
        db().run("DELETE FROM _sync_queue WHERE record_id = ?", {id});
        // The other counter's second installment, stored as a pull stores it; the list still
        // shows one paid.
        const InstallmentModel listed = *store().record(id);
        // The other counter's payment is worked out with the app's own schedule functions: another
        // 1,000 on top of the one item paid gives a plan with two items paid, marked by the
        // receipt REC-OTHER.
        const installment_schedule::PaymentSpread spread = installment_schedule::spread(
            listed.effectiveSchedule(), Money::fromRupees(1000), QDateTime(QDate(2026, 2, 17), QTime(10, 0)), "cash", "REC-OTHER", std::nullopt);
        const InstallmentModel further = installment_schedule::withProgress(listed, spread.schedule, Money::fromRupees(1000));
        const QVariantMap row = further.toJson().toVariantMap();
        // The keys of the plan's JSON are also its column names, so each value goes straight into
        // its column. Going around the store is the point: the table now says two paid while the
        // list still says one, as the next assertion confirms.
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (it.key() != "id")
                db().run(("UPDATE installments SET " + it.key() + " = ? WHERE id = ?").toUtf8(), {it.value(), id});
        ASSERT_EQ(store().record(id)->paidCount, 1);

        // A delete leaves no plan to read back, so the bin's copy is checked instead: it must hold
        // the table's two payments and not the list's one. The checks after this block are for the
        // other two actions.
        if (here == Here::deleted) {
            ASSERT_TRUE(test::run(store().deleteInstallment(id)));
            const QString copy = scalar("SELECT original_data FROM recycle_bin_items ORDER BY rowid DESC LIMIT 1");
            const QJsonObject kept = QJsonDocument::fromJson(copy.toUtf8()).object();
            EXPECT_EQ(kept.value("paid_count").toInt(), 2) << "the bin keeps the further copy: " << copy.toStdString();
            EXPECT_TRUE(copy.contains("REC-OTHER"));
            continue;
        }
        if (here == Here::payment)
            ASSERT_TRUE(pay(id, Money::fromRupees(1000))) << store().lastError().value_or(QString()).toStdString();
        else
            ASSERT_TRUE(test::run(store().updateStatus(id)));
        // One payment was listed and one pulled, so a payment here makes 3 and a completion leaves
        // 2. Building on the list's stale copy would give 2 and 1. The paid amount follows at
        // 1,000 each.
        const int paidHere = here == Here::payment ? 3 : 2;
        EXPECT_EQ(count("SELECT paid_count FROM installments WHERE id = ?", {id}), paidHere) << "the other counter's payment stays";
        EXPECT_EQ(scalar("SELECT paid_amount FROM installments WHERE id = ?", {id}).toDouble(), 1000.0 * paidHere);
        EXPECT_EQ(store().record(id)->paidCount, paidHere);
        EXPECT_EQ(store().record(id)->status, "completed");
        const QString payload = scalar("SELECT payload FROM _sync_queue WHERE table_name = 'installments' AND record_id = ? ORDER BY id DESC LIMIT 1", {id});
        EXPECT_TRUE(payload.contains("REC-OTHER")) << "the queued plan carries it: " << payload.toStdString();
    }
}

TEST_F(InstallmentWritesTest, ADeletedPlanGoesToTheBinAndComesBack)
{
    const QString ali = addCustomer("Ali Khan", "0300-1234567");
    RecycleBinNotifier& bin = recycleBinProvider(context().scope());
    ASSERT_TRUE(test::waitUntil([&bin] { return bin.state().loaded(); }));
    // Offline: no mirror document carries the deleted id.
    test::fakeConnectivity().online = false;
    // Changing the fake alone is not relied on: the service is initialized again to take up the
    // new state, and the assertion after it confirms that it did.
    test::run(ConnectivityService::instance().initialize());
    ASSERT_FALSE(ConnectivityService::instance().isOnline());
    // Never sent, sent with its delete still waiting, and sent with its delete sent too.
    enum class Sent { never, deleteWaits, deleteSent };
    // How far the plan and its delete have travelled decides the id it returns under: its own
    // while the delete has not gone out, a derived one afterwards.
    for (const Sent sent : {Sent::never, Sent::deleteWaits, Sent::deleteSent}) {
        SCOPED_TRACE(int(sent));
        const QString id = create(draft(3000, 500, 3, ali));
        ASSERT_TRUE(pay(id, Money::fromRupees(1000)));
        if (sent != Sent::never) {
            db().run("UPDATE installments SET _sync_status = 'synced' WHERE id = ?", {id});
            db().run("DELETE FROM _sync_queue WHERE record_id = ?", {id});
            // The queue names a payment by its own id, so the plan's payments have to be found
            // through installment_payments; the statement before this one removes only the plan's
            // own change.
            db().run("DELETE FROM _sync_queue WHERE table_name = 'installment_payments' AND record_id IN"
                     " (SELECT id FROM installment_payments WHERE installment_id = ?)", {id});
            db().run("UPDATE installment_payments SET _sync_status = 'synced' WHERE installment_id = ?", {id});
        }
        const QJsonObject before = store().record(id)->toJson();
        // Two here, the advance of 500 and the payment of 1,000. The delete must leave them, and
        // the restore must find them again.
        const int records = count("SELECT count(*) FROM installment_payments WHERE installment_id = ?", {id});
        const int entries = count("SELECT count(*) FROM transactions");
        ASSERT_TRUE(test::run(store().deleteInstallment(id)));
        EXPECT_FALSE(store().record(id)) << "the list drops it";
        EXPECT_EQ(count("SELECT count(*) FROM installment_deleted_ids WHERE plan_id = ?", {id}), 1) << "kept deleted from the moment of the delete";
        test::run(store().loadInstallments());
        EXPECT_FALSE(store().record(id)) << "no load brings it back";
        EXPECT_EQ(count("SELECT count(*) FROM installment_payments WHERE installment_id = ?", {id}), records) << "its payment records stay";
        EXPECT_EQ(count("SELECT count(*) FROM transactions"), entries) << "its ledger entries stay";
        if (sent != Sent::never)
            EXPECT_EQ(scalar("SELECT operation FROM _sync_queue WHERE table_name = 'installments' AND record_id = ?", {id}), "delete");
        // Emptying the queue stands for the delete having been sent. From then on other counters
        // may know this id as deleted, so it cannot be used again.
        if (sent == Sent::deleteSent)
            db().run("DELETE FROM _sync_queue WHERE record_id = ?", {id});
        test::settle();
        ASSERT_TRUE(test::waitUntil([&bin] { return bin.state().items.size() == 1; }));
        const RecycleBinItem item = bin.state().items.first();
        EXPECT_EQ(item.entityType, InstallmentNotifier::kBinKind);
        EXPECT_EQ(item.title, "Installment: Ali Khan \u2022 Fridge");
        // 3,000 less the advance of 500 and the payment of 1,000 leaves 1,500; the total shown is
        // the price before the advance.
        EXPECT_EQ(item.amountOrDetails, "Total: Rs 3,000 \u2022 Remaining: Rs 1,500");

        const RecycleBinRestore back = test::run(bin.restoreItem(item.id));
        ASSERT_TRUE(back.restored) << back.reason.toStdString();
        const QString again = sent == Sent::deleteSent ? record_restore::restoredIdOf(id) : id;
        const std::optional<InstallmentModel> restored = store().record(again);
        ASSERT_TRUE(restored) << "under " << (sent == Sent::deleteSent ? "the derived id" : "its own id");
        QJsonObject restoredJson = restored->toJson();
        // Under the derived id, the id is the one field allowed to differ. Putting the old one
        // back lets the rest be compared in a single step.
        restoredJson.insert("id", id);
        EXPECT_EQ(restoredJson, before);
        EXPECT_NE(scalar("SELECT _sync_status FROM installments WHERE id = ?", {again}), "pending_delete");
        EXPECT_EQ(count("SELECT count(*) FROM installment_deleted_ids WHERE plan_id = ?", {id}), again == id ? 0 : 1)
            << "an id that went out stays deleted";
        EXPECT_EQ(count("SELECT count(*) FROM installment_payments WHERE installment_id = ?", {again}), records) << "its payment records are its own";
        // A new plan id would orphan the payment records, so the restore moves them over. Each
        // move has to be queued as an update too, or the other counters would keep them under the
        // deleted id.
        if (again != id) {
            EXPECT_EQ(count("SELECT count(*) FROM installment_payments WHERE installment_id = ?", {id}), 0) << "none left under the deleted id";
            EXPECT_EQ(count("SELECT count(*) FROM _sync_queue WHERE table_name = 'installment_payments' AND operation = 'update'"
                            " AND json_extract(payload, '$.installment_id') = ?", {again}),
                      records)
                << "each move queued for the other counters";
        }
        // The financed 2,500 splits into 833.34, 833.33 and 833.33, so the payment of 1,000 covers
        // the first item and leaves 166.66 on the second: one paid, not two.
        EXPECT_EQ(restored->paidCount, 1);
        EXPECT_TRUE(restored->effectiveSchedule().first().isPaid) << "the schedule shows its payment";
        test::run(store().loadInstallments());
        EXPECT_TRUE(store().record(again)) << "a load keeps the restored plan";
        EXPECT_TRUE(bin.state().items.isEmpty());
        // A restored plan must be deletable again, and must arrive in the bin as a single item.
        ASSERT_TRUE(test::run(store().deleteInstallment(again)));
        test::settle();
        ASSERT_TRUE(test::waitUntil([&bin] { return bin.state().items.size() == 1; }));
        db().run("DELETE FROM recycle_bin_items");
        // The SQL delete goes around the notifier, so the bin is loaded again. The next round
        // waits for exactly one item and would otherwise count this one as well.
        test::run(bin.load());
    }
}

// A counter that read a mirror document keeps its deleted ids for good: a plan whose id went out
// in one (written here, or read from another counter's) comes back under the derived id, which no
// counter holds deleted, and a later load keeps it.
TEST_F(InstallmentWritesTest, APlanWhoseIdWentOutInAMirrorDocumentComesBackUnderTheDerivedId)
{
    const QString ali = addCustomer("Ali Khan", "0300-1234567");
    RecycleBinNotifier& bin = recycleBinProvider(context().scope());
    ASSERT_TRUE(test::waitUntil([&bin] { return bin.state().loaded(); }));
    ASSERT_TRUE(ConnectivityService::instance().isOnline());
    InstallmentMirror& mirror = context().service<InstallmentMirror>();
    // This first plan serves only to learn the business id, which keepDeletedIds needs further
    // down; it is not deleted.
    const QString business = store().record(create(draft(3000, 500, 3, ali)))->businessId;
    enum class Out { writtenHere, readFromAnother };
    for (const Out out : {Out::writtenHere, Out::readFromAnother}) {
        SCOPED_TRACE(int(out));
        const QString id = create(draft(3000, 500, 3, ali));
        test::settle();
        // Taken after things have settled, so that a save belonging to the creation is not
        // mistaken for the one that carries the deleted id.
        const int saved = mirror.saved();
        // Offline, this counter does not send the id out itself, which leaves reading another
        // counter's document as the only way it can be marked as gone out.
        if (out == Out::readFromAnother) {
            test::fakeConnectivity().online = false;
            test::run(ConnectivityService::instance().initialize());
        }
        ASSERT_TRUE(test::run(store().deleteInstallment(id)));
        if (out == Out::writtenHere) {
            ASSERT_TRUE(test::waitUntil([&] { return mirror.saved() > saved; }));
        } else {
            EXPECT_EQ(count("SELECT went_out FROM installment_deleted_ids WHERE plan_id = ?", {id}), 0) << "nothing carried it yet";
            // Stands for reading another counter's document that lists the id. The row already
            // exists with went_out at 0, and the call must raise it to 1 rather than skip an id it
            // knows.
            installment_deleted_ids::keepDeletedIds(db(), business, {id});
        }
        test::settle();
        EXPECT_EQ(count("SELECT went_out FROM installment_deleted_ids WHERE plan_id = ?", {id}), 1);
        ASSERT_TRUE(test::waitUntil([&bin] { return bin.state().items.size() == 1; }));
        const RecycleBinRestore back = test::run(bin.restoreItem(bin.state().items.first().id));
        ASSERT_TRUE(back.restored) << back.reason.toStdString();
        // The delete has not been taken off the queue here, as it was in the test before; having
        // gone out in a mirror document is enough on its own to force the derived id.
        const QString again = record_restore::restoredIdOf(id);
        EXPECT_FALSE(store().record(id));
        ASSERT_TRUE(store().record(again));
        EXPECT_EQ(count("SELECT count(*) FROM installment_deleted_ids WHERE plan_id = ?", {id}), 1) << "the old id stays deleted";
        EXPECT_EQ(count("SELECT count(*) FROM installment_deleted_ids WHERE plan_id = ?", {again}), 0);

        // Brings the second round back online, so that the load below runs with a connection in
        // both rounds.
        test::fakeConnectivity().online = true;
        test::run(ConnectivityService::instance().initialize());
        test::settle();
        test::run(store().loadInstallments());
        test::settle();
        EXPECT_TRUE(store().record(again)) << "a load with the mirror's deleted ids keeps it";
        // The load must neither drop the restored plan nor store it a second time.
        EXPECT_EQ(count("SELECT count(*) FROM installments WHERE id = ?", {again}), 1);
        db().run("DELETE FROM recycle_bin_items");
        test::run(bin.load());
    }
}

} // namespace
} // namespace tv
