// The device's first-paint copy of the installment plans and payments: its keys (the older one
// read when the new one is empty), one unreadable plan skipped on its own, writes that land in
// memory at once and reach the preference file together shortly after, and a bounded payments copy.
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "features/installments/services/installment_storage.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv::installment_storage_test {
namespace {

const QString kShop = QStringLiteral("shop-1");

InstallmentModel plan(const QString& id, const QString& item = QStringLiteral("Fridge"))
{
    InstallmentModel p;
    p.id = id;
    p.businessId = kShop;
    p.itemName = item;
    p.totalAmount = Money::fromRupees(30000);
    p.financedAmount = Money::fromRupees(30000);
    p.installmentCount = 3;
    p.amountPerInstallment = Money::fromRupees(10000);
    p.startDate = QDateTime(QDate(2026, 1, 31), QTime(0, 0));
    p.createdAt = QDateTime(QDate(2026, 1, 31), QTime(10, 0));
    return p;
}

InstallmentPaymentRecord payment(int n)
{
    InstallmentPaymentRecord r;
    r.id = QStringLiteral("pay-%1").arg(n);
    r.businessId = kShop;
    r.installmentId = QStringLiteral("p1");
    r.amountPaid = Money::fromRupees(100 + n);
    r.receiptNumber = QStringLiteral("REC-%1").arg(n);
    r.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0)).addSecs(60 * n);
    return r;
}

QStringList ids(const auto& list)
{
    QStringList out;
    for (const auto& r : list)
        out << r.id;
    return out;
}

QString listText(const QJsonArray& a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

class InstallmentStorageTest : public test::AppTest {
protected:
    Preferences& prefs() { return context().preferences(); }
    QList<InstallmentModel> load() { return test::run(InstallmentStorage::loadInstallments(kShop)); }
};

TEST_F(InstallmentStorageTest, TheOlderKeyIsReadOnlyWhenTheNewOneIsAbsentOrEmptyAndIsNeverWritten)
{
    const QString older = listText({plan("old").toJson()});
    prefs().setValue(InstallmentStorage::olderPlansKey(kShop), older);
    EXPECT_EQ(ids(load()), QStringList{"old"});

    InstallmentStorage::clearMemoryCaches();
    prefs().setValue(InstallmentStorage::plansKey(kShop), QString());
    EXPECT_EQ(ids(load()), QStringList{"old"}) << "an empty new key";

    test::run(InstallmentStorage::addOrUpdateInstallment(kShop, plan("new")));
    InstallmentStorage::flush();
    EXPECT_EQ(prefs().getString(InstallmentStorage::olderPlansKey(kShop)), older);
    InstallmentStorage::clearMemoryCaches();
    EXPECT_EQ(ids(load()), (QStringList{"new", "old"})) << "the new key now, a new plan first";
}

TEST_F(InstallmentStorageTest, OneUnreadablePlanIsSkippedWithALogLineAndTheOthersLoad)
{
    QJsonObject noId = plan("x").toJson();
    noId.remove("id");
    QJsonObject wrongKind = plan("y").toJson();
    wrongKind.insert("item_name", 12);
    prefs().setValue(InstallmentStorage::plansKey(kShop), listText({plan("a").toJson(), noId, "not a map", wrongKind, plan("b").toJson()}));
    notice_log::clear();
    EXPECT_EQ(ids(load()), (QStringList{"a", "b"}));
    const QStringList lines = notice_log::withPrefix("InstallmentStorage load error: ");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains("3 unreadable")) << lines.first().toStdString();

    prefs().setValue(InstallmentStorage::plansKey("shop-2"), QStringLiteral("[{\"id\":"));
    EXPECT_TRUE(test::run(InstallmentStorage::loadInstallments("shop-2")).isEmpty()) << "text that is no JSON";
}

TEST_F(InstallmentStorageTest, WritesLandInMemoryAtOnceAndReachTheFileShortlyAfter)
{
    const int before = prefs().fileWrites();
    test::run(InstallmentStorage::saveInstallments(kShop, {plan("a"), plan("b")}));
    EXPECT_EQ(prefs().fileWrites(), before) << "nothing written inside the save";
    test::run(InstallmentStorage::addOrUpdateInstallment(kShop, plan("b", "Sofa")));
    test::run(InstallmentStorage::addOrUpdateInstallment(kShop, plan("c")));
    test::run(InstallmentStorage::deleteInstallment(kShop, "a"));
    test::run(InstallmentStorage::recordPayment(kShop, payment(1)));
    const QList<InstallmentModel> held = load();
    EXPECT_EQ(ids(held), (QStringList{"c", "b"})) << "a known plan keeps its place, a new one goes first";
    EXPECT_EQ(held.at(1).itemName, "Sofa");
    ASSERT_TRUE(test::waitUntil([&] {
        return prefs().getString(InstallmentStorage::plansKey(kShop)).value_or("").contains("Sofa")
            && prefs().getString(InstallmentStorage::paymentsKey(kShop)).value_or("").contains("pay-1");
    }));
    InstallmentStorage::clearMemoryCaches();
    EXPECT_EQ(ids(load()), (QStringList{"c", "b"}));
    EXPECT_EQ(ids(test::run(InstallmentStorage::loadPayments(kShop))), QStringList{"pay-1"});
}

