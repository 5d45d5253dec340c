// The device's first-paint copy of the installment plans and payments: its keys (the older one
// read when the new one is empty), one unreadable plan skipped on its own, writes that land in
// memory at once and reach their own files together shortly after, never the preference file, a
// copy an older build kept there moved out once, a failed write that keeps the earlier file, the
// app reset, and bounded copies.
#include "core/services/app_reset_service.h"
#include "core/services/device_copy_files.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "features/installments/services/installment_storage.h"
#include "support/test_app.h"
#include "support/unwritable_folder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv::installment_storage_test {
namespace {

// Used both as the business in each helper's record and as the business the copy is kept under;
// tests that need a second business use "shop-2".
const QString kShop = QStringLiteral("shop-1");

// Only the id and the item vary. Each plan made here has the same createdAt, so where a test
// expects a certain order among these plans, the dates cannot be what decides it. The sums agree:
// 3 installments of 10000 make the financed 30000.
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

// A larger n gives a newer and larger payment: payment(0) is 100 rupees at 09:00, payment(249) is
// 349 rupees at 13:09 the same day. The tests of the kept newest records rely on this.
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

// Keeps the list's order, so comparing the result checks the order as well as the content. Takes
// plans and payments alike, since it needs nothing but an id.
QStringList ids(const auto& list)
{
    QStringList out;
    for (const auto& r : list)
        out << r.id;
    return out;
}

// The files and the older build's preference values are texts, so the tests build their input with
// this and can compare a moved copy as the exact same text.
QString listText(const QJsonArray& a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

class InstallmentStorageTest : public test::AppTest {
protected:
    Preferences& prefs() { return context().preferences(); }
    // Runs the load to its end and hands back the list. A non-empty list in memory answers first,
    // so a test that wants the file read must clear the memory before it.
    QList<InstallmentModel> load() { return test::run(InstallmentStorage::loadInstallments(kShop)); }

    // The copy's file under its key, as another start of the app finds it.
    QString fileOf(const QString& key) const { return home() + QLatin1Char('/') + DeviceCopyFiles::fileName(key); }
    // Gives an empty string for a file that is not there as well as for an empty one. A wait can
    // therefore call it again and again before the first write has happened.
    QString stored(const QString& key) const
    {
        QFile file(fileOf(key));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Writes the file behind the storage's back: the list in memory does not change. The file
    // closes at the end of the function, so the text is on disk before the next load. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void store(const QString& key, const QString& text) const
    {
        QFile file(fileOf(key));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    // Looks by prefix instead of by one business's keys, so a copy left behind for another
    // business is found too.
    bool anyCopyInPreferences()
    {
        for (const QString& key : prefs().keys())
            if (key.startsWith("talvoro_inst"))
                return true;
        return false;
    }
};

TEST_F(InstallmentStorageTest, TheOlderKeyIsReadOnlyWhenTheNewOneIsAbsentOrEmptyAndIsNeverWritten)
{
    const QString older = listText({plan("old").toJson()});
    store(InstallmentStorage::olderPlansKey(kShop), older);
    EXPECT_EQ(ids(load()), QStringList{"old"});

    // The first load put a non-empty list into memory, which would answer again and hide the empty
    // file written next.
    InstallmentStorage::clearMemoryCaches();
    // Creates a file with no content, which is a different case from the first load, where the new
    // key had no file at all.
    store(InstallmentStorage::plansKey(kShop), QString());
    EXPECT_EQ(ids(load()), QStringList{"old"}) << "an empty new key";

    // The plan is added to the list that came from the older key, and the whole list goes out
    // under the new key. That is how "old" is still there below, although the older file is no
    // longer the one being read.
    test::run(InstallmentStorage::addOrUpdateInstallment(kShop, plan("new")));
    InstallmentStorage::flush();
    EXPECT_EQ(stored(InstallmentStorage::olderPlansKey(kShop)), older);
    // Without this the next load would show the list in memory and prove nothing about what the
    // new file holds.
    InstallmentStorage::clearMemoryCaches();
    EXPECT_EQ(ids(load()), (QStringList{"new", "old"})) << "the new key now, a new plan first";
}

TEST_F(InstallmentStorageTest, OneUnreadablePlanIsSkippedWithALogLineAndTheOthersLoad)
{
    QJsonObject noId = plan("x").toJson();
    noId.remove("id");
    QJsonObject wrongKind = plan("y").toJson();
    // A number where a text belongs makes the whole plan unreadable; it is not loaded with an
    // empty item name.
    wrongKind.insert("item_name", 12);
    // Five elements, three of them bad in different ways: an object without an id, a bare string
    // and a field of the wrong kind. The good ones stand first and last, so the load has to carry
    // on past the bad ones.
    store(InstallmentStorage::plansKey(kShop), listText({plan("a").toJson(), noId, "not a map", wrongKind, plan("b").toJson()}));
    notice_log::clear();
    EXPECT_EQ(ids(load()), (QStringList{"a", "b"}));
    // One line carries the count for the whole load, so a badly damaged copy does not fill the log
    // with a line for each plan.
    const QStringList lines = notice_log::withPrefix("InstallmentStorage load error: ");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains("3 unreadable")) << lines.first().toStdString();

    // A business not loaded before in this test, so no list in memory can answer for it. The text
    // breaks off inside its first object, and the load ends in an empty list.
    store(InstallmentStorage::plansKey("shop-2"), QStringLiteral("[{\"id\":"));
    EXPECT_TRUE(test::run(InstallmentStorage::loadInstallments("shop-2")).isEmpty()) << "text that is no JSON";
}

// A big copy is read in runs cut between its elements: texts that look like the cuts, an
// unreadable element and a damaged text give what one read of the whole text gives.
TEST_F(InstallmentStorageTest, ABigCopyReadsAsItsWholeTextWould)
{
    QJsonArray list;
    QStringList expected;
    for (int n = 0; n < 400; ++n) {
        // The two bad elements go in before p150 and p220, so the text has 402 elements, of which
        // 400 are expected back.
        if (n == 150) {
            QJsonObject noId = plan("x").toJson();
            noId.remove("id");
            list.append(noId);
        }
        if (n == 220)
            list.append("not a map");
        InstallmentModel p = plan(QStringLiteral("p%1").arg(n));
        // Inside one string these notes hold what a search for element borders could mistake for
        // one: brackets, commas, braces, escaped quotes and backslashes. The Urdu letters take
        // more than one byte each in UTF-8. The tail of 0 to 1800 commas gives the elements
        // different lengths, so the cuts do not fall at the same place in each.
        p.notes = QStringLiteral("],[{\"id\":%1}, \\\" \\\\ ,] اردو %2").arg(n).arg(QString(n % 7 * 300, QLatin1Char(',')));
        list.append(p.toJson());
        expected << p.id;
    }
    const QString text = listText(list);
    // A smaller text might be read in one piece, and the test would pass without trying the cuts.
    ASSERT_GT(text.toUtf8().size(), 512 * 1024) << "big enough to be read in runs";
    store(InstallmentStorage::plansKey(kShop), text);
    notice_log::clear();
    const QList<InstallmentModel> loaded = load();
    EXPECT_EQ(ids(loaded), expected);
    ASSERT_EQ(loaded.size(), 400);
    // 399 is 57 times 7, so the remainder is 0 and this plan's tail of commas is empty. The
    // comparison shows that the quotes and backslashes of the last element came through unchanged.
    EXPECT_EQ(loaded.at(399).notes, QStringLiteral("],[{\"id\":399}, \\\" \\\\ ,] اردو %1").arg(QString(399 % 7 * 300, QLatin1Char(','))));
    const QStringList lines = notice_log::withPrefix("InstallmentStorage load error: ");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains("2 unreadable")) << lines.first().toStdString();

    // One element in the middle no JSON, the brackets all in place.
    QString brokenElement = text;
    // The searched text is 12 characters long, and doubling its colon spoils one plan near the
    // middle. Counting brackets cannot notice it; only parsing that stretch does.
    brokenElement.replace(brokenElement.indexOf("\"item_name\":", brokenElement.size() / 2), 12, "\"item_name\"::");
    // Cut in half, text after the end, no opening bracket, and one element that is no JSON. Each
    // makes the whole list empty with one log line, unlike an element that parses but is not a
    // plan, which is skipped alone.
    for (const QString& damaged : {text.left(text.size() / 2), text + " x", text.mid(1), brokenElement}) {
        // The 400 plans loaded above would otherwise answer for the first damaged text.
        InstallmentStorage::clearMemoryCaches();
        store(InstallmentStorage::plansKey(kShop), damaged);
        notice_log::clear();
        EXPECT_TRUE(load().isEmpty());
        EXPECT_EQ(notice_log::withPrefix("InstallmentStorage load error: ").size(), 1);
    }
}

// Every preference write of the app would rewrite a copy kept in the preference file too.
TEST_F(InstallmentStorageTest, WritesLandInMemoryAtOnceAndReachTheirOwnFilesShortlyAfter)
{
    const int before = prefs().fileWrites();
    test::run(InstallmentStorage::saveInstallments(kShop, {plan("a"), plan("b")}));
    EXPECT_FALSE(QFile::exists(fileOf(InstallmentStorage::plansKey(kShop)))) << "nothing written inside the save";
    // The list goes from a, b to a, b with the Sofa, then to c, a, b, and after the delete to c,
    // b. None of these steps waits for the file, so each must build on what the one before it left
    // in memory.
    test::run(InstallmentStorage::addOrUpdateInstallment(kShop, plan("b", "Sofa")));
    test::run(InstallmentStorage::addOrUpdateInstallment(kShop, plan("c")));
    test::run(InstallmentStorage::deleteInstallment(kShop, "a"));
    test::run(InstallmentStorage::recordPayment(kShop, payment(1)));
    const QList<InstallmentModel> held = load();
    EXPECT_EQ(ids(held), (QStringList{"c", "b"})) << "a known plan keeps its place, a new one goes first";
    EXPECT_EQ(held.at(1).itemName, "Sofa");
    // No flush is called here, so the files can only appear through the storage's own delayed
    // write. "Sofa" is looked for because it came after the first save, which shows that the later
    // state was written.
    ASSERT_TRUE(test::waitUntil([&] {
        return stored(InstallmentStorage::plansKey(kShop)).contains("Sofa") && stored(InstallmentStorage::paymentsKey(kShop)).contains("pay-1");
    }));
    EXPECT_EQ(prefs().fileWrites(), before) << "the preference file is not written";
    EXPECT_FALSE(anyCopyInPreferences());

    // The next start reads the copy from its file.
    restartApp();
    EXPECT_EQ(ids(load()), (QStringList{"c", "b"}));
    EXPECT_EQ(load().at(1).itemName, "Sofa");
    EXPECT_EQ(ids(test::run(InstallmentStorage::loadPayments(kShop))), QStringList{"pay-1"});
}

// Writes asked just before the app ends reach the files: the end writes what waits.
TEST_F(InstallmentStorageTest, TheCopySurvivesARestartFromItsOwnFile)
{
    // Neither a wait nor a flush follows these two writes, so the restart itself has to bring them
    // to the files.
    test::run(InstallmentStorage::saveInstallments(kShop, {plan("a")}));
    test::run(InstallmentStorage::recordPayment(kShop, payment(1)));
    restartApp();
    EXPECT_EQ(ids(load()), QStringList{"a"});
    EXPECT_EQ(ids(test::run(InstallmentStorage::loadPayments(kShop))), QStringList{"pay-1"});
    EXPECT_FALSE(anyCopyInPreferences());
}

TEST_F(InstallmentStorageTest, AnOlderBuildsPreferenceCopyIsMovedOnceAndItsKeysLeaveThePreferenceFile)
{
    const QString plans = listText({plan("a").toJson(), plan("b").toJson()});
    const QString older = listText({plan("old").toJson()});
    const QString payments = listText({payment(1).toJson()});
    const QString other = listText({plan("elsewhere").toJson()});
    // The state an older build leaves: three keys of one business, one of another, and a value
    // that has nothing to do with installments and must survive the move.
    prefs().setValues({{InstallmentStorage::plansKey(kShop), plans},
                       {InstallmentStorage::olderPlansKey(kShop), older},
                       {InstallmentStorage::paymentsKey(kShop), payments},
                       {InstallmentStorage::plansKey("shop-2"), other},
                       {"unrelated", "kept"}});
    restartApp();
    // Counted after the restart, so that writes made by filling the preferences or by ending the
    // app are not taken for the move's own.
    const int before = prefs().fileWrites();
    // The start moves them, whether or not the installments are opened.
    test::run(InstallmentStorage::init());
    // The move may end after init() has returned, so the test waits for the keys to go before it
    // counts the writes.
    ASSERT_TRUE(test::waitUntil([&] { return !anyCopyInPreferences(); })) << "every business's copy leaves";
    EXPECT_EQ(prefs().fileWrites(), before + 1) << "in one preference write";
    EXPECT_EQ(ids(load()), (QStringList{"a", "b"}));
    EXPECT_EQ(prefs().getString("unrelated"), "kept");
    // The moved text is compared whole: the move carries the copy over as it was. The older key
    // keeps a file of its own and is not merged into the new one, which is why the load above
    // gives a, b without "old".
    EXPECT_EQ(stored(InstallmentStorage::plansKey(kShop)), plans);
    EXPECT_EQ(stored(InstallmentStorage::olderPlansKey(kShop)), older);
    EXPECT_EQ(stored(InstallmentStorage::paymentsKey(kShop)), payments);

    restartApp();
    // If this start moved or removed anything again, the count would have risen by the end of the
    // test.
    const int later = prefs().fileWrites();
    EXPECT_EQ(ids(load()), (QStringList{"a", "b"})) << "read from its file now";
    EXPECT_EQ(ids(test::run(InstallmentStorage::loadPayments(kShop))), QStringList{"pay-1"});
    EXPECT_EQ(ids(test::run(InstallmentStorage::loadInstallments("shop-2"))), QStringList{"elsewhere"});
    InstallmentStorage::flush();
    EXPECT_EQ(prefs().fileWrites(), later) << "moved once";
}

TEST_F(InstallmentStorageTest, AFailedWriteLeavesTheEarlierFileWholeAndIsLogged)
{
    test::run(InstallmentStorage::saveInstallments(kShop, {plan("a")}));
    InstallmentStorage::flush();
    const QString earlier = stored(InstallmentStorage::plansKey(kShop));
    // Makes sure there is an earlier copy to lose; without it the later comparison could hold
    // between two empty strings.
    ASSERT_TRUE(earlier.contains("\"a\""));
    notice_log::clear();
    {
        // The folder is locked for this block only, and the flush has to run inside it so that the
        // write is tried while it must fail. Where the lock has no effect on the process, the test
        // is skipped.
        const test::UnwritableFolder locked(home());
        if (!locked.holds())
            GTEST_SKIP() << "this process may write into any folder";
        test::run(InstallmentStorage::saveInstallments(kShop, {plan("b")}));
        InstallmentStorage::flush();
    }
    EXPECT_EQ(stored(InstallmentStorage::plansKey(kShop)), earlier);
    EXPECT_EQ(notice_log::withPrefix("InstallmentStorage save error: ").size(), 1);
    // The failure costs only the copy on disk; the list saved last still answers for as long as
    // the app runs.
    EXPECT_EQ(ids(load()), QStringList{"b"}) << "memory keeps the new list";
}

// The reset treats the files as it treated the preference values: memory empties, what waited
// is written first, and the copy stays on the PC for the business it belongs to.
TEST_F(InstallmentStorageTest, TheAppResetEmptiesMemoryAndKeepsTheFiles)
{
    // Both ways of resetting must treat the copy alike, so one set of checks runs over the two.
    // The name also serves as the plan's id, which ties each file to its own pass.
    const struct {
        const char* name;
        std::function<void()> reset;
    } resets[] = {
        {"business switch", [] { AppResetService::instance().resetAllProvidersForBusinessSwitch(); }},
        {"sign-out", [] { AppResetService::instance().clearAllAppData(); }},
    };
    for (const auto& r : resets) {
        SCOPED_TRACE(r.name);
        // Not flushed before the reset, so the write is still waiting when the reset comes. A
        // reset that dropped waiting writes would lose this plan.
        test::run(InstallmentStorage::saveInstallments(kShop, {plan(r.name)}));
        r.reset();
        InstallmentStorage::flush();
        EXPECT_TRUE(stored(InstallmentStorage::plansKey(kShop)).contains(r.name)) << "what waited is written";
        // Puts a different plan on disk, so the load can tell the two sources apart: memory would
        // give the plan named after the reset, the file gives "on disk".
        store(InstallmentStorage::plansKey(kShop), listText({plan("on disk").toJson()}));
        EXPECT_EQ(ids(load()), QStringList{"on disk"}) << "memory emptied";
        EXPECT_FALSE(anyCopyInPreferences());
    }
}

TEST_F(InstallmentStorageTest, AnEmptyBusinessIdWritesNothing)
{
    test::run(InstallmentStorage::saveInstallments(QString(), {plan("a")}));
    test::run(InstallmentStorage::recordPayment(QString(), payment(1)));
    test::run(InstallmentStorage::addOrUpdateInstallment(QString(), plan("a")));
    InstallmentStorage::flush();
    EXPECT_TRUE(test::run(InstallmentStorage::loadInstallments(QString())).isEmpty());
    EXPECT_TRUE(test::run(InstallmentStorage::loadPayments(QString())).isEmpty());
    EXPECT_FALSE(anyCopyInPreferences());
    // Searches the whole folder by prefix, because a copy written for no business could have
    // landed under a name the test does not know.
    for (const QString& name : QDir(home()).entryList(QDir::Files))
        EXPECT_FALSE(name.startsWith("talvoro_inst")) << name.toStdString();
}

TEST_F(InstallmentStorageTest, ClearingMemoryRereadsTheFileAndAnEmptyCachedListCountsAsNotCached)
{
    test::run(InstallmentStorage::saveInstallments(kShop, {plan("a")}));
    InstallmentStorage::flush();
    // The flush has left nothing waiting, so no later write replaces this text, and memory and
    // file now disagree on purpose.
    store(InstallmentStorage::plansKey(kShop), listText({plan("elsewhere").toJson()}));
    EXPECT_EQ(ids(load()), QStringList{"a"}) << "memory answers";
    InstallmentStorage::clearMemoryCaches();
    EXPECT_EQ(ids(load()), QStringList{"elsewhere"});

    // The file still holds "elsewhere" at this point. The empty list must win over it while its
    // write is waiting, or plans just removed would come back. Once it is written, an empty list
    // in memory no longer stops a read of the file.
    test::run(InstallmentStorage::saveInstallments(kShop, {}));
    EXPECT_TRUE(load().isEmpty()) << "a saved empty list stands before it is written";
    InstallmentStorage::flush();
    store(InstallmentStorage::plansKey(kShop), listText({plan("again").toJson()}));
    EXPECT_EQ(ids(load()), QStringList{"again"}) << "an empty cached list reads the file again";
}

TEST_F(InstallmentStorageTest, ThePaymentsCopyKeepsTheNewestRecordsOnly)
{
    QList<InstallmentPaymentRecord> many;
    // Appended oldest first, the reverse of the order expected back, so the storage has to sort
    // and not merely cut the list.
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
    // Payments 249 down to 51 are 199 records, and with pay-400 in front that makes 200. The
    // oldest 51, pay-0 to pay-50, fall out.
    EXPECT_EQ(kept.last().id, "pay-51");
    EXPECT_EQ(kept.first().amountPaid, Money::fromRupees(500));
}

// A copy of every plan would rewrite megabytes after each payment.
TEST_F(InstallmentStorageTest, ThePlansCopyKeepsTheNewestPlansOnly)
{
    QList<InstallmentModel> many;
    for (int n = 0; n < 250; ++n) {
        InstallmentModel p = plan(QStringLiteral("p%1").arg(n));
        // 7 and 250 share no factor, so the 250 plans get each minute from 0 to 249 once, but not
        // in list order: n = 1 gives 7, n = 36 gives 252 and so 2. Keeping the first or the last
        // plans of the list would therefore keep the wrong ones.
        p.createdAt = p.createdAt.addSecs(60 * ((n * 7) % 250));
        many.append(p);
    }
    test::run(InstallmentStorage::saveInstallments(kShop, many));
    InstallmentModel fresh = plan("fresh", "Cooler");
    fresh.createdAt = fresh.createdAt.addDays(30);
    test::run(InstallmentStorage::addOrUpdateInstallment(kShop, fresh));
    // The bound already holds before anything is written, so the file never has to be read back
    // for the list to be cut.
    ASSERT_EQ(load().size(), InstallmentStorage::kKeptPlans) << "in memory too";
    InstallmentStorage::flush();
    InstallmentStorage::clearMemoryCaches();
    const QList<InstallmentModel> kept = load();
    ASSERT_EQ(kept.size(), InstallmentStorage::kKeptPlans);
    EXPECT_EQ(kept.first().id, "fresh");
    // The fresh plan takes one of the 200 places and leaves 199. The newest 199 minutes are 51 to
    // 249, so no kept plan may be older than minute 250 - 199 = 51, counted from the first plan,
    // which has minute 0.
    const QDateTime oldestKept = many.first().createdAt.addSecs(60 * (250 - 199));
    for (const InstallmentModel& p : kept)
        EXPECT_GE(p.createdAt, oldestKept) << p.id.toStdString();
}

} // namespace
} // namespace tv::installment_storage_test
