// The demo vouchers: sixteen approved samples saved into a demo business of their own, never into
// the books the shop lives on.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/services/demo_business.h"
#include "features/vouchers/services/voucher_sample_data_seeder.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QSet>

namespace tv {
namespace {

// Seeds the demo vouchers into a business of their own and checks them with direct SQL and through
// the voucher repository. This id stands for the business the shop works in: SetUp stores it, the
// tests pass it to findOrCreate() to get the demo business, and its voucher count must stay at 0.
// Samples are checked with placeholder parties and with parties already on file, and an empty
// business id must write nothing.
const QString kLive = QStringLiteral("1d2c3b4a-5e6f-4a7b-8c9d-0e1f2a3b4c5d");

class VoucherSampleDataSeederTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        Clock::setInstance(&clock);
        // Needs the base set-up to have run, since the database belongs to its context. Only the
        // live business is stored here; the tests that need the demo business create it
        // themselves.
        db().run("INSERT INTO businesses (id, name) VALUES (?, 'Madina Store')", {kLive});
    }
    void TearDown() override
    {
        Clock::setInstance(nullptr);
        test::AppTest::TearDown();
    }
    SqliteConnection& db() { return *test::run(context().service<OfflineDatabase>().database()); }
    // The extra text is joined to the end of the WHERE clause as it stands, so it has to begin
    // with AND. The business id is bound as a parameter.
    qint64 vouchersOf(const QString& businessId, const char* extra = "")
    {
        return db().scalar(QByteArray("SELECT COUNT(*) FROM vouchers WHERE business_id = ? ") + extra, {businessId}).toLongLong();
    }
    // There is no ORDER BY, so the row is certain only while the business has one voucher of the
    // type, that is, after a single seeding. Gives nullopt when there is none.
    std::optional<VoucherModel> sampleOf(const QString& businessId, VoucherType type)
    {
        const QVariant id = db().scalar("SELECT id FROM vouchers WHERE business_id = ? AND voucher_type = ? LIMIT 1",
                                        {businessId, voucher_type::name(type)});
        if (id.isNull())
            return std::nullopt;
        return test::run(context().service<VoucherRepository>().getVoucherById(id.toString()));
    }

    test::FakeClock clock{QDateTime(QDate(2025, 12, 10), QTime(11, 0))};
};

TEST_F(VoucherSampleDataSeederTest, TheSamplesGoIntoTheDemoBusinessAndNoneIntoTheLiveOne)
{
    const std::optional<QString> demo = test::run(demo_business::findOrCreate(context(), kLive));
    ASSERT_TRUE(demo);
    EXPECT_NE(*demo, kLive);
    EXPECT_EQ(db().scalar("SELECT name FROM businesses WHERE id = ?", {*demo}).toString(), demo_business::kName);
    EXPECT_EQ(test::run(demo_business::findOrCreate(context(), kLive)), demo) << "found again, not made twice";

    EXPECT_EQ(test::run(VoucherSampleDataSeeder::seedAll16Vouchers(*demo)), 16);
    EXPECT_EQ(vouchersOf(*demo), 16);
    EXPECT_EQ(vouchersOf(*demo, "AND status = 'approved'"), 16);
    EXPECT_EQ(vouchersOf(kLive), 0);
    // A count of 16 could still hide a type seeded twice. The set drops repeats, so a size of 16
    // needs sixteen different stored names.
    QSet<QString> types;
    for (const QVariantMap& row : db().query("SELECT voucher_type FROM vouchers WHERE business_id = ?", {*demo}))
        types.insert(row.value("voucher_type").toString());
    EXPECT_EQ(types.size(), 16) << "one of each type";

    // Nothing to borrow in a new business: the placeholders stand in.
    const std::optional<VoucherModel> sales = sampleOf(*demo, VoucherType::sales);
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->partyId, QString("cust_seed_01"));
    EXPECT_EQ(sales->paidAmount, test::rs(2000));
    EXPECT_EQ(sales->remainingBalance, test::rs(4500));
    // 4 x 2 x 3600 is 28800 seconds, or eight hours before the fake clock: 03:00 on 10 December.
    // Sales also stands at index 4 in the fixed order of the types.
    EXPECT_EQ(sales->voucherDate, clock.now().toLocalTime().addSecs(-4 * 2 * 3600));
    ASSERT_EQ(sales->items.size(), 1);
    EXPECT_EQ(sales->items.first().productId, QString("prod_seed_01"));
    const std::optional<VoucherModel> shortage = sampleOf(*demo, VoucherType::stockAdjustment);
    ASSERT_TRUE(shortage);
    ASSERT_EQ(shortage->items.size(), 1);
    EXPECT_EQ(shortage->items.first().quantity, 5);
    EXPECT_EQ(shortage->items.first().rate, test::rs(360));
    EXPECT_EQ(shortage->items.first().adjustmentType, QString("shortage"));
    const std::optional<VoucherModel> journal = sampleOf(*demo, VoucherType::journal);
    ASSERT_TRUE(journal);
    ASSERT_EQ(journal->entries.size(), 2);
    EXPECT_EQ(journal->entries.at(0).accountId, "repairs_maintenance");
    EXPECT_EQ(journal->entries.at(1).accountId, "supp_seed_01");

    // A second run adds sixteen more under new ids and continued numbers.
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(test::run(VoucherSampleDataSeeder::seedAll16Vouchers(*demo)), 16);
    // 16 + 16: the second run neither overwrote the first nor was refused for a repeated number.
    EXPECT_EQ(vouchersOf(*demo), 32);
    EXPECT_EQ(vouchersOf(kLive), 0);
}