TEST_F(InstallmentStorageTest, AnEmptyBusinessIdWritesNothing)
{
    test::run(InstallmentStorage::saveInstallments(QString(), {plan("a")}));
    test::run(InstallmentStorage::recordPayment(QString(), payment(1)));
    test::run(InstallmentStorage::addOrUpdateInstallment(QString(), plan("a")));
    InstallmentStorage::flush();
    EXPECT_TRUE(test::run(InstallmentStorage::loadInstallments(QString())).isEmpty());
    EXPECT_TRUE(test::run(InstallmentStorage::loadPayments(QString())).isEmpty());
    for (const QString& key : prefs().keys())
        EXPECT_FALSE(key.startsWith("talvoro_inst")) << key.toStdString();
}

TEST_F(InstallmentStorageTest, ClearingMemoryRereadsTheFileAndAnEmptyCachedListCountsAsNotCached)
{
    test::run(InstallmentStorage::saveInstallments(kShop, {plan("a")}));
    InstallmentStorage::flush();
    prefs().setValue(InstallmentStorage::plansKey(kShop), listText({plan("elsewhere").toJson()}));
    EXPECT_EQ(ids(load()), QStringList{"a"}) << "memory answers";
    InstallmentStorage::clearMemoryCaches();
    EXPECT_EQ(ids(load()), QStringList{"elsewhere"});

    test::run(InstallmentStorage::saveInstallments(kShop, {}));
    EXPECT_TRUE(load().isEmpty()) << "a saved empty list stands before it is written";
    InstallmentStorage::flush();
    prefs().setValue(InstallmentStorage::plansKey(kShop), listText({plan("again").toJson()}));
    EXPECT_EQ(ids(load()), QStringList{"again"}) << "an empty cached list reads the file again";
}

TEST_F(InstallmentStorageTest, ThePaymentsCopyKeepsTheNewestRecordsOnly)
{
    QList<InstallmentPaymentRecord> many;
    for (int n = 0; n < 250; ++n)
        many.append(payment(n));
    test::run(InstallmentStorage::savePayments(kShop, many));
    test::run(InstallmentStorage::recordPayment(kShop, payment(400)));
    InstallmentStorage::flush();
    InstallmentStorage::clearMemoryCaches();
    const QList<InstallmentPaymentRecord> kept = test::run(InstallmentStorage::loadPayments(kShop));
    ASSERT_EQ(kept.size(), InstallmentStorage::kKeptPayments);
    EXPECT_EQ(kept.first().id, "pay-400");
    EXPECT_EQ(kept.at(1).id, "pay-249") << "newest first";
    EXPECT_EQ(kept.last().id, "pay-51");
    EXPECT_EQ(kept.first().amountPaid, Money::fromRupees(500));
}

// A copy of every plan would rewrite megabytes of preferences after each payment.
TEST_F(InstallmentStorageTest, ThePlansCopyKeepsTheNewestPlansOnly)
{
    QList<InstallmentModel> many;
    for (int n = 0; n < 250; ++n) {
        InstallmentModel p = plan(QStringLiteral("p%1").arg(n));
        p.createdAt = p.createdAt.addSecs(60 * ((n * 7) % 250));
        many.append(p);
    }
    test::run(InstallmentStorage::saveInstallments(kShop, many));
    InstallmentModel fresh = plan("fresh", "Cooler");
    fresh.createdAt = fresh.createdAt.addDays(30);
    test::run(InstallmentStorage::addOrUpdateInstallment(kShop, fresh));
    ASSERT_EQ(load().size(), InstallmentStorage::kKeptPlans) << "in memory too";
    InstallmentStorage::flush();
    InstallmentStorage::clearMemoryCaches();
    const QList<InstallmentModel> kept = load();
    ASSERT_EQ(kept.size(), InstallmentStorage::kKeptPlans);
    EXPECT_EQ(kept.first().id, "fresh");
    const QDateTime oldestKept = many.first().createdAt.addSecs(60 * (250 - 199));
    for (const InstallmentModel& p : kept)
        EXPECT_GE(p.createdAt, oldestKept) << p.id.toStdString();
}

} // namespace
} // namespace tv::installment_storage_test