TEST_F(VoucherSampleDataSeederTest, TheFirstPartiesOfTheBusinessAreBorrowed)
{
    const std::optional<QString> demo = test::run(demo_business::findOrCreate(context(), kLive));
    ASSERT_TRUE(demo);
    // Both parties go in under the demo business and before the seeding, because the seeder looks
    // for parties while it runs. They take the place of the placeholders checked in the test
    // above.
    db().run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('c1', ?, 'Ali', '')", {*demo});
    db().run("INSERT INTO suppliers (id, business_id, name, phone_number) VALUES ('s1', ?, 'Khalid Traders', '')", {*demo});
    ASSERT_EQ(test::run(VoucherSampleDataSeeder::seedAll16Vouchers(*demo)), 16);
    struct Case {
        VoucherType type;
        // Optional, because a voucher can name somebody without being tied to a party record. The
        // contra sample takes the customer's name but has no type or id, and payroll has a fixed
        // name that is not borrowed from either party.
        std::optional<QString> partyType, partyId, partyName;
    };
    const Case cases[] = {
        {VoucherType::receipt, QString("customer"), QString("c1"), QString("Ali")},
        {VoucherType::creditNote, QString("customer"), QString("c1"), QString("Ali")},
        {VoucherType::purchase, QString("supplier"), QString("s1"), QString("Khalid Traders")},
        {VoucherType::contra, std::nullopt, std::nullopt, QString("Ali")},
        {VoucherType::payroll, std::nullopt, std::nullopt, QString("Store Management Team")},
    };
    for (const Case& c : cases) {
        const std::optional<VoucherModel> v = sampleOf(*demo, c.type);
        ASSERT_TRUE(v) << voucher_type::name(c.type).toStdString();
        // The type name is added to the messages because the loop sets no trace, and a failure
        // would otherwise not say which case it was.
        EXPECT_EQ(v->partyType, c.partyType) << voucher_type::name(c.type).toStdString();
        EXPECT_EQ(v->partyId, c.partyId) << voucher_type::name(c.type).toStdString();
        EXPECT_EQ(v->partyName, c.partyName) << voucher_type::name(c.type).toStdString();
    }
}

TEST_F(VoucherSampleDataSeederTest, WithoutABusinessNothingIsWritten)
{
    EXPECT_EQ(test::run(VoucherSampleDataSeeder::seedAll16Vouchers(QString())), 0);
    // Counts the whole table, not one business, so a voucher stored under an empty or made-up
    // business id would be found too.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM vouchers").toLongLong(), 0);
}

} // namespace
} // namespace tv
